// showbg on a virtual PC: its demonstration readings in the window, its fifth wake-up, and the
// install check it shares with zeltsr.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logger_session.h"

namespace tsr_test {
namespace {

using ShowbgRun = LoggerSession;

// The window line of demonstration value number `n` (1-based) on channel `channel`, as the
// distribution's demo.cfg converts it: unipolar, scaled to the default card's 10 V at 12 bits.
std::string DemoLine(int channel, int n) {
  const int raw = tsr::DemoLogger::DemoReadings[static_cast<size_t>(n - 1)];
  return "│ temp " + std::to_string(channel) + (channel < 10 ? " " : "") + " " + Cell(raw * 10.0 / 4096) +
         " deg│█";
}

TEST_F(ShowbgRun, BannerThenTheRootDirectoryAndABeep) {
  Boot();
  driver().TypeLine("showbg");
  const char* const banner[] = {
      "┌─────────────────────┐ ", "│ZelvoranTSR installed│█", "│This demo will return│█",
      "│you to DOS and then  │█", "│scan every 10 seconds│█", "│ending after 5 scans.│█",
      "│<Alt-u> to uninstall │█", "└─────────────────────┘█", " ███████████████████████"};
  for (int row = 2; row <= 10; ++row) EXPECT_EQ(Cells(row, 56, 24), banner[row - 2]) << row;
  const uint64_t beeps = machine().speaker().beeps();

  driver().Advance(3.5);
  ASSERT_EQ(machine().kernel().ResidentCount(), 1u);
  EXPECT_EQ(machine().speaker().beeps(), beeps + 1);
  EXPECT_EQ(machine().dos().CurrentDirectory(), "A:\\");
  EXPECT_EQ(showbg().SwapFileName, "A:\\ZELVORA\\SHOWBG.SWP");
  EXPECT_EQ(showbg().PopupTicks, 132);
  EXPECT_EQ(showbg().DataPath, "\\zelvora\\data\\");
  EXPECT_EQ(Cells(5, 56, 24), std::string(24, ' '));
  EXPECT_NE(driver().Screen().find("A:\\>"), std::string::npos);
}

TEST_F(ShowbgRun, TheWindowOverTheInstallerIsInShowbgsColourAndTheInstallerKeepsItsOwn) {
  Boot();
  StartResident("showbg");
  driver().TypeLine("cd zelvora");
  driver().TypeLine("install");
  const pc::TextColour installer_colour = machine().video().Colour();
  ASSERT_NE(installer_colour, pc::TextColour{}) << "the installer draws in 7 on 0";
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  EXPECT_EQ(Cells(2, 59, 20), "┌zelvoran─1/5──────┐");
  for (int row = 2; row <= 19; ++row) {
    for (int column = 59; column <= 78; ++column) {
      EXPECT_EQ(machine().video().AttributeAt(row, column), 0x07) << row << "," << column;
    }
  }
  FinishWakeUp();
  EXPECT_EQ(machine().video().Colour(), installer_colour);
}

struct DemoRun {
  const char* what;
  int config_channels;
  const char* card_channels;
  int shown;                             // channels in the window
  std::vector<std::vector<int>> values;  // per scan, the demonstration value numbers shown
};

TEST_F(ShowbgRun, ScansShowTheDemonstrationReadingsInSequence) {
  std::vector<int> row1, row2, row3, row4;
  for (int c = 1; c <= 16; ++c) {
    row1.push_back(c);
    row2.push_back(16 + c);
    row3.push_back(32 + c);
    row4.push_back(48 + c);
  }
  const DemoRun runs[] = {
      {"16 channels: rows 1 to 4", 16, "16   ", 16, {row1, row2, row3, row4}},
      {"5 channels", 5, "16   ", 5,
       {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}, {16, 17, 18, 19, 20}}},
      {"16 configured, a card of 8", 16, "8    ", 8,
       {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}, {17, 18, 19, 20, 21, 22, 23, 24},
        {25, 26, 27, 28, 29, 30, 31, 32}}},
  };
  for (const DemoRun& run : runs) {
    Reset();
    EditConfig("demo", [&](shared::ConfigurationFile& c) {
      c.global.ChannelCount = static_cast<int16_t>(run.config_channels);
    });
    EditCard("default.ad", [&](shared::CardDescriptionFile& card) {
      card.CardDescription[2] = run.card_channels;
    });
    Boot();
    StartResident("showbg");
    for (int scan = 1; scan <= 4; ++scan) {
      ASSERT_TRUE(driver().WaitForWakeUps(1)) << run.what;
      EXPECT_EQ(Cells(2, 59, 20), "┌zelvoran─" + std::to_string(scan) + "/5──────┐") << run.what;
      const std::vector<int>& values = run.values[static_cast<size_t>(scan - 1)];
      for (int c = 1; c <= run.shown; ++c) {
        EXPECT_EQ(Cells(2 + c, 59, 21), DemoLine(c, values[static_cast<size_t>(c - 1)]))
            << run.what << " scan " << scan << " channel " << c;
      }
      EXPECT_EQ(Cells(3 + run.shown, 59, 21), "└──────────────────┘█") << run.what;
      EXPECT_EQ(Cells(4 + run.shown, 60, 20), "████████████████████") << run.what;
      FinishWakeUp();
    }
    const uint64_t beeps = machine().speaker().beeps();
    ASSERT_TRUE(driver().WaitForWakeUps(1)) << run.what;
    EXPECT_EQ(Cells(2, 59, 20), std::string(20, ' ')) << run.what;
    EXPECT_EQ(machine().kernel().ResidentCount(), 0u) << run.what;
    EXPECT_EQ(machine().speaker().beeps(), beeps + 1) << run.what;  // the wake-up's, no closing one
    EXPECT_FALSE(machine().dos().Exists("A:\\ZELVORA\\SHOWBG.SWP")) << run.what;
  }
}

TEST_F(ShowbgRun, ItsOwnTotalAndIntervalWhateverTheConfigurationSays) {
  EditConfig("demo", [](shared::ConfigurationFile& c) {
    c.global.ScansPerRun = 100;
    c.global.IntervalHours = 1;
  });
  Boot();
  StartResident("showbg");
  int64_t previous_due = 0;
  for (int wake_up = 1; wake_up <= 5; ++wake_up) {
    const int64_t due = machine().kernel().NextDueMicros();
    if (wake_up > 1) {
      // 132 ticks from the end of the wake-up before, which took about 3 seconds
      EXPECT_NEAR(static_cast<double>(due - previous_due), 10.25e6, 0.1e6);
    }
    previous_due = due;
    ASSERT_TRUE(driver().WaitForWakeUps(1));
    if (wake_up < 5) {
      EXPECT_EQ(Cells(2, 59, 20), "┌zelvoran─" + std::to_string(wake_up) + "/5──────┐");
      FinishWakeUp();
    }
  }
  EXPECT_EQ(machine().kernel().ResidentCount(), 0u);
}

TEST_F(ShowbgRun, EitherLoggerTurnsAwayTheOther) {
  struct {
    const char* resident;
    const char* second;
    double second_startup;  // seconds from its start to its install check
  } cases[] = {{"zeltsr", "showbg", 3}, {"showbg", "zeltsr", 4}};
  for (const auto& c : cases) {
    Reset();
    SetRun(0, 10, 0, 6);
    Boot();
    StartResident(c.resident);
    driver().TypeLine("cd \\zelvora");  // showbg leaves the prompt in the root directory
    driver().TypeLine(c.second);
    driver().Advance(c.second_startup + 0.5);
    EXPECT_EQ(Cells(3, 59, 21), "│Already installed!│█") << c.second;
    driver().Advance(1);
    EXPECT_EQ(machine().kernel().ResidentCount(), 1u) << c.second;
    EXPECT_EQ(Cells(3, 56, 24), std::string(c.second) == "showbg" ? "│ZelvoranTSR installed│█"
                                                                   : "│ZelvoranTSR will scan│█")
        << c.second;
    const bool resident_is_zeltsr = std::string(c.resident) == "zeltsr";
    EXPECT_EQ(resident_is_zeltsr ? zeltsr().state.ScanCount : showbg().state.ScanCount, 0);
    EXPECT_TRUE(resident_is_zeltsr ? showbg().SwapFileName.empty() : zeltsr().SwapFileName.empty());
  }
}

TEST_F(ShowbgRun, AltUGrantedEndsTheDemonstration) {
  Boot();
  StartResident("showbg");
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  FinishWakeUp();
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  const uint64_t wake_ups = machine().kernel().wake_ups();
  driver().Press("Alt-u");
  driver().Advance(3);
  EXPECT_EQ(machine().kernel().ResidentCount(), 0u);
  EXPECT_EQ(Cells(2, 59, 20), std::string(20, ' '));
  driver().Advance(60);
  EXPECT_EQ(machine().kernel().wake_ups(), wake_ups);
}

TEST_F(ShowbgRun, AltURefusedGoesOnAndTheFifthWakeUpEndsOnceThePromptReturns) {
  Boot();
  StartResident("showbg");
  driver().TypeLine("\\zelvora\\waitkey");
  ASSERT_TRUE(RunWakeUps(1));
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  driver().Press("Alt-u");
  driver().Advance(3);
  EXPECT_EQ(machine().kernel().ResidentCount(), 1u);
  EXPECT_EQ(Cells(2, 59, 20), std::string(20, ' '));

  ASSERT_TRUE(driver().WaitForWakeUps(1));
  EXPECT_EQ(Cells(2, 59, 20), "┌zelvoran─3/5──────┐");
  FinishWakeUp();
  ASSERT_TRUE(RunWakeUps(2));  // scan 4 and the fifth wake-up, refused
  EXPECT_TRUE(showbg().Ending);
  EXPECT_EQ(machine().kernel().ResidentCount(), 1u);

  // Pending removal: later wake-ups sleep at once, no beep and no window; the install check is
  // still answered.
  const uint64_t beeps = machine().speaker().beeps();
  ASSERT_TRUE(RunWakeUps(2));
  EXPECT_EQ(machine().speaker().beeps(), beeps);
  EXPECT_EQ(Cells(2, 59, 20), std::string(20, ' '));
  EXPECT_EQ(showbg().state.ScanCount, 5);

  driver().Press("Enter");  // waitkey ends: the prompt allows the removal
  driver().Advance(1);
  EXPECT_EQ(machine().kernel().ResidentCount(), 0u);
}

TEST_F(ShowbgRun, StartedFromDriveDReadsTheDriveCurrentAtTheFirstWakeUp) {
  AddDistributionDrive('D', false);
  EditConfig("demo", [](shared::ConfigurationFile& c) { c.global.ChannelCount = 3; }, 'C');
  options_.start_directory = "D:\\ZELVORA";
  Boot();
  StartResident("showbg");
  EXPECT_EQ(machine().dos().CurrentDirectory(), "D:\\");
  EXPECT_EQ(showbg().SwapFileName, "D:\\ZELVORA\\SHOWBG.SWP");
  driver().TypeLine("c:");
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  EXPECT_EQ(Cells(5, 59, 21), DemoLine(3, 3));
  EXPECT_EQ(Cells(6, 59, 21), "└──────────────────┘█");
}

}  // namespace
}  // namespace tsr_test
