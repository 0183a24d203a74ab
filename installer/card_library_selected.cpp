// The menu of a vendor card picked from the library's list: accept it as the installed card,
// view its program or description fields, pick another, or program a card instead.
#include <string>

#include "installer/card_library.h"
#include "installer/installer.h"

namespace installer {
namespace {

constexpr int kItemCount = 6;
constexpr const char* kAcceptLine = "│accept this card   │";

void SetSelectedCardMenuItems(Installer& install) {
  install.SetMenuLines({kAcceptLine, "│view it's program  │", "│view specification │",
                        "│pick another card  │", "│program an A/d card│", "│continue set-up... │"});
}

// The vendor card's file becomes current.ad; the highlight goes on to "continue set-up...".
void AcceptVendorCard(Installer& install) {
  install.LoadCardDescriptionFile();
  install.CardFileName = "current";
  install.SaveCardDescriptionFile();
  install.RedrawMenuItem();
  install.MenuItem = kItemCount;
  install.HighlightMenuItem();
}

void ShowSelectedCardSpecification(Installer& install) {
  install.LoadCardDescriptionFile();
  install.HelpColumn = kHelpColumn;
  install.ShowSpecificationBox();
}

[[noreturn]] void LeaveForVendorList(Installer& install) {
  install.LeaveFor([&install] { ShowVendorList(install); });
}

void SetSelectedCardMenuKeys(Installer& install) {
  install.ShowKeyLegend(Cp437("f1 help │2 take │3 view │4 spec │5 pick │6 prog │") +
                        std::string(24, ' '));
  install.SwitchAllKeysOff();
  install.BindKey(1, [&install] { ShowSelectedCardSpecification(install); });
  install.BindKey(2, [&install] { AcceptVendorCard(install); });
  install.BindKey(3, [&install] { ViewCardProgram(install); });
  install.BindKey(4, [&install] { ShowSelectedCardSpecification(install); });
  install.BindKey(5, [&install] { LeaveForVendorList(install); });
  install.BindKey(6, [&install] { StartProgrammerFromLibrary(install); });
  install.BindKey(10, [&install] { install.LeaveForRunMenu(RunMenuEntry::kF10); });
}

[[noreturn]] void RunSelectedCardMenu(Installer& install) {
  install.SetColourPair(colours::kMenuBox);
  install.Put(2, 2, install.Card.CardTitle);
  install.DrawMenuBox();
  for (;;) {
    install.RunMenuNavigation();
    switch (install.MenuItem) {
      case 1: AcceptVendorCard(install); break;
      case 2: ViewCardProgram(install);
      case 3: ShowSelectedCardSpecification(install); break;
      case 4: LeaveForVendorList(install);
      case 5: StartProgrammerFromLibrary(install);
      default: DropSelectedCard(install);
    }
  }
}

}  // namespace

void ShowSelectedCardMenu(Installer& install) {
  install.ShowLogoScreen();
  install.ShowHintLine(Cp437(" Selected card, ") + install.library.SelectedCardName +
                       std::string(45, ' '));
  SetSelectedCardMenuItems(install);
  install.MenuItem = 1;
  SetSelectedCardMenuKeys(install);
  RunSelectedCardMenu(install);
}

void Installer::RedrawSelectedCardMenu() {
  // Back from the card's program view the menu's items are still set and the highlight stays
  // where it was; through the menu bar the menu starts on its first item.
  const bool items_still_set = MenuItemCount == kItemCount && MenuLines[1] == Cp437(kAcceptLine);
  SetSelectedCardMenuItems(*this);
  if (!items_still_set || MenuItem < 1 || MenuItem > kItemCount) MenuItem = 1;
  SetSelectedCardMenuKeys(*this);
  RunSelectedCardMenu(*this);
}

}  // namespace installer
