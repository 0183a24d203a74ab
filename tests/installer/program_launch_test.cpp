// The installer's ways out through the Run menu: a program started in its place with the
// configuration and both start-up files written, a restart, and the return to DOS.
#include <gtest/gtest.h>

#include <string>

#include "installer_session.h"

namespace installer_test {
namespace {

using ProgramLaunch = InstallerSession;

const char kStartupBytes[] = "\"default\",\"\\data\\\",\"current\",\"zelvora\"\r\n";
const char kDemoStartupBytes[] = "\"demo\",\"\\data\\\",\"default\",\"zelvora\"\r\n";

// A configuration of zeros and empty texts but for the items the installer sets.
std::string ZeroConfigurationBytes(const std::string& global_line) {
  std::string bytes;
  for (int channel = 1; channel <= 16; ++channel) {
    bytes += "\"\",\"\",0,0,0,0,0,\"\",0,0,0,0,0,0,0,0,0,0,0,0\r\n";
    for (int point = 1; point <= 11; ++point) bytes += "0\r\n";
  }
  return bytes + global_line + "\r\n";
}

TEST_F(ProgramLaunch, AnEmptyConfigurationIsWrittenWithTheStartupValues) {
  WriteHostFile(DataDir() / "default.cfg", "");
  StartInstaller();
  driver().Press("Esc");  // the Run menu
  driver().Press("F9");   // the data logger
  EXPECT_EQ(ReadHostFile(DataDir() / "default.cfg"),
            ZeroConfigurationBytes("0,0,0,0,12,0,0,0,0,0,0,0,11111,0,0,0,0,0,0,0,"
                                   "\"\",\"\",\"colour\",\"\",\"\",\"\\data\\\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""));
  EXPECT_EQ(ReadHostFile(ProductDir() / "mboot.zel"), kStartupBytes);
  EXPECT_EQ(ReadHostFile(ProductDir() / "dboot.zel"), kDemoStartupBytes);
  // The data logger is not on the disk: the command interpreter says so, and DOS takes over.
  EXPECT_NE(driver().Screen().find("Bad command or file name"), std::string::npos) << driver().Screen();
  EXPECT_NE(driver().Screen().find("A:\\ZELVORA>"), std::string::npos);
}

TEST_F(ProgramLaunch, TheShippedConfigurationComesBackAsReadButForTheAdapterCode) {
  const std::string shipped = ReadHostFile(DataDir() / "default.cfg");
  StartInstaller();
  driver().Press("Esc");
  driver().Press("F8");  // the demonstration program
  std::string expected = shipped;
  const size_t global = expected.rfind("\r\n10,0,0,5,0,4,");
  ASSERT_NE(global, std::string::npos);
  expected.replace(global, 15, "\r\n10,0,0,5,12,4,");
  EXPECT_EQ(ReadHostFile(DataDir() / "default.cfg"), expected);
  EXPECT_NE(driver().Screen().find("Bad command or file name"), std::string::npos);
}

TEST_F(ProgramLaunch, DosAndTheProgramsAfterTheInstallerHaveTheirOwnColours) {
  StartInstaller();
  driver().Press("Esc");
  driver().Press("F8");  // DEMO.EXE is not on the disk
  // The command interpreter writes at the cursor, over what the installer left.
  int found = 0;
  for (int row = 1; row <= 25; ++row) {
    for (const std::string text : {"Bad command or file name", "A:\\ZELVORA>"}) {
      const size_t at = machine().video().RowText(row).find(text);
      if (at == std::string::npos) continue;
      ++found;
      const int column = static_cast<int>(at) + 1;
      EXPECT_TRUE(AttributesAre(row, column, static_cast<int>(text.size()), 0x07)) << text;
    }
  }
  EXPECT_EQ(found, 2) << driver().Screen();

  driver().TypeLine("cls");
  for (int row = 1; row <= 25; ++row) EXPECT_TRUE(AttributesAre(row, 1, 80, 0x07)) << row;

  driver().TypeLine("showbg");
  EXPECT_EQ(Cells(3, 56, 24), "│ZelvoranTSR installed│█");
  for (int row = 2; row <= 10; ++row) EXPECT_TRUE(AttributesAre(row, 56, 24, 0x07)) << row;
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  EXPECT_EQ(Cells(2, 59, 20), "┌zelvoran─1/5──────┐");
  for (int row = 2; row <= 19; ++row) EXPECT_TRUE(AttributesAre(row, 59, 20, 0x07)) << row;
}

TEST_F(ProgramLaunch, TheConfigurationsDataSubdirGoesToTheStartupFilesNotToThePath) {
  EditConfig("default", [](shared::ConfigurationFile& config) { config.global.DataSubdir = "\\other\\"; });
  StartInstaller();
  EXPECT_EQ(installer().DataPath, "\\zelvora\\data\\");
  driver().Press("Esc");
  driver().Press("F9");
  EXPECT_EQ(ReadConfig("default").global.DataSubdir, "\\other\\");
  EXPECT_EQ(ReadHostFile(ProductDir() / "mboot.zel"), "\"default\",\"\\other\\\",\"current\",\"zelvora\"\r\n");
  EXPECT_EQ(ReadHostFile(ProductDir() / "dboot.zel"), "\"demo\",\"\\other\\\",\"default\",\"zelvora\"\r\n");
}

TEST_F(ProgramLaunch, TheProgramIsStartedInPlaceFromTheDefaultDriveNotTheCurrentOne) {
  struct {
    installer::Installer::LaunchTarget target;
    const char* source_drive;
    const char* command_line;
  } cases[] = {
      {installer::Installer::LaunchTarget::kDataLogger, "A", "A:\\zelvora\\ZELVORAN.EXE"},
      {installer::Installer::LaunchTarget::kDemo, "A", "A:\\zelvora\\DEMO.EXE"},
      // Drive A stays current: the default drive alone names the program's drive.
      {installer::Installer::LaunchTarget::kDemo, "C", "C:\\zelvora\\DEMO.EXE"},
  };
  for (const auto& c : cases) {
    Reset();
    std::string started;
    RunProcedure([&c, &started](installer::Installer& install) {
      install.ConfigName = "trial";
      install.CardFileName = "current";
      install.ProductDir = "zelvora";
      install.DataSubdir() = "\\data\\";
      install.BuildDataPaths();
      install.drives.SourceDrive = c.source_drive;
      try {
        install.LaunchProgram(c.target);
      } catch (installer::MenuTransfer& transfer) {
        EXPECT_EQ(transfer.kind, installer::MenuTransfer::Kind::kEnd);
        started = transfer.exit.start_in_place;
      }
    });
    ASSERT_TRUE(driver().finished());
    EXPECT_EQ(started, c.command_line);
    EXPECT_EQ(machine().dos().CurrentDirectory(), "A:\\ZELVORA");
    // Written on the current drive, in the data and the product directory.
    EXPECT_TRUE(fs::exists(DataDir() / "TRIAL.CFG"));
    EXPECT_EQ(ReadHostFile(ProductDir() / "mboot.zel"), "\"trial\",\"\\data\\\",\"current\",\"zelvora\"\r\n");
  }
}

TEST_F(ProgramLaunch, AMissingDataDirectoryReopensTheRunMenuAndWritesNothing) {
  // A trailing line that any rewrite would drop.
  const std::string startup = std::string(kStartupBytes) + "\"x\"\r\n";
  WriteHostFile(ProductDir() / "mboot.zel", startup);
  StartInstaller();
  fs::remove_all(DataDir());
  driver().Press("Esc");
  driver().Press("F9");
  installer::Installer& install = installer();
  EXPECT_EQ(install.MenuTitle, 6);
  EXPECT_EQ(install.MenuItem, 2);  // the F10 entry
  EXPECT_TRUE(install.ErrorTrapArmed);
  EXPECT_FALSE(fs::exists(DataDir()));
  EXPECT_EQ(ReadHostFile(ProductDir() / "mboot.zel"), startup);
  EXPECT_FALSE(driver().finished());
}

TEST_F(ProgramLaunch, StartAgainClearsEverythingAndReadsTheFilesAgain) {
  StartInstaller();
  installer::Installer& install = installer();
  install.copy.InstalledFlag = 1;
  install.drives.SourceDrive = "Q";
  EditConfig("default", [](shared::ConfigurationFile& config) { config.global.Polarity = 1; });
  driver().Press("Esc");
  ASSERT_TRUE(install.FunctionKeys[9].on);
  driver().Press("F10");
  EXPECT_EQ(started_copies(), 1u);
  EXPECT_EQ(install.copy.InstalledFlag, 0);
  EXPECT_EQ(install.drives.SourceDrive, "A");
  EXPECT_EQ(install.PolarityText, "unipolar");
  EXPECT_EQ(install.MenuTitle, 4);
  EXPECT_FALSE(install.FunctionKeys[9].on);
  EXPECT_EQ(Cells(2, 2, 21), "┌───────────────help┐");
}

TEST_F(ProgramLaunch, ExitLeavesAClearedWhiteOnBlackScreenAndWritesNothing) {
  const std::string shipped = ReadHostFile(DataDir() / "default.cfg");
  StartInstaller();
  driver().Press("Esc");  // item 3 current
  for (int i = 0; i < 5; ++i) driver().Press("Down");
  driver().Press("Enter");  // "exit program"
  // Nothing of the installer's screen is left: blanks in white on black but for DOS's prompt.
  int prompt_rows = 0;
  for (int row = 1; row <= 25; ++row) {
    EXPECT_TRUE(AttributesAre(row, 1, 80, 0x07)) << row;
    if (Row(row).rfind("A:\\ZELVORA>", 0) == 0) {
      ++prompt_rows;
    } else {
      EXPECT_EQ(Row(row), Blanks(80)) << row;
    }
  }
  EXPECT_EQ(prompt_rows, 1) << driver().Screen();
  EXPECT_EQ(ReadHostFile(DataDir() / "default.cfg"), shipped);
  EXPECT_EQ(ReadHostFile(ProductDir() / "mboot.zel"), kStartupBytes);
}

}  // namespace
}  // namespace installer_test
