// Runs of keyboard reads without waiting: what programs see (the time of the reads made, the first
// key, wake-ups at their safe points) and what the host is asked for (one wait, not one a read).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pc/machine.h"
#include "pc/scripted_driver.h"
#include "tests/support/host_dir.h"

namespace {

using pc::Machine;
using pc::MachineProfile;

constexpr int64_t kPoll = 500;  // the profile's default cost of one read

// Notes the time of each of its wake-ups and does nothing in them.
class Sleeper : public pc::ResidentProgram {
 public:
  explicit Sleeper(Machine& machine) : machine_(machine) {}
  After HandleWakeUp(pc::Registers&) override {
    woke_at.push_back(machine_.clock().NowMicros());
    return After::kSleep;
  }
  size_t ImageBytes() const override { return 100; }

  std::vector<int64_t> woke_at;

 private:
  Machine& machine_;
};

// A machine on virtual time with drive A: for swap files.
class KeyboardPolls : public ::testing::Test {
 protected:
  KeyboardPolls() : machine_(MachineProfile{}, pc::Clock::Mode::kVirtual) {
    pc::DriveConfig drive;
    drive.host_dir = a_.path();
    machine_.dos().MapDrive('A', drive);
  }
  std::shared_ptr<Sleeper> GoResident(int32_t ticks) {
    auto sleeper = std::make_shared<Sleeper>(machine_);
    machine_.kernel().ArmTimer(ticks);
    machine_.kernel().FirstSleep(sleeper, "A:\\SLEEPER.SWP", {}, true);
    return sleeper;
  }

  testsupport::HostDir a_;
  Machine machine_;
};

TEST_F(KeyboardPolls, ARunCostsTheReadsMadeAndEndsAtTheFirstKey) {
  struct Case {
    const char* what;
    double type_after;  // seconds after the first read (the driver's first turn), or no key
    int64_t ends_at;
    std::string key;
  } cases[] = {
      {"no key: all 4000 reads", -1, 4000 * kPoll, ""},
      {"a key at 0.70075 s: found by the read after it", 0.70025, 1402 * kPoll, "x"},
      {"a key at the last read", 1.9995, 4000 * kPoll, "x"},
  };
  for (const Case& c : cases) {
    Machine machine(MachineProfile{}, pc::Clock::Mode::kVirtual);
    pc::ScriptedDriver driver(machine);
    std::string key = "none";
    int64_t ended = -1;
    driver.Start([&](Machine& m) {
      key = m.keyboard().ReadWithin(4000);
      ended = m.clock().NowMicros();
      m.keyboard().Wait();
    });
    if (c.type_after >= 0) {
      driver.Advance(c.type_after);
      driver.Type("x");
    } else {
      driver.Advance(10);
    }
    EXPECT_EQ(key, c.key) << c.what;
    EXPECT_EQ(ended, c.ends_at) << c.what;
  }
  // A key already waiting costs no read.
  machine_.keyboard().Push("y");
  EXPECT_EQ(machine_.keyboard().ReadWithin(4000), "y");
  EXPECT_EQ(machine_.clock().NowMicros(), 0);
}

TEST_F(KeyboardPolls, WakeUpsDueDuringARunComeAtTheFirstReadAfterTheirTime) {
  const std::shared_ptr<Sleeper> sleeper = GoResident(18);
  EXPECT_EQ(machine_.keyboard().ReadWithin(8000), "");
  EXPECT_EQ(machine_.clock().NowMicros(), 8000 * kPoll);  // wake-ups that take no time
  // Each wake-up is due 18 ticks after the tick its last sleep began in; the reads are safe
  // points at 0, 500, ... 3,999,500 us.
  std::vector<int64_t> expected;
  pc::Clock clock(pc::Clock::Mode::kVirtual);
  for (;;) {
    const int64_t due = pc::Clock::MicrosOfTick(clock.Ticks() + 18);
    const int64_t read = (due + kPoll - 1) / kPoll * kPoll;
    if (read >= 8000 * kPoll) break;
    expected.push_back(read);
    clock.AdvanceTo(read);
  }
  ASSERT_EQ(expected.size(), 4u);
  EXPECT_EQ(sleeper->woke_at, expected);
}

// Real time: the host is asked once for the whole run, and the run lasts the reads' time.
class CountingHost : public pc::Host {
 public:
  void Idle(Machine&, int64_t) override { ++idles; }
  void Poll(Machine&) override { ++polls; }
  void PollKeysUntil(Machine& machine, int64_t deadline) override {
    ++waits;
    const int64_t until = key_after >= 0 ? machine.clock().NowMicros() + key_after : deadline;
    while (machine.clock().NowMicros() < until) {
      std::this_thread::sleep_for(std::chrono::microseconds(until - machine.clock().NowMicros()));
    }
    if (key_after >= 0) machine.keyboard().Push("k");
  }

  int64_t key_after = -1;
  int idles = 0, polls = 0, waits = 0;
};

TEST(KeyboardPollsRealTime, ARunIsOneWaitOfTheHost) {
  MachineProfile profile;
  profile.key_poll_micros = 50;  // 4000 reads in 0.2 s
  Machine machine(profile, pc::Clock::Mode::kReal);
  CountingHost host;
  machine.SetHost(&host);

  int64_t start = machine.clock().PaceMicros();
  EXPECT_EQ(machine.keyboard().ReadWithin(4000), "");
  EXPECT_GE(machine.clock().NowMicros() - start, 200'000);
  EXPECT_GE(machine.clock().PaceMicros() - start, 200'000);
  EXPECT_EQ(host.waits, 1);
  EXPECT_EQ(host.polls, 1);

  host.key_after = 5'000;
  start = machine.clock().PaceMicros();
  EXPECT_EQ(machine.keyboard().ReadWithin(4000), "k");
  const int64_t spent = machine.clock().PaceMicros() - start;
  EXPECT_GE(spent, 5'000);
  EXPECT_LT(spent, 200'000);
  EXPECT_EQ(host.waits, 2);
  EXPECT_EQ(host.idles, 0);
  machine.SetHost(nullptr);
}

}  // namespace
