// Multiplex wake-ups: the install check between two copies and calls nobody answers.
#include <gtest/gtest.h>

#include <filesystem>

#include "resident_fixture.h"

namespace kernel_test {
namespace {

using After = pc::ResidentProgram::After;

TEST_F(KernelTest, SecondCopyGetsTheResidentsAnswerAndTimerIsUntouched) {
  auto resident = NewResident();
  resident->ticks = 182;
  Start(*resident);
  const uint64_t t0 = resident->sleep_tick;
  WaitTicks(100);

  auto second = NewResident();
  second->swap_name = "OTHER.SWP";
  Start(*second);

  EXPECT_TRUE(second->found_copy);
  EXPECT_EQ(kernel().ResidentCount(), 1u);
  EXPECT_FALSE(SwapFileExists("C:\\OTHER.SWP"));
  ASSERT_EQ(resident->wake_ups.size(), 1u);
  EXPECT_EQ(resident->wake_ups[0].handed.ax, kQueryAx);
  EXPECT_EQ(resident->wake_ups[0].handed.dx, kQueryDx);
  EXPECT_EQ(kernel().wake_ups(), 1u);

  WaitTicks(100);
  ASSERT_EQ(resident->wake_ups.size(), 2u);
  EXPECT_EQ(resident->wake_ups[1].start_tick, t0 + 182);
  EXPECT_EQ(resident->wake_ups[1].handed.ax, kAnswerAx) << "registers it slept with";
}

TEST_F(KernelTest, CallersRegistersReachTheWakeUpAndItsAnswerComesBack) {
  auto resident = NewResident();
  resident->ticks = 0;
  Start(*resident);

  pc::Registers call;
  call.ax = kQueryAx;
  call.bx = 0x1234;
  call.cx = 0x5678;
  call.dx = kQueryDx;
  const pc::Registers back = kernel().Int2F(call);

  ASSERT_EQ(resident->wake_ups.size(), 1u);
  EXPECT_EQ(resident->wake_ups[0].handed.bx, 0x1234);
  EXPECT_EQ(resident->wake_ups[0].handed.cx, 0x5678);
  EXPECT_EQ(back.ax, kAnswerAx);
  EXPECT_EQ(back.dx, kAnswerDx);
  EXPECT_EQ(back.bx, 0x1234);
}

TEST_F(KernelTest, CallerGetsItsOwnRegistersBackWhenTheWakeUpStops) {
  std::filesystem::create_directory(DriveDir('C') / "SWAP");
  machine().dos().ChangeDirectory("C:\\SWAP");
  auto resident = NewResident();
  resident->ticks = 0;
  Start(*resident);
  // The answer is given, then putting the program away fails.
  std::filesystem::remove_all(DriveDir('C') / "SWAP");

  pc::Registers call;
  call.ax = kQueryAx;
  call.bx = 0x1234;
  call.dx = kQueryDx;
  const pc::Registers back = kernel().Int2F(call);

  ASSERT_EQ(resident->wake_ups.size(), 1u);
  EXPECT_EQ(machine().video().RowText(1).substr(0, 33), "Run-time error 76: Path not found");
  EXPECT_EQ(back.ax, kQueryAx);
  EXPECT_EQ(back.dx, kQueryDx);
  EXPECT_EQ(back.bx, 0x1234);
}

TEST_F(KernelTest, PairNobodyRegisteredComesBackUnchanged) {
  auto resident = NewResident();
  Start(*resident);
  struct Case {
    uint16_t ax, dx;
  };
  for (const Case c : {Case{kQueryAx, 0x0000}, Case{0x0000, kQueryDx}, Case{0x1111, 0x2222},
                       Case{kAnswerAx, kAnswerDx}}) {
    pc::Registers call;
    call.ax = c.ax;
    call.bx = 3;
    call.cx = 4;
    call.dx = c.dx;
    const pc::Registers back = kernel().Int2F(call);
    EXPECT_EQ(back.ax, c.ax);
    EXPECT_EQ(back.bx, 3);
    EXPECT_EQ(back.cx, 4);
    EXPECT_EQ(back.dx, c.dx);
  }
  EXPECT_EQ(kernel().wake_ups(), 0u);
}

TEST_F(KernelTest, NoMultiplexWakeUpDuringAWakeUp) {
  auto first = NewResident();
  first->ticks = 10;
  first->swap_name = "A.SWP";
  auto second = NewResident();
  second->ticks = 0;
  second->query_ax = 0x2000;
  second->swap_name = "B.SWP";
  pc::Registers seen;
  first->on_timed = [&](pc::Machine& machine, pc::Registers& registers) {
    pc::Registers call;
    call.ax = 0x2000;
    call.dx = kQueryDx;
    seen = machine.kernel().Int2F(call);
    registers.ax = kAnswerAx;
    return After::kSleep;
  };
  Start(*first);
  Start(*second);

  WaitTicks(15);

  EXPECT_EQ(seen.ax, 0x2000);
  EXPECT_EQ(seen.dx, kQueryDx);
  EXPECT_TRUE(second->wake_ups.empty());
  EXPECT_EQ(kernel().wake_ups(), 1u);
}

}  // namespace
}  // namespace kernel_test
