// The library's looks at a card: its program on the template, and the box of its description
// fields.
#include <string>

#include "installer/card_field_labels.h"
#include "installer/card_library.h"
#include "installer/installer.h"

namespace installer {

void ViewCardProgram(Installer& install) {
  for (std::string& entry : install.Card.CardProgram) entry.clear();
  install.LoadCardDescriptionFile();
  // A card with neither program lines nor a kind has nothing to show: show the installed one.
  if (install.Card.CardProgram[1].empty()) install.ReloadInstalledCard();
  install.ShowProgramView();
  install.ProgrammingActive = 0;
  install.ProgramViewShown = 1;
  install.MenuTitle = kLibraryTitle;
  // Without the logo: the library menu stands over the view.
  install.OpenMenuOfTitle();
}

void ShowCardOnFile(Installer& install) {
  const std::string kept_name = install.library.SelectedCardName;
  install.LoadCardDescriptionFile();
  // The name ends at the title's first "─" or any character from that code on.
  std::string name;
  const std::string& title = install.Card.CardTitle;
  for (size_t i = 1; i < title.size() && i <= 19; ++i) {
    if (static_cast<unsigned char>(title[i]) >= 196) break;
    name += title[i];
  }
  name.resize(19, ' ');
  install.library.SelectedCardName = name;
  install.HelpColumn = kHelpColumn;
  install.ShowSpecificationBox();
  install.library.SelectedCardName = kept_name;
  install.library.SelectedNameLength = 0;
  install.MenuTitle = kLibraryTitle;
  install.OpenMenuOfTitle();  // the library menu, the box beside it
}

void Installer::ShowSpecificationBox() {
  SetColourPair(BoxesInHelpColours() ? colours::kHelpBox : colours::kMenuBox);
  const std::string side = Cp437("│");
  Put(2, HelpColumn, Cp437("┌──────specification┐"));
  Put(3, HelpColumn, side + library.SelectedCardName + side);
  for (size_t k = 1; k <= 12; ++k) {
    Put(static_cast<int>(k) + 3, HelpColumn,
        Cp437(kCardFieldLabels[k - 1]) + Card.CardDescription[k] + side);
  }
  CloseHelpBox(16);
}

}  // namespace installer
