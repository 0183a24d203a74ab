// zeltsr on a virtual PC: started from the prompt in A:\ZELVORA with the distribution's files
// and the simulated card, on virtual time.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "logger_session.h"
#include "pc/cp437.h"
#include "pc/ports.h"
#include "pc/registers.h"
#include "tsr/install_check.h"

namespace tsr_test {
namespace {

using ZeltsrRun = LoggerSession;

const char* const kFirstBanner[] = {
    "┌─────────────────────┐ ", "│ZelvoranTSR is now   │█", "│installed, use       │█",
    "│<Alt-u> to uninstall.│█", "└─────────────────────┘█", " ███████████████████████"};

std::string DataFile(pc::Machine& machine, const std::string& name) {
  return machine.dos().ReadFile("A:\\ZELVORA\\DATA\\" + name + ".DAT");
}

TEST_F(ZeltsrRun, BannersThenTheClearedPromptWithTheWakeUpCountArmed) {
  SetRun(0, 10, 0, 6);
  Boot();
  driver().TypeLine("zeltsr");
  for (int row = 2; row <= 7; ++row) EXPECT_EQ(Cells(row, 56, 24), kFirstBanner[row - 2]) << row;

  driver().Advance(2);
  const char* const second[] = {
      "┌─────────────────────┐ ", "│ZelvoranTSR will scan│█", "│every  10 min(s)     │█",
      "│returning to DOS.... │█", "└─────────────────────┘█", " ███████████████████████"};
  for (int row = 2; row <= 7; ++row) EXPECT_EQ(Cells(row, 56, 24), second[row - 2]) << row;

  driver().Advance(2.5);
  ASSERT_EQ(machine().kernel().ResidentCount(), 1u);
  tsr::ResidentLogger& logger = zeltsr();
  EXPECT_EQ(logger.DriveLetter, "A");
  EXPECT_EQ(logger.DataPath, "A:\\zelvora\\data\\");
  EXPECT_EQ(logger.RateUnit, "min");
  EXPECT_NEAR(logger.IntervalTicks, 10920, 0.01);
  EXPECT_EQ(logger.PopupTicks, 10870);
  EXPECT_EQ(logger.SwapFileName, "A:\\ZELVORA\\ZELTSR.SWP");
  EXPECT_TRUE(machine().dos().Exists("A:\\ZELVORA\\ZELTSR.SWP"));
  EXPECT_EQ(Cells(2, 56, 24), std::string(24, ' '));
  EXPECT_NE(driver().Screen().find("A:\\ZELVORA>"), std::string::npos);
  // The image is what the program holds plus the 5,000 bytes of the trim, no less.
  EXPECT_GT(logger.ImageBytes(), sizeof(tsr::ResidentLogger) + 16382 * sizeof(float) + 5000);
}

TEST_F(ZeltsrRun, ShortOrMissingIntervalsStillWakeAndEndTheRun) {
  struct {
    int seconds;
    int32_t popup_ticks;
    const char* rate_field;  // header bytes 34-37
  } cases[] = {{1, -32, " 1 s"}, {2, -14, " 2 s"}, {0, -50, " 0  "}};
  for (const auto& c : cases) {
    Reset();
    SetRun(0, 0, c.seconds, 2);
    Boot();
    StartResident("zeltsr");
    tsr::ResidentLogger& logger = zeltsr();
    EXPECT_EQ(logger.PopupTicks, c.popup_ticks);
    ASSERT_TRUE(RunWakeUps(2)) << c.seconds;
    EXPECT_EQ(machine().kernel().ResidentCount(), 0u) << c.seconds;
    const std::string file = DataFile(machine(), logger.LogFileName);
    EXPECT_EQ(file.substr(34, 4), c.rate_field) << c.seconds;
  }
}

TEST_F(ZeltsrRun, ASecondCopyIsTurnedAwayWithItsBannerLeftOnScreen) {
  SetRun(0, 10, 0, 6);
  Boot();
  StartResident("zeltsr");
  const int64_t due = machine().kernel().NextDueMicros();

  driver().TypeLine("zeltsr");
  driver().Advance(4.5);  // both banners, then the install check's second
  EXPECT_EQ(Cells(2, 59, 20), "┌──────────────────┐");
  EXPECT_EQ(Cells(3, 59, 21), "│Already installed!│█");
  EXPECT_EQ(Cells(4, 59, 21), "└──────────────────┘█");
  EXPECT_EQ(Cells(5, 60, 20), "████████████████████");

  driver().Advance(1);
  EXPECT_EQ(Cells(3, 56, 24), "│ZelvoranTSR will scan│█");
  EXPECT_EQ(Cells(4, 56, 24), "│every  10 min(s)     │█");
  EXPECT_EQ(Cells(7, 57, 23), "███████████████████████");
  EXPECT_EQ(machine().kernel().ResidentCount(), 1u);
  EXPECT_EQ(zeltsr(0).state.ScanCount, 0);
  EXPECT_EQ(machine().kernel().NextDueMicros(), due);
  EXPECT_TRUE(zeltsr(1).SwapFileName.empty());
}

TEST_F(ZeltsrRun, FourChannelsThreeScansWithDigitalTracesByteForByte) {
  SetRun(0, 0, 5, 3);
  EditConfig("default", [](shared::ConfigurationFile& c) {
    c.channel[1].DigitalMonitor = 1;
    c.channel[2].DigitalMonitor = 1;
  });
  EditCard("current.ad", [](shared::CardDescriptionFile& card) {
    card.CardDescription[12] = "8    ";
    card.CardProgram[1] = "3";
  });
  options_.card_options = {"kind=3", "ch0=const:2048", "ch1=const:1024", "ch2=const:4095",
                           "ch3=const:0", "din=0x01"};
  Boot();
  StartResident("zeltsr");

  std::vector<std::string> labels;
  std::string start_time;
  for (int scan = 1; scan <= 3; ++scan) {
    const int64_t due = machine().kernel().NextDueMicros();
    const std::string clock = ClockTextAt(due);
    if (scan == 1) start_time = clock;
    labels.push_back(" " + clock.substr(3, 2) + clock.substr(6, 2));
    ASSERT_TRUE(driver().WaitForWakeUps(1));
    FinishWakeUp();
  }
  ASSERT_EQ(machine().kernel().ResidentCount(), 0u);

  const tsr::ResidentLogger& logger = zeltsr();
  EXPECT_EQ(logger.LogFileName, start_time.substr(3, 2) + "140307");
  std::string expected = start_time + " 3   default 03-07-1998 4  5 s";
  for (const std::string& label : labels) expected += label + " 5    2.5  9.99 0   ";
  expected += "\xDC\xDC\xDC" "___" "___" "___";
  EXPECT_EQ(DataFile(machine(), logger.LogFileName), expected);
  EXPECT_EQ(expected.size(), 38u + 3 * 25 + 4 * 3);
}

TEST_F(ZeltsrRun, FileNameAndLabelsOfAFirstScanAt140509On3July1998) {
  struct {
    int minutes, seconds;
    const char* file_name;
    const char* label;
  } cases[] = {{1, 0, "14030798", " 1405"},
               {0, 10, "05140307", " 0509"},
               // A negative seconds part names the file by minute, yet labels by hour.
               {0, -10, "05140307", " 1405"}};
  for (const auto& c : cases) {
    Reset();
    SetRun(0, c.minutes, c.seconds, 6);
    Boot();
    StartResident("zeltsr");
    SetClockForNextWakeUpAt(14, 5, 9);
    ASSERT_TRUE(driver().WaitForWakeUps(1));
    const tsr::ResidentLogger& logger = zeltsr();
    EXPECT_EQ(logger.StartTime, "14:05:09");
    EXPECT_EQ(logger.StartDate, "03-07-1998");
    EXPECT_EQ(logger.LogFileName, c.file_name);
    EXPECT_EQ(logger.ScanLabels[1], c.label);
  }
}

TEST_F(ZeltsrRun, AltUInTheFirstWindowWritesThatScanOverAnOlderLongerFile) {
  SetRun(0, 0, 5, 6);
  options_.card_options = {"ch0=const:2048", "ch1=const:1024", "ch2=const:0", "ch3=const:4096"};
  Boot();
  StartResident("zeltsr");
  const uint64_t beeps = machine().speaker().beeps();
  ASSERT_TRUE(driver().WaitForWakeUps(1));

  EXPECT_EQ(Cells(2, 59, 20), "┌zelvoran─1/6──────┐");
  EXPECT_EQ(Cells(3, 59, 21), "│ temp 1   5    deg│█");
  EXPECT_EQ(Cells(4, 59, 21), "│ temp 2   2.5  deg│█");
  EXPECT_EQ(Cells(5, 59, 21), "│ temp 3   0    deg│█");
  EXPECT_EQ(Cells(7, 59, 21), "└──────────────────┘█");
  EXPECT_EQ(Cells(8, 60, 20), "████████████████████");

  const tsr::ResidentLogger& logger = zeltsr();
  machine().dos().WriteFile("A:\\ZELVORA\\DATA\\" + logger.LogFileName + ".DAT",
                            std::string(500, 'X'));
  driver().Press("Alt-u");
  EXPECT_EQ(machine().kernel().ResidentCount(), 0u);
  EXPECT_FALSE(machine().dos().Exists("A:\\ZELVORA\\ZELTSR.SWP"));
  EXPECT_EQ(machine().speaker().beeps(), beeps + 2);  // the wake-up's and the end's
  EXPECT_EQ(Cells(2, 59, 20), std::string(20, ' '));
  const std::string file = DataFile(machine(), logger.LogFileName);
  ASSERT_EQ(file.size(), 38u + 25);
  EXPECT_EQ(file.substr(8, 5), " 1   ");
  EXPECT_EQ(file.substr(43), " 5    2.5  0    9.99");
}

TEST_F(ZeltsrRun, AMonochromeScreenIsSavedAndRestoredFromItsOwnSegment) {
  options_.profile = pc::ProfileForAdapter(pc::DisplayAdapter::kMda);
  SetRun(0, 0, 5, 6);
  Boot();
  StartResident("zeltsr");
  ASSERT_EQ(machine().video().ActiveSegment(), pc::Video::kMonoSegment);
  machine().video().PrintAt(4, 62, "under the window");
  const std::string colour_before = machine().video().ReadBlock(pc::Video::kColourSegment);
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  EXPECT_EQ(Cells(2, 59, 20), "┌zelvoran─1/6──────┐");
  FinishWakeUp();
  EXPECT_EQ(Cells(4, 62, 16), "under the window");
  EXPECT_EQ(Cells(2, 59, 20), std::string(20, ' '));
  EXPECT_EQ(machine().video().ReadBlock(pc::Video::kColourSegment), colour_before);
}

TEST_F(ZeltsrRun, TotalReachedWhileAProgramRunsKeepsScanningUntilTheReleaseComes) {
  SetRun(0, 0, 5, 2);
  Boot();
  StartResident("zeltsr");
  driver().TypeLine("waitkey");
  ASSERT_TRUE(RunWakeUps(4));
  EXPECT_EQ(machine().kernel().ResidentCount(), 1u);
  EXPECT_EQ(zeltsr().state.ScanCount, 4);

  driver().Press("Enter");  // waitkey ends; the next wake-up finds the prompt
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  FinishWakeUp();
  EXPECT_EQ(machine().kernel().ResidentCount(), 0u);
  const std::string file = DataFile(machine(), zeltsr().LogFileName);
  EXPECT_EQ(file.substr(8, 5), " 5   ");
  EXPECT_EQ(file.size(), 38u + 5 * 25);
}

// A program started from the prompt that, at its first key, makes the install check of a
// starting copy, and then waits for another key.
class InstallCheckProgram : public pc::Program {
 public:
  explicit InstallCheckProgram(uint16_t& answer) : answer_(answer) {}
  pc::ProgramExit Run(pc::Machine& machine, std::string_view) override {
    machine.keyboard().Wait();
    pc::Registers check;
    tsr::kMultiplexQuery.LoadInto(check);
    answer_ = machine.kernel().Int2F(check).ax;
    machine.keyboard().Wait();
    return {};
  }

 private:
  uint16_t& answer_;
};

class ZeltsrInstallCheck : public LoggerSession {
 protected:
  uint16_t install_check_answer_ = 0;
};

TEST_F(ZeltsrInstallCheck, AltURefusedWhileAProgramRunsLetsTheRunGoOn) {
  SetRun(0, 0, 5, 6);
  Boot();
  machine().programs().Register(
      "askwait", [this] { return std::make_shared<InstallCheckProgram>(install_check_answer_); });
  WriteHostFile(ProductDir() / "ASKWAIT.EXE", pc::ProgramRegistry::ProgramFileBytes("askwait"));
  StartResident("zeltsr");
  driver().TypeLine("askwait");
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  driver().Press("Alt-u");
  EXPECT_EQ(Cells(2, 59, 20), std::string(20, ' '));
  EXPECT_EQ(machine().kernel().ResidentCount(), 1u);
  const std::string alt_u("\0\x16", 2);
  EXPECT_EQ(zeltsr().LastKey, alt_u);

  // The foreground program makes a starting copy's install check. That wake-up reads no key:
  // the refused Alt-u is still the last key (and enters the end of the run again, which the
  // install check's wake-up refuses).
  driver().Press("x");
  driver().Advance(0.5);
  EXPECT_EQ(Cells(3, 59, 21), "│Already installed!│█");
  driver().Advance(1);
  EXPECT_EQ(install_check_answer_, tsr::kMultiplexAnswer.ax);
  EXPECT_EQ(zeltsr().LastKey, alt_u);
  EXPECT_EQ(machine().kernel().ResidentCount(), 1u);

  ASSERT_TRUE(driver().WaitForWakeUps(1));
  EXPECT_EQ(zeltsr().state.ScanCount, 2);
  EXPECT_EQ(Cells(2, 59, 20), "┌zelvoran─2/6──────┐");
  FinishWakeUp();
  EXPECT_EQ(zeltsr().LastKey, "");
}

TEST_F(ZeltsrRun, OneScanPreparesTheCardThenServesOutputKOnThePassOfChannelKPlusOne) {
  SetRun(0, 0, 5, 6);
  EditConfig("default", [](shared::ConfigurationFile& c) {
    for (shared::ChannelLine& channel : c.channel) channel.ControlType = 0;
    c.global.ChannelCount = 4;
    c.global.ReadsPerSample = 1;
    // Output 1: on/off at 1 V with a band of 1 V on channel 2. Channel 2's 2.5 V of this scan
    // switch it off (D/A code 1); a value not yet converted (0) would switch it full on.
    c.channel[1].ControlType = 1;
    c.channel[1].SetPoint = 1;
    c.channel[1].ControlGain = 1;
    c.channel[1].CompareChannel = 2;
  });
  EditCard("current.ad", [](shared::CardDescriptionFile& card) {
    card.CardDescription[11] = "2    ";
    card.CardProgram[1] = "3";
  });
  options_.card_options = {"kind=3"};
  Boot();
  StartResident("zeltsr");
  // Every channel reads 16 x 40h + 0 / 16 = 1024 counts, 2.5 V.
  auto card = std::make_shared<pc::RecordingPortDevice>();
  card->SetDefault(0x301, 0x40);
  card->SetDefault(0x308, 0x01);
  machine().ports().Attach(0x300, 0x30F, card);
  ASSERT_TRUE(driver().WaitForWakeUps(1));

  const std::string channel = "OUT 300,00 IN 308=01 IN 300=00 IN 301=40";
  // 16 x 4 channels + 1 to 302h; output 1's low byte and bits 8-11 behind channel 2's reading.
  EXPECT_EQ(card->LogText(), "OUT 309,70 IN 309=00 OUT 308,01 OUT 302,41 " + channel + " " +
                                 channel + " OUT 304,01 OUT 305,00 " + channel + " " + channel);
  EXPECT_EQ(zeltsr().state.ScanValues[2], 2.5f);
}

TEST_F(ZeltsrRun, NoChannelsGiveAWindowOfTopAndBottomOnly) {
  SetRun(0, 0, 5, 2);
  EditConfig("default", [](shared::ConfigurationFile& c) { c.global.ChannelCount = 0; });
  Boot();
  StartResident("zeltsr");
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  EXPECT_EQ(Cells(2, 59, 20), "┌zelvoran─1/2──────┐");
  EXPECT_EQ(Cells(3, 59, 21), "└──────────────────┘█");
  EXPECT_EQ(Cells(4, 60, 20), "████████████████████");
  EXPECT_EQ(Cells(5, 59, 21), std::string(21, ' '));
  FinishWakeUp();
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  FinishWakeUp();
  const std::string file = DataFile(machine(), zeltsr().LogFileName);
  EXPECT_EQ(file.size(), 38u + 2 * 5);
  EXPECT_EQ(file.substr(31, 3), " 0 ");
}

TEST_F(ZeltsrRun, DigitalLinesWithoutAMonitoredInputTraceLowMarks) {
  SetRun(0, 0, 5, 2);
  EditCard("current.ad", [](shared::CardDescriptionFile& card) { card.CardDescription[12] = "8    "; });
  Boot();
  StartResident("zeltsr");
  ASSERT_TRUE(RunWakeUps(2));
  const std::string file = DataFile(machine(), zeltsr().LogFileName);
  ASSERT_EQ(file.size(), 38u + 2 * 25 + 4 * 2);
  EXPECT_EQ(file.substr(38 + 50), "________");
}

TEST_F(ZeltsrRun, ATotalOfZeroEndsAtTheFirstWakeUpWithoutAScanOrAFile) {
  SetRun(0, 0, 5, 0);
  Boot();
  StartResident("zeltsr");
  const uint64_t beeps = machine().speaker().beeps();
  const size_t files = machine().dos().List("A:\\ZELVORA\\DATA\\*.*").size();
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  EXPECT_EQ(machine().kernel().ResidentCount(), 0u);
  EXPECT_EQ(zeltsr().state.ScanCount, 0);
  EXPECT_EQ(machine().speaker().beeps(), beeps + 1);  // the end's beep only
  EXPECT_EQ(machine().dos().List("A:\\ZELVORA\\DATA\\*.*").size(), files);
}

TEST_F(ZeltsrRun, ReadingsPerChannelAreHeldToOneToAHundred) {
  struct {
    int reads;
    float value;  // channel 2 reads 1000, 3000, 1000, ...
  } cases[] = {{0, 2.44140625f}, {1, 2.44140625f}, {2, 4.8828125f}, {500, 4.8828125f}};
  for (const auto& c : cases) {
    Reset();
    SetRun(0, 0, 5, 6);
    EditConfig("default", [&](shared::ConfigurationFile& config) {
      config.global.ReadsPerSample = static_cast<int16_t>(c.reads);
    });
    options_.card_options = {"ch1=list:1000,3000"};
    Boot();
    StartResident("zeltsr");
    ASSERT_TRUE(driver().WaitForWakeUps(1));
    EXPECT_EQ(zeltsr().state.ScanValues[2], c.value) << c.reads;
  }
}

TEST_F(ZeltsrRun, AFullTableEndsTheRunAndKeepsEveryScan) {
  SetRun(0, 0, 5, 9999);
  EditConfig("default", [](shared::ConfigurationFile& c) { c.global.ChannelCount = 16; });
  Boot();
  StartResident("zeltsr");
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  FinishWakeUp();
  // As if 1,022 scans of 16 channels were held: one more fits (16,368 values), the next not.
  tsr::ResidentLogger& logger = zeltsr();
  logger.state.ScanCount = 1022;
  logger.ValueBase = logger.ValueIndex = 1022 * 16;
  driver().TypeLine("waitkey");
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  FinishWakeUp();
  EXPECT_EQ(logger.state.ScanCount, 1023);
  EXPECT_FALSE(logger.NextScanFits());

  // Refused while waitkey runs: no scan, no beep, the run kept.
  const uint64_t beeps = machine().speaker().beeps();
  ASSERT_TRUE(RunWakeUps(2));
  EXPECT_EQ(logger.state.ScanCount, 1023);
  EXPECT_EQ(machine().speaker().beeps(), beeps);
  EXPECT_EQ(machine().kernel().ResidentCount(), 1u);

  driver().Press("Enter");
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  EXPECT_EQ(machine().kernel().ResidentCount(), 0u);
  const std::string file = DataFile(machine(), logger.LogFileName);
  EXPECT_EQ(file.size(), 38u + 1023 * 85);
  EXPECT_EQ(file.substr(8, 5), " 1023");
}

TEST_F(ZeltsrRun, AFailedWriteKeepsTheScansAndTriesAgainAtTheNextWakeUp) {
  SetRun(0, 0, 5, 2);
  Boot();
  StartResident("zeltsr");
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  FinishWakeUp();
  const fs::path data = ProductDir() / "DATA";
  fs::rename(data, ProductDir() / "moved");

  ASSERT_TRUE(driver().WaitForWakeUps(1));
  driver().Advance(0.5);
  EXPECT_EQ(Cells(2, 56, 23), "┌─────────────────────┐");
  EXPECT_EQ(Cells(3, 56, 24), "│cannot write the file│█");
  EXPECT_EQ(Cells(4, 56, 24), "└─────────────────────┘█");
  driver().Advance(2);
  EXPECT_EQ(Cells(3, 56, 24), std::string(24, ' '));
  EXPECT_EQ(machine().kernel().ResidentCount(), 1u);

  fs::rename(ProductDir() / "moved", data);
  ASSERT_TRUE(driver().WaitForWakeUps(1));
  EXPECT_EQ(machine().kernel().ResidentCount(), 0u);
  EXPECT_EQ(zeltsr().state.ScanCount, 2);
  EXPECT_EQ(DataFile(machine(), zeltsr().LogFileName).size(), 38u + 2 * 25);
}

TEST_F(ZeltsrRun, ADeadCardCostsAboutASecondAScanAndTheRunKeepsEveryScan) {
  // 16 channels of 100 readings each on a kind-2 card: with conversions that never finish, each
  // wake-up takes about a second longer than with a working card, and the file is whole.
  std::vector<int64_t> wake_up_micros[2];
  const char* const faults[] = {"fault=none", "fault=dead"};
  for (int dead = 0; dead <= 1; ++dead) {
    Reset();
    SetRun(0, 0, 10, 3);
    EditConfig("default", [](shared::ConfigurationFile& c) {
      c.global.ChannelCount = 16;
      c.global.ReadsPerSample = 100;
    });
    EditCard("current.ad", [](shared::CardDescriptionFile& card) { card.CardProgram[1] = "2"; });
    options_.card_options = {"kind=2", faults[dead]};
    Boot();
    StartResident("zeltsr");
    for (int scan = 1; scan <= 3; ++scan) {
      const int64_t due = machine().kernel().NextDueMicros();
      ASSERT_TRUE(driver().WaitForWakeUps(1)) << faults[dead];
      FinishWakeUp();
      wake_up_micros[dead].push_back(machine().clock().NowMicros() - due);
    }
    ASSERT_EQ(machine().kernel().ResidentCount(), 0u) << faults[dead];
    const std::string file = DataFile(machine(), zeltsr().LogFileName);
    EXPECT_EQ(file.size(), 38u + 3 * (5 + 16 * 5)) << faults[dead];
    EXPECT_EQ(file.substr(8, 5), " 3   ") << faults[dead];
  }
  for (size_t scan = 0; scan < 3; ++scan) {
    const int64_t extra = wake_up_micros[1][scan] - wake_up_micros[0][scan];
    EXPECT_GE(extra, 900'000) << "scan " << scan + 1;
    EXPECT_LE(extra, 1'100'000) << "scan " << scan + 1;
  }
}

TEST_F(ZeltsrRun, TheDistributionsOwnRunLogsTheDefaultCard) {
  Boot();
  StartResident("zeltsr");
  ASSERT_TRUE(RunWakeUps(6));
  EXPECT_EQ(machine().kernel().ResidentCount(), 0u);
  const std::string file = DataFile(machine(), zeltsr().LogFileName);
  EXPECT_EQ(file.size(), 38u + 6 * 25);
  EXPECT_EQ(file.substr(8, 29), " 6   default 03-07-1998 4  5 ");
  EXPECT_EQ(file[37], 's');
}

}  // namespace
}  // namespace tsr_test
