#include "pc/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The PC timer gives 1,193,182 / 65,536 ticks a second, about 18.2065, so a tick lasts some
// 54,925.4 us: at 54,925 none is complete, at 54,926 one is. The cases share one clock and must
// stay in ascending order, because AdvanceTo never goes back.
TEST(Clock, TicksFollowTheTimerRate) {
  pc::Clock clock(pc::Clock::Mode::kVirtual);
  struct Case {
    int64_t micros;
    uint64_t ticks;
  } cases[] = {{0, 0}, {54'925, 0}, {54'926, 1}, {1'000'000, 18}, {10'000'000, 182},
               {3'600'000'000, 65'543}, {86'400'000'000, 1'573'042}};
  for (const Case& c : cases) {
    clock.AdvanceTo(c.micros);
    EXPECT_EQ(clock.Ticks(), c.ticks) << c.micros;
  }
}

TEST(Clock, MicrosOfTickIsTheFirstMomentOfThatTick) {
  pc::Clock clock(pc::Clock::Mode::kVirtual);
  for (uint64_t t : {1ull, 132ull, 1092ull, 65'520ull, 1'572'430ull}) {
    const int64_t at = pc::Clock::MicrosOfTick(t);
    clock.AdvanceTo(at - 1);
    EXPECT_EQ(clock.Ticks(), t - 1);
    clock.AdvanceTo(at);
    EXPECT_EQ(clock.Ticks(), t);
  }
}

TEST(Clock, DateAndTimeRunOnFromTheStart) {
  pc::Clock clock(pc::Clock::Mode::kVirtual);
  clock.SetStart({1998, 12, 31, 23, 59, 58});
  clock.AdvanceTo(3'500'000);
  // 58 s and 3.5 s carry through minute, hour, day, month and year; the half second left over is
  // dropped.
  const pc::DateTime t = clock.Now();
  EXPECT_EQ(t.year, 1999);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 1);
}

TEST(Clock, VirtualTimeOnlyMovesForward) {
  pc::Clock clock(pc::Clock::Mode::kVirtual);
  clock.AdvanceTo(500);
  clock.AdvanceTo(100);
  EXPECT_EQ(clock.NowMicros(), 500);
  clock.Consume(250);
  EXPECT_EQ(clock.NowMicros(), 750);
}

// Work whose time a wait has already passed (keyboard reads while the host waited on its input)
// is not slept off a second time; what is left of it is.
TEST(Clock, WorkIsSleptOffOnlyBeyondTheTimeAlreadyPassed) {
  using std::chrono::steady_clock;
  pc::Clock real(pc::Clock::Mode::kReal);
  const int64_t start = real.PaceMicros();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto before = steady_clock::now();
  real.ConsumeFrom(start, 40'000);
  // The bound lies below the 40 ms of work, so sleeping the whole of it again would fail here.
  EXPECT_LT(steady_clock::now() - before, std::chrono::milliseconds(35));
  EXPECT_GE(real.PaceMicros(), start + 40'000);
  const int64_t later = real.PaceMicros();
  real.ConsumeFrom(later, 30'000);
  EXPECT_GE(real.NowMicros(), later + 30'000);

  pc::Clock virtual_clock(pc::Clock::Mode::kVirtual);
  virtual_clock.AdvanceTo(700);
  // The work would end at 100 + 500 = 600, before the present 700, so the time stays.
  virtual_clock.ConsumeFrom(100, 500);  // already passed
  EXPECT_EQ(virtual_clock.NowMicros(), 700);
  virtual_clock.ConsumeFrom(virtual_clock.PaceMicros(), 500);
  EXPECT_EQ(virtual_clock.NowMicros(), 1200);
}

// A batch file's lines: their time is slept off a slice at a time, the same pace in fewer
// sleeps, and a wake-up that falls due meanwhile cuts the sleep short and starts on time.
TEST(Clock, WorkInSlicesSleepsOnceASliceIsOwedAndNeverPastTheWakeUp) {
  pc::Clock real(pc::Clock::Mode::kReal);
  const int64_t start = real.PaceMicros();
  real.ConsumeInSlices(200'000, 300'000, pc::kForever);
  EXPECT_GT(real.PaceMicros(), real.NowMicros()) << "a line owed, not yet slept off";
  real.ConsumeInSlices(200'000, 300'000, pc::kForever);
  EXPECT_GE(real.NowMicros(), start + 400'000) << "the second line makes a slice";

  const int64_t wake = real.NowMicros() + 50'000;
  real.ConsumeInSlices(200'000, 300'000, wake);
  EXPECT_GE(real.NowMicros(), wake);
  const int64_t pace = real.PaceMicros();  // read before the time it is compared with
  EXPECT_LE(pace, real.NowMicros()) << "what was owed at the wake-up is given up";

  pc::Clock virtual_clock(pc::Clock::Mode::kVirtual);
  virtual_clock.AdvanceTo(1000);
  virtual_clock.ConsumeInSlices(10'000, 25'000, 5000);
  virtual_clock.ConsumeInSlices(10'000, 25'000, pc::kForever);
  EXPECT_EQ(virtual_clock.NowMicros(), 21'000) << "virtual time moves by the work, as Consume";
}

}  // namespace
