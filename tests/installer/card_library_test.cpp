// The card library: its menu, the vendor list, the selected-card menu, accepting a vendor card
// as current.ad, the program views and the boxes of description fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer_session.h"

namespace installer_test {
namespace {

// The top line has no shadow beside it: the box rows from row 3 on do.
const char* const kLibraryBox[] = {
    "┌─────────────libary┐", "│A/d card libary    │█", "│default program    │█",
    "│program an A/d card│█", "│current program    │█", "│current A/D card   │█",
    "│continue set-up... │█", "└───────────────────┘█"};
// The legends and the hint are filled with blanks to the full 80 columns, because they are
// compared with whole screen rows. A change to a key's text has to be made up for in the number of
// blanks.
const std::string kLibraryLegend =
    "f1 help │2 list │3 deflt│4 code  │5 prog │6 card │" + Blanks(23) + "│10 run";
const std::string kLibraryHint = " Select or program A/d card i/o addresses" + Blanks(39);
// The rows come without their shadow cell, which the comparison adds. The wording has to match the
// screen letter for letter, spelling included.
const char* const kSelectedItems[] = {"│accept this card   │", "│view it's program  │",
                                      "│view specification │", "│pick another card  │",
                                      "│program an A/d card│", "│continue set-up... │"};
// In screen order, so that card line n of PickCard is element n - 1 here. The twentieth line is no
// card but the way out of the list.
const char* const kVendorLines[] = {
    "│Amplicon PC27      │", "│Amplicon PC26A/26AT│", "│Amplicon PC60A/61A │",
    "│Bede PC-ADH24      │", "│Cil PC-alpha-16M12 │", "│Decision DCI-40    │",
    "│Decision DCI-50    │", "│Decision DCI-60    │", "│Decision DCI-70    │",
    "│Flytech FPC-010    │", "│Flytech FPC-011    │", "│Flytech FPC-023    │",
    "│Flytech FPC-024    │", "│PC-Labs PCL711/B   │", "│PC-Labs PCL812     │",
    "│PC-Labs PCL718/818 │", "│UEI PC26           │", "│UEI PC30           │",
    "│UEI PC60           │", "│none of these cards│"};
// The same keys act differently from those of the library menu: F2 opens the vendor list there and
// accepts the card here.
const std::string kSelectedLegend =
    "f1 help │2 take │3 view │4 spec │5 pick │6 prog │" + Blanks(24) + "│10 run";

// Drives the installer by key presses and reads the result off the screen, the installer's fields
// and the files in the product directory. Positions are given as row, column and number of cells,
// counted from 1. In the menus item n stands on row n + 2, because the box begins on row 2.
class CardLibrary : public InstallerSession {
 protected:
  // Leaves the library menu open with the highlight on item 6, from which the tests count their Up
  // and Down presses.
  void OpenLibrary() {
    StartInstaller();
    driver().Press("l");
  }
  // From the library menu: the vendor list, then card line `line` (1..20) chosen with Enter.
  void PickCard(int line) {
    driver().Press("F2");
    for (int i = 1; i < line; ++i) driver().Press("Down");
    driver().Press("Enter");
  }
  // The box takes rows 2 to 9. Its top row is read 21 cells wide and the others 22, to take in the
  // shadow.
  void ExpectLibraryMenu() {
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Cells(2 + i, 2, i == 0 ? 21 : 22), kLibraryBox[i]) << i;
  }
  // The border is passed in because it carries the card's title in place of a fixed one. Besides
  // the box this checks the legend, so a menu redrawn with another menu's keys below it fails too.
  void ExpectSelectedCardMenu(const std::string& border) {
    EXPECT_EQ(Cells(2, 2, 21), border);
    EXPECT_TRUE(AttributesAre(2, 2, 21, ColourPair(1, 6)));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Cells(3 + i, 2, 22), std::string(kSelectedItems[i]) + "█") << i;
    EXPECT_EQ(Cells(9, 2, 22), "└───────────────────┘█");
    EXPECT_EQ(Cells(10, 3, 21), "█████████████████████");
    EXPECT_EQ(Row(25), kSelectedLegend);
    EXPECT_TRUE(AttributesAre(25, 1, 80, ColourPair(1, 6)));
  }
  std::string LogoCells(int row, int column, int count) {
    return pc::Cp437ToUtf8(installer::LogoPicture()[static_cast<size_t>(row - 9)].substr(
        static_cast<size_t>(column - 1), static_cast<size_t>(count)));
  }
  std::string ProductFile(const std::string& name) { return ReadHostFile(ProductDir() / name); }
  // Builds a title of 21 cells: the corner, the name filled up with line characters to 20, and the
  // other corner. "default card" gets 7 of them. A name of more than 19 cells is not cut and would
  // make the title too long.
  void SetCardTitle(const std::string& file, const std::string& name) {
    EditCard(file, [&](shared::CardDescriptionFile& card) {
      std::string title = pc::Cp437("┌") + pc::Cp437(name);
      while (title.size() < 20) title += pc::Cp437("─");
      card.CardTitle = title + pc::Cp437("┐");
    });
  }
};

TEST_F(CardLibrary, MenuRowsLegendHintAndKeys) {
  OpenLibrary();
  installer::Installer& install = installer();
  EXPECT_EQ(install.MenuTitle, 3);
  ExpectLibraryMenu();
  EXPECT_EQ(Cells(10, 3, 21), "█████████████████████");
  EXPECT_TRUE(AttributesAre(2, 2, 21, ColourPair(1, 6)));
  EXPECT_TRUE(AttributesAre(3, 2, 21, ColourPair(1, 6)));
  // The highlight starts on "continue set-up...".
  EXPECT_EQ(install.MenuItem, 6);
  EXPECT_TRUE(AttributesAre(8, 2, 21, ColourPair(4, 0)));
  EXPECT_EQ(Row(24), kLibraryHint);
  EXPECT_TRUE(AttributesAre(24, 1, 80, ColourPair(6, 3)));
  EXPECT_EQ(Row(25), kLibraryLegend);
  EXPECT_TRUE(AttributesAre(25, 1, 80, ColourPair(1, 6)));
  // Keys 7 to 9 have no entry in the legend and must be off.
  for (int key = 1; key <= 10; ++key) {
    EXPECT_EQ(install.FunctionKeys[static_cast<size_t>(key)].on, key <= 6 || key == 10) << key;
  }
}

// F1 enters the library menu again rather than leaving it as it was, which the highlight's move
// from item 5 back to 6 shows.
TEST_F(CardLibrary, HelpBoxStaysBesideTheMenuEnteredAgain) {
  OpenLibrary();
  driver().Press("Up");  // item 5, so that the menu's new start shows
  driver().Press("F1");
  const char* const box[] = {"┌────────libary─help┐", "│f2=available cards │", "│f3=original driver │",
                             "│f4=psuedo code     │", "│f5=program on file │", "│f6=A/D card on file│",
                             "│f10=accept input,go│", "│escape to restart  │", "└───────────────────┘"};
  for (int row = 2; row <= 10; ++row) EXPECT_EQ(Cells(row, 24, 21), box[row - 2]) << row;
  EXPECT_TRUE(AttributesAre(3, 24, 21, ColourPair(3, 6)));
  // Row 9 is the line on escape, which has a colour of its own.
  EXPECT_TRUE(AttributesAre(9, 24, 21, ColourPair(4, 3)));
  // The shadow lies one row down and one column right of the box: column 45 beside it, row 11
  // below it.
  for (int row = 3; row <= 11; ++row) EXPECT_EQ(Cells(row, 45, 1), "█") << row;
  EXPECT_EQ(Cells(11, 25, 21), "█████████████████████");
  installer::Installer& install = installer();
  EXPECT_EQ(install.InstallerMode, 1);
  EXPECT_EQ(install.MenuItem, 6);
  EXPECT_TRUE(install.FunctionKeys[2].on);  // the library's keys again
  EXPECT_EQ(Cells(2, 2, 21), "┌─────────────libary┐");
}

// Both ways must end in the same list, so all the checks are run for each of them.
TEST_F(CardLibrary, VendorListFromItemOneOrF2) {
  for (bool by_key : {false, true}) {
    Reset();
    OpenLibrary();
    if (by_key) {
      driver().Press("F2");
    } else {
      // From item 6 the first press wraps to 1, five more reach 6 and the seventh wraps to 1
      // again, which covers a whole round of the menu.
      for (int i = 0; i < 7; ++i) driver().Press("Down");  // item 6 wraps to 1
      driver().Press("Enter");
    }
    installer::Installer& install = installer();
    EXPECT_EQ(install.MenuItemCount, 20) << by_key;
    EXPECT_EQ(install.MenuItem, 1);
    EXPECT_EQ(Cells(2, 2, 21), "┌──────────A/d─cards┐");
    for (int k = 0; k < 20; ++k) EXPECT_EQ(Cells(3 + k, 2, 22), std::string(kVendorLines[k]) + "█") << k;
    EXPECT_EQ(Cells(23, 2, 22), "└───────────────────┘█");
    EXPECT_EQ(Cells(24, 3, 21), "█████████████████████");
    EXPECT_TRUE(AttributesAre(2, 2, 21, ColourPair(1, 6)));
    EXPECT_TRUE(AttributesAre(3, 2, 21, ColourPair(4, 0)));
    // The second line is checked too, so that a highlight spreading over more than the first line
    // is noticed.
    EXPECT_TRUE(AttributesAre(4, 2, 22, ColourPair(1, 6)));
    EXPECT_EQ(Row(25), "f1 help │2 none │" + Blanks(56) + "│10 run");
    EXPECT_TRUE(AttributesAre(25, 1, 80, ColourPair(1, 6)));
    // The list has just F1, F2 and F10, and F2 means "none" here.
    for (int key = 1; key <= 10; ++key) {
      EXPECT_EQ(install.FunctionKeys[static_cast<size_t>(key)].on, key <= 2 || key == 10) << key;
    }
  }
}

TEST_F(CardLibrary, VendorListHelpLeavesTheListWaiting) {
  OpenLibrary();
  driver().Press("F2");
  driver().Press("Down");
  driver().Press("F1");
  const char* const box[] = {"┌──────A/d─card─help┐", "│This is a list of  │", "│available vendor   │",
                             "│A/d converter cards│", "│Use the arrow keys │", "│and <┘ to select.  │",
                             "│If your card is not│", "│here, then either  │", "│try programming by │",
                             "│selecting None, or │", "│contact Zelvoran;  │", "│details in manual. │",
                             "└───────────────────┘"};
  for (int row = 2; row <= 14; ++row) EXPECT_EQ(Cells(row, 24, 21), box[row - 2]) << row;
  EXPECT_TRUE(AttributesAre(2, 24, 21, ColourPair(3, 6)));
  EXPECT_EQ(Cells(15, 25, 21), "█████████████████████");
  installer::Installer& install = installer();
  EXPECT_EQ(install.MenuItemCount, 20);
  EXPECT_EQ(install.MenuItem, 2);
  EXPECT_TRUE(install.FunctionKeys[2].on);  // the keys stay on
  // Enter goes to the list behind the help box and picks the line still highlighted, the second
  // card.
  driver().Press("Enter");
  ExpectSelectedCardMenu("┌Amplicon PC26A/26AT┐");
}

// A card is picked first so that there is a selection to drop; without it the length of 0 at the
// end would hold from the start.
TEST_F(CardLibrary, NoneOfTheseCardsOrF2LeaveForTheLibraryWithNoCard) {
  for (bool by_key : {false, true}) {
    Reset();
    OpenLibrary();
    PickCard(5);
    // Pick another, by F5 or by item 4: a card is selected while the list is open.
    if (by_key) {
      driver().Press("F5");
      EXPECT_EQ(installer().MenuItemCount, 20);
      driver().Press("F2");
    } else {
      // The selected-card menu opens on item 1, so three presses reach item 4.
      for (int i = 0; i < 3; ++i) driver().Press("Down");
      driver().Press("Enter");
      EXPECT_EQ(installer().MenuItemCount, 20);
      EXPECT_EQ(Cells(2, 2, 21), "┌──────────A/d─cards┐");
      driver().Press("Up");  // item 1 wraps to 20
      driver().Press("Enter");
    }
    installer::Installer& install = installer();
    EXPECT_EQ(install.library.SelectedNameLength, 0) << by_key;
    EXPECT_EQ(install.MenuTitle, 3);
    EXPECT_EQ(install.MenuItemCount, 6);
    ExpectLibraryMenu();
    // The list reached down to row 24 and the library menu ends at row 10. Row 15 thus shows
    // whether the part in between was given back to the logo.
    EXPECT_EQ(Cells(15, 2, 22), LogoCells(15, 2, 22));  // the logo over the list
    EXPECT_EQ(Row(24), kLibraryHint);
  }
}

// The border shows as many cells of the name as the table's count says, filled up with line
// characters, while the hint shows all 19 cells. A count of 14 cuts "/B" from the first card. The
// second name has 18 characters but a count of 19, so a blank and no line character stands before
// the corner.
TEST_F(CardLibrary, PickingACardMakesItsTitleFromTheTableCount) {
  struct {
    int line;
    const char* border;
    const char* hint_name;
    const char* file;
    int16_t length;
  } cases[] = {
      {14, "┌PC-Labs PCL711─────┐", "PC-Labs PCL711/B   ", "LAPCL711", 14},
      {3, "┌Amplicon PC60A/61A ┐", "Amplicon PC60A/61A ", "AMPLPC60", 19},
      {17, "┌UEI PC26───────────┐", "UEI PC26           ", "UEI_PC26", 8},
  };
  for (const auto& c : cases) {
    Reset();
    OpenLibrary();
    PickCard(c.line);
    installer::Installer& install = installer();
    ExpectSelectedCardMenu(c.border);
    // 16 cells of text, 19 of name and 45 blanks fill the row's 80.
    EXPECT_EQ(Row(24), std::string(" Selected card, ") + c.hint_name + Blanks(45)) << c.file;
    EXPECT_TRUE(AttributesAre(24, 1, 80, ColourPair(6, 3)));
    EXPECT_EQ(install.MenuItem, 1);
    EXPECT_TRUE(AttributesAre(3, 2, 21, ColourPair(4, 0)));
    EXPECT_EQ(install.CardFileName, c.file);
    EXPECT_EQ(install.library.SelectedNameLength, c.length);
    EXPECT_EQ(pc::Cp437ToUtf8(install.library.SelectedCardName), c.hint_name);
    EXPECT_EQ(Cells(12, 30, 40), LogoCells(12, 30, 40));  // drawn over the logo
    for (int key = 1; key <= 10; ++key) {
      EXPECT_EQ(install.FunctionKeys[static_cast<size_t>(key)].on, key <= 6 || key == 10) << key;
    }
  }
}

// Accepting must copy the vendor file byte for byte, make it the card in memory and leave the menu
// open on "continue set-up...".
TEST_F(CardLibrary, AcceptingWritesTheVendorFileAsCurrentAndMovesToContinue) {
  OpenLibrary();
  PickCard(18);  // UEI PC30
  const std::string vendor = ProductFile("UEI_PC30.ad");
  const std::string head = pc::Cp437("0,\"┌UEI PC30───────────┐\"\r\n\"12   \"\r\n");
  ASSERT_EQ(vendor.substr(0, head.size()), head);
  // The last value of the file is the card kind, which must turn up in the installer's CardKind
  // after the accept.
  ASSERT_EQ(vendor.substr(vendor.size() - 5), "\"3\"\r\n");
  // Makes sure that the installed card is a different one beforehand; otherwise the comparison
  // after F2 would hold without any copying.
  ASSERT_NE(ProductFile("current.ad"), vendor);
  driver().Press("F2");
  installer::Installer& install = installer();
  EXPECT_EQ(ProductFile("current.ad"), vendor);
  // From here on the card goes by the name of the installed file and no longer by the vendor's.
  EXPECT_EQ(install.CardFileName, "current");
  EXPECT_EQ(install.Card.CardKind, 3);
  EXPECT_EQ(install.MenuItem, 6);
  EXPECT_TRUE(AttributesAre(8, 2, 21, ColourPair(4, 0)));
  EXPECT_TRUE(AttributesAre(3, 2, 21, ColourPair(1, 6)));
  EXPECT_EQ(install.library.SelectedNameLength, 8);  // still selected: the menu stays
  // A second accept, by its item, reads current.ad and writes the same bytes again.
  for (int i = 0; i < 5; ++i) driver().Press("Up");
  driver().Press("Enter");
  EXPECT_EQ(ProductFile("current.ad"), vendor);
  EXPECT_EQ(install.MenuItem, 6);
  // Item 6 drops the card: the library menu with nothing selected; the A/d menu shows the card.
  driver().Press("Enter");
  EXPECT_EQ(install.library.SelectedNameLength, 0);
  EXPECT_EQ(Cells(2, 2, 21), "┌─────────────libary┐");
}

// The file is removed before the installer starts, and the accept by F2 then has nothing to read.
// The message stands beside the menu, and Esc drops the selection and goes back to the start-up.
TEST_F(CardLibrary, AMissingVendorFileIsNotAvailableAndRestarts) {
  fs::remove(ProductDir() / "UEI_PC30.ad");
  OpenLibrary();
  PickCard(18);
  driver().Press("F2");
  EXPECT_EQ(Cells(3, 24, 21), "│sorry,not available│");
  EXPECT_EQ(Cells(4, 24, 21), "│continue or hit ESC│");
  const std::string current = ProductFile("current.ad");
  // Leaving by Esc must not touch the installed card, hence the bytes are compared across it.
  driver().Press("Esc");
  installer::Installer& install = installer();
  EXPECT_EQ(install.library.SelectedNameLength, 0);
  EXPECT_EQ(install.MenuTitle, 4);  // the start-up title again
  EXPECT_EQ(ProductFile("current.ad"), current);
}

// The three ways must draw the same box and leave the card selected, with its own file name and
// not "current".
TEST_F(CardLibrary, SpecificationOfTheSelectedCardByF4F1OrItsItem) {
  const char* const box[] = {"┌──────specification┐", "│Cil PC-alpha-16M12 │", "│   resolution=12   │",
                             "│     channels=16   │", "│diff/se input=diff │", "│  max.voltage=5    │",
                             "│ max.sampling=40000│", "│  gain ranges=4    │", "│counter/timer=yes  │",
                             "│  ext.trigger=yes  │", "│data transfer=dma  │", "│ base address=0220 │",
                             "│analog output=2    │", "│  digital i/o=16   │", "└───────────────────┘"};
  for (const std::vector<const char*>& keys :
       {std::vector<const char*>{"F4"}, {"F1"}, {"Down", "Down", "Enter"}}) {
    Reset();
    OpenLibrary();
    PickCard(5);
    for (const char* key : keys) driver().Press(key);
    for (int row = 2; row <= 16; ++row) EXPECT_EQ(Cells(row, 24, 21), box[row - 2]) << keys[0] << row;
    for (int row = 2; row <= 16; ++row) EXPECT_TRUE(AttributesAre(row, 24, 21, ColourPair(3, 6))) << row;
    for (int row = 3; row <= 17; ++row) EXPECT_EQ(Cells(row, 45, 1), "█") << row;
    EXPECT_EQ(Cells(17, 25, 21), "█████████████████████");
    installer::Installer& install = installer();
    // A function key leaves the highlight on item 1, while choosing by Enter leaves it on item 3.
    // The one list of several keys is the one that goes by the item.
    EXPECT_EQ(install.MenuItem, keys.size() == 1 ? 1 : 3);  // the menu goes on
    EXPECT_EQ(install.CardFileName, "CILA1612");
    EXPECT_EQ(install.library.SelectedNameLength, 18);
  }
}

// With no card selected the name has to be cut out of the title of the card on file. It ends at
// the first character of code 196 or above, the line character being 196 itself, and is filled
// with blanks to 19 cells.
TEST_F(CardLibrary, CardOnFileTakesTheNameFromTheTitle) {
  struct {
    const char* title_name;
    const char* shown;
  } cases[] = {
      {"standard 12-bit", "standard 12-bit    "},
      {"Amplicon PC26A/26AT", "Amplicon PC26A/26AT"},  // no "─": the whole name
      {"lab ╬ card", "lab                "},            // any code from 196 on ends it
  };
  for (const auto& c : cases) {
    Reset();
    // Written before the installer starts, and again for each case because Reset comes between
    // them.
    SetCardTitle("current.ad", c.title_name);
    OpenLibrary();
    driver().Press("F6");
    EXPECT_EQ(Cells(2, 24, 21), "┌──────specification┐");
    EXPECT_EQ(Cells(3, 24, 21), std::string("│") + c.shown + "│") << c.title_name;
    EXPECT_EQ(Cells(4, 24, 21), "│   resolution=12   │");
    EXPECT_EQ(Cells(16, 24, 21), "└───────────────────┘");
    installer::Installer& install = installer();
    // The box shows a name, yet nothing counts as selected afterwards: the library menu returns
    // and not the selected-card menu.
    EXPECT_EQ(install.library.SelectedCardName, "");  // its kept value
    EXPECT_EQ(install.library.SelectedNameLength, 0);
    EXPECT_EQ(install.MenuItem, 6);  // the library menu again
    EXPECT_EQ(Cells(2, 2, 21), "┌─────────────libary┐");
  }
}

TEST_F(CardLibrary, ProgramViewsNameTheirFileAndReopenTheMenuOverTheView) {
  // By key and by item; the card on file is then shown by F6 or by item 5.
  struct {
    // The last of these keys opens the view. The ones before it move the highlight off item 6, so
    // that the menu's new start on 6 can be seen; counting up from 6, four presses reach item 2
    // and two reach item 4.
    std::vector<const char*> view_keys;
    std::vector<const char*> on_file_keys;
    const char* file;
    const char* shown;
  } cases[] = {
      {{"Up", "F3"}, {"F6"}, "default", "default card       "},
      {{"Up", "F5"}, {"F6"}, "current", "standard 12-bit    "},
      {{"Up", "Up", "Up", "Up", "Enter"}, {"Up", "Enter"}, "default", "default card       "},
      {{"Up", "Up", "Enter"}, {"Up", "Enter"}, "current", "standard 12-bit    "},
  };
  for (const auto& c : cases) {
    Reset();
    SetCardTitle("default.ad", "default card");
    OpenLibrary();
    // All keys but the last, which is pressed below once the hint row has been cleared.
    for (size_t i = 0; i + 1 < c.view_keys.size(); ++i) driver().Press(c.view_keys[i]);
    // The hint is still on row 24 from the first opening. Blanking the row makes the check below
    // tell whether the menu printed the hint anew.
    machine().video().PrintAt(24, 1, Blanks(80));
    driver().Press(c.view_keys.back());
    const std::string name = std::string(c.view_keys.back()) + " " + c.file;
    installer::Installer& install = installer();
    EXPECT_EQ(install.CardFileName, c.file) << name;
    // The view counts as shown but programming is not active: looking at a program must not open
    // it for changes.
    EXPECT_EQ(install.ProgramViewShown, 1) << name;
    EXPECT_EQ(install.ProgrammingActive, 0);
    EXPECT_EQ(install.InstallerMode, 0);
    EXPECT_EQ(install.MenuTitle, 3);
    EXPECT_EQ(install.MenuItem, 6);
    ExpectLibraryMenu();
    EXPECT_NE(Row(24), kLibraryHint);  // no hint over the view
    // The card on file is the one last viewed: the default card once its program was shown.
    for (const char* key : c.on_file_keys) driver().Press(key);
    EXPECT_EQ(Cells(2, 24, 21), "┌──────specification┐") << name;
    EXPECT_EQ(Cells(3, 24, 21), std::string("│") + c.shown + "│") << name;
    EXPECT_EQ(install.CardFileName, c.file);
    EXPECT_EQ(install.MenuItem, 6) << name;
  }
}

// With no lines and an empty first entry there is nothing to view in default.ad, and the installer
// turns to the card named in the start-up file. The two titles differ so that the card in memory
// shows which file was read.
TEST_F(CardLibrary, DefaultProgramOfACardWithNothingToShowShowsTheInstalledCard) {
  EditCard("default.ad", [](shared::CardDescriptionFile& card) {
    card.ProgramLineCount = 0;
    card.CardProgram = {};
    card.CardTitle = pc::Cp437("┌empty default──────┐");
  });
  SetCardTitle("current.ad", "the installed one");
  OpenLibrary();
  driver().Press("F3");
  installer::Installer& install = installer();
  EXPECT_EQ(pc::Cp437ToUtf8(install.Card.CardTitle), "┌the installed one──┐");
  EXPECT_EQ(install.CardFileName, "current");  // the start-up file's card
  EXPECT_EQ(install.InstallerMode, 0);
  // The fallback is still a view, so the same flag is set as for a card with a program.
  EXPECT_EQ(install.ProgramViewShown, 1);
  EXPECT_EQ(Cells(2, 2, 21), "┌─────────────libary┐");
}

// A card of kind 1 holds "1" in its first program entry, which reads as a line for row 1.
TEST_F(CardLibrary, ProgramViewOfAKindOneCardLeavesTheMenuBarWhole) {
  OpenLibrary();
  // The menu bar is on row 1, just where a line taken for row 1 would be printed. It is kept from
  // before the views and compared after each.
  const std::string bar = Row(1);
  for (const char* key : {"F3", "F5"}) {  // default.ad and current.ad are both of kind 1
    driver().Press(key);
    EXPECT_EQ(installer().ProgramViewShown, 1) << key;
    EXPECT_EQ(Row(1), bar) << key;
  }
  // Moving to another title must also find the bar whole, this time compared with its text written
  // out.
  driver().Press("h");
  EXPECT_EQ(Row(1), " Install   A/d   Libary   Help   System   Run  " + Blanks(33));
}

// A file of no bytes ends before its first value. The installer must then come back to the
// start-up title with the installed card in memory and no view marked as shown.
TEST_F(CardLibrary, AnEmptyCardFileAbandonsTheLibraryForTheStartUp) {
  WriteHostFile(ProductDir() / "default.ad", "");
  OpenLibrary();
  driver().Press("F3");
  installer::Installer& install = installer();
  EXPECT_EQ(install.MenuTitle, 4);
  EXPECT_EQ(install.ProgramViewShown, 0);
  EXPECT_EQ(pc::Cp437ToUtf8(install.Card.CardTitle), "┌standard 12-bit────┐");
}

// After the view of a selected card its menu returns with the highlight where it was, by Enter on
// item 2 and by F3 on item 1. The library menu differs in this: it starts again on item 6 after a
// view.
TEST_F(CardLibrary, ViewingTheSelectedCardsProgramComesBackToItsMenu) {
  struct {
    std::vector<const char*> keys;
    int item;
  } cases[] = {{{"Down", "Enter"}, 2}, {{"F3"}, 1}};
  for (const auto& c : cases) {
    Reset();
    OpenLibrary();
    PickCard(9);  // a card program
    for (const char* key : c.keys) driver().Press(key);
    installer::Installer& install = installer();
    EXPECT_EQ(install.CardFileName, "DECDCI70") << c.keys[0];
    // This card brings program lines of its own, so the view has no need of the installed card.
    EXPECT_EQ(install.Card.ProgramLineCount, 7);
    EXPECT_EQ(install.ProgramViewShown, 1);
    // The card's lines on the template beside the menu.
    EXPECT_EQ(Cells(16, 24, 32), " 2 │    │ write │0300   │c     │");
    EXPECT_EQ(Cells(22, 24, 32), " 6 │    │ gosub │convert│      │");
    ExpectSelectedCardMenu("┌Decision DCI-70────┐");
    EXPECT_EQ(install.MenuItem, c.item);  // where it was
    EXPECT_TRUE(AttributesAre(c.item + 2, 2, 21, ColourPair(4, 0)));
    // 15 is the length of "Decision DCI-70": the view reads the card's file but must not drop the
    // selection.
    EXPECT_EQ(install.library.SelectedNameLength, 15);
  }
}

// While a card is selected both titles lead to its menu and not to their usual ones. Down is
// pressed first so that the start on item 1 is seen to be a new one.
TEST_F(CardLibrary, TheLibraryAndHelpTitlesLeadToTheSelectedCardWithItsOwnKeys) {
  for (const char* title : {"l", "h"}) {
    Reset();
    OpenLibrary();
    PickCard(6);
    driver().Press("Down");
    driver().Press("s");  // the System menu, whose keys differ
    driver().Press(title);
    installer::Installer& install = installer();
    ExpectSelectedCardMenu("┌Decision DCI-40────┐");
    EXPECT_EQ(install.MenuItem, 1) << title;  // from its first item
    EXPECT_TRUE(install.FunctionKeys[2].on);
    // Proves that the keys are the selected card's again and not the System menu's: F2 must accept
    // the card, which shows in the bytes of current.ad.
    driver().Press("F2");
    EXPECT_EQ(ProductFile("current.ad"), ProductFile("DECDCI40.ad"));
  }
}

// The vendor list and the selected card are reached by F2 and Enter, which takes the first card.
// From all three places F10 must end in the same menu on the same item.
TEST_F(CardLibrary, F10OpensTheRunMenuFromEachLibraryMenu) {
  struct {
    const char* name;
    std::vector<const char*> keys;
  } cases[] = {{"library", {}}, {"vendor list", {"F2"}}, {"selected card", {"F2", "Enter"}}};
  for (const auto& c : cases) {
    Reset();
    OpenLibrary();
    for (const char* key : c.keys) driver().Press(key);
    driver().Press("F10");
    EXPECT_EQ(installer().MenuTitle, 6) << c.name;
    EXPECT_EQ(installer().MenuItem, 2) << c.name;
  }
}

// Tries the key and the item of both menus. The highlight starts on item 1 in the selected-card
// menu and on item 6 in the library, so four presses of Down reach item 5 in the one and three of
// Up reach item 3 in the other.
TEST_F(CardLibrary, ProgrammingFromEitherMenuDropsTheSelectedCard) {
  struct {
    bool from_selected;
    std::vector<const char*> keys;
  } cases[] = {{true, {"F6"}},
               {true, {"Down", "Down", "Down", "Down", "Enter"}},  // item 5
               {false, {"F4"}},
               {false, {"Up", "Up", "Up", "Enter"}}};  // item 3
  for (const auto& c : cases) {
    Reset();
    OpenLibrary();
    if (c.from_selected) PickCard(2);
    for (const char* key : c.keys) driver().Press(key);
    installer::Installer& install = installer();
    // Tells something in the cases that picked a card; in the library cases nothing was selected
    // to begin with.
    EXPECT_EQ(install.library.SelectedNameLength, 0) << c.keys.size();
    EXPECT_EQ(install.ProgrammingActive, 1);
  }
}

// Enter alone is enough, since the menu opens with the highlight on "continue set-up...".
TEST_F(CardLibrary, ContinueLeadsToTheHelpTitle) {
  OpenLibrary();
  driver().Press("Enter");
  EXPECT_EQ(installer().MenuTitle, 4);
}

// Calls the box directly instead of going through a menu, to try it at the other column. There it
// covers columns 2 to 22, has its shadow in column 23 and uses the menu colours, unlike the box
// beside a menu at column 24.
TEST_F(CardLibrary, SpecificationBoxAtColumnTwoForTheProgrammer) {
  RunProcedure([](installer::Installer& install) {
    install.HelpColumn = 2;
    install.library.SelectedCardName = "my card            ";
    // All twelve fields are set to blanks before the first is filled, so that no value of the
    // loaded card gets into the box. They fill rows 4 to 15 in order, which puts the empty twelfth
    // field on row 15.
    for (size_t k = 1; k <= 12; ++k) install.Card.CardDescription[k] = "     ";
    install.Card.CardDescription[1] = "16   ";
    install.ShowSpecificationBox();
  });
  driver().Settle();
  EXPECT_EQ(Cells(2, 2, 21), "┌──────specification┐");
  EXPECT_EQ(Cells(3, 2, 21), "│my card            │");
  EXPECT_EQ(Cells(4, 2, 21), "│   resolution=16   │");
  EXPECT_EQ(Cells(15, 2, 21), "│  digital i/o=     │");
  EXPECT_EQ(Cells(16, 2, 21), "└───────────────────┘");
  for (int row = 2; row <= 16; ++row) EXPECT_TRUE(AttributesAre(row, 2, 21, ColourPair(1, 6))) << row;
  for (int row = 3; row <= 17; ++row) EXPECT_EQ(Cells(row, 23, 1), "█") << row;
  EXPECT_EQ(Cells(17, 3, 21), "█████████████████████");
}

}  // namespace
}  // namespace installer_test
