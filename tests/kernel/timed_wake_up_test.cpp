// Timed wake-ups: when they come, how often, and that they never nest.
#include <gtest/gtest.h>

#include "resident_fixture.h"

namespace kernel_test {
namespace {

using After = pc::ResidentProgram::After;

// A wake-up that lasts `ticks` timer ticks, as the loggers' beep, window and poll do.
TestResident::Handler Lasting(uint64_t ticks) {
  return [ticks](pc::Machine& machine, pc::Registers&) {
    machine.WaitUntil(pc::Clock::MicrosOfTick(machine.clock().Ticks() + ticks));
    return After::kSleep;
  };
}

TEST_F(KernelTest, CountStartsAtEachSleepInWholeTicks) {
  auto program = NewResident();
  program->ticks = 132;
  program->on_timed = Lasting(50);
  Start(*program);
  const uint64_t t0 = program->sleep_tick;

  WaitTicks(182 * 5 + 20);

  // 132 ticks asleep plus 50 awake: one wake-up every 182 ticks, about every 10 seconds.
  ASSERT_EQ(program->wake_ups.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const auto& w = program->wake_ups[i];
    EXPECT_EQ(w.start_tick, t0 + 132 + 182 * i) << "wake-up " << i;
    EXPECT_EQ(w.start_micros, pc::Clock::MicrosOfTick(w.start_tick)) << "late on its tick";
    EXPECT_EQ(w.handed.ax, kAnswerAx);
    EXPECT_EQ(w.handed.dx, kAnswerDx);
  }
  EXPECT_EQ(kernel().wake_ups(), 5u);
  EXPECT_EQ(kernel().NextDueMicros(), pc::Clock::MicrosOfTick(t0 + 182 * 5 + 132));
}

TEST_F(KernelTest, CountRunOutManyTimesWithoutSafePointWakesOnce) {
  auto program = NewResident();
  program->ticks = 10;
  Start(*program);
  const uint64_t t0 = program->sleep_tick;

  // The foreground program computes for 55 ticks without calling DOS.
  machine().clock().AdvanceTo(pc::Clock::MicrosOfTick(t0 + 55));
  EXPECT_EQ(kernel().wake_ups(), 0u);
  kernel().RunDueWakeUps();

  ASSERT_EQ(program->wake_ups.size(), 1u);
  EXPECT_EQ(program->wake_ups[0].start_tick, t0 + 55);
  EXPECT_EQ(kernel().NextDueMicros(), pc::Clock::MicrosOfTick(t0 + 65));
}

TEST_F(KernelTest, CountOfZeroOrLessArmsNoTimer) {
  for (int32_t ticks : {0, -50}) {
    Boot(pc::MachineProfile{});
    auto program = NewResident();
    program->ticks = ticks;
    Start(*program);
    WaitTicks(2000);
    EXPECT_EQ(kernel().ResidentCount(), 1u) << ticks;
    EXPECT_EQ(kernel().wake_ups(), 0u) << ticks;
    EXPECT_EQ(kernel().NextDueMicros(), pc::kForever) << ticks;
  }
}

TEST_F(KernelTest, WakeUpThatWaitsWakesNothingAndTheOtherFollows) {
  std::vector<std::string> events;
  auto first = NewResident();
  first->ticks = 10;
  first->query_ax = 0x1000;
  first->swap_name = "A.SWP";
  first->events = &events;
  bool saw_nothing_due = false;
  first->on_timed = [&](pc::Machine& machine, pc::Registers&) {
    saw_nothing_due = machine.kernel().InWakeUp() &&
                      machine.kernel().NextDueMicros() == pc::kForever;
    machine.WaitSeconds(5);  // its own count and the second one's run out meanwhile
    return After::kSleep;
  };
  auto second = NewResident();
  second->ticks = 12;
  second->query_ax = 0x2000;
  second->swap_name = "B.SWP";
  second->name = "B";
  second->events = &events;
  Start(*first);
  Start(*second);

  WaitTicks(20);

  EXPECT_TRUE(saw_nothing_due);
  EXPECT_FALSE(kernel().InWakeUp());
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
            (std::vector<std::string>{"A+", "A-", "B+", "B-"}));
  ASSERT_EQ(second->wake_ups.size(), 1u);
  EXPECT_EQ(second->wake_ups[0].start_tick, first->wake_ups[0].end_tick);
  EXPECT_EQ(first->wake_ups.size(), 1u);
}

TEST_F(KernelTest, SafePointWakesEachProgramOnceSoTheInterruptedOneGoesOn) {
  // Two programs whose wake-ups outlast the other's count would keep each other awake for ever.
  auto first = NewResident();
  first->ticks = 5;
  first->swap_name = "A.SWP";
  first->on_timed = Lasting(10);
  auto second = NewResident();
  second->ticks = 5;
  second->query_ax = 0x2000;
  second->swap_name = "B.SWP";
  second->on_timed = Lasting(10);
  Start(*first);
  Start(*second);
  machine().clock().AdvanceTo(pc::Clock::MicrosOfTick(first->sleep_tick + 5));

  kernel().RunDueWakeUps();

  EXPECT_EQ(first->wake_ups.size(), 1u);
  EXPECT_EQ(second->wake_ups.size(), 1u);
  EXPECT_LE(kernel().NextDueMicros(), machine().clock().NowMicros()) << "the first is due again";
}

TEST_F(KernelTest, RearmingInsideWakeUpTakesEffectAtItsSleep) {
  auto program = NewResident();
  program->ticks = 100;
  program->on_timed = [](pc::Machine& machine, pc::Registers&) {
    machine.kernel().ArmTimer(20);
    return After::kSleep;
  };
  Start(*program);
  WaitTicks(100 + 20 + 20 + 5);
  ASSERT_EQ(program->wake_ups.size(), 3u);
  EXPECT_EQ(program->wake_ups[1].start_tick, program->wake_ups[0].start_tick + 20);
  EXPECT_EQ(program->wake_ups[2].start_tick, program->wake_ups[1].start_tick + 20);
}

TEST_F(KernelTest, AWakeUpDrawsInTheResidentsOwnColourAndGivesTheInterruptedOneItsOwnBack) {
  auto program = NewResident();
  program->ticks = 5;
  std::vector<pc::TextColour> found;
  program->on_timed = [&found](pc::Machine& machine, pc::Registers&) {
    found.push_back(machine.video().Colour());
    machine.video().SetColour(14, 1);  // kept for its next wake-up
    return After::kSleep;
  };
  machine().video().SetColour(2, 3);  // the colour it goes resident with
  Start(*program);
  machine().video().SetColour(0, 10);  // the interrupted program's
  WaitTicks(6);
  EXPECT_EQ(machine().video().Colour(), (pc::TextColour{0, 10}));
  machine().video().SetColour(4, 7);
  WaitTicks(5);
  EXPECT_EQ(machine().video().Colour(), (pc::TextColour{4, 7}));
  EXPECT_EQ(found, (std::vector<pc::TextColour>{{2, 3}, {14, 1}}));
}

TEST_F(KernelTest, PowerOffInsideWakeUpPassesThrough) {
  auto program = NewResident();
  program->ticks = 5;
  program->on_timed = [](pc::Machine&, pc::Registers&) -> After { throw pc::PowerOff{}; };
  Start(*program);
  machine().clock().AdvanceTo(pc::Clock::MicrosOfTick(program->sleep_tick + 5));
  EXPECT_THROW(kernel().RunDueWakeUps(), pc::PowerOff);
  EXPECT_FALSE(kernel().InWakeUp());
  EXPECT_EQ(kernel().ResidentCount(), 1u);
}

}  // namespace
}  // namespace kernel_test
