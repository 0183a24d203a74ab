// The A/d menu: the installed card's description fields and the polarity item.
#include <string>

#include "installer/card_field_labels.h"
#include "installer/installer.h"

namespace installer {
namespace {

constexpr int kItemCount = 14;
constexpr int kPolarityLine = 13;

// MenuLines 1..14 from the card and PolarityText.
void BuildInstalledCardLines(Installer& install) {
  for (size_t field = 1; field <= 12; ++field) {
    install.MenuLines[field] =
        Cp437(kCardFieldLabels[field - 1]) + install.Card.CardDescription[field] + Cp437("│");
  }
  // Built whatever the resolution field holds: a card described without it still needs its
  // polarity and continue lines, not what another menu left in these two.
  install.MenuLines[kPolarityLine] = Cp437("│") + install.PolarityText + Cp437(" polarity  │");
  install.MenuLines[kPolarityLine + 1] = install.ContinueSetupLine;
}

void TogglePolarity(Installer& install) {
  install.RedrawMenuItem();
  if (install.Polarity() == 1) {
    install.Polarity() = 2;
    install.PolarityText = " bipolar";
  } else {
    install.Polarity() = 1;
    install.PolarityText = "unipolar";
  }
  BuildInstalledCardLines(install);
  install.MenuItem = kPolarityLine;
  install.HighlightMenuItem();
}

// The help box beside the menu, then the menu again from its start.
[[noreturn]] void ShowInstalledCardHelp(Installer& install) {
  install.DisableInstallerKeys();
  const int row = install.DrawHelpBox(
      {"┌──────────card─help┐", "│This is the current│", "│card specification.│",
       "│To alter, go to    │", "│<Libary> & select  │", "│A/d card library,  │",
       "│or program a card. │", "│Otherwise,         │", "│f9=toggle polarity │"});
  install.ShowAcceptFooter(row);
  install.InstallerMode = kModeHelpShown;
  install.OpenMenuOfTitle();
}

}  // namespace

void Installer::RunInstalledCardMenu() {
  MenuItemCount = kItemCount;
  MenuItem = kItemCount;
  ShowHintLine(" A/d card currently installed");
  ShowKeyLegend(Cp437("f1 help │") + std::string(56, ' ') + Cp437("│9 polar"));
  SwitchAllKeysOff();
  BindKey(1, [this] { ShowInstalledCardHelp(*this); });
  BindKey(9, [this] { TogglePolarity(*this); });
  BindKey(10, [this] { LeaveForRunMenu(RunMenuEntry::kF10); });

  // Always the installed card: a library card looked at but not accepted never shows here.
  CardFileName = "current";
  LoadCardDescriptionFile();
  BuildInstalledCardLines(*this);

  SetColourPair(colours::kMenuBox);
  Put(2, 2, Card.CardTitle);
  DrawMenuBox();
  for (;;) {
    RunMenuNavigation();
    if (MenuItem < kPolarityLine) {
      // The fields are shown, not edited: Enter walks on towards the polarity line.
      MenuItem = static_cast<int16_t>(MenuItem + 1);
      BuildInstalledCardLines(*this);
      HighlightMenuItem();
    } else if (MenuItem == kPolarityLine) {
      TogglePolarity(*this);
    } else {
      MenuTitle = kLibraryTitle;
      ShowLogoScreen();
      OpenMenuOfTitle();  // the card library
    }
  }
}

}  // namespace installer
