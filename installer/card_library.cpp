// The card library: its menu and help, and the vendor list from which a card is picked.
// Every way on to another menu of the library leaves through a transfer, so that no menu runs
// inside another one's key action (whose key would then be dead).
#include "installer/card_library.h"

#include <string>

#include "installer/installer.h"
#include "installer/screen_text.h"

namespace installer {
namespace {

void SetLibraryMenuItems(Installer& install) {
  install.SetMenuLines({"│A/d card libary    │", "│default program    │", "│program an A/d card│",
                        "│current program    │", "│current A/D card   │", "│continue set-up... │"});
}

[[noreturn]] void ViewProgramOf(Installer& install, const char* card_file_name) {
  install.CardFileName = card_file_name;
  ViewCardProgram(install);
}

[[noreturn]] void LeaveForVendorList(Installer& install) {
  install.LeaveFor([&install] { ShowVendorList(install); });
}

// The help box beside the library menu, then the menu again.
[[noreturn]] void ShowLibraryHelp(Installer& install) {
  install.DisableInstallerKeys();
  install.DrawHelpBox({"┌────────libary─help┐", "│f2=available cards │", "│f3=original driver │",
                       "│f4=psuedo code     │", "│f5=program on file │", "│f6=A/D card on file│"});
  install.ShowAcceptFooter(8);
  install.InstallerMode = kModeHelpShown;
  install.MenuTitle = kLibraryTitle;
  install.OpenMenuOfTitle();
}

// "continue set-up...": the Help title's guide.
[[noreturn]] void ContinueToGuide(Installer& install) {
  install.MenuTitle = kHelpTitle;
  // The logo takes the place of any program view.
  install.ProgramViewShown = 0;
  install.ShowLogoScreen();
  install.ShowInstallGuide();
  install.OpenMenuOfTitle();
}

// The list's help; the function keys stay on and the list's key loop goes on.
void ShowVendorListHelp(Installer& install) {
  install.DrawHelpBox({"┌──────A/d─card─help┐", "│This is a list of  │", "│available vendor   │",
                       "│A/d converter cards│", "│Use the arrow keys │", "│and <┘ to select.  │",
                       "│If your card is not│", "│here, then either  │", "│try programming by │",
                       "│selecting None, or │", "│contact Zelvoran;  │", "│details in manual. │"});
  install.CloseHelpBox(14);
}

// The card's title from the list line: "┌", the first title_length characters of its name,
// "─" up to 19 and "┐".
void MakeCardTitle(Installer& install, const VendorCard& card) {
  const std::string line = Cp437(card.list_line);
  install.library.SelectedCardName = line.substr(1, 19);
  const size_t length = static_cast<size_t>(card.title_length);
  install.Card.CardTitle = Cp437("┌") + install.library.SelectedCardName.substr(0, length) +
                           Repeated("─", length < 19 ? 19 - length : 0) + Cp437("┐");
}

[[noreturn]] void SelectVendorCard(Installer& install, int row) {
  const VendorCard& card = VendorCards().at(static_cast<size_t>(row - 1));
  install.Card.CardTitle = Cp437(card.list_line);
  install.library.SelectedNameLength = card.title_length;
  MakeCardTitle(install, card);
  install.CardFileName = std::string(card.base_name);
  install.LeaveFor([&install] { ShowSelectedCardMenu(install); });
}

}  // namespace

void Installer::ShowLibraryMenu() {
  if (library.SelectedNameLength > 0) RedrawSelectedCardMenu();
  SetLibraryMenuItems(*this);
  MenuItem = 6;
  library.SelectedNameLength = 0;
  if (ProgrammingActive == 0 && ProgramViewShown == 0) {
    ShowHintLine(" Select or program A/d card i/o addresses");
  }
  ShowKeyLegend(Cp437("f1 help │2 list │3 deflt│4 code  │5 prog │6 card │") + std::string(23, ' '));
  // All keys off first: F7 to F9 of the menu shown before have no business here.
  SwitchAllKeysOff();
  BindKey(1, [this] { ShowLibraryHelp(*this); });
  BindKey(2, [this] { LeaveForVendorList(*this); });
  BindKey(3, [this] { ViewProgramOf(*this, "default"); });
  BindKey(4, [this] { StartProgrammerFromLibrary(*this); });
  BindKey(5, [this] { ViewProgramOf(*this, "current"); });
  BindKey(6, [this] { ShowCardOnFile(*this); });
  BindKey(10, [this] { LeaveForRunMenu(RunMenuEntry::kF10); });
  SetColourPair(colours::kMenuBox);
  Put(2, 2, Cp437("┌─────────────libary┐"));
  DrawMenuBox();
  RunMenuNavigation();
  switch (MenuItem) {
    case 1: LeaveForVendorList(*this);
    case 2: ViewProgramOf(*this, "default");
    case 3: StartProgrammerFromLibrary(*this);
    case 4: ViewProgramOf(*this, "current");
    case 5: ShowCardOnFile(*this);
    default: ContinueToGuide(*this);
  }
}

void StartProgrammerFromLibrary(Installer& install) {
  install.library.SelectedNameLength = 0;
  install.LeaveFor([&install] { install.StartCardProgrammer(); });
}

void ShowVendorList(Installer& install) {
  const auto& cards = VendorCards();
  for (size_t k = 0; k < cards.size(); ++k) install.MenuLines[k + 1] = Cp437(cards[k].list_line);
  install.MenuLines[20] = Cp437("│none of these cards│");
  install.MenuItemCount = 20;
  install.MenuItem = 1;
  install.ShowKeyLegend(Cp437("f1 help │2 none │") + std::string(56, ' '));
  install.SwitchAllKeysOff();
  install.BindKey(1, [&install] { ShowVendorListHelp(install); });
  install.BindKey(2, [&install] { DropSelectedCard(install); });
  install.BindKey(10, [&install] { install.LeaveForRunMenu(RunMenuEntry::kF10); });
  install.SetColourPair(colours::kMenuBox);
  install.Put(2, 2, Cp437("┌──────────A/d─cards┐"));
  install.DrawMenuBox();
  install.RunMenuNavigation();
  if (install.MenuItem <= kVendorCardCount) SelectVendorCard(install, install.MenuItem);
  DropSelectedCard(install);
}

void DropSelectedCard(Installer& install) {
  install.library.SelectedNameLength = 0;
  install.MenuTitle = kLibraryTitle;
  // The loop head redraws the logo (which also ends any program view) and opens the library.
  install.LeaveForTitleSwitch();
}

}  // namespace installer
