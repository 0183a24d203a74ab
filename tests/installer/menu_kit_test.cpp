// The installer's screen kit, procedure by procedure on a machine's thread, and its navigation
// through the top-menu loop of a started installer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "installer_session.h"
#include "pc/runtime_error.h"

namespace installer_test {
namespace {

using MenuKit = InstallerSession;
using installer::Installer;
using installer::MenuTransfer;

// Runs `body`, recording a transfer or a run-time error that leaves it.
struct Outcome {
  std::optional<MenuTransfer::Kind> transfer;
  installer::RunMenuEntry run_entry = installer::RunMenuEntry::kTopMenu;
  int error = 0;
};
std::function<void(Installer&)> Recording(Outcome& outcome, std::function<void(Installer&)> body) {
  return [&outcome, body](Installer& install) {
    try {
      body(install);
    } catch (const MenuTransfer& transfer) {
      outcome.transfer = transfer.kind;
      outcome.run_entry = transfer.run_entry;
    } catch (const pc::RuntimeError& error) {
      outcome.error = error.number();
    }
  };
}

TEST_F(MenuKit, FieldEditor) {
  struct {
    std::vector<const char*> keys;
    const char* entry;
    const char* field;  // the 8 columns after the keys
  } cases[] = {
      {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "Enter"}, "abcdefgh", "abcdefgh"},
      {{"a", "b", "Esc"}, "", "ab      "},  // the typed text stays on screen
      {{"Backspace", "x", "Enter"}, "x", "x       "},
      {{"a", "F7", "Up", "Left", "b", "Enter"}, "ab", "ab      "},
      {{"a", "b", "Backspace", "c", "Enter"}, "ac", "ac      "},
      {{"a", "Space", ")", "{", "*", "z", "Enter"}, "a*z", "a*z     "},
  };
  for (const auto& c : cases) {
    Reset();
    RunProcedure([](Installer& install) {
      install.MenuLines[1] = pc::Cp437("│line one           │");
      install.MenuItem = 1;
      install.EditField(4, 14, 8);
    });
    for (const char* key : c.keys) driver().Press(key);
    ASSERT_TRUE(driver().finished()) << c.entry;
    EXPECT_EQ(installer().EntryText, c.entry);
    EXPECT_EQ(installer().MenuItem, 4);
    EXPECT_EQ(Cells(6, 14, 8), c.field) << c.entry;
    // The item that was current is drawn back in its normal colours.
    EXPECT_EQ(Cells(3, 2, 21), "│line one           │");
    EXPECT_EQ(AttributeAt(3, 2), ColourPair(1, 6));
  }
}

TEST_F(MenuKit, FieldEditorRunsAFunctionKeyThatIsOn) {
  int runs = 0;
  RunProcedure([&runs](Installer& install) {
    install.BindKey(1, [&runs] { ++runs; });
    install.MenuItem = 1;
    install.EditField(1, 3, 19);
  });
  for (const char* key : {"a", "F1", "b", "Enter"}) driver().Press(key);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(installer().EntryText, "ab");
  EXPECT_EQ(AttributeAt(3, 3), ColourPair(4, 0));
}

TEST_F(MenuKit, FieldEditorCursorStaysBehindTheText) {
  RunProcedure([](Installer& install) {
    install.MenuItem = 1;
    install.EditField(4, 14, 8);
  });
  struct {
    const char* key;
    int column;
  } steps[] = {{"a", 15}, {"b", 16}, {"c", 17}, {"Backspace", 16}, {"Backspace", 15}};
  for (const auto& step : steps) {
    driver().Press(step.key);
    EXPECT_EQ(machine().video().CursorRow(), 6) << step.key;
    EXPECT_EQ(machine().video().CursorColumn(), step.column) << step.key;
  }
}

TEST_F(MenuKit, DriveLetter) {
  struct {
    const char* key;
    const char* letter;
    int error;
  } cases[] = {{"c", "C", 0}, {"D", "D", 0}, {"3", "3", 0}, {"Esc", "", pc::kIllegalFunctionCall},
               {"Enter", "", pc::kIllegalFunctionCall}};
  for (const auto& c : cases) {
    Reset();
    Outcome outcome;
    RunProcedure(Recording(outcome, [](Installer& install) {
      install.MenuItem = 3;
      install.EditDriveLetter(3);
    }));
    driver().Press(c.key);
    if (c.error == 0) driver().Press("Enter");
    ASSERT_TRUE(driver().finished()) << c.key;
    EXPECT_EQ(outcome.error, c.error) << c.key;
    if (c.error == 0) {
      EXPECT_EQ(installer().EntryText, c.letter) << c.key;
    }
  }
}

TEST_F(MenuKit, NavigationWrapsAndReturnsTheChosenLine) {
  RunProcedure([](Installer& install) {
    install.MenuTitle = 6;
    install.MenuItemCount = 3;
    for (size_t i = 1; i <= 3; ++i) install.MenuLines[i] = pc::Cp437("│line " + std::to_string(i) + "             │");
    install.MenuItem = 1;
    install.RunMenuNavigation();
  });
  // The current line and the open title (Run, column 42) highlighted while it waits.
  EXPECT_EQ(AttributeAt(3, 2), ColourPair(4, 0));
  EXPECT_TRUE(AttributesAre(1, 42, 6, ColourPair(4, 0)));
  driver().Press("Up");
  EXPECT_EQ(installer().MenuItem, 3);
  EXPECT_EQ(AttributeAt(5, 2), ColourPair(4, 0));
  EXPECT_EQ(AttributeAt(3, 2), ColourPair(1, 6));
  driver().Press("Down");
  EXPECT_EQ(installer().MenuItem, 1);
  driver().Press("x");  // any other key: the next pass
  driver().Press("Down");
  driver().Press("Enter");
  ASSERT_TRUE(driver().finished());
  EXPECT_EQ(installer().MenuItem, 2);
  EXPECT_EQ(installer().EntryText, "");
  EXPECT_EQ(AttributeAt(4, 2), ColourPair(1, 6));
  // The title back in bar colours with its hot letter.
  EXPECT_EQ(AttributeAt(1, 42), ColourPair(1, 5));
  EXPECT_EQ(AttributeAt(1, 43), ColourPair(7, 5));
}

TEST_F(MenuKit, NavigationLeavesForTitlesAndTheRunMenu) {
  struct {
    const char* key;
    int16_t from_title;
    int16_t escape_restarts_row;
    MenuTransfer::Kind kind;
    int16_t title;
  } cases[] = {
      {"Left", 1, 0, MenuTransfer::Kind::kTitleSwitch, 6},
      {"Right", 6, 0, MenuTransfer::Kind::kTitleSwitch, 1},
      {"Right", 2, 0, MenuTransfer::Kind::kTitleSwitch, 3},
      {"a", 2, 0, MenuTransfer::Kind::kTitleSwitch, 2},  // the open title's own letter
      {"L", 4, 0, MenuTransfer::Kind::kTitleSwitch, 3},
      {"Esc", 3, 0, MenuTransfer::Kind::kRunMenu, 3},
      {"Esc", 3, 1, MenuTransfer::Kind::kContinue, 3},  // the programmer's row restart
  };
  for (const auto& c : cases) {
    Reset();
    Outcome outcome;
    RunProcedure(Recording(outcome, [&c](Installer& install) {
      install.MenuTitle = c.from_title;
      install.programmer.EscapeRestartsRow = c.escape_restarts_row;
      install.MenuItemCount = 1;
      install.MenuLines[1] = pc::Cp437("│continue set-up... │");
      install.MenuItem = 1;
      install.RunMenuNavigation();
    }));
    driver().Press(c.key);
    ASSERT_TRUE(driver().finished()) << c.key;
    ASSERT_TRUE(outcome.transfer.has_value()) << c.key;
    EXPECT_EQ(*outcome.transfer, c.kind) << c.key;
    EXPECT_EQ(installer().MenuTitle, c.title) << c.key;
    EXPECT_EQ(installer().programmer.EscapeRestartsRow, 0) << c.key;
    if (c.kind == MenuTransfer::Kind::kRunMenu) {
      EXPECT_EQ(outcome.run_entry, installer::RunMenuEntry::kEsc);
    }
  }
}

TEST_F(MenuKit, WhileProgrammingTheBarStaysStill) {
  RunProcedure([](Installer& install) {
    install.ProgrammingActive = 1;
    install.MenuTitle = 3;
    install.MenuItemCount = 2;
    install.MenuLines[1] = pc::Cp437("│one                │");
    install.MenuLines[2] = pc::Cp437("│two                │");
    install.MenuItem = 1;
    install.RunMenuNavigation();
  });
  for (const char* key : {"Left", "Right", "a", "i", "Down", "Enter"}) driver().Press(key);
  ASSERT_TRUE(driver().finished());
  EXPECT_EQ(installer().MenuTitle, 3);
  EXPECT_EQ(installer().MenuItem, 2);
  EXPECT_EQ(Row(1), Blanks(80));  // nothing drawn on the bar
}

TEST_F(MenuKit, TheGuideShownFromHelpOpensInstallOnItemTwo) {
  Outcome outcome;
  RunProcedure(Recording(outcome, [](Installer& install) {
    install.MenuTitle = 4;
    install.help.InstallNowPending = 1;
    install.MenuItemCount = 4;
    for (size_t i = 1; i <= 4; ++i) install.MenuLines[i] = pc::Cp437("│help item          │");
    install.MenuItem = 3;
    install.RunMenuNavigation();
  }));
  driver().Press("Up");  // onto item 2: no Enter needed
  ASSERT_TRUE(driver().finished());
  EXPECT_EQ(outcome.transfer, MenuTransfer::Kind::kTitleSwitch);
  EXPECT_EQ(installer().MenuTitle, 1);
  EXPECT_EQ(installer().help.InstallNowPending, 0);
  EXPECT_EQ(installer().EntryText, "");
}

TEST_F(MenuKit, MenuBoxWithShadow) {
  RunProcedure([](Installer& install) {
    install.MenuItemCount = 2;
    install.MenuLines[1] = pc::Cp437("│one                │");
    install.MenuLines[2] = pc::Cp437("│two                │");
    install.SetColourPair(installer::colours::kMenuBox);
    install.DrawMenuBox();
  });
  EXPECT_EQ(Cells(3, 1, 24), " │one                │█ ");
  EXPECT_EQ(Cells(4, 1, 24), " │two                │█ ");
  EXPECT_EQ(Cells(5, 1, 24), " └───────────────────┘█ ");
  EXPECT_EQ(Cells(6, 1, 24), "  █████████████████████ ");
  EXPECT_TRUE(AttributesAre(6, 3, 21, ColourPair(1, 6)));
}

TEST_F(MenuKit, ProgressBoxRows) {
  struct {
    int16_t count;
    int bottom;
  } cases[] = {{1, 4}, {10, 13}};
  for (const auto& c : cases) {
    Reset();
    RunProcedure([&c](Installer& install) {
      install.ProgressWord = pc::Cp437("─copy");
      install.ProgressLineCount = c.count;
      for (int k = 1; k <= c.count; ++k) install.ProgressLines[static_cast<size_t>(k)] = "line " + std::to_string(k);
      install.ShowProgressBox();
    });
    EXPECT_EQ(Cells(2, 24, 22), "┌────────────copying┐ ") << c.count;
    EXPECT_EQ(Cells(3, 24, 22), "│line 1             │█");
    EXPECT_EQ(Cells(c.bottom, 24, 22), "└───────────────────┘█");
    EXPECT_EQ(Cells(c.bottom + 1, 24, 23), " █████████████████████ ");
    EXPECT_EQ(Cells(c.bottom + 2, 45, 1), " ");
    EXPECT_EQ(AttributeAt(3, 25), ColourPair(3, 6));
    EXPECT_EQ(AttributeAt(3, 45), ColourPair(1, 6));
  }
}

TEST_F(MenuKit, HelpFootersLeaveOutTheEscapeLineFromModeFive) {
  struct {
    int16_t mode;
    int16_t column;
    int bottom;
    int bottom_attribute;
  } cases[] = {{1, 24, 13, ColourPair(3, 6)}, {5, 24, 12, ColourPair(3, 6)}, {0, 2, 13, ColourPair(1, 6)}};
  for (const auto& c : cases) {
    Reset();
    RunProcedure([&c](Installer& install) {
      install.InstallerMode = c.mode;
      install.HelpColumn = c.column;
      install.SetColourPair(installer::colours::kHelpBox);
      install.ShowAcceptFooter(11);
    });
    EXPECT_EQ(Cells(11, c.column, 21), "│f10=accept input,go│") << c.mode;
    if (c.bottom == 13) {
      EXPECT_EQ(Cells(12, c.column, 21), "│escape to restart  │");
      EXPECT_EQ(AttributeAt(12, c.column), ColourPair(4, 3));
    }
    EXPECT_EQ(Cells(c.bottom, c.column, 22), "└───────────────────┘█") << c.mode;
    EXPECT_EQ(AttributeAt(c.bottom, c.column), c.bottom_attribute) << c.mode;
    EXPECT_EQ(Cells(3, c.column + 21, 1), "█");
    EXPECT_EQ(Cells(c.bottom + 1, c.column + 1, 21), "█████████████████████");
  }
}

TEST_F(MenuKit, ReturnFooter) {
  RunProcedure([](Installer& install) {
    install.SetColourPair(installer::colours::kHintLine);
    install.ShowReturnFooter(13);
  });
  EXPECT_EQ(Cells(13, 24, 21), "│return to continue │");
  EXPECT_EQ(AttributeAt(13, 24), ColourPair(6, 3));
  EXPECT_EQ(Cells(14, 24, 22), "└───────────────────┘█");
  EXPECT_EQ(Cells(15, 25, 21), "█████████████████████");
}

TEST_F(MenuKit, MessagePanel) {
  RunProcedure([](Installer& install) { install.ShowMessagePanel(); });
  EXPECT_EQ(Cells(4, 1, 40), "┌──────────────────────────────message┐ ");
  for (int row = 5; row <= 23; ++row) EXPECT_EQ(Cells(row, 1, 40), Blanks(38) + "│█") << row;
  EXPECT_EQ(Cells(24, 1, 40), "└─────────────────────────────────────┘█");
  EXPECT_EQ(Row(25), "control-C to escape" + Blanks(61));
  EXPECT_EQ(AttributeAt(10, 1), ColourPair(3, 6));
  EXPECT_EQ(AttributeAt(25, 1), ColourPair(1, 6));
  EXPECT_EQ(machine().video().CursorRow(), 5);
  EXPECT_EQ(machine().video().CursorColumn(), 1);
}

TEST_F(MenuKit, LogoScreen) {
  RunProcedure([](Installer& install) {
    install.programmer.EscapeRestartsRow = 1;
    install.machine().video().PrintAt(24, 80, "x");
    install.ShowLogoScreen();
  });
  EXPECT_EQ(installer().programmer.EscapeRestartsRow, 0);
  for (int row = 2; row <= 8; ++row) EXPECT_EQ(Row(row), Blanks(80)) << row;
  const auto& logo = installer::LogoPicture();
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(Row(9 + i), pc::Cp437ToUtf8(logo[static_cast<size_t>(i)]));
    EXPECT_TRUE(AttributesAre(9 + i, 1, 80, ColourPair(2, 3))) << i;
  }
  EXPECT_EQ(Row(24), Blanks(79) + "x");
  EXPECT_TRUE(AttributesAre(2, 1, 80, ColourPair(2, 3)));
  EXPECT_EQ(machine().video().CursorRow(), 1);
  // The picture: block characters on blanks only, the three shades all used.
  std::string all;
  for (const std::string& row : logo) all += row;
  for (char cell : all) EXPECT_NE(pc::Cp437(" █▒░").find(cell), std::string::npos);
  for (const char* shade : {"█", "▒", "░"}) EXPECT_NE(all.find(pc::Cp437(shade)), std::string::npos);
}

// Through the top-menu loop of a started installer (Help open from drive A).
TEST_F(MenuKit, TitleSwitchesRedrawTheLogoAndOpenTheNewMenuFromItsStart) {
  StartInstaller();
  installer::Installer& install = installer();
  for (const char* key : {"Left", "Left", "Left"}) driver().Press(key);
  EXPECT_EQ(install.MenuTitle, 1);
  EXPECT_EQ(Cells(2, 2, 21), "┌────────────install┐");
  driver().Press("Left");
  EXPECT_EQ(install.MenuTitle, 6);
  EXPECT_EQ(Cells(2, 2, 21), "┌────────────────run┐");
  driver().Press("Right");
  EXPECT_EQ(install.MenuTitle, 1);

  // The System menu starts on its last line; its own letter opens it again from there, with
  // the help box beside it gone under the logo.
  driver().Press("s");
  ASSERT_EQ(install.MenuTitle, 5);
  EXPECT_EQ(install.MenuItem, 11);
  driver().Press("F1");
  EXPECT_EQ(Cells(2, 24, 21), "┌─────equipment─help┐");
  driver().Press("Up");
  EXPECT_EQ(install.MenuItem, 10);
  driver().Press("S");
  EXPECT_EQ(install.MenuItem, 11);
  EXPECT_EQ(Cells(2, 24, 21), Blanks(21));
  EXPECT_EQ(AttributeAt(13, 2), ColourPair(4, 0));
}

TEST_F(MenuKit, EscOpensTheRunMenuOnItsThirdLine) {
  StartInstaller();
  driver().Press("Esc");
  EXPECT_EQ(installer().MenuTitle, 6);
  EXPECT_EQ(installer().MenuItem, 3);
  EXPECT_EQ(AttributeAt(5, 2), ColourPair(4, 0));
  EXPECT_EQ(Cells(5, 2, 21), "│ change default> A:│");
}

}  // namespace
}  // namespace installer_test
