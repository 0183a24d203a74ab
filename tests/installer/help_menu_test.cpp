// The Help menu: its screen and keys, the help text through the viewer, "install NOW!", the
// how-to-install guide with the keys help and its jump to the Install menu, and the about box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer_session.h"

namespace installer_test {
namespace {

const char* const kHelpItems[] = {"│what Zelvoran does │", "│install NOW!       │", "│how to install     │",
                                  "│about Zelvoran     │"};

const char* const kGuide[] = {
    "┌───────────────────┐", "│Install Zelvoran by│", "│1st backing up the │", "│original disk. You │",
    "│can decide where by│", "│using enter to     │", "│<change drive>.Next│", "│check your A/D card│",
    "│in A/D or Libary   │", "│menus. Choose A/D  │", "│libary to find your│", "│card. Then Install │",
    "│the <working copy>.│", "│You can alter where│", "│with <prog.path> & │", "│<data path>. Then  │",
    "│use Run menu if the│", "│default drive is OK│", "└───────────────────┘"};

const char* const kKeysHelp[] = {
    "┌───────────────help┐", "│Left/right arrow   │", "│keys move you on to│", "│the next menu.     │",
    "│Up/down arrow keys │", "│move you to choices│", "│to alter. <Enter>  │", "│to change. <Escape>│",
    "│always lets you    │", "│start again. <f1>  │", "│always gives help. │", "│return to continue │",
    "└───────────────────┘"};

class HelpMenu : public InstallerSession {
 protected:
  // The Help menu as drawn from its start.
  void ExpectHelpMenu() {
    EXPECT_EQ(installer().MenuTitle, 4);
    EXPECT_EQ(installer().MenuItem, 1);
    EXPECT_EQ(Cells(2, 2, 21), "┌───────────────help┐");
    for (int item = 1; item <= 4; ++item) EXPECT_EQ(Cells(item + 2, 2, 21), kHelpItems[item - 1]) << item;
    EXPECT_EQ(Row(25), "f1 help │2 instl│3 now  │4 about│" + Blanks(40) + "│10 run");
  }
};

TEST_F(HelpMenu, OpensOnItemOneAndLeavesTheKeysOfTheMenuBeforeOff) {
  StartInstaller();
  ExpectHelpMenu();
  EXPECT_TRUE(AttributesAre(3, 2, 21, ColourPair(4, 0)));
  EXPECT_TRUE(AttributesAre(4, 2, 21, ColourPair(1, 6)));
  EXPECT_EQ(Cells(7, 2, 22), "└───────────────────┘█");
  EXPECT_EQ(Cells(8, 3, 21), "█████████████████████");
  EXPECT_EQ(Row(24), Blanks(80));
  EXPECT_TRUE(AttributesAre(24, 1, 80, ColourPair(6, 3)));
  EXPECT_TRUE(AttributesAre(25, 1, 80, ColourPair(1, 6)));
  // The A/d menu's F9 toggles the polarity; in the Help menu it does nothing.
  driver().Press("a");
  driver().Press("h");
  driver().Press("F9");
  EXPECT_EQ(installer().Polarity(), 1);
  ExpectHelpMenu();
}

TEST_F(HelpMenu, GuideWithTheKeysHelpAndTheBannerWaitsForEnter) {
  StartInstaller();
  installer::Installer& install = installer();
  driver().Press("Up");
  driver().Press("Up");  // item 3: F2 shows the guide whatever item is current
  driver().Press("F2");
  for (int row = 2; row <= 20; ++row) {
    EXPECT_EQ(Cells(row, 2, 21), kGuide[row - 2]) << row;
    EXPECT_TRUE(AttributesAre(row, 2, 21, ColourPair(3, 6))) << row;  // no highlight drawn over it
    if (row > 2) {
      EXPECT_EQ(Cells(row, 23, 1), "█") << row;
    }
  }
  EXPECT_EQ(Cells(21, 3, 21), "█████████████████████");
  for (int row = 2; row <= 14; ++row) EXPECT_EQ(Cells(row, 24, 21), kKeysHelp[row - 2]) << row;
  EXPECT_TRUE(AttributesAre(13, 24, 21, ColourPair(6, 3)));  // the colours of the hint line
  EXPECT_TRUE(AttributesAre(14, 24, 21, ColourPair(3, 6)));
  for (int row = 3; row <= 15; ++row) EXPECT_EQ(Cells(row, 45, 1), "█") << row;
  EXPECT_EQ(Cells(15, 25, 21), "█████████████████████");
  EXPECT_EQ(Row(24), " Function keys are available during installation." + Blanks(31));
  EXPECT_TRUE(AttributesAre(24, 1, 80, ColourPair(6, 3)));
  const std::string banner = Row(25);
  EXPECT_EQ(pc::Cp437(banner).size(), 80u);
  EXPECT_EQ(banner.rfind(" Zelvoran │", 0), 0u) << banner;
  EXPECT_TRUE(AttributesAre(25, 1, 80, ColourPair(1, 6)));
  EXPECT_EQ(install.help.InstallNowPending, 1);
  // Every key off while the guide waits.
  driver().Press("F4");
  EXPECT_EQ(Cells(3, 24, 21), kKeysHelp[1]);
  driver().Press("Enter");
  ExpectHelpMenu();
  EXPECT_EQ(install.help.InstallNowPending, 1);
}

TEST_F(HelpMenu, OnceTheGuideWasShownReachingItemTwoOpensTheInstallMenu) {
  struct {
    std::vector<const char*> keys;
    int16_t title;
    int16_t pending;
  } cases[] = {
      {{"F2", "Enter", "Down"}, 1, 0},
      {{"F2", "Enter", "Up", "Up"}, 4, 1},  // items 4 and 3
      {{"F2", "Enter", "Up", "Up", "Up"}, 1, 0},
      {{"Down", "F2", "x"}, 1, 0},      // item 2 current behind the guide: any key
      {{"Down", "F2", "Enter"}, 1, 0},  // Enter too
      {{"F2", "Esc"}, 6, 1},
      {{"Down"}, 4, 0},  // no guide, no jump
  };
  for (const auto& c : cases) {
    Reset();
    StartInstaller();
    std::string trace;
    for (const char* key : c.keys) {
      driver().Press(key);
      trace += std::string(key) + " ";
    }
    EXPECT_EQ(installer().MenuTitle, c.title) << trace;
    EXPECT_EQ(installer().help.InstallNowPending, c.pending) << trace;
    if (c.title == 1) {
      EXPECT_EQ(Cells(2, 2, 21), "┌────────────install┐") << trace;
    }
  }
}

TEST_F(HelpMenu, TheInstallMenusGuideDropsTheJump) {
  StartInstaller();
  installer::Installer& install = installer();
  driver().Press("F2");
  driver().Press("Esc");  // the Run menu, the jump still pending
  driver().Press("i");
  EXPECT_EQ(install.help.InstallNowPending, 0);
  EXPECT_EQ(install.help.GuideColumn, 2);
  for (int row = 2; row <= 20; ++row) EXPECT_EQ(Cells(row, 46, 21), kGuide[row - 2]) << row;
  EXPECT_EQ(Cells(21, 47, 21), "█████████████████████");
  EXPECT_EQ(Row(25).rfind("f1 help │2 drive│", 0), 0u);  // the Install legend, no banner
  driver().Press("h");
  driver().Press("Down");
  EXPECT_EQ(install.MenuTitle, 4);
  EXPECT_EQ(install.MenuItem, 2);
}

TEST_F(HelpMenu, AboutBoxDoesNotWaitForAKey) {
  StartInstaller();
  installer::Installer& install = installer();
  driver().Press("Up");
  driver().Press("Enter");  // item 4
  EXPECT_EQ(Cells(2, 24, 21), "┌──────────────about┐");
  EXPECT_EQ(Cells(3, 24, 21), "│Zelvoran has been  │");
  EXPECT_EQ(Cells(4, 24, 21), "│developed by       │");
  const std::string frame = pc::Cp437("│");
  for (int row = 5; row <= 11; ++row) {
    const std::string line = machine().video().RowText(row).substr(23, 21);
    EXPECT_EQ(line.substr(0, 1), frame) << row;
    EXPECT_EQ(line.substr(20, 1), frame) << row;
    EXPECT_EQ(Cells(row, 45, 1), "█") << row;
  }
  for (int row = 2; row <= 12; ++row) EXPECT_TRUE(AttributesAre(row, 24, 21, ColourPair(3, 6))) << row;
  EXPECT_EQ(Cells(12, 24, 21), "└───────────────────┘");
  EXPECT_EQ(Cells(13, 25, 21), "█████████████████████");
  EXPECT_EQ(Row(24), Blanks(80));
  ExpectHelpMenu();
  driver().Press("Down");
  EXPECT_EQ(install.MenuItem, 2);
  EXPECT_EQ(Cells(3, 24, 21), "│Zelvoran has been  │");
  driver().Press("F4");  // the same by its key
  EXPECT_EQ(install.MenuItem, 1);
  EXPECT_EQ(Cells(2, 24, 21), "┌──────────────about┐");
}

TEST_F(HelpMenu, InstallNowShowsTheInstalledCardAndEscReturns) {
  StartInstaller();
  installer::Installer& install = installer();
  // A library card looked at but not accepted.
  install.CardFileName = "AMPLPC27";
  install.Card.CardTitle = pc::Cp437("┌Amplicon PC27──────┐");
  driver().Press("F3");
  EXPECT_EQ(install.CardFileName, "current");
  const char* const box[] = {"┌────────install─now┐", "│Zelvoran has been  │", "│configured to run  │",
                             "│on C:\\zelvora      │", "│using the          │", "├standard 12-bit────┤",
                             "│If this setup is OK│", "│hit enter to       │", "│install Zelvoran   │",
                             "│or hit escape to   │", "│to alter the setup │", "└───────────────────┘"};
  for (int row = 2; row <= 13; ++row) {
    EXPECT_EQ(Cells(row, 24, 21), box[row - 2]) << row;
    EXPECT_TRUE(AttributesAre(row, 24, 21, row == 10 ? ColourPair(4, 0) : ColourPair(3, 6))) << row;
    if (row > 2) {
      EXPECT_EQ(Cells(row, 45, 1), "█") << row;
    }
  }
  EXPECT_EQ(Cells(14, 25, 21), "█████████████████████");
  EXPECT_EQ(Row(24), Blanks(80));
  driver().Press("Esc");
  ExpectHelpMenu();
  EXPECT_EQ(Cells(3, 24, 21), Blanks(21));  // the logo screen drawn over the box
  EXPECT_EQ(Row(9), pc::Cp437ToUtf8(installer::LogoPicture()[0]));
  EXPECT_EQ(install.copy.InstalledFlag, 0);
}

TEST_F(HelpMenu, InstallNowInstallsOnAnyKeyButEsc) {
  for (const char* key : {"Enter", "x", "Space"}) {
    Reset();
    StartInstaller();
    driver().Press("F3");
    driver().Press(key);
    driver().Advance(5);  // the copy's pause
    EXPECT_EQ(installer().copy.InstalledFlag, 1) << key;
    EXPECT_EQ(installer().MenuTitle, 6) << key;
  }
}

TEST_F(HelpMenu, TheProductDirectoryLineHoldsThirteenCharacters) {
  StartInstaller();
  installer::Installer& install = installer();
  install.ProductDir = "abcdefghijklm";
  driver().Press("F3");
  EXPECT_EQ(Cells(5, 24, 21), "│on C:\\abcdefghijklm│");
  driver().Press("Esc");
  install.ProductDir = "abcdefghijklmn";
  driver().Press("F3");
  // An illegal function call: the trap opens the Run menu.
  EXPECT_EQ(install.MenuTitle, 6);
  EXPECT_EQ(install.MenuItem, 2);
  EXPECT_EQ(Cells(2, 2, 21), "┌────────────────run┐");
}

TEST_F(HelpMenu, InstallNowWithoutAnInstalledCardIsNotAvailable) {
  StartInstaller();
  fs::remove(ProductDir() / "current.ad");
  driver().Press("Down");
  driver().Press("Enter");
  EXPECT_EQ(Cells(3, 24, 21), "│sorry,not available│");
  EXPECT_EQ(Cells(4, 24, 21), "│continue or hit ESC│");
}

TEST_F(HelpMenu, HelpTextGoesThroughTheViewerAndBack) {
  StartInstaller();
  driver().Press("F1");
  EXPECT_EQ(Row(1), "ZELVORAN - HELP" + Blanks(65));
  std::string underline;
  for (int i = 0; i < 15; ++i) underline += "═";
  EXPECT_EQ(Row(2), underline + Blanks(65));
  EXPECT_EQ(AttributeAt(1, 1) & 0x0F, 1);  // foreground colour 3 of the "colour" set
  EXPECT_NE(driver().Screen().find("-- more --"), std::string::npos);
  driver().Press("Space");
  EXPECT_NE(driver().Screen().find("-- end --"), std::string::npos);
  driver().Press("Space");
  ExpectHelpMenu();
  EXPECT_EQ(Row(1).rfind(" Install   A/d ", 0), 0u);
  EXPECT_EQ(Row(9), pc::Cp437ToUtf8(installer::LogoPicture()[0]));
}

TEST_F(HelpMenu, AMissingHelpTextLeavesTheMenuRunning) {
  fs::remove(ProductDir() / "help.txt");
  StartInstaller();
  driver().Press("Enter");
  ExpectHelpMenu();
  EXPECT_FALSE(driver().finished());
}

TEST_F(HelpMenu, ShippedHelpTextIsCodePageTextInCrLfLines) {
  const std::string text = ReadHostFile(ProductDir() / "help.txt");
  ASSERT_FALSE(text.empty());
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "unterminated line at " << start;
    const std::string line = text.substr(start, end - start);
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(line.find_first_of("\r\n\t"), std::string::npos) << line;
    start = end + 2;
  }
}

TEST_F(HelpMenu, APickedLibraryCardTakesTheHelpTitlesPlace) {
  StartInstaller();
  installer::Installer& install = installer();
  install.library.SelectedNameLength = 13;
  install.library.SelectedCardName = "Amplicon PC27      ";
  install.CardFileName = "AMPLPC27";
  install.Card.CardTitle = pc::Cp437("┌Amplicon PC27──────┐");
  driver().Press("h");
  EXPECT_EQ(install.MenuTitle, 4);
  EXPECT_EQ(Cells(2, 2, 21), "┌Amplicon PC27──────┐");
  EXPECT_EQ(Cells(3, 2, 21), "│accept this card   │");
  EXPECT_EQ(install.library.SelectedNameLength, 13);
}

}  // namespace
}  // namespace installer_test
