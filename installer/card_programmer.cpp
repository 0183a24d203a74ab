// The card programmer: the card's name and description fields, the template of pseudo-code
// rows and the row loop that turns a chosen row into the pending card program line (wait, command,
// address, suffix), the row restart and the programmer's help boxes.
//
// Every way back to the row loop (a row restart, the help box) leaves through LeaveFor, so the
// loop starts afresh from the top-menu loop and nothing grows the stack.
#include "installer/card_programmer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "installer/installer.h"
#include "installer/screen_text.h"
#include "pc/basic_numbers.h"
#include "pc/keyboard.h"
#include "pc/number_text.h"
#include "shared/text_fields.h"

namespace installer {
namespace {

using namespace template_layout;

struct TemplateRowLayout {
  const char* instruction;
  const char* default_command;  // as stored: 5 characters
  bool wait_row;
  const char* fixed_target;  // a target row's address word (7 characters); nullptr otherwise
  bool suffix_mark;
  // A target row's own entries, asked behind its command; nullptr for none.
  void (*sub_screen)(Installer&) = nullptr;
  // The command such a row takes once its entries are made, whatever was chosen before.
  const char* command_after_sub_screen = nullptr;
};

const TemplateRowLayout& RowLayout(int row) {
  static const std::array<TemplateRowLayout, kLastRow - kFirstRow + 1> kRows = {{
      {"start for each channel", "loop ", false, "start  ", false},
      {"stop A/D converter", "write", false, nullptr, true},
      {"clear any data", "read ", false, nullptr, true},
      {"clear any errors", "write", true, nullptr, true},
      {"check the hardware", "read ", true, nullptr, true},
      {"select and set gain", "goto ", false, "ampgain", false, EditAmpGainSubLine},
      {"select A/D converter mode", "write", false, nullptr, true},
      {"start A/D converter", "write", true, nullptr, true},
      {"choose first channel", "write", true, nullptr, true},
      {"choose last channel", "write", true, nullptr, true},
      {"lowest data", "read ", true, nullptr, true},
      {"highest data", "read ", true, nullptr, true},
      {"alternative start loop", "loop ", false, "start  ", false},
      {"start A/D conversion", "write", true, nullptr, true},
      {"check if ready to convert", "read ", false, nullptr, false},
      {"set channel", "write", true, nullptr, true},
      {"get beginning data", "read ", true, nullptr, true},
      {"get end data", "read ", true, nullptr, true},
      {"check conversion finished", "read ", false, nullptr, false},
      {"convert data & store", "goto ", false, "convert", false, ChooseCombineFormula, "gosub"},
      {"check for errors", "goto ", false, "error  ", false, EditErrorSubLines},
      {"go again on next channel", "loop ", false, "return ", false},
  }};
  return kRows.at(static_cast<size_t>(row - kFirstRow));
}

std::string WaitMark(const TemplateRowLayout& layout) { return layout.wait_row ? "wait" : "    "; }
std::string AddressMark(const TemplateRowLayout& layout) {
  return layout.fixed_target != nullptr ? layout.fixed_target : "base+  ";
}
std::string SuffixMark(const TemplateRowLayout& layout) {
  return shared::FitField(layout.suffix_mark ? "#" : "", kSuffixWidth);
}

std::string AlternativeOf(const std::string& command) {
  if (command == "write") return "read ";
  if (command == "read ") return "write";
  return "gosub";
}

// From the template's left column: the use column, then "│" wait "│" command "│" address "│"
// suffix "│" instruction.
std::string TemplateRowText(int row) {
  const TemplateRowLayout& layout = RowLayout(row);
  const std::string bar = Cp437("│");
  return "    " + bar + WaitMark(layout) + bar + " " + layout.default_command + " " + bar +
         AddressMark(layout) + bar + SuffixMark(layout) + bar +
         shared::FitField(layout.instruction, 25);
}

// No line pending: its wait code, address (and the target on its way there), suffix and count
// emptied.
void DiscardPendingLine(ProgrammerValues& programmer) {
  programmer.PendingWaitCode.clear();
  programmer.FixedTarget.clear();
  programmer.PendingAddress.clear();
  programmer.PendingSuffix.clear();
  programmer.PendingCount.clear();
}

// An offset for "add to base": decimal, or hexadecimal behind "&H".
double OffsetValue(const std::string& text) {
  if (text.size() >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
    double value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
      const char c = text[i];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (digit < 0) break;
      value = value * 16 + digit;
    }
    return value;
  }
  return pc::NumberValue(text);
}

// A key code (two characters from a function or cursor key, Enter, Esc) is no card name.
std::string PrintableOrEmpty(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 32) return "";
  }
  return text;
}

// The programmer's help boxes are 47 columns wide from column 23.
void DrawProgrammerHelpBox(Installer& install, std::initializer_list<const char*> lines) {
  install.SetColourPair(colours::kHelpBox);
  int row = 2;
  for (const char* line : lines) install.Put(row++, kLeftColumn, Cp437(line));
  // DrawBoxShadow counts from the help column, one right of the box's.
  install.HelpColumn = kHelpColumn;
  install.DrawBoxShadow(row - 1, 47);
}

constexpr const char* kHelpTop = "┌──────────────────────────────────program─help┐";
constexpr const char* kHelpBottom = "└──────────────────────────────────────────────┘";

void ShowSpecificationHelp(Installer& install) {
  DrawProgrammerHelpBox(install, {kHelpTop, "│Programming an A/d card will control how      │",
                                  "│Zelvoran collects data, but only after you've │",
                                  "│finished and installed your program.          │",
                                  "│The specification window on the left will be  │",
                                  "│available at runtime to remind you of your    │",
                                  "│card's limits. It tells Zelvoran how many     │",
                                  "│channels to use and their resolution. The rest│",
                                  "│depends on how you program the card after     │",
                                  "│filling in the specification. You can escape  │",
                                  "│at any time, with no alterations installed.   │",
                                  "│To continue, first enter your card's name.    │", kHelpBottom});
}

[[noreturn]] void EndProgramming(Installer& install);
[[noreturn]] void RunTemplateRows(Installer& install);

[[noreturn]] void ShowRowLoopHelp(Installer& install) {
  DrawProgrammerHelpBox(install, {kHelpTop, "│Not all of this pseudocode will be needed!    │",
                                  "│These instructions should approxiamate to the │",
                                  "│instructions supplied with your A/d card.     │",
                                  "│The instructions on the right are a guide, you│",
                                  "│can enter any instruction - as long as it     │",
                                  "│either writes,(out) or reads,(in) a port.     │",
                                  "│You rarely need to wait,but some A/d cards do.│",
                                  "│If you enter an ordinary decimal number, it'll│",
                                  "│be automatically converted to hexidecimal.    │",
                                  "│To enter a hexidecimal number add '0' to the  │",
                                  "│front, eg. 300 or &H300 is entered as 0300.   │",
                                  "│Don't be afraid to experiment, nothing will   │",
                                  "│happen until you record your program to disk. │",
                                  "│The program is then installed and will control│",
                                  "│the A/D card when you run Zelvoran.           │",
                                  "│Hit any key to continue..........             │", kHelpBottom});
  const std::string key = install.WaitRawKey();
  install.ShowProgramView();
  // Esc leaves for the library menu; programming ends as "finish programming" ends it, so
  // that no menu there restarts a template row that is no longer shown.
  if (key == pc::keys::kEsc) EndProgramming(install);
  install.LeaveFor([&install] { RunTemplateRows(install); });
}

// Leaves the programmer for the library menu.
[[noreturn]] void LeaveForLibrary(Installer& install) {
  install.MenuTitle = kLibraryTitle;
  install.ProgrammingActive = 0;
  install.ShowLogoScreen();
  install.OpenMenuOfTitle();
}

// An empty name or field: nothing typed reaches a file.
[[noreturn]] void AbandonProgramming(Installer& install) { LeaveForLibrary(install); }

// "finish programming".
void EndProgramming(Installer& install) {
  install.ProgramViewShown = 0;
  LeaveForLibrary(install);
}

void ShowPendingWaitCode(Installer& install) {
  install.SetColourPair(colours::kTemplateMark);
  install.Put(install.programmer.TemplateRow, kWaitColumn, install.programmer.PendingWaitCode);
}

void ShowPendingCommand(Installer& install) {
  install.SetColourPair(colours::kTemplateMark);
  install.Put(install.programmer.TemplateRow, kCommandColumn,
              " " + install.programmer.PendingCommand + " ");
}

void ShowLineAddress(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  programmer.PendingAddress = shared::FitField(programmer.FixedTarget, 7);
  install.SetColourPair(colours::kTemplateMark);
  install.Put(programmer.TemplateRow, kAddressColumn, programmer.PendingAddress);
}

// Sets the options box's items (UTF-8), shows the box with `cursor` current and returns the
// item chosen.
int ChooseOption(Installer& install, std::initializer_list<std::string_view> utf8_items,
                 int cursor) {
  install.SetMenuLines(utf8_items);
  install.MenuItem = static_cast<int16_t>(cursor);
  ShowOptionsBox(install);
  install.RunMenuNavigation();
  return install.MenuItem;
}

void AskLoopCount(Installer& install) {
  int item = ChooseOption(install,
                          {"│how many times?    │", "│code OK for loop   │",
                           "│wrong, retry...    │", "│start again        │"},
                          1);
  for (;;) {
    switch (item) {
      case 1:
        install.EditField(1, 19, 3);
        install.programmer.PendingCount = shared::FitField(install.EntryText, 3);
        install.Put(3, 19, install.programmer.PendingCount);
        install.MenuItem = 2;
        break;
      case 2: return;
      case 3:
        install.MenuItem = 1;
        ShowOptionsBox(install);
        break;
      default: RestartTemplateRow(install);
    }
    install.RunMenuNavigation();
    item = install.MenuItem;
  }
}

void EditWaitSubLines(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  auto draw = [&install, &programmer] {
    const std::string wait_code = programmer.PendingWaitCode;
    const std::string select_row = Cp437("│select?│wait   │base+  │#      │#      │");
    DrawSubLineBox(install,
                   {Cp437("┌option │command│address│suffix1│suffix2┐"), select_row, select_row,
                    Cp437("│code OK for wait & check ") + wait_code + Cp437(" command  │")},
                   2);
    const size_t kind = static_cast<size_t>(programmer.WaitKind);
    const std::string& first = programmer.FirstSubLine.at(kind);
    const std::string& second = programmer.SecondSubLine.at(kind);
    if (!first.empty()) install.Put(2, 3, wait_code);
    // A stored sub-line from its third character lines up with the box's fields.
    if (first.size() > 2) install.Put(3, 12, first.substr(2));
    if (second.size() > 2) install.Put(4, 12, second.substr(2));
  };
  RunSubLineBox(install, 2, draw, [&install, &programmer](int item) {
    const size_t kind = static_cast<size_t>(programmer.WaitKind);
    std::string& sub_line =
        item == 1 ? programmer.FirstSubLine.at(kind) : programmer.SecondSubLine.at(kind);
    sub_line = AskSubLineFields(install, item, "wait   ");
    install.MenuItem = static_cast<int16_t>(item + 1);
  });
}

void AskWait(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  const int item =
      ChooseOption(install,
                   {"│don't wait, go on  │", "│loop until ready?  │", "│check for data?    │",
                    "│check next command?│", "│wait & set command?│", "│start again        │"},
                   1);
  if (item == 6) RestartTemplateRow(install);
  // By WaitKind: none, loop, then the kinds that wait with sub-lines: data, next, set.
  static constexpr const char* kWaitCodes[] = {"    ", "loop", "data", "next", "set "};
  constexpr int16_t kLoopWait = 1;
  constexpr int16_t kFirstSubLineWait = 2;
  programmer.WaitKind = static_cast<int16_t>(item - 1);
  programmer.PendingWaitCode = kWaitCodes[item - 1];
  if (programmer.WaitKind == kLoopWait) AskLoopCount(install);
  if (programmer.WaitKind >= kFirstSubLineWait) EditWaitSubLines(install);
}

void AskCommand(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  programmer.PendingCommand = RowLayout(programmer.TemplateRow).default_command;
  programmer.AlternativeCommand = AlternativeOf(programmer.PendingCommand);
  const std::string first = "│use " + programmer.PendingCommand + " command? │";
  const std::string second = "│use " + programmer.AlternativeCommand + " command? │";
  const int item = ChooseOption(install, {first, second, "│start again        │"}, 1);
  if (item == 3) RestartTemplateRow(install);
  if (item == 2) programmer.PendingCommand = programmer.AlternativeCommand;
  ShowPendingCommand(install);
}

void EnterLineAddress(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  int cursor = programmer.BaseAddress.empty() ? 1 : 2;
  for (;;) {
    const std::string base_item =
        programmer.BaseAddress.empty()
            ? std::string("│ enter base address│")
            : "│   use base " + shared::FitField(programmer.BaseAddress, 7) + "│";
    const int option = ChooseOption(
        install,
        {base_item, "│add to base        │", "│enter a new address│", "│start again        │"},
        cursor);
    if (option == 4) RestartTemplateRow(install);
    if (option == 1 && !programmer.BaseAddress.empty()) {
      programmer.FixedTarget = programmer.BaseAddress;
      break;
    }
    if (option == 2 && programmer.BaseAddress.empty()) continue;
    do {
      install.EditField(option, 15, 7);
      if (option != 2) ConvertDecimalEntry(install);
    } while (install.EntryText.empty());
    if (option == 1) {
      programmer.BaseAddress = install.EntryText;
      cursor = 2;
      continue;
    }
    if (option == 2) {
      programmer.AddressOffset = install.EntryText;
      programmer.HexText = programmer.BaseAddress;
      const int32_t sum =
          pc::ToLong(OffsetValue(programmer.AddressOffset) + HexFieldValue(install));
      programmer.FixedTarget = "0" + UpperHexDigits(static_cast<uint32_t>(sum));
    } else {
      programmer.FixedTarget = install.EntryText;
    }
    break;
  }
  ShowLineAddress(install);
}

void AskSuffix(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  const int item = ChooseOption(
      install, {"│any suffix?        │", "│ignore & go on     │", "│start again        │"}, 1);
  if (item == 3) RestartTemplateRow(install);
  std::string shown;
  if (item == 1) {
    install.EditField(1, 16, 6);
    ConvertDecimalEntry(install);
    programmer.PendingSuffix = shared::FitField(install.EntryText, 8);
    // Whole up to the six suffix columns; shorter than four, blanked up to column 52.
    shown = install.EntryText.substr(0, kSuffixWidth);
  } else {
    programmer.PendingSuffix.clear();
  }
  if (shown.size() < 4) shown.resize(4, ' ');
  install.SetColourPair(colours::kTemplateMark);
  install.Put(programmer.TemplateRow, kSuffixColumn, shown);
}

// Wait, command, address and suffix of the selected row.
void AskRowQuestions(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  const TemplateRowLayout& layout = RowLayout(programmer.TemplateRow);
  if (layout.wait_row) {
    AskWait(install);
  } else {
    programmer.PendingWaitCode = "    ";
  }
  // Behind the sub-line box, which covers the wait column of the upper rows.
  ShowPendingWaitCode(install);
  AskCommand(install);

  programmer.PendingSuffix.clear();
  if (layout.fixed_target == nullptr) {
    EnterLineAddress(install);
    AskSuffix(install);
    return;
  }
  programmer.FixedTarget = layout.fixed_target;
  if (layout.sub_screen != nullptr) {
    layout.sub_screen(install);
    if (layout.command_after_sub_screen != nullptr) {
      programmer.PendingCommand = layout.command_after_sub_screen;
    }
    // The sub-screen's box covered them.
    ShowPendingCommand(install);
    ShowPendingWaitCode(install);
  }
  ShowLineAddress(install);
  install.Put(programmer.TemplateRow, kSuffixColumn, "    ");
}

enum class PromptResult { kSelected, kEscape, kMoved };

PromptResult PromptTemplateRow(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  install.SetColourPair(colours::kTemplateMark);
  install.Put(programmer.TemplateRow, 1, " Select this line? ");
  const std::string key = install.WaitKey();
  if (key == pc::keys::kEsc) return PromptResult::kEscape;
  const bool down = key == pc::keys::Down();
  if (down || key == pc::keys::Up()) {
    int row = programmer.TemplateRow + (down ? 1 : -1);
    if (row < kFirstRow) row = kFirstRow;
    if (row > kLastRow) row = kLastRow;
    install.SetColourPair(colours::kTemplate);
    install.Put(programmer.TemplateRow, 1, std::string(kLeftColumn - 1, ' '));
    programmer.TemplateRow = static_cast<int16_t>(row);
    return PromptResult::kMoved;
  }
  install.SetColourPair(colours::kTemplateMark);
  install.Put(programmer.TemplateRow, kUseColumn, " > ");
  return PromptResult::kSelected;
}

// The line menu; returns when the row loop goes on.
void RunLineMenu(Installer& install) {
  ChooseOption(install,
               {"│OK, next line      │", "│OK, & check program│", "│start again        │",
                "│wipe and restart   │", "│install program    │", "│finish programming │"},
               install.programmer.TemplateRow == kLastRow ? 2 : 1);
  for (;;) {
    switch (install.MenuItem) {
      case 1: ComposeProgramLine(install); return;
      case 2:
        if (ListCardProgram(install, false)) return;
        break;
      case 3: RestartTemplateRow(install);
      case 4: install.LeaveFor([&install] { install.StartCardProgrammer(); });
      case 5: ListCardProgram(install, true); break;
      default: EndProgramming(install);
    }
    install.RunMenuNavigation();
  }
}

void RunTemplateRows(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  for (;;) {
    programmer.LineStored = 0;
    ClearProgrammerPanel(install);
    if (programmer.TemplateRow < kLastRow &&
        programmer.TemplateRowUsed.at(static_cast<size_t>(programmer.TemplateRow)) == 1) {
      programmer.TemplateRow = static_cast<int16_t>(programmer.TemplateRow + 1);
    }
    if (programmer.TemplateRow <= kLastRow) {
      const PromptResult result = PromptTemplateRow(install);
      if (result == PromptResult::kMoved) continue;
      if (result == PromptResult::kSelected) AskRowQuestions(install);
    }
    RunLineMenu(install);
  }
}

// Esc in a menu while the template is shown: the template with the program, then the row again.
[[noreturn]] void RestartTemplateRowAfterEscape(Installer& install) {
  // Only the programmer's own template: a program view of the library leaves the flag set too.
  if (install.ProgrammingActive == 0) install.LeaveForRunMenu(RunMenuEntry::kEsc);
  install.ShowCardProgram();
  RestartTemplateRow(install);
}

}  // namespace

void AddCardProgrammerHooks(Installer& install) {
  NavigationHook hook;
  hook.on_escape = [&install] {
    const bool restarts_row = install.programmer.EscapeRestartsRow == 1;
    install.programmer.EscapeRestartsRow = 0;
    if (restarts_row) install.LeaveFor([&install] { RestartTemplateRowAfterEscape(install); });
  };
  // The logo covers the template.
  hook.on_logo_screen = [&install] { install.programmer.EscapeRestartsRow = 0; };
  install.AddNavigationHook(std::move(hook));
}

void Installer::StartCardProgrammer() {
  // F2 to F9 keep the actions of the menu the programmer came from: off, so that none of them
  // leaves the programmer half-way with programming mode on.
  for (int key = 2; key <= 9; ++key) SwitchKey(key, false);
  ProgramViewShown = 1;
  ProgrammingActive = 1;
  SetKeyAction(1, [this] { ShowSpecificationHelp(*this); });
  BindKey(10, [this] { LeaveForRunMenu(RunMenuEntry::kF10); });
  ShowPseudoCodeTemplate(*this);

  programmer.TemplateRowUsed = {};
  for (size_t entry = 1; entry <= 12; ++entry) Card.CardProgram[entry].clear();
  Card.ProgramLineCount = 0;
  programmer.HexText.clear();
  programmer.BaseAddress.clear();
  programmer.PendingCommand.clear();
  DiscardPendingLine(programmer);

  SetColourPair(colours::kKeyLegend);
  Put(25, 1, Cp437("f1 help │ use up/down arrows to select │ <┘ to accept │ escape to ignore │"));
  programmer.TemplateRow = kFirstRow;
  SwitchKey(1, true);

  for (size_t field = 1; field <= 12; ++field) Card.CardDescription[field] = "     ";
  // The field editor redraws the current menu line first: there is none while typing here.
  for (size_t line = 1; line <= 12; ++line) MenuLines[line].clear();
  HelpColumn = kProgrammerBoxColumn;
  library.SelectedCardName = shared::FitField(PrintableOrEmpty(EntryText), 19);
  ShowSpecificationBox();
  HelpColumn = kHelpColumn;

  EditField(1, 3, 19);
  if (EntryText.empty()) AbandonProgramming(*this);
  const std::string name = EntryText;
  library.SelectedCardName = shared::FitField(name, 19);
  SetColourPair(colours::kMenuBox);
  Put(3, 3, library.SelectedCardName);
  Card.CardTitle = Cp437("┌") + name + Repeated("─", 19 - name.size()) + Cp437("┐");
  for (int field = 1; field <= 12; ++field) {
    EditField(1 + field, 17, 5);
    if (EntryText.empty()) AbandonProgramming(*this);
    std::string& value = Card.CardDescription[static_cast<size_t>(field)];
    value = shared::FitField(EntryText, 5);
    SetColourPair(colours::kMenuBox);
    Put(3 + field, 17, value);
  }

  ShowPseudoCodeTemplate(*this);
  BindKey(1, [this] { ShowRowLoopHelp(*this); });
  RunTemplateRows(*this);
}

void ShowPseudoCodeTemplate(Installer& install) {
  install.programmer.EscapeRestartsRow = 1;
  const std::string margin(kLeftColumn - 1, ' ');
  install.SetColourPair(colours::kTemplateMark);
  install.Put(2, 1,
              margin + shared::FitField(Cp437(" use│wait│command│address│suffix│instruction"), 58));
  install.SetColourPair(colours::kTemplate);
  for (int row = kFirstRow; row <= kLastRow; ++row)
    install.Put(row, 1, margin + TemplateRowText(row));
}

void ClearProgrammerPanel(Installer& install) {
  install.SetColourPair(colours::kTemplate);
  const std::string blanks(kLeftColumn, ' ');
  for (int row = 3; row <= 23; ++row) install.Put(row, 1, blanks);
  install.SetColourPair(colours::kTemplateMark);
  install.Put(2, 1, " Pseudo code" + std::string(11, '\xff'));
}

void ShowOptionsBox(Installer& install) {
  // On a cleared panel, so that no line of a longer box before it stays below.
  ClearProgrammerPanel(install);
  install.SetColourPair(colours::kMenuBox);
  install.Put(2, 2, Cp437("┌────────────options┐"));
  install.DrawMenuBox();
}

void DrawSubLineBox(Installer& install, const std::vector<std::string>& rows, int select_count) {
  const std::string wrong = Cp437("│wrong, retry...                        │");
  const std::string again = Cp437("│start again                            │");
  install.SetColourPair(colours::kMenuBox);
  int row = 2;
  for (const std::string& text : rows) install.Put(row++, 2, text);
  install.Put(row++, 2, wrong);
  install.Put(row++, 2, again);
  install.Put(row, 2, Cp437("└───────────────────────────────────────┘"));

  size_t item = 0;
  for (int i = 0; i < select_count; ++i) install.MenuLines.at(++item) = Cp437("│select?");
  install.MenuLines.at(++item) = rows.back();
  install.MenuLines.at(++item) = wrong;
  install.MenuLines.at(++item) = again;
  install.MenuItemCount = static_cast<int16_t>(item);
}

void RunSubLineBox(Installer& install, int select_count, const std::function<void()>& draw,
                   const std::function<void(int item)>& enter) {
  draw();
  install.MenuItem = 1;
  for (;;) {
    install.RunMenuNavigation();
    const int item = install.MenuItem;
    if (item <= select_count) {
      enter(item);
    } else if (item == select_count + 1) {  // code OK
      install.ShowCardProgram();
      return;
    } else if (item == select_count + 2) {  // wrong, retry
      draw();
      install.MenuItem = 1;
    } else {  // start again
      install.ShowCardProgram();
      RestartTemplateRow(install);
    }
  }
}

std::string CodeOkLine(const Installer& install) {
  return Cp437("│code OK for ") + shared::FitField(install.programmer.FixedTarget, 7) +
         std::string(20, ' ') + Cp437("│");
}

std::string AskSubLineField(Installer& install, int line, int column, bool required) {
  do {
    install.EditField(line, column, 6);
    ConvertDecimalEntry(install);
  } while (required && install.EntryText.empty());
  const std::string field = shared::FitField(install.EntryText, 7);
  install.SetColourPair(colours::kHighlight);
  install.Put(line + 2, column, field);
  return field;
}

std::string AskSubLineFields(Installer& install, int line, std::string_view kind_utf8) {
  const std::string bar = Cp437("│");
  std::string sub_line = bar + Cp437(kind_utf8) + bar;
  for (const int column : {19, 27, 35}) {
    sub_line += AskSubLineField(install, line, column, column == 19) + bar;
  }
  return sub_line;
}

void RestartTemplateRow(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  programmer.LineNumberText.clear();
  DiscardPendingLine(programmer);
  const int row = programmer.TemplateRow;
  if (row >= kFirstRow && row <= kLastRow) {
    const TemplateRowLayout& layout = RowLayout(row);
    install.SetColourPair(colours::kTemplate);
    install.Put(row, kUseColumn, "   ");
    install.Put(row, kWaitColumn, WaitMark(layout));
    install.Put(row, kAddressColumn, AddressMark(layout));
    install.Put(row, kCommandColumn, std::string(" ") + layout.default_command + " ");
    // The mark on every row, those whose template shows none included.
    install.Put(row, kSuffixColumn, "#   ");
  }
  install.LeaveFor([&install] { RunTemplateRows(install); });
}

}  // namespace installer
