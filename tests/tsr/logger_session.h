#pragma once
// The machine session with copies of the distribution disk on A: (diskette) and C:, the clock
// starting at a fixed date, for scenario tests of the background loggers. Every started copy
// of a logger is kept, so a test can look at its globals.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pc/number_text.h"
#include "tests/support/host_files.h"
#include "tests/support/machine_session.h"
#include "tsr/showbg.h"
#include "tsr/zeltsr.h"

namespace tsr_test {

namespace fs = std::filesystem;

// A program started from the prompt that waits for one key: while it runs, a resident logger
// interrupts it and may not be removed.
class WaitForKeyProgram : public pc::Program {
 public:
  pc::ProgramExit Run(pc::Machine& machine, std::string_view) override {
    machine.keyboard().Wait();
    return {};
  }
};

using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

// The 5-character cell of a value, as window and file show it.
inline std::string Cell(double value) {
  std::string text = pc::NumberText(static_cast<float>(value));
  text.resize(5, ' ');
  return text;
}

class LoggerSession : public testsupport::MachineSession {
 protected:
  void SetUp() override {
    MachineSession::SetUp();
    options_.virtual_start_set = true;
    options_.virtual_start = pc::DateTime{1998, 7, 3, 14, 0, 0};
    AddDistributionDrive('A', true);
    AddDistributionDrive('C', false);
  }

  void TearDown() override {
    MachineSession::TearDown();
    zeltsr_copies_.clear();
    showbg_copies_.clear();
  }

  void RegisterPrograms(pc::ProgramRegistry& programs) override {
    RegisterKept<tsr::ResidentLogger>(programs, "zeltsr", zeltsr_copies_);
    RegisterKept<tsr::DemoLogger>(programs, "showbg", showbg_copies_);
    programs.Register("waitkey", [] { return std::make_shared<WaitForKeyProgram>(); });
    WriteHostFile(ProductDir() / "WAITKEY.EXE", pc::ProgramRegistry::ProgramFileBytes("waitkey"));
  }

  // Interval parts and total of the default configuration.
  void SetRun(int hours, int minutes, int seconds, float total, const std::string& name = "default") {
    EditConfig(name, [&](shared::ConfigurationFile& c) {
      c.global.IntervalHours = static_cast<int16_t>(hours);
      c.global.IntervalMinutes = static_cast<int16_t>(minutes);
      c.global.IntervalSeconds = static_cast<int16_t>(seconds);
      c.global.ScansPerRun = total;
    });
  }

  // Starts a logger from the prompt and lets its start-up run until it is resident.
  // Stops as soon as it is: with a short interval the first wake-up follows at once.
  void StartResident(const std::string& program) {
    const size_t before = machine().kernel().ResidentCount();
    driver().TypeLine(program);
    for (int step = 0; step < 1000 && machine().kernel().ResidentCount() == before; ++step) {
      driver().Advance(0.01);
    }
    ASSERT_EQ(machine().kernel().ResidentCount(), before + 1) << driver().Screen();
  }

  // Lets the wake-up that the driver stopped in (its window up) run to its end, and no further.
  void FinishWakeUp() {
    while (machine().kernel().InWakeUp()) driver().Advance(0.01);
  }
  // Lets `count` wake-ups begin and run to their ends. (The driver's own wait for several
  // wake-ups cannot stop between them while a wake-up polls the keyboard.)
  bool RunWakeUps(int count) {
    for (int i = 0; i < count; ++i) {
      if (!driver().WaitForWakeUps(1)) return false;
      FinishWakeUp();
    }
    return true;
  }

  tsr::ResidentLogger& zeltsr(size_t copy = 0) { return *zeltsr_copies_.at(copy); }
  tsr::DemoLogger& showbg(size_t copy = 0) { return *showbg_copies_.at(copy); }

  // The clock's date and time, `micros` after switch-on, as hh:mm:ss.
  std::string ClockTextAt(int64_t micros) const {
    const pc::DateTime& s = options_.virtual_start;
    const long seconds = s.hour * 3600L + s.minute * 60L + s.second + static_cast<long>(micros / 1000000);
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", (seconds / 3600) % 24, (seconds / 60) % 60,
                  seconds % 60);
    return text;
  }

  // Sets the time of day so that the next timed wake-up falls in the given second.
  void SetClockForNextWakeUpAt(int hour, int minute, int second) {
    const int64_t due = machine().kernel().NextDueMicros();
    const long target = hour * 3600L + minute * 60L + second - static_cast<long>(due / 1000000);
    pc::DateTime start = options_.virtual_start;
    start.hour = static_cast<int>(target / 3600);
    start.minute = static_cast<int>((target / 60) % 60);
    start.second = static_cast<int>(target % 60);
    machine().clock().SetStart(start);
    options_.virtual_start = start;
  }

  std::vector<std::shared_ptr<tsr::ResidentLogger>> zeltsr_copies_;
  std::vector<std::shared_ptr<tsr::DemoLogger>> showbg_copies_;
};

}  // namespace tsr_test
