// The installer's screen kit: colour pairs, menu bar, menu boxes, the navigation loop, the field
// editor, the help boxes with their footers and shadow, the logo screen, the progress box and the
// message panel. Each routine leaves the colours in effect that the next one may draw in.
#include <string>

#include "installer/installer.h"
#include "installer/screen_text.h"
#include "pc/keyboard.h"
#include "pc/runtime_error.h"
#include "shared/screen_kit.h"
#include "shared/text_fields.h"

namespace installer {
namespace {

bool IsHotLetter(const std::string& key, int& title) {
  static constexpr std::string_view kHotLetters = "ialhsr";
  if (key.size() != 1) return false;
  char c = key[0];
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const size_t at = kHotLetters.find(c);
  if (at == std::string_view::npos) return false;
  title = static_cast<int>(at) + 1;
  return true;
}

// The bar column of MenuTitle: behind the titles before it.
int TitleColumn(const Installer& install) {
  int column = 1;
  for (int title = 0; title < install.MenuTitle && title <= 10; ++title) {
    column += static_cast<int>(install.MenuBarTitles[static_cast<size_t>(title)].size());
  }
  return column;
}

// A title in the bar's colours with its hot letter in its own.
void DrawBarTitle(Installer& install, int column, const std::string& text) {
  install.SetColourPair(colours::kMenuBar);
  install.Put(1, column, text);
  if (text.size() > 1) {
    install.SetColourPair(colours::kHotLetter);
    install.Put(1, column + 1, text.substr(1, 1));
  }
}

void PutCurrentLine(Installer& install) {
  install.Put(install.MenuItem + 2, 2, install.MenuLines.at(static_cast<size_t>(install.MenuItem)));
}

// The escape line, while the mode offers it, and the bottom line.
void ShowEscapeFooter(Installer& install, int row) {
  if (install.HelpFooterOffersEscape()) {
    install.SetColourPair(colours::kEscapeLine);
    install.Put(row + 1, install.HelpColumn, Cp437("│escape to restart  │"));
    install.CloseHelpBox(row + 2);
  } else {
    install.CloseHelpBox(row + 1);
  }
}

}  // namespace

void Installer::SetColourPair(ColourPair pair) {
  auto colour = [this](int n) {
    return n == 0 ? 0 : static_cast<int>(ScreenColours.at(static_cast<size_t>(n)));
  };
  machine().video().SetColour(colour(pair.foreground), colour(pair.background));
}

void Installer::Put(int row, int column, std::string_view cp437) {
  machine().video().PrintAt(row, column, cp437);
}

void Installer::ApplyScreenType() {
  ScreenColours = shared::ColourSetOfScreenType(ScreenType()).ScreenColours;
}

void Installer::StepScreenType() {
  shared::ScreenColourSet set{ScreenColours, ""};
  shared::CycleScreenType(ScreenType(), set);
  ScreenColours = set.ScreenColours;
}

void Installer::InitMenuBarTitles() {
  MenuBarTitles = {};
  MenuBarTitles[kInstallTitle] = " Install  ";
  MenuBarTitles[kAdTitle] = " A/d  ";
  MenuBarTitles[kLibraryTitle] = " Libary  ";
  MenuBarTitles[kHelpTitle] = " Help  ";
  MenuBarTitles[kSystemTitle] = " System  ";
  MenuBarTitles[kRunTitle] = " Run  ";
}

void Installer::DrawMenuBar() {
  int column = 1;
  for (int title = 1; title <= kTitleCount; ++title) {
    const std::string& text = MenuBarTitles[static_cast<size_t>(title)];
    DrawBarTitle(*this, column, text);
    column += static_cast<int>(text.size());
  }
  SetColourPair(colours::kMenuBar);
  if (column <= 80) Put(1, column, shared::Blanks(81 - column));
}

void Installer::SetMenuLines(std::initializer_list<std::string_view> utf8_lines) {
  size_t count = 0;
  for (const std::string_view line : utf8_lines) MenuLines.at(++count) = Cp437(line);
  MenuItemCount = static_cast<int16_t>(count);
}

void Installer::DrawMenuBox() {
  const std::string shadow = Cp437("█");
  for (int line = 1; line <= MenuItemCount; ++line) {
    Put(line + 2, 2, MenuLines.at(static_cast<size_t>(line)));
    Put(line + 2, 23, shadow);
  }
  const int bottom = MenuItemCount + 3;
  Put(bottom, 2, Cp437("└") + Repeated("─", 19) + Cp437("┘"));
  Put(bottom, 23, shadow);
  Put(bottom + 1, 3, Repeated("█", 21));
}

void Installer::RedrawMenuItem() {
  SetColourPair(colours::kMenuBox);
  PutCurrentLine(*this);
  SetColourPair(colours::kHighlight);
}

void Installer::HighlightMenuItem() {
  SetColourPair(colours::kHighlight);
  PutCurrentLine(*this);
  SetColourPair(colours::kMenuBox);
}

void Installer::AddNavigationHook(NavigationHook hook) {
  navigation_hooks_.push_back(std::move(hook));
}

void Installer::RunMenuNavigation() {
  for (;;) {
    if (EntryText == pc::keys::kEnter) {
      EntryText.clear();
      RedrawMenuItem();
      return;
    }
    SetColourPair(colours::kHighlight);
    PutCurrentLine(*this);
    if (ProgrammingActive == 0) {
      Put(1, TitleColumn(*this), MenuBarTitles.at(static_cast<size_t>(MenuTitle)));
    }

    SetColourPair(colours::kMenuBox);
    EntryText = WaitKey();

    // An action run during the wait may have moved the current line or changed the colours.
    SetColourPair(colours::kMenuBox);
    PutCurrentLine(*this);
    if (ProgrammingActive == 0) {
      DrawBarTitle(*this, TitleColumn(*this), MenuBarTitles.at(static_cast<size_t>(MenuTitle)));
      SetColourPair(colours::kMenuBar);
    }

    if (EntryText == pc::keys::kEsc) {
      for (const NavigationHook& hook : navigation_hooks_) {
        if (hook.on_escape) hook.on_escape();
      }
      LeaveForRunMenu(RunMenuEntry::kEsc);
    }
    if (EntryText == pc::keys::Down()) {
      MenuItem = static_cast<int16_t>(MenuItem + 1);
      if (MenuItem > MenuItemCount) MenuItem = 1;
    } else if (EntryText == pc::keys::Up()) {
      MenuItem = static_cast<int16_t>(MenuItem - 1);
      if (MenuItem < 1) MenuItem = MenuItemCount;
    }
    if (ProgrammingActive == 0) {
      int chosen = 0;
      if (EntryText == pc::keys::Left()) {
        MenuTitle = static_cast<int16_t>(MenuTitle - 1);
        if (MenuTitle < kInstallTitle) MenuTitle = kTitleCount;
        LeaveForTitleSwitch();
      }
      if (EntryText == pc::keys::Right()) {
        MenuTitle = static_cast<int16_t>(MenuTitle + 1);
        if (MenuTitle > kTitleCount) MenuTitle = kInstallTitle;
        LeaveForTitleSwitch();
      }
      if (IsHotLetter(EntryText, chosen)) {
        MenuTitle = static_cast<int16_t>(chosen);
        LeaveForTitleSwitch();
      }
    }
    for (const NavigationHook& hook : navigation_hooks_) {
      if (hook.after_key) hook.after_key();
    }
  }
}

void Installer::EditField(int line, int column, int width) {
  const size_t field_width = static_cast<size_t>(width);
  RedrawMenuItem();
  MenuItem = static_cast<int16_t>(line);
  const int row = line + 2;
  Put(row, column, std::string(field_width, ' '));
  machine().video().SetCursor(row, column);
  EntryText.clear();
  for (;;) {
    LastKey = WaitKey();
    if (LastKey == pc::keys::kEnter) {
      SetColourPair(colours::kHighlight);
      Put(row, column, shared::BlankFilled(EntryText, field_width));
      return;
    }
    if (LastKey == pc::keys::kEsc) {
      EntryText.clear();
      return;
    }
    // The blank-filled rewrite leaves the cursor at the field's end; it belongs behind the text.
    if (LastKey == pc::keys::kBackspace) {
      if (!EntryText.empty()) {
        EntryText.pop_back();
        Put(row, column, shared::BlankFilled(EntryText, field_width));
        machine().video().SetCursor(row, column + static_cast<int>(EntryText.size()));
      }
      continue;
    }
    if (LastKey.size() == 1 && LastKey[0] >= '*' && LastKey[0] <= 'z') {
      if (EntryText.size() + 1 > field_width) continue;
      EntryText += LastKey;
      Put(row, column, shared::BlankFilled(EntryText, field_width));
      machine().video().SetCursor(row, column + static_cast<int>(EntryText.size()));
    }
  }
}

void Installer::EditDriveLetter(int line) {
  EditField(line, 20, 1);
  // The letter's code: the empty text has none.
  if (EntryText.empty()) throw pc::RuntimeError(pc::kIllegalFunctionCall);
  char letter = EntryText[0];
  if (static_cast<unsigned char>(letter) > 96) letter = static_cast<char>(letter - 32);
  EntryText = std::string(1, letter);
}

void Installer::ShowHintLine(std::string_view cp437) {
  SetColourPair(colours::kHintLine);
  Put(24, 1, shared::BlankFilled(cp437, 80));
}

void Installer::ShowKeyLegend(std::string_view cp437) {
  SetColourPair(colours::kKeyLegend);
  Put(25, 1, std::string(cp437) + RunKeyLabel);
}

int Installer::DrawHelpBox(std::initializer_list<std::string_view> utf8_lines) {
  SetColourPair(colours::kHelpBox);
  int row = 2;
  for (const std::string_view line : utf8_lines) Put(row++, HelpColumn, Cp437(line));
  return row;
}

void Installer::ShowAcceptFooter(int row) {
  Put(row, HelpColumn, Cp437("│f10=accept input,go│"));
  ShowEscapeFooter(*this, row);
}

void Installer::ShowReturnFooter(int row) {
  Put(row, HelpColumn, Cp437("│return to continue │"));
  CloseHelpBox(row + 1);
}

void Installer::CloseHelpBox(int bottom_row) {
  SetColourPair(BoxesInHelpColours() ? colours::kHelpBox : colours::kMenuBox);
  Put(bottom_row, HelpColumn, Cp437("└───────────────────┘"));
  DrawBoxShadow(bottom_row, 21);
}

void Installer::DrawBoxShadow(int bottom_row, int width) {
  SetColourPair(colours::kShadow);
  const std::string shadow = Cp437("█");
  for (int row = 3; row <= bottom_row + 1; ++row) Put(row, HelpColumn + width, shadow);
  Put(bottom_row + 1, HelpColumn + 1, Repeated("█", static_cast<size_t>(width)));
}

void Installer::ShowLogoScreen() {
  for (const NavigationHook& hook : navigation_hooks_) {
    if (hook.on_logo_screen) hook.on_logo_screen();
  }
  SetColourPair(colours::kLogo);
  const std::string blank_row(80, ' ');
  for (int row = 2; row <= 8; ++row) Put(row, 1, blank_row);
  const std::array<std::string, 15>& logo = LogoPicture();
  for (int i = 0; i < 15; ++i) Put(9 + i, 1, logo[static_cast<size_t>(i)]);
  Put(24, 1, std::string(79, ' '));
  machine().video().SetCursor(1, 1);
}

void Installer::ShowProgressBox() {
  SetColourPair(colours::kHelpBox);
  const std::string side = Cp437("│");
  for (int k = 0; k <= ProgressLineCount; ++k) {
    Put(2 + k, HelpColumn,
        side + shared::BlankFilled(ProgressLines.at(static_cast<size_t>(k)), 19) + side);
  }
  Put(2, HelpColumn, Cp437("┌───────────") + ProgressWord + Cp437("ing┐"));
  Put(ProgressLineCount + 3, HelpColumn, Cp437("└───────────────────┘"));
  DrawBoxShadow(ProgressLineCount + 3, 21);
}

void Installer::ShowMessagePanel() {
  SetColourPair(colours::kHelpBox);
  const std::string blanks(38, ' ');
  const std::string side = Cp437("│");
  for (int row = 4; row <= 23; ++row) {
    Put(row, 1, blanks);
    Put(row, 39, side);
  }
  Put(4, 1, Cp437("┌──────────────────────────────message┐"));
  Put(24, 1, Cp437("└─────────────────────────────────────┘"));
  SetColourPair(colours::kShadow);
  const std::string shadow = Cp437("█");
  for (int row = 5; row <= 24; ++row) Put(row, 40, shadow);
  Put(25, 1, "control-C to escape" + std::string(61, ' '));
  machine().video().SetCursor(5, 1);
}

}  // namespace installer
