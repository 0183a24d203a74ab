// The Run menu: its screen by every entry, the screen, font, default-drive and read-me items, the
// Run help, the switch to the working copy's drive after an installation, and the items that
// start a program or the installer again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer_session.h"
#include "pc/program.h"
#include "shared/screen_kit.h"

namespace installer_test {
namespace {

// Exactly 80 cells, so it can be compared with the whole of row 25. The 24 blanks after f1 stand
// where keys two to four would be named, which do nothing in this menu.
const char kLegend[] =
    "f1 help │                        │5 scrn │6 font │7 drive│8 demo │9 run  │10 go ";
// The text takes 41 cells and the blanks 39, which fills the 80 columns of row 24.
const std::string kHint = " Run Zelvoran using defaults as installed" + Blanks(39);

// The eight lines in menu order, so item n is at index n - 1. Callers pass the screen type padded
// to six characters and the font to eight. Each line then comes to 21 cells: 10 + 6 + 5 for the
// screen item, 10 + 8 + 3 for the font.
std::vector<std::string> RunItems(const std::string& screen, const std::string& font, const std::string& drive) {
  return {"│ screen> " + screen + "    │", "│   font> " + font + "  │", "│ change default> " + drive + ":│",
          "│ run Demo     on " + drive + ":│", "│ run Zelvoran on " + drive + ":│", "│ view Readme file  │",
          "│start again        │", "│exit program       │"};
}

std::string Shadow(int width) {
  std::string cells;
  // The block takes several bytes in UTF-8, so it is appended as a string; the fill constructor of
  // std::string repeats only single bytes.
  for (int i = 0; i < width; ++i) cells += "█";
  return cells;
}

// Shared checks for the menu box at column 2 and the progress box at column 24. Both boxes are 21
// cells wide, with a shadow one column to the right and one row below.
class RunMenuScreen : public InstallerSession {
 protected:
  // Colour pair a on b of a screen type's colour set (0 is black).
  static int PairIn(const std::string& screen_type, int a, int b) {
    const auto set = shared::ColourSetOfScreenType(screen_type).ScreenColours;
    // Colour 0 bypasses the set, so a pair such as 4 on 0 is on true black whatever the screen
    // type's first entry holds.
    auto colour = [&set](int n) { return n == 0 ? 0 : static_cast<int>(set[static_cast<size_t>(n)]); };
    return Attribute(colour(a), colour(b));
  }

  // The box with its eight items, the current one highlighted, and its shadow.
  void ExpectBox(const std::vector<std::string>& items, int current, const std::string& type = "colour") {
    // The top border has no shadow beside it, so 21 cells are compared here and 22 in the rows
    // below.
    EXPECT_EQ(Cells(2, 2, 21), "┌────────────────run┐");
    EXPECT_TRUE(AttributesAre(2, 2, 21, PairIn(type, 1, 6)));
    for (int item = 1; item <= 8; ++item) {
      // Items 1 to 8 stand in rows 3 to 10, under the border in row 2. Checking the attributes of
      // all eight also proves that no second item is left highlighted.
      const int row = item + 2;
      EXPECT_EQ(Cells(row, 2, 22), items[static_cast<size_t>(item - 1)] + "█") << row;
      const int pair = item == current ? PairIn(type, 4, 0) : PairIn(type, 1, 6);
      EXPECT_TRUE(AttributesAre(row, 2, 21, pair)) << "item " << item << " of current " << current;
    }
    EXPECT_EQ(Cells(11, 2, 22), "└───────────────────┘█");
    // The bottom shadow starts one column right of the box and so ends in column 23, under the
    // shadow at its side.
    EXPECT_EQ(Cells(12, 3, 21), Shadow(21));
  }

  // Starts from the distribution directory with a working copy marked as installed.
  void StartInstalled() {
    StartInstaller();
    // Set after the start because starting the installer resets the flag to 0. With it set, the
    // default-drive item really switches drives instead of only noting the letter.
    installer().copy.InstalledFlag = 1;
  }

  // The progress box's rows from row 2 at column 24.
  void ExpectProgressBox(const std::vector<std::string>& lines) {
    EXPECT_EQ(Cells(2, 24, 21), "┌───────────changing┐");
    int row = 3;
    // The row is advanced while the cells are fetched, before the message is built, so the message
    // subtracts 1 to name the row that was compared.
    for (const std::string& line : lines) EXPECT_EQ(Cells(row++, 24, 21), line) << row - 1;
    // The loop leaves row just below the last line, so the border is looked for in row 4 after one
    // line and in row 5 after two.
    EXPECT_EQ(Cells(row, 24, 22), "└───────────────────┘█");
    EXPECT_TRUE(AttributesAre(3, 24, 21, ColourPair(3, 6)));
  }
};

// The current item depends on both the way in and the drive. Esc gives item 3 when started on A
// but item 4 on C, and F10 gives 2 from the opening menu but 3 from the System menu. On C the Run
// menu opens by itself, hence the empty key list.
TEST_F(RunMenuScreen, EveryEntryDrawsTheMenuWithItsOwnCurrentItem) {
  struct {
    const char* start;
    std::vector<const char*> keys;
    int current;
  } cases[] = {
      {"A:\\ZELVORA", {"r"}, 2},              // the top-menu loop
      {"A:\\ZELVORA", {"Esc"}, 3},            // Esc in a menu
      {"A:\\ZELVORA", {"F10"}, 2},            // F10 in a menu
      {"A:\\ZELVORA", {"s", "Enter"}, 2},     // the System menu's last item
      {"A:\\ZELVORA", {"s", "F10"}, 3},       // F10 in the System menu
      {"C:\\ZELVORA", {}, 4},                 // started on drive C
      {"C:\\ZELVORA", {"Esc"}, 4},
      {"C:\\ZELVORA", {"s", "F10"}, 4},
  };
  for (const auto& c : cases) {
    Reset();
    options_.start_directory = c.start;
    StartInstaller();
    for (const char* key : c.keys) driver().Press(key);
    const std::string drive(1, c.start[0]);
    SCOPED_TRACE(std::string(c.start) + " after " + std::to_string(c.keys.size()) + " keys");
    EXPECT_EQ(installer().MenuTitle, 6);
    EXPECT_EQ(installer().MenuItem, c.current);
    ExpectBox(RunItems("colour", "standard", drive), c.current);
    EXPECT_EQ(Row(24), kHint);
    EXPECT_TRUE(AttributesAre(24, 1, 80, ColourPair(6, 3)));
    EXPECT_EQ(Row(25), kLegend);
    EXPECT_TRUE(AttributesAre(25, 1, 80, ColourPair(1, 6)));
  }
}

TEST_F(RunMenuScreen, FunctionKeysTwoToFourDoNothing) {
  StartInstaller();
  driver().Press("Esc");
  const std::string screen = driver().Screen();
  // Attributes are compared as well as text, since a highlight that moved would leave the
  // characters unchanged.
  const std::string attributes = driver().Attributes();
  for (const char* key : {"F2", "F3", "F4"}) driver().Press(key);
  EXPECT_EQ(driver().Screen(), screen);
  EXPECT_EQ(driver().Attributes(), attributes);
  EXPECT_EQ(installer().MenuItem, 3);
}

// The order is a ring starting from the shipped "colour", so four presses visit each type once and
// end where they began. F5 also moves the current item from 3 to 1.
TEST_F(RunMenuScreen, ScreenItemStepsThroughTheFourTypesWithTheirColours) {
  StartInstaller();
  driver().Press("Esc");
  for (const char* type : {"invert", "lcd   ", "mono  ", "colour"}) {
    driver().Press("F5");
    SCOPED_TRACE(type);
    EXPECT_EQ(installer().ScreenType(), type);
    EXPECT_EQ(installer().MenuItem, 1);
    ExpectBox(RunItems(type, "standard", "A"), 1, type);
    // Columns 48 to 80 lie behind the last title, so neither a hot letter nor the open title's
    // highlight disturbs the single colour pair.
    EXPECT_TRUE(AttributesAre(1, 48, 33, PairIn(type, 1, 5)));  // the bar redrawn
    EXPECT_EQ(AttributeAt(15, 40), PairIn(type, 2, 3));         // and the logo
    EXPECT_TRUE(AttributesAre(24, 1, 80, PairIn(type, 6, 3)));
    EXPECT_TRUE(AttributesAre(25, 1, 80, PairIn(type, 1, 6)));
  }
  // Enter on the item does the same; a program start then stores the new type.
  driver().Press("Enter");
  // The loop ended on "colour" with item 1 current, so Enter takes the fifth step and wraps round
  // to "invert".
  EXPECT_EQ(installer().ScreenType(), "invert");
  driver().Press("F9");
  EXPECT_EQ(ReadConfig("default").global.ScreenType, "invert");
}

TEST_F(RunMenuScreen, ScreenItemOnDriveCLeavesRunDemoCurrent) {
  options_.start_directory = "C:\\ZELVORA";
  StartInstaller();
  driver().Press("F5");
  EXPECT_EQ(installer().ScreenType(), "invert");
  // Unlike on drive A, where F5 makes item 1 current, the current item here stays the one the menu
  // opened with.
  EXPECT_EQ(installer().MenuItem, 4);
  ExpectBox(RunItems("invert", "standard", "C"), 4, "invert");
}

TEST_F(RunMenuScreen, ScreenTypeOutsideTheFourStaysWithItsColours) {
  EditConfig("default", [](shared::ConfigurationFile& config) { config.global.ScreenType = "plasma"; });
  StartInstaller();
  driver().Press("Esc");
  driver().Press("F5");
  // An unknown type has no successor in the ring, so the key leaves it alone. The name has six
  // letters, which keeps the box at its width.
  EXPECT_EQ(installer().ScreenType(), "plasma");
  ExpectBox(RunItems("plasma", "standard", "A"), 1);  // still the default colours
}

TEST_F(RunMenuScreen, FontItemNamesTheLoaderWhetherOrNotItExists) {
  for (const bool loader_present : {true, false}) {
    Reset();
    if (!loader_present) fs::remove(ProductDir() / "ZELFONT.COM");
    StartInstaller();
    driver().Press("Esc");
    driver().Press("F6");
    SCOPED_TRACE(loader_present ? "loader present" : "loader missing");
    EXPECT_EQ(installer().run.FontName, "zelfont ");
    EXPECT_EQ(installer().MenuItem, 2);
    ExpectBox(RunItems("colour", "zelfont ", "A"), 2);
    // The two sides must agree: the interpreter's message appears exactly when the loader was
    // removed. The font name changes in both cases, so it does not show that a loader ran.
    EXPECT_EQ(driver().Screen().find("Bad command or file name") != std::string::npos, !loader_present);
  }
}

TEST_F(RunMenuScreen, ReadmeIsShownAndTheMenuComesBackOnItsItem) {
  StartInstaller();
  driver().Press("Esc");
  // Esc makes item 3 current, so three steps down reach item 6.
  for (int i = 0; i < 3; ++i) driver().Press("Down");
  driver().Press("Enter");
  EXPECT_EQ(Row(1).rfind("ZELVORAN DATA LOGGING SYSTEM - READ ME", 0), 0u) << driver().Screen();
  driver().Press("Enter");  // the viewer's last page
  EXPECT_EQ(installer().MenuItem, 6);
  ExpectBox(RunItems("colour", "standard", "A"), 6);
  EXPECT_EQ(Cells(1, 1, 6), " Insta");
  EXPECT_EQ(Row(25), kLegend);
  EXPECT_TRUE(AttributesAre(25, 1, 80, ColourPair(1, 5)));  // in the bar's colours
  EXPECT_EQ(AttributeAt(15, 40), ColourPair(2, 3));
}

// Needs no virtual PC: it reads the text file from the source tree, so it uses no fixture.
TEST(ShippedReadme, IsCodePage437TextInCrLfLinesThatFitTheScreen) {
  const std::string text = ReadHostFile(fs::path(ZEL_SOURCE_DIR) / "dist/ZELVORA/readme.txt");
  // Without this guard, size() - 2 would wrap round for a shorter text and substr would throw.
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  size_t line_start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Code page 437 characters from 0x80 up would be negative in a signed char and fail the range
    // check below.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      ASSERT_LT(i + 1, text.size());
      EXPECT_EQ(text[i + 1], '\n') << "at byte " << i;
      // The difference is the line's length without its CR: at most 79, one less than the screen's
      // 80 columns.
      EXPECT_LE(i - line_start, 79u) << "line at byte " << line_start;
      line_start = i + 2;
      // Together with the loop's own increment this steps over the LF. An LF without a CR before
      // it is therefore not skipped and fails as a control byte, as does a tab.
      ++i;
      continue;
    }
    EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "control byte " << int{c} << " at " << i;
  }
}

TEST_F(RunMenuScreen, DefaultDriveBeforeAnInstallationOnlyRecordsTheLetter) {
  StartInstaller();
  // Entering by the letter leaves item 2 current, so item 3 at the end shows that the drive item
  // itself moved it.
  driver().Press("r");   // item 2 current
  driver().Press("F7");  // the field at row 5, column 20
  driver().Type("c");
  EXPECT_EQ(Cells(5, 20, 1), "c");
  driver().Press("Enter");
  installer::Installer& install = installer();
  // The field shows the letter as typed, in lower case, but it is stored in upper case.
  EXPECT_EQ(install.drives.TargetDrive, "C");
  EXPECT_EQ(install.drives.SourceDrive, "A");
  EXPECT_EQ(install.MenuItem, 3);
  ExpectBox(RunItems("colour", "standard", "A"), 3);
  EXPECT_EQ(Cells(2, 24, 22), Blanks(22));  // the box already gone under the logo
  EXPECT_EQ(machine().dos().CurrentDirectory(), "A:\\ZELVORA");
  EXPECT_EQ(install.DataPath, "\\zelvora\\data\\");
}

TEST_F(RunMenuScreen, DefaultDriveAfterAnInstallationSwitchesDriveAndPaths) {
  // Read before anything runs, to prove at the end that drive A's file was not rewritten once the
  // drive had changed.
  const std::string shipped = ReadHostFile(DataDir('A') / "default.cfg");
  StartInstalled();
  driver().Press("Esc");
  driver().Press("Enter");
  driver().Type("c");
  driver().Press("Enter");
  // The switch reports in two steps: the drive at once, the path after one unit of time, and the
  // menu returns after two more. Each state has to be checked before the clock is advanced.
  ExpectProgressBox({"│default drive to C:│"});
  driver().Advance(1);
  ExpectProgressBox({"│path\\zelvora\\data\\ │"});
  driver().Advance(2);
  installer::Installer& install = installer();
  EXPECT_EQ(install.drives.SourceDrive, "C");
  EXPECT_EQ(install.DataPath, "\\zelvora\\data\\");
  EXPECT_EQ(install.DataSubdir(), "\\data\\");
  EXPECT_EQ(machine().dos().CurrentDirectory(), "C:\\ZELVORA");
  ExpectBox(RunItems("colour", "standard", "C"), 3);
  EXPECT_EQ(Cells(2, 24, 22), Blanks(22));

  // A program started next is started from the new drive, with its files written there.
  driver().Press("F8");
  EXPECT_EQ(ReadConfig("default", 'C').global.DisplayType, 12);
  EXPECT_EQ(ReadHostFile(ProductDir('C') / "mboot.zel"), "\"default\",\"\\data\\\",\"current\",\"zelvora\"\r\n");
  EXPECT_EQ(ReadHostFile(DataDir('A') / "default.cfg"), shipped);
  EXPECT_NE(driver().Screen().find("C:\\ZELVORA>"), std::string::npos) << driver().Screen();
}

TEST_F(RunMenuScreen, AnOverlongPathLineIsBrokenBehindABackslash) {
  // The switch ends in the product directory on the new drive, so the renamed one must exist on C
  // beforehand.
  fs::create_directories(work_ / "C" / "ABCDEFGH" / "IJKLMNOP");
  StartInstalled();
  installer().ProductDir = "abcdefgh";
  installer().DataSubdirName = "ijklmnop";
  driver().Press("Esc");
  driver().Press("F7");
  driver().Type("c");
  driver().Press("Enter");
  driver().Advance(1);
  // The box holds 19 cells inside. "path\abcdefgh\ijklmnop\" would need 23, so it breaks after 14;
  // the usual "path\zelvora\data\" needs 18 and fits on one line.
  ExpectProgressBox({"│path\\abcdefgh\\     │", "│ijklmnop\\          │"});
  EXPECT_EQ(Cells(3, 45, 1), "█");
  // With two text lines the bottom border is in row 5, so the shadow moves down to row 6.
  EXPECT_EQ(Cells(6, 25, 21), Shadow(21));
  driver().Advance(2);
  EXPECT_EQ(installer().DataPath, "\\abcdefgh\\ijklmnop\\");
  EXPECT_EQ(machine().dos().CurrentDirectory(), "C:\\ABCDEFGH");
}

TEST_F(RunMenuScreen, FailedDriveEntriesReopenTheRunMenu) {
  // A rejected letter is still recorded as the target, while the source drive stays as it was.
  // Item 2 shows that the menu was really opened again, since Esc had left item 3 current.
  struct {
    const char* name;
    bool remove_product_dir;
    std::vector<const char*> keys;  // in the drive field
    const char* target;             // nullptr: unchanged
    const char* source;
    int current;
  } cases[] = {
      {"no such drive", false, {"q", "Enter"}, "Q", "A", 2},
      {"not a letter", false, {"3", "Enter"}, "3", "A", 2},
      {"Esc", false, {"Esc"}, nullptr, "A", 2},
      {"nothing typed", false, {"Enter"}, nullptr, "A", 2},
      // Raised once the drive and the paths have switched, so drive C's item 4 is current.
      {"no product directory", true, {"c", "Enter"}, "C", "C", 4},
  };
  for (const auto& c : cases) {
    Reset();
    if (c.remove_product_dir) fs::remove_all(ProductDir('C'));
    StartInstalled();
    installer::Installer& install = installer();
    // Entries that give no letter must leave the target alone, so its value is noted instead of
    // assumed.
    const std::string target_before = install.drives.TargetDrive;
    driver().Press("Esc");
    driver().Press("Enter");
    for (const char* key : c.keys) driver().Press(key);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(install.drives.TargetDrive, c.target ? std::string(c.target) : target_before);
    EXPECT_EQ(install.drives.SourceDrive, c.source);
    EXPECT_EQ(install.MenuItem, c.current);
    // The trap must still be armed after handling one error, or the next error would end the
    // installer.
    EXPECT_TRUE(install.ErrorTrapArmed);
    ExpectBox(RunItems("colour", "standard", c.source), c.current);
  }
}

TEST_F(RunMenuScreen, AfterInstallNowTheMenuSwitchesToTheWorkingCopysDrive) {
  for (const bool working_copy_present : {true, false}) {
    Reset();
    if (!working_copy_present) fs::remove_all(ProductDir('C'));
    StartInstaller();  // the Help menu
    installer::Installer& install = installer();
    // The menu takes the new drive from this value, as no letter is typed here; the test relies on
    // the start-up having set it to C.
    ASSERT_EQ(install.drives.WorkingCopyDrive, "C");
    // Stands for "install NOW!" once its copy has run.
    install.BindKey(3, [&install] {
      install.copy.InstalledFlag = 1;
      install.LeaveForRunMenu(installer::RunMenuEntry::kInstallDone);
    });
    driver().Press("F3");
    SCOPED_TRACE(working_copy_present ? "working copy present" : "working copy missing");
    if (working_copy_present) {
      ExpectProgressBox({"│default drive to C:│"});
      // Covers both messages in one go, the one unit and the two units of the switch made by hand.
      driver().Advance(3);
      EXPECT_EQ(install.MenuItem, 5);
      ExpectBox(RunItems("colour", "standard", "C"), 5);
      EXPECT_EQ(machine().dos().CurrentDirectory(), "C:\\ZELVORA");
    } else {
      // The trap's reopening does not try the switch again.
      EXPECT_EQ(install.MenuItem, 4);
      ExpectBox(RunItems("colour", "standard", "C"), 4);
    }
    EXPECT_EQ(install.drives.SourceDrive, "C");
    EXPECT_EQ(install.drives.TargetDrive, "C");
    // Cleared on success and on failure alike. If it stayed set after a failure, reopening the
    // menu would try the same switch and fail again.
    EXPECT_EQ(install.run.DriveSwitchPending, 0);
  }
}

TEST_F(RunMenuScreen, RunHelpStandsBesideTheMenuWithoutAnEscapeLine) {
  StartInstaller();
  driver().Press("Esc");
  driver().Press("F1");
  const char* const box[] = {"┌───────────run─help┐", "│f5=toggle display  │", "│f6=change typeface │",
                             "│f7=new defaultdrive│", "│if files copied 1st│", "│f8=run demo program│",
                             "│f9=run data logger │", "│see what's new     │", "│f10=reinstall      │",
                             "│exit from Install  │", "└───────────────────┘"};
  for (int row = 2; row <= 12; ++row) {
    EXPECT_EQ(Cells(row, 24, 21), box[row - 2]) << row;
    EXPECT_TRUE(AttributesAre(row, 24, 21, ColourPair(3, 6))) << row;
  }
  for (int row = 3; row <= 13; ++row) EXPECT_EQ(Cells(row, 45, 1), "█") << row;
  // Only the first cell of the bottom shadow is checked; the loop above has already covered its
  // last one, in row 13 of column 45.
  EXPECT_EQ(Cells(13, 25, 1), "█");
  installer::Installer& install = installer();
  EXPECT_EQ(install.InstallerMode, 1);
  EXPECT_EQ(install.MenuItem, 3);
  ExpectBox(RunItems("colour", "standard", "A"), 3);
  EXPECT_EQ(Row(24), kHint);
  // The keys are registered again behind the box.
  driver().Press("F6");
  // The font changes only if F6 reaches the menu's own handler while the help box is still
  // showing.
  EXPECT_EQ(install.run.FontName, "zelfont ");
}

TEST_F(RunMenuScreen, ProgramItemsWriteTheFilesAndStartTheirProgram) {
  struct {
    // One step reaches item 4, the demonstration, and two reach item 5, the data logger.
    int down;  // from item 3
    bool demo;
  } cases[] = {{1, true}, {2, false}};
  for (const auto& c : cases) {
    Reset();
    // A demonstration program that ends at once; the data logger is not on the disk.
    WriteHostFile(ProductDir() / "DEMO.EXE", pc::ProgramRegistry::ProgramFileBytes("zelfont"));
    StartInstaller();
    // Renamed after the start, so the start-up still reads the shipped configuration and the
    // launch has to create a new file.
    installer().ConfigName = "trial";
    driver().Press("Esc");
    for (int i = 0; i < c.down; ++i) driver().Press("Down");
    driver().Press("Enter");
    SCOPED_TRACE(c.demo ? "demo" : "data logger");
    EXPECT_TRUE(fs::exists(DataDir() / "TRIAL.CFG"));  // a new file takes the upper-case name
    EXPECT_EQ(ReadHostFile(ProductDir() / "mboot.zel"), "\"trial\",\"\\data\\\",\"current\",\"zelvora\"\r\n");
    // The demonstration's start-up file keeps its fixed names even though the configuration is now
    // "trial"; only the other file takes the new name.
    EXPECT_EQ(ReadHostFile(ProductDir() / "dboot.zel"), "\"demo\",\"\\data\\\",\"default\",\"zelvora\"\r\n");
    // DEMO.EXE is present in both cases, so the message in the data logger's case shows that the
    // other program was asked for.
    EXPECT_EQ(driver().Screen().find("Bad command or file name") == std::string::npos, c.demo)
        << driver().Screen();
    EXPECT_NE(driver().Screen().find("A:\\ZELVORA>"), std::string::npos);
  }
}

TEST_F(RunMenuScreen, StartAgainItemRestartsTheInstaller) {
  StartInstaller();
  installer::Installer& install = installer();
  driver().Press("Esc");
  driver().Press("F6");  // a change that no file holds
  // F6 makes item 2 current, so five steps down reach item 7.
  for (int i = 0; i < 5; ++i) driver().Press("Down");
  driver().Press("Enter");
  EXPECT_EQ(started_copies(), 1u);
  // The font name lived only in memory, so its return to "standard" shows that the state was reset
  // and not carried over.
  EXPECT_EQ(install.run.FontName, "standard");
  EXPECT_EQ(install.MenuTitle, 4);
  EXPECT_EQ(Cells(2, 2, 21), "┌───────────────help┐");
}

}  // namespace
}  // namespace installer_test
