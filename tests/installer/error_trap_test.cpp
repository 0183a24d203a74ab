// The installer's error trap: errors raised inside a menu (through a function key of the open
// menu, on the machine's thread) and the copy's resumption behind its directory step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer_session.h"
#include "pc/runtime_error.h"

namespace installer_test {
namespace {

using ErrorTrap = InstallerSession;

TEST_F(ErrorTrap, ExpectedErrorsOpenTheRunMenuAndTheTrapStaysArmed) {
  StartInstaller();
  installer::Installer& install = installer();
  for (int number : {pc::kOverflow, pc::kDivisionByZero, pc::kIllegalFunctionCall,
                     pc::kPathFileAccessError, pc::kPathNotFound}) {
    install.MenuTitle = 4;
    install.BindKey(7, [number, &install] {
      install.machine().video().PrintAt(15, 60, "X");
      throw pc::RuntimeError(number);
    });
    driver().Press("F7");
    EXPECT_EQ(install.MenuTitle, 6) << number;
    EXPECT_EQ(install.MenuItem, 2) << number;  // the F10 entry
    EXPECT_EQ(Cells(2, 2, 21), "┌────────────────run┐") << number;
    // The logo drawn again over what the menu had drawn.
    EXPECT_EQ(Cells(15, 60, 1), pc::Cp437ToUtf8(installer::LogoPicture()[6].substr(59, 1))) << number;
    EXPECT_TRUE(install.ErrorTrapArmed);
  }
  EXPECT_FALSE(driver().finished());
}

TEST_F(ErrorTrap, AMissingFileShowsNotAvailableAndAnyKeyRestarts) {
  StartInstaller();
  installer::Installer& install = installer();
  install.copy.InstalledFlag = 1;
  install.BindKey(7, [] { throw pc::RuntimeError(pc::kFileNotFound); });
  driver().Press("F7");
  EXPECT_EQ(Cells(2, 24, 22), "┌───────────────help┐ ");
  EXPECT_EQ(Cells(3, 24, 22), "│sorry,not available│█");
  EXPECT_EQ(Cells(4, 24, 22), "│continue or hit ESC│█");
  EXPECT_EQ(Cells(5, 24, 22), "└───────────────────┘█");
  EXPECT_EQ(Cells(6, 24, 22), " █████████████████████");
  EXPECT_EQ(AttributeAt(3, 24), ColourPair(3, 6));
  EXPECT_EQ(AttributeAt(4, 24), ColourPair(4, 0));
  EXPECT_EQ(AttributeAt(5, 24), ColourPair(1, 6));
  EXPECT_EQ(AttributeAt(6, 30), ColourPair(1, 6));
  driver().Press("Esc");
  EXPECT_EQ(install.copy.InstalledFlag, 0);
  EXPECT_EQ(install.MenuTitle, 4);
  EXPECT_EQ(Cells(3, 24, 21), Blanks(21));
}

TEST_F(ErrorTrap, OtherErrorsShowTheirNumberAndLocation) {
  StartInstaller();
  installer::Installer& install = installer();
  install.BindKey(7, [] { throw pc::RuntimeError(pc::kDiskFull); });
  driver().Press("F7");  // in the Help menu (title 4) on its line 1
  EXPECT_EQ(Cells(3, 24, 21), "│error 61  401      │");
  EXPECT_EQ(Cells(4, 24, 21), "│please restart...  │");
  driver().Press("x");
  EXPECT_EQ(install.MenuTitle, 4);
  EXPECT_TRUE(install.ErrorTrapArmed);
  EXPECT_FALSE(install.FunctionKeys[7].on);
}

TEST_F(ErrorTrap, TheCopyResumesBehindItsDirectoryStep) {
  struct Case {
    const char* name;
    std::vector<int> failures;  // the error of each pass of the resumed steps, 0 for none
    std::vector<int> steps;     // the step each failure comes at
    int passes;
    int error_out;
  };
  const Case cases[] = {
      {"a directory that exists, then a clean pass", {0}, {0}, 1, 0},
      {"a failure at step 6, then one at step 9", {76, 75, 0}, {6, 9, 0}, 3, 0},
      {"the same step failing again ends the copy", {76, 76}, {6, 6}, 2, pc::kPathNotFound},
      {"other errors go to the trap at once", {61}, {7}, 1, pc::kDiskFull},
  };
  for (const Case& c : cases) {
    Reset();
    int passes = 0;
    int error_out = 0;
    RunProcedure([&](installer::Installer& install) {
      install.ErrorTrapArmed = true;
      install.copy.CopyInProgress = 1;
      try {
        install.RunResumableCopy([] { throw pc::RuntimeError(pc::kPathFileAccessError); },
                                 [&] {
                                   const size_t pass = static_cast<size_t>(passes++);
                                   EXPECT_EQ(install.copy.CopyStep, 5);
                                   if (c.failures.at(pass) != 0) {
                                     install.copy.CopyStep = static_cast<int16_t>(c.steps.at(pass));
                                     throw pc::RuntimeError(c.failures.at(pass));
                                   }
                                 });
      } catch (const pc::RuntimeError& error) {
        error_out = error.number();
      }
    });
    ASSERT_TRUE(driver().finished()) << c.name;
    EXPECT_EQ(passes, c.passes) << c.name;
    EXPECT_EQ(error_out, c.error_out) << c.name;
    EXPECT_EQ(installer().copy.CopyInProgress, c.error_out == pc::kPathNotFound ? 0 : 1) << c.name;
  }
}

}  // namespace
}  // namespace installer_test
