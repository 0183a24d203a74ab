// The Install menu: its screen and items, the working-copy installation and the backup copy
// through the command interpreter, the copy's resumption, and the autoexec.bat item.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "installer_session.h"
#include "pc/dos.h"

namespace installer_test {
namespace {

// The installer with every line it sends to the command interpreter recorded, with the
// directory current then, whether the message panel had just been drawn (the cursor at its
// first row) and whether the start-up files stood in the target's product directory by then.
class WatchedInstaller : public installer::Installer {
 public:
  // One line as it was sent. The defaulted comparison lets a test match a whole vector of these at
  // once, and the stream operator makes a mismatch readable by naming only the flags that are set.
  struct Sent {
    std::string line;
    std::string directory;
    bool on_fresh_panel = false;
    bool startup_files_written = false;
    bool operator==(const Sent&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Sent& sent) {
      return out << "{\"" << sent.line << "\" in " << sent.directory
                 << (sent.on_fresh_panel ? ", fresh panel" : "")
                 << (sent.startup_files_written ? ", start-up files written" : "") << "}";
    }
  };

  // Records first and forwards last, so the directory, the cursor and the files are those the
  // command finds, not those it leaves. The line "C:\r" is therefore recorded with A:\ZELVORA,
  // although it changes the drive.
  void RunDosCommand(const std::string& command_line) override {
    pc::Dos& dos = machine().dos();
    const pc::Video& video = machine().video();
    const std::string& target = drives.TargetDrive;
    // The target is free text typed by the user: it may be empty or name no drive. The size test
    // guards target[0], and the drive test keeps Exists from being asked about an unmapped letter.
    const bool target_mapped = target.size() == 1 && dos.HasDrive(target[0]);
    // MBOOT.ZEL stands for both start-up files. It is looked for under the target drive and
    // product directory in force at this moment, so a file left by an earlier installation counts
    // as well.
    sent.push_back({command_line, dos.CurrentDirectory(),
                    video.CursorRow() == 5 && video.CursorColumn() == 1,
                    target_mapped && dos.Exists(target + ":\\" + ProductDir + "\\MBOOT.ZEL")});
    // The real command still runs, so the tests can check the files it leaves as well as the line
    // itself.
    Installer::RunDosCommand(command_line);
  }

  // In the order sent. The list belongs to one installer object, so a newly created installer
  // begins with an empty one.
  std::vector<Sent> sent;
};

using Sent = WatchedInstaller::Sent;

// Drives may be changed through options_ and the work_ directories, but before the installer is
// opened: opening boots the machine, and the mappings have to be in place by then.
class InstallMenu : public InstallerSession {
 protected:
  // The installer started from A:\ZELVORA with the Install title open.
  void OpenInstallMenu() {
    StartWatchedInstaller();
    driver().Press("i");
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
    // whatever menu is open.
    ASSERT_EQ(installer().MenuTitle, 1);
  }

  void StartWatchedInstaller() {
    Boot();
    // The name has to be registered before "install" is typed, or the command line would not start
    // the watched class. The factory runs at each start, so watched_ follows the newest installer.
    machine().programs().Register("install", [this] {
      auto copy = std::make_shared<WatchedInstaller>();
      watched_ = copy.get();
      // The shared pointer kept here holds the object alive after its program has ended, so the
      // plain pointer in watched_ can still be read for the recorded lines.
      copies_.push_back(copy);
      return copy;
    });
    driver().TypeLine("install");
  }

  // Needs a started installer: watched_ is null until the factory has run.
  const std::vector<Sent>& SentLines() const { return watched_->sent; }

  // Clears the host directory behind a drive and makes it again, so the drive stays mapped but has
  // an empty root. The letter is also the directory's name, hence a capital.
  void EmptyDrive(char letter) {
    const fs::path root = work_ / std::string(1, letter);
    fs::remove_all(root);
    fs::create_directories(root);
  }

  // Adds a drive on an empty host directory. Call it before the machine boots, and after Reset in
  // a test that loops over cases.
  void AddEmptyDiskette(char letter) {
    const fs::path root = work_ / std::string(1, letter);
    fs::create_directories(root);
    options_.drives.push_back(app::DriveMapping{letter, root.string(), true, false, -1});
  }

  // Cursor down, round the menu, until `item` is current.
  void MoveTo(int item) {
    // The menu has seven lines, so eight presses are more than a full round. The limit ends the
    // loop when the item cannot be reached, and the check below then reports it.
    for (int presses = 0; presses < 8 && installer().MenuItem != item; ++presses) {
      driver().Press("Down");
    }
    ASSERT_EQ(installer().MenuItem, item);
  }

  // Fills an entry that the caller has already opened. Press takes the name of one key, so the
  // text goes in character by character, and Enter closes the entry.
  void TypeField(const std::string& text) {
    for (char c : text) driver().Press(std::string(1, c));
    driver().Press("Enter");
  }

  // The host entries of a directory by name, directories marked with a trailing "\".
  std::set<std::string> Entries(const fs::path& dir) const {
    // A sorted set makes the comparison independent of the order in which the host lists a
    // directory. Subdirectories are named but not entered, and a missing directory makes the
    // iterator throw.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.insert(entry.path().filename().string() + (entry.is_directory() ? "\\" : ""));
    }
    return names;
  }

  // A host file by its DOS name: a replaced file keeps its host name's case.
  static fs::path HostFileNamed(const fs::path& dir, const std::string& dos_name) {
    // Only the host's name is converted, so dos_name must be given in capitals. "demo.cfg" on the
    // host is found as "DEMO.CFG".
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (UpperCase(entry.path().filename().string()) == dos_name) return entry.path();
    }
    // Without a match the result is a path that does not exist, which the caller's existence check
    // then reports under the wanted name.
    return dir / dos_name;
  }

  static std::string UpperCase(std::string text) {
    // The cast matters for bytes above 127: a negative char passed to toupper is undefined
    // behaviour.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }

  static fs::path Dist() { return fs::path(app::DistributionDirectory()) / "ZELVORA"; }

  // Each file of `names` in `dir` holds the distribution's bytes of that name.
  void ExpectDistributionFiles(const fs::path& dir, const fs::path& dist_dir,
                               const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      const fs::path copied = HostFileNamed(dir, name);
      // A missing file ends this helper at once, since there is nothing to read; differing bytes
      // are noted and the remaining names are still checked.
      ASSERT_TRUE(fs::exists(copied)) << name;
      EXPECT_EQ(ReadHostFile(copied), ReadHostFile(HostFileNamed(dist_dir, name))) << name;
    }
  }

  static std::string StartupLine(const std::string& a, const std::string& b, const std::string& c,
                                 const std::string& d) {
    // Four quoted fields with commas between them and CR LF behind: the arguments demo, \data\,
    // default and zelvora give "demo","\data\","default","zelvora".
    return "\"" + a + "\",\"" + b + "\",\"" + c + "\",\"" + d + "\"\r\n";
  }

  // What a working copy from A:\ZELVORA to C:\zelvora with data subdirectory "data" sends.
  static std::vector<Sent> WorkingCopyLines() {
    // The two flags are the fresh panel and the start-up files. The files appear between the
    // second and third line, so the third is the first to carry true. The last line alone is sent
    // from the DATA directory, because its *.* has to pick up the configuration files only.
    return {{"copy ZE*.* C:\\zelvora", "A:\\ZELVORA", true, false},
            {"copy ZF*.* C:\\zelvora", "A:\\ZELVORA", true, false},
            {"copy current.ad C:\\zelvora", "A:\\ZELVORA", true, true},
            {"copy I*.* C:\\zelvora", "A:\\ZELVORA", true, true},
            {"copy demo.exe C:\\zelvora", "A:\\ZELVORA", true, true},
            {"copy showbg.exe C:\\zelvora", "A:\\ZELVORA", false, true},
            {"copy default.ad C:\\zelvora", "A:\\ZELVORA", false, true},
            {"copy *.* C:\\zelvora\\data", "A:\\ZELVORA\\DATA", false, true}};
  }

  // Not an owner; copies_ keeps the object alive.
  WatchedInstaller* watched_ = nullptr;
};

TEST_F(InstallMenu, OpensWithItsBoxHelpHintAndKeyLegend) {
  OpenInstallMenu();
  const char* const rows[] = {
      "┌────────────install┐ ┌───────install─help┐ ",
      "│   change drive> A:│█│f2=specify target  │█",
      "│backup master to A:│█│f3=copy originals  │█",
      "│ working copy to C:│█│f4=install Zelvoran│█",
      "│prog.path>\\zelvora │█│f5=main directory  │█",
      "│data path>\\data    │█│f6=sub directory   │█",
      "│make autoexec.bat  │█│f9=rewrite autoexec│█",
      "│continue set-up... │█│f10=accept input,go│█",
      "└───────────────────┘█│escape to restart  │█",
  };
  // Cells are counted from 1 and the box starts on row 2, so row 2 is rows[0] and row 10 is
  // rows[8]. The 44 cells take in both boxes, each 21 wide with its shadow in the column to the
  // right.
  for (int row = 2; row <= 10; ++row) EXPECT_EQ(Cells(row, 2, 44), rows[row - 2]) << row;
  // The menu ends on row 10, one row above the help box, so its bottom shadow shares row 11 with
  // the help box's bottom border.
  EXPECT_EQ(Cells(11, 3, 21), "█████████████████████");
  EXPECT_EQ(Cells(11, 24, 22), "└───────────────────┘█");
  EXPECT_EQ(Cells(12, 25, 21), "█████████████████████");

  EXPECT_EQ(AttributeAt(2, 2), ColourPair(1, 6));
  // Item n stands on row n + 2, so the highlight of item 1 is looked for on row 3.
  EXPECT_EQ(AttributeAt(3, 2), ColourPair(4, 0));  // item 1 current
  EXPECT_EQ(AttributeAt(4, 2), ColourPair(1, 6));
  EXPECT_EQ(AttributeAt(3, 24), ColourPair(3, 6));
  EXPECT_EQ(AttributeAt(10, 24), ColourPair(4, 3));
  EXPECT_EQ(AttributeAt(1, 1), ColourPair(4, 0));  // the open title
  // The hint has 65 characters and the 15 blanks fill the row to 80, so a remnant of a longer
  // earlier hint would show.
  EXPECT_EQ(Row(24), " Install your Zelvoran program onto your hardisk or another drive" + Blanks(15));
  EXPECT_TRUE(AttributesAre(24, 1, 80, ColourPair(6, 3)));
  EXPECT_EQ(Row(25), "f1 help │2 drive│3 copy │4 instll│5 dir  │6 subdr│               │9 auto │10 run");
  EXPECT_TRUE(AttributesAre(25, 1, 80, ColourPair(1, 6)));
  EXPECT_EQ(installer().InstallerMode, 1);
  // The how-to-install guide stands in the right half, and the Help menu's shortcut is off.
  EXPECT_EQ(Cells(2, 46, 22), "┌───────────────────┐ ");
  EXPECT_EQ(Cells(3, 46, 22), "│Install Zelvoran by│█");
  EXPECT_EQ(Cells(20, 46, 22), "└───────────────────┘█");
  EXPECT_EQ(installer().help.GuideColumn, 2);
  EXPECT_EQ(installer().help.InstallNowPending, 0);
}

TEST_F(InstallMenu, F7AndF8DoNothingAndF10OpensTheRunMenu) {
  // The way in leads through the Run menu on purpose. Opened directly, the Install menu would have
  // no older F7 and F8 bindings to clear, and the test would prove nothing.
  StartWatchedInstaller();
  driver().Press("r");  // the Run menu binds F7 and F8
  driver().Press("i");
  installer::Installer& install = installer();
  ASSERT_EQ(install.MenuTitle, 1);
  driver().Press("F7");
  driver().Press("F8");
  // Cursor down after the dead keys shows that the key loop is still running and that neither key
  // moved the highlight.
  driver().Press("Down");
  EXPECT_EQ(install.MenuTitle, 1);
  EXPECT_EQ(install.MenuItem, 2);
  EXPECT_EQ(Cells(2, 2, 21), "┌────────────install┐");
  driver().Press("F10");
  EXPECT_EQ(install.MenuTitle, 6);
  // Item 3 here, where the tests that reach the Run menu for the first time find item 2.
  EXPECT_EQ(install.MenuItem, 2);
}

TEST_F(InstallMenu, DriveItemSetsAllThreeDrivesAndAnEmptyEntryOpensRun) {
  OpenInstallMenu();
  driver().Press("Enter");
  TypeField("d");
  installer::Installer& install = installer();
  EXPECT_EQ(install.drives.TargetDrive, "D");
  EXPECT_EQ(install.drives.BackupDrive, "D");
  EXPECT_EQ(install.drives.WorkingCopyDrive, "D");
  EXPECT_EQ(Cells(3, 2, 21), "│   change drive> D:│");
  EXPECT_EQ(Cells(4, 2, 21), "│backup master to D:│");
  EXPECT_EQ(Cells(5, 2, 21), "│ working copy to D:│");
  EXPECT_EQ(AttributeAt(3, 2), ColourPair(4, 0));

  // F2 opens the same drive entry as item 1. Enter on an empty entry leaves the drives alone and
  // goes to the Run menu instead.
  driver().Press("F2");
  driver().Press("Enter");  // nothing typed
  EXPECT_EQ(install.MenuTitle, 6);
  EXPECT_EQ(install.MenuItem, 2);
  EXPECT_EQ(install.drives.BackupDrive, "D");
}

TEST_F(InstallMenu, DirectoryItemsRebuildTheDataPath) {
  OpenInstallMenu();
  installer::Installer& install = installer();
  MoveTo(4);
  driver().Press("Enter");
  // Eight characters are the limit of a DOS directory name. The refused "i" does not close the
  // entry, so the Enter behind it still accepts "abcdefgh".
  TypeField("abcdefghi");  // the ninth character is refused
  EXPECT_EQ(install.ProductDir, "abcdefgh");
  EXPECT_EQ(install.DataPath, "\\abcdefgh\\data\\");
  EXPECT_EQ(Cells(6, 2, 21), "│prog.path>\\abcdefgh│");
  // An accepted name moves the highlight to the next item, so the Enter that follows opens the
  // data subdirectory without a cursor key.
  EXPECT_EQ(install.MenuItem, 5);
  EXPECT_EQ(AttributeAt(7, 2), ColourPair(4, 0));

  driver().Press("Enter");
  TypeField("logs");
  EXPECT_EQ(install.DataSubdirName, "logs");
  EXPECT_EQ(install.DataSubdir(), "\\logs\\");
  // The path is a backslash, the product directory and the subdirectory with its own two
  // backslashes. A change of either name has to rebuild it.
  EXPECT_EQ(install.DataPath, "\\abcdefgh\\logs\\");
  EXPECT_EQ(Cells(7, 2, 21), "│data path>\\logs    │");
  EXPECT_EQ(install.MenuItem, 6);

  // F5 edits the product directory at once, from any item; Esc leaves the name empty.
  driver().Press("F5");
  driver().Press("x");
  driver().Press("Esc");
  EXPECT_EQ(install.ProductDir, "");
  EXPECT_EQ(install.DataPath, "\\\\logs\\");
  EXPECT_EQ(Cells(6, 2, 21), "│prog.path>\\        │");
  EXPECT_EQ(install.MenuItem, 5);
}

TEST_F(InstallMenu, OnceF1IsPressedNoFunctionKeyActs) {
  OpenInstallMenu();
  installer::Installer& install = installer();
  driver().Press("Down");
  driver().Press("F1");
  EXPECT_EQ(Cells(2, 24, 21), "┌───────install─help┐");
  EXPECT_EQ(Cells(9, 24, 21), "│f10=accept input,go│");
  // Each of these keys would leave a trace if it acted: F10 another title, F5 an open name entry
  // on item 5 or 4, F2 a drive entry, F9 the autoexec box.
  for (const char* key : {"F2", "F5", "F9", "F10"}) driver().Press(key);
  EXPECT_EQ(install.MenuTitle, 1);
  EXPECT_EQ(install.MenuItem, 2);
  EXPECT_EQ(install.ProductDir, "zelvora");
  EXPECT_EQ(Cells(6, 2, 21), "│prog.path>\\zelvora │");

  // The cursor keys and Enter still work after F1, so the last item remains the way on to the A/d
  // menu.
  MoveTo(7);
  driver().Press("Enter");  // "continue set-up..."
  EXPECT_EQ(install.MenuTitle, 2);
}

TEST_F(InstallMenu, WorkingCopyOntoAnEmptyDriveC) {
  // The fixture's drive C already holds an installation. It is cleared here so that each entry
  // found later was made by this copy.
  EmptyDrive('C');
  OpenInstallMenu();
  installer::Installer& install = installer();
  MoveTo(3);
  driver().Press("Enter");

  // Waiting its second: the directories are made and the boxes stand.
  EXPECT_EQ(Entries(work_ / "C"), std::set<std::string>{"ZELVORA\\"});
  EXPECT_EQ(Entries(work_ / "C" / "ZELVORA"), std::set<std::string>{"DATA\\"});
  EXPECT_EQ(install.copy.CopyInProgress, 1);
  // The installed flag is set before the first file is copied, so it tells that a working copy was
  // begun, not that it was completed.
  EXPECT_EQ(install.copy.InstalledFlag, 1);
  EXPECT_EQ(Cells(2, 24, 22), "┌────────────copying┐ ");
  EXPECT_EQ(Cells(3, 24, 22), "│  installing to C: │█");
  EXPECT_EQ(Cells(4, 1, 39), "┌──────────────────────────────message┐");
  EXPECT_EQ(Cells(5, 1, 40), Blanks(38) + "│█");
  EXPECT_EQ(Cells(24, 1, 40), "└─────────────────────────────────────┘█");
  EXPECT_EQ(Row(25), "control-C to escape" + Blanks(61));
  EXPECT_EQ(AttributeAt(5, 1), ColourPair(3, 6));
  // No command goes out until the one-second wait is over, which is why the clock has to be
  // advanced before the lines are compared.
  EXPECT_TRUE(SentLines().empty());

  driver().Advance(1);
  EXPECT_EQ(SentLines(), WorkingCopyLines());
  const fs::path product = work_ / "C" / "ZELVORA";
  // Nothing here begins with ZF and there is no DEMO.EXE: those two commands are sent although the
  // distribution has no file for them, and the copy goes on regardless.
  EXPECT_EQ(Entries(product), (std::set<std::string>{"CURRENT.AD", "DATA\\", "DBOOT.ZEL", "DEFAULT.AD",
                                                      "INSTALL.EXE", "MBOOT.ZEL", "SHOWBG.EXE",
                                                      "ZELFONT.COM", "ZELTITLE.TXT", "ZELTSR.EXE"}));
  // MBOOT.ZEL and DBOOT.ZEL are left out, since the installer writes them itself for the chosen
  // directories; their contents are checked below.
  ExpectDistributionFiles(product, Dist(),
                          {"CURRENT.AD", "DEFAULT.AD", "INSTALL.EXE", "SHOWBG.EXE", "ZELFONT.COM",
                           "ZELTITLE.TXT", "ZELTSR.EXE"});
  EXPECT_EQ(Entries(product / "DATA"), (std::set<std::string>{"DEFAULT.CFG", "DEMO.CFG"}));
  ExpectDistributionFiles(product / "DATA", Dist() / "DATA", {"DEFAULT.CFG", "DEMO.CFG"});
  EXPECT_EQ(ReadHostFile(product / "MBOOT.ZEL"), StartupLine("default", "\\data\\", "current", "zelvora"));
  EXPECT_EQ(ReadHostFile(product / "DBOOT.ZEL"), StartupLine("demo", "\\data\\", "default", "zelvora"));

  EXPECT_EQ(install.copy.CopyInProgress, 0);
  // The last command was sent from the DATA directory, so the copy has to step back to the product
  // directory before the installer goes on.
  EXPECT_EQ(machine().dos().CurrentDirectory(), "A:\\ZELVORA");
  EXPECT_EQ(install.MenuTitle, 2);  // on to the A/d menu
}

TEST_F(InstallMenu, F4InstallsAndTheNextEnterLeadsOn) {
  EmptyDrive('C');
  OpenInstallMenu();
  installer::Installer& install = installer();
  driver().Press("F4");
  driver().Advance(1);
  // Item 9 lies beyond the seven menu lines. It marks the state after F4 in which the next Enter
  // leads to the A/d menu, whereas item 3 goes there by itself.
  EXPECT_EQ(install.MenuItem, 9);
  EXPECT_EQ(install.MenuTitle, 1);
  EXPECT_TRUE(fs::exists(work_ / "C" / "ZELVORA" / "ZELTSR.EXE"));
  // The screen behind the copy: the menu over the logo, its line 1 on the working copy's drive.
  EXPECT_EQ(Cells(2, 2, 22), "┌────────────install┐ ");
  EXPECT_EQ(Cells(3, 2, 22), "│   change drive> C:│█");
  EXPECT_EQ(Cells(10, 2, 22), "└───────────────────┘█");
  EXPECT_EQ(Cells(3, 24, 22), Blanks(22));  // the boxes are gone under the logo screen
  EXPECT_EQ(Cells(15, 30, 10), pc::Cp437ToUtf8(installer::LogoPicture()[6].substr(29, 10)));
  EXPECT_EQ(Row(25), "f1 help │2 drive│3 copy │4 instll│5 dir  │6 subdr│               │9 auto │10 run");
  EXPECT_EQ(AttributeAt(1, 1), ColourPair(1, 5));
  driver().Press("Enter");
  EXPECT_EQ(install.MenuTitle, 2);
}

TEST_F(InstallMenu, BackupCopyToAnotherDiskette) {
  AddEmptyDiskette('B');
  OpenInstallMenu();
  installer::Installer& install = installer();
  driver().Press("Enter");
  TypeField("b");
  // The highlight stayed on item 1 after the drive entry, so this is four presses; the later move
  // to item 2 goes from item 6 round the end of the menu.
  MoveTo(5);
  driver().Press("Enter");
  TypeField("logs");
  MoveTo(2);
  driver().Press("Enter");
  EXPECT_EQ(Cells(3, 24, 21), "│from A: to B:      │");
  driver().Advance(1);
  // Unlike the working copy, the backup takes *.ad and D*.*. The last line reads from the
  // distribution's DATA but writes to the subdirectory named by the user, so the two names may
  // differ.
  const std::vector<Sent> expected_lines{
      {"copy ZE*.* B:\\zelvora", "A:\\ZELVORA", true, false},
      {"copy ZF*.* B:\\zelvora", "A:\\ZELVORA", true, false},
      {"copy *.ad B:\\zelvora", "A:\\ZELVORA", true, true},
      {"copy I*.* B:\\zelvora", "A:\\ZELVORA", true, true},
      {"copy D*.* B:\\zelvora", "A:\\ZELVORA", true, true},
      {"copy *.* B:\\zelvora\\logs", "A:\\ZELVORA\\DATA", true, true}};
  EXPECT_EQ(SentLines(), expected_lines);

  const fs::path product = work_ / "B" / "ZELVORA";
  // Every card description file goes with the backup; the demonstration programs do not.
  std::set<std::string> expected{"DBOOT.ZEL", "INSTALL.EXE", "LOGS\\", "MBOOT.ZEL",
                                 "ZELFONT.COM", "ZELTITLE.TXT", "ZELTSR.EXE"};
  // The card names are gathered from the distribution, so a card file added there needs no change
  // here.
  for (const auto& entry : fs::directory_iterator(Dist())) {
    const std::string name = UpperCase(entry.path().filename().string());
    if (pc::MatchesWildcard("*.AD", name)) expected.insert(name);
  }
  // Guards the loop above: if it had matched nothing, the comparison would pass for a backup
  // without card files.
  EXPECT_TRUE(expected.count("CURRENT.AD") == 1 && expected.count("DEFAULT.AD") == 1);
  EXPECT_EQ(Entries(product), expected);
  EXPECT_EQ(Entries(product / "LOGS"), (std::set<std::string>{"DEFAULT.CFG", "DEMO.CFG"}));
  EXPECT_EQ(ReadHostFile(product / "MBOOT.ZEL"), StartupLine("default", "\\logs\\", "current", "zelvora"));
  // D*.* comes behind the start-up files: the backup keeps the distribution's own dboot.zel.
  ExpectDistributionFiles(product, Dist(), {"DBOOT.ZEL", "CURRENT.AD", "DEFAULT.AD"});
  // A backup leaves the installed flag at 0; only the working copy sets it.
  EXPECT_EQ(install.copy.InstalledFlag, 0);
  EXPECT_EQ(install.copy.CopyInProgress, 0);
  EXPECT_EQ(install.MenuTitle, 1);  // the menu stays open on item 2
  EXPECT_EQ(install.MenuItem, 2);
  EXPECT_EQ(AttributeAt(4, 2), ColourPair(4, 0));
}

TEST_F(InstallMenu, CopiesFromAToAAreOneDiskcopy) {
  struct {
    const char* name;
    int item;
    int16_t installed_flag;
    int16_t item_after;
  } cases[] = {{"backup", 2, 0, 2}, {"working copy without a hard disk", 3, 1, 4}};
  for (const auto& c : cases) {
    Reset();
    // Without a drive C the working copy goes to A: as well, which brings it to the same diskcopy
    // as the backup. The mapping is removed after Reset and before the boot.
    std::erase_if(options_.drives, [](const app::DriveMapping& d) { return d.letter == 'C'; });
    const std::set<std::string> before = Entries(work_ / "A");
    OpenInstallMenu();
    installer::Installer& install = installer();
    // A name that does not exist on A: is chosen so that a directory made by mistake would show up
    // in the entries compared below.
    driver().Press("F5");
    TypeField("newdir");
    MoveTo(c.item);
    driver().Press("Enter");
    EXPECT_EQ(Cells(6, 1, 34), "Insert SOURCE diskette in drive A:") << c.name;
    // The keys answer DISKCOPY itself: one for each diskette prompt, then n to end without copying
    // another.
    driver().Press("Space");
    driver().Press("Space");
    driver().Press("n");
    EXPECT_EQ(Entries(work_ / "A"), before) << c.name;  // no directory made
    EXPECT_EQ(SentLines(), (std::vector<Sent>{{"diskcopy A: A:", "A:\\ZELVORA", true, false}})) << c.name;
    EXPECT_EQ(install.copy.CopyInProgress, 0) << c.name;
    // The flag depends on the item chosen, not on the command sent: the working copy sets it to 1
    // even when it is done by diskcopy.
    EXPECT_EQ(install.copy.InstalledFlag, c.installed_flag) << c.name;
    EXPECT_EQ(install.MenuItem, c.item_after) << c.name;
    EXPECT_EQ(install.MenuTitle, 1) << c.name;
    EXPECT_EQ(Cells(2, 2, 21), "┌────────────install┐") << c.name;
  }
}

TEST_F(InstallMenu, ReinstallingCopiesEveryFileAgain) {
  struct {
    const char* name;
    bool drop_data_dir;
  } cases[] = {{"both directories exist", false}, {"the data subdirectory is missing", true}};
  for (const auto& c : cases) {
    Reset();
    const fs::path product = work_ / "C" / "ZELVORA";
    // The three bytes "old" differ from the distribution's file, so a skipped copy cannot pass for
    // a fresh one.
    WriteHostFile(product / "INSTALL.EXE", "old");
    if (c.drop_data_dir) {
      fs::remove_all(product / "DATA");
    } else {
      WriteHostFile(product / "DATA" / "demo.cfg", "old");
    }
    OpenInstallMenu();
    MoveTo(3);
    driver().Press("Enter");
    driver().Advance(1);
    EXPECT_EQ(installer().MenuTitle, 2) << c.name;  // no error box, on to the A/d menu
    // The list is the same as for an empty drive; only the start-up flag changes, because
    // MBOOT.ZEL already stands on C: when the first line is sent.
    std::vector<Sent> expected_lines = WorkingCopyLines();
    for (Sent& line : expected_lines) line.startup_files_written = true;  // the old ones
    EXPECT_EQ(SentLines(), expected_lines) << c.name;
    ExpectDistributionFiles(product, Dist(), {"INSTALL.EXE"});
    // Has to come before the file check, since listing a missing directory would throw instead of
    // failing under the case's name.
    ASSERT_TRUE(fs::is_directory(product / "DATA")) << c.name;
    ExpectDistributionFiles(product / "DATA", Dist() / "DATA", {"DEFAULT.CFG", "DEMO.CFG"});
  }
}

TEST_F(InstallMenu, CopiesThatCannotRun) {
  // A target letter that names no drive: the Run menu opens and nothing is copied.
  EmptyDrive('C');
  OpenInstallMenu();
  driver().Press("Enter");
  TypeField("q");
  MoveTo(3);
  driver().Press("Enter");
  EXPECT_EQ(installer().MenuTitle, 6);
  EXPECT_EQ(installer().MenuItem, 2);
  EXPECT_EQ(installer().copy.CopyInProgress, 0);
  EXPECT_EQ(machine().dos().CurrentDirectory(), "A:\\ZELVORA");

  // An empty product directory name is refused: the highlight goes to it.
  Reset();
  EmptyDrive('C');
  OpenInstallMenu();
  driver().Press("F5");
  driver().Press("Esc");
  // F4 stops before anything is made on C: and before the installed flag is set, and item 4 is the
  // line where the missing name can be entered.
  driver().Press("F4");
  EXPECT_TRUE(Entries(work_ / "C").empty());
  EXPECT_EQ(installer().copy.InstalledFlag, 0);
  EXPECT_EQ(installer().MenuItem, 4);
  EXPECT_EQ(installer().MenuTitle, 1);
}

TEST_F(InstallMenu, AMissingSourceDirectoryEndsTheResumedCopy) {
  EmptyDrive('C');
  OpenInstallMenu();
  // Removed only once the installer is running; the copy meets the gap at its last step, after the
  // product files are across.
  fs::remove_all(work_ / "A" / "ZELVORA" / "DATA");
  MoveTo(3);
  driver().Press("Enter");
  driver().Advance(1);  // the first pass fails at the data directory
  // The copy still counts as in progress after the first failure, and that is what makes the next
  // second start it again from its first line.
  EXPECT_EQ(installer().copy.CopyInProgress, 1);
  EXPECT_EQ(installer().MenuTitle, 1);
  driver().Advance(1);  // so does the resumed one: the copy ends
  std::vector<Sent> expected_lines = WorkingCopyLines();
  // The last line is sent from the DATA directory, which cannot be entered, so it never goes out.
  expected_lines.pop_back();
  // The length is taken before the loop because the loop lengthens the vector: seven lines become
  // fourteen. In the second seven the start-up flag is set throughout, as the first pass has
  // written the files.
  const size_t pass = expected_lines.size();
  for (size_t i = 0; i < pass; ++i) {
    expected_lines.push_back(expected_lines[i]);
    expected_lines.back().startup_files_written = true;
  }
  EXPECT_EQ(SentLines(), expected_lines);
  EXPECT_EQ(installer().copy.CopyInProgress, 0);
  EXPECT_EQ(installer().MenuTitle, 6);
  EXPECT_EQ(installer().MenuItem, 2);
  EXPECT_TRUE(fs::exists(work_ / "C" / "ZELVORA" / "ZELTSR.EXE"));
  // The target's data directory was made before the copying began, so it exists but stays empty.
  EXPECT_TRUE(Entries(work_ / "C" / "ZELVORA" / "DATA").empty());
}

TEST_F(InstallMenu, AutoexecBoxWritesNothingWithoutAWorkingCopy) {
  // A letter key and Esc both refuse; the box is accepted with Enter, as the next test does.
  for (const char* key : {"x", "Esc"}) {
    Reset();
    WriteHostFile(work_ / "C" / "AUTOEXEC.BAT", "kept");
    OpenInstallMenu();
    installer::Installer& install = installer();
    driver().Press("F9");
    // The box names A: because no working copy has been made. After an F4 installation it names
    // C:, as the next test shows.
    const char* const box[] = {"┌────────────copying┐", "│autoexec to A:\\    │", "│replacing with     │",
                               "│@echo off          │", "│cd\\zelvora         │", "│type zeltitle.txt  │",
                               "│zelvoran.exe       │", "│prompt $p$q        │", "│cd\\                │",
                               "│use esc to halt    │", "│replace now        │", "└───────────────────┘"};
    for (int row = 2; row <= 13; ++row) EXPECT_EQ(Cells(row, 24, 21), box[row - 2]) << row;
    EXPECT_EQ(Cells(14, 45, 1), "█");
    // "replace now" on row 12 carries the highlight, while the esc hint above it keeps the box's
    // colours.
    EXPECT_EQ(AttributeAt(12, 24), ColourPair(4, 0));
    EXPECT_EQ(AttributeAt(11, 24), ColourPair(3, 6));
    driver().Press(key);
    EXPECT_FALSE(fs::exists(work_ / "A" / "AUTOEXEC.BAT")) << key;
    EXPECT_EQ(ReadHostFile(work_ / "C" / "AUTOEXEC.BAT"), "kept") << key;
    EXPECT_TRUE(SentLines().empty()) << key;
    EXPECT_EQ(install.MenuItem, 9) << key;
    EXPECT_EQ(Cells(2, 2, 21), "┌────────────install┐") << key;
    driver().Press("Enter");
    EXPECT_EQ(install.MenuTitle, 2) << key;
  }
}

TEST_F(InstallMenu, AutoexecIsReplacedByExactly480Bytes) {
  struct {
    const char* product_dir;
    // Each of the six lines is filled with blanks to 80 bytes behind its carriage return, 480 in
    // all. "cd\zelvora" and its return take 11, leaving 69; the one letter more in zelwork8 leaves
    // 68.
    size_t blanks_behind_cd;
  } cases[] = {{"zelvora", 69}, {"zelwork8", 68}};
  for (const auto& c : cases) {
    Reset();
    EmptyDrive('C');
    // The old file is longer than the new one, so bytes left over from it would show behind
    // position 480.
    WriteHostFile(work_ / "C" / "AUTOEXEC.BAT", std::string(2000, 'x'));
    OpenInstallMenu();
    installer::Installer& install = installer();
    if (std::string(c.product_dir) != "zelvora") {
      driver().Press("F5");
      TypeField(c.product_dir);
    }
    driver().Press("F4");
    driver().Advance(1);
    driver().Press("F9");
    EXPECT_EQ(Cells(3, 24, 21), "│autoexec to C:\\    │");
    // The working copy has already sent its lines, so the count taken here isolates the single
    // line that the autoexec item adds.
    const size_t sent_by_copy = SentLines().size();
    driver().Press("Enter");
    driver().Advance(1);
    ASSERT_EQ(SentLines().size(), sent_by_copy + 1);
    EXPECT_EQ(SentLines().back(), (Sent{"C:\r", "A:\\ZELVORA", true, true}));
    const std::string expected = "@echo off\r" + Blanks(70) + "cd\\" + c.product_dir + "\r" +
                                 Blanks(c.blanks_behind_cd) + "type zeltitle.txt\r" + Blanks(62) +
                                 "zelvoran.exe\r" + Blanks(67) + "prompt $p$q\r" + Blanks(68) + "cd\\\r" +
                                 Blanks(76);
    // Checks the sum of the expected text itself, so a slip in the blanks above is not mistaken
    // for an error in the installer.
    ASSERT_EQ(expected.size(), 480u);
    EXPECT_EQ(ReadHostFile(work_ / "C" / "AUTOEXEC.BAT"), expected) << c.product_dir;
    EXPECT_EQ(machine().dos().CurrentDirectory(), "C:\\" + UpperCase(c.product_dir));
    EXPECT_EQ(install.MenuItem, 9);
    driver().Press("Enter");
    EXPECT_EQ(install.MenuTitle, 2);
  }
}

TEST_F(InstallMenu, AutoexecForADriveThatCannotBeMadeCurrentWritesNothing) {
  EmptyDrive('C');
  OpenInstallMenu();
  driver().Press("F4");
  driver().Advance(1);
  driver().Press("F2");
  TypeField("q");
  driver().Press("F9");
  driver().Press("Enter");
  driver().Advance(1);
  // Three places are checked: the roots of A: and C:, and the installer's own directory, where a
  // file written without a drive change could land.
  EXPECT_FALSE(fs::exists(work_ / "A" / "AUTOEXEC.BAT"));
  EXPECT_FALSE(fs::exists(work_ / "C" / "AUTOEXEC.BAT"));
  EXPECT_FALSE(fs::exists(work_ / "A" / "ZELVORA" / "AUTOEXEC.BAT"));
  EXPECT_EQ(installer().MenuTitle, 6);
}

// A write that fails on a write-protected disk shows the error box; the restart that follows must
// find the installer's files again, so DOS is back where the installer was before the write.
TEST_F(InstallMenu, AFailedWriteEndsInAnErrorBoxAndARestartOnTheDistribution) {
  struct {
    const char* what;
    char protected_drive;
    // Keys pressed from the open Install menu to reach the write. The autoexec case first installs
    // to C:, which is writable, and then turns the target to the protected D:.
    std::vector<std::string> keys;
  } cases[] = {{"working copy", 'C', {"F4"}},
               {"autoexec.bat", 'D', {"F4", "F2", "d", "Enter", "F9", "Enter"}},
               {"program start", 'A', {"Esc", "F9"}}};  // the configuration, in the data directory
  for (const auto& c : cases) {
    Reset();
    EmptyDrive('C');
    AddEmptyDiskette('D');
    for (app::DriveMapping& drive : options_.drives) {
      if (drive.letter == c.protected_drive) drive.write_protected = true;
    }
    OpenInstallMenu();
    for (const std::string& key : c.keys) driver().Press(key);
    // Two seconds cover the one-second waits of both the copy and the autoexec item where a case
    // needs them.
    driver().Advance(2);
    EXPECT_EQ(Cells(3, 24, 6), "│error") << c.what;
    EXPECT_EQ(Cells(4, 24, 21), "│please restart...  │") << c.what;
    driver().Press("Enter");
    // The restart loads its files from the current directory, so a failed write to another drive
    // must not leave DOS there. The Help menu on screen shows that the restart got through.
    EXPECT_EQ(machine().dos().CurrentDirectory(), "A:\\ZELVORA") << c.what;
    EXPECT_EQ(installer().MenuTitle, 4) << c.what;
    EXPECT_EQ(Cells(2, 2, 21), "┌───────────────help┐") << c.what;
  }
}

}  // namespace
}  // namespace installer_test
