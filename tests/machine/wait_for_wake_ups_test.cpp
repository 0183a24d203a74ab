// The scripted driver's wait for wake-ups: as long as they take, and no longer than they can come.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "pc/machine.h"
#include "pc/scripted_driver.h"
#include "tests/support/host_dir.h"

namespace {

// Ends at its `end_at`-th wake-up.
class Timed : public pc::ResidentProgram {
 public:
  explicit Timed(int end_at) : end_at_(end_at) {}
  After HandleWakeUp(pc::Registers&) override {
    // The wake-up is counted before the comparison, so with end_at 2 the first one sleeps again
    // and the second ends the program. INT_MAX stands for never ending.
    return ++wakes_ >= end_at_ ? After::kEnd : After::kSleep;
  }
  size_t ImageBytes() const override { return 100; }

 private:
  int end_at_;
  int wakes_ = 0;
};

TEST(WaitForWakeUps, WaitsAsLongAsTheyTakeAndFailsAtOnceWhenNoneCanCome) {
  constexpr int64_t kHour = 3'600'000'000;
  struct Case {
    const char* what;
    // An hour is about 65,543.3 ticks, so 65,544 is the first whole number that lasts at least an
    // hour. 18 ticks are about 0.989 s, which puts the second wake-up near 1.98 s.
    int32_t ticks;  // 0: nothing goes resident
    int end_at;
    int count;
    bool came;
    uint64_t wake_ups;
    // The upper bound is exclusive: 0 and 1 mean that the clock must not move at all.
    int64_t clock_at_least, clock_below;
  } cases[] = {
      {"nothing resident, waiting for a key", 0, INT_MAX, 1, false, 0, 0, 1},
      {"an hour apart, past any limit", 65'544, INT_MAX, 3, true, 3, 3 * kHour, 4 * kHour},
      {"the resident ends at its second", 18, 2, 5, false, 2, 1'900'000, 3'000'000},
  };
  for (const Case& c : cases) {
    // Declared before the machine, so that the directory behind drive A: outlives it.
    testsupport::HostDir a;
    pc::Machine machine(pc::MachineProfile{}, pc::Clock::Mode::kVirtual);
    pc::DriveConfig drive;
    drive.host_dir = a.path();
    machine.dos().MapDrive('A', drive);
    pc::ScriptedDriver driver(machine);
    driver.Start([&c](pc::Machine& m) {
      if (c.ticks > 0) {
        m.kernel().ArmTimer(c.ticks);
        m.kernel().FirstSleep(std::make_shared<Timed>(c.end_at), "A:\\TIMED.SWP", {}, true);
      }
      // The program never finishes by itself, so a failed wait comes from the lack of wake-ups and
      // not from the program's end.
      for (;;) m.keyboard().Wait();
    });
    EXPECT_EQ(driver.WaitForWakeUps(c.count), c.came) << c.what;
    EXPECT_EQ(machine.kernel().wake_ups(), c.wake_ups) << c.what;
    EXPECT_GE(machine.clock().NowMicros(), c.clock_at_least) << c.what;
    EXPECT_LT(machine.clock().NowMicros(), c.clock_below) << c.what;
  }
}

}  // namespace
