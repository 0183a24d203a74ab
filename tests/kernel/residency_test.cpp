// Where the image goes at the first sleep, when the first sleep is refused, and error stops.
#include <gtest/gtest.h>

#include <functional>

#include "resident_fixture.h"
#include "tests/support/error_of.h"

namespace kernel_test {
namespace {

using After = pc::ResidentProgram::After;
using testsupport::ErrorOf;

TEST_F(KernelTest, SwapFileHoldsTheImageWhileResidentOnly) {
  auto resident = NewResident();
  resident->ticks = 10;
  resident->image_bytes = 70'000;
  int timed = 0;
  resident->on_timed = [&](pc::Machine&, pc::Registers&) {
    return ++timed == 3 ? After::kEnd : After::kSleep;
  };
  machine().dos().MakeDirectory("C:\\ZELVORA");
  machine().dos().ChangeDirectory("C:\\ZELVORA");
  Start(*resident);
  ASSERT_EQ(resident->swap_path, "C:\\ZELVORA\\TEST.SWP");
  EXPECT_EQ(SwapFileSize("C:\\ZELVORA\\TEST.SWP"), 70'000u);
  EXPECT_EQ(machine().dos().OpenFileCount(), 0);

  WaitTicks(25);  // two later sleeps
  EXPECT_EQ(SwapFileSize("C:\\ZELVORA\\TEST.SWP"), 70'000u);
  EXPECT_EQ(machine().dos().OpenFileCount(), 0);

  WaitTicks(10);
  EXPECT_EQ(kernel().ResidentCount(), 0u);
  EXPECT_FALSE(SwapFileExists("C:\\ZELVORA\\TEST.SWP"));
}

TEST_F(KernelTest, ExpandedMemoryTakenWhileEnoughIsLeft) {
  pc::MachineProfile profile;
  profile.ems_free_bytes = 10'000;
  Boot(profile);
  auto make = [this](uint16_t ax, const char* swap, size_t bytes, int32_t ticks, bool allow) {
    auto r = NewResident();
    r->query_ax = ax;
    r->swap_name = swap;
    r->image_bytes = bytes;
    r->ticks = ticks;
    r->allow_expanded_memory = allow;
    r->on_timed = [](pc::Machine&, pc::Registers&) { return After::kEnd; };
    Start(*r);
    return r;
  };
  auto first = make(0x1000, "FIRST.SWP", 6'000, 10, true);
  EXPECT_FALSE(SwapFileExists("C:\\FIRST.SWP"));
  auto second = make(0x2000, "SECOND.SWP", 6'000, 5, true);  // 4,000 bytes left
  EXPECT_EQ(SwapFileSize("C:\\SECOND.SWP"), 6'000u);

  WaitTicks(11);  // both end, the later one first
  ASSERT_EQ(kernel().ResidentCount(), 0u);
  EXPECT_FALSE(SwapFileExists("C:\\SECOND.SWP"));

  auto third = make(0x3000, "THIRD.SWP", 9'000, 0, true);  // fits only if the first gave back
  EXPECT_FALSE(SwapFileExists("C:\\THIRD.SWP"));
  auto fourth = make(0x4000, "FOURTH.SWP", 500, 0, false);
  EXPECT_EQ(SwapFileSize("C:\\FOURTH.SWP"), 500u);
  EXPECT_EQ(kernel().ResidentCount(), 2u);
}

struct RefusedCase {
  const char* what;
  std::function<void(pc::Machine&)> prepare;
  int error;
};

TEST_F(KernelTest, RefusedFirstSleepLeavesNothingResident) {
  const std::string other_dir = (DriveDir('C') / "d").string();
  // Makes D: current, a drive set up by `adjust`.
  auto on_drive_d = [&](std::function<void(pc::DriveConfig&)> adjust) {
    return [&, adjust](pc::Machine& m) {
      std::filesystem::create_directory(other_dir);
      pc::DriveConfig d;
      d.host_dir = other_dir;
      adjust(d);
      m.dos().MapDrive('D', d);
      m.dos().SetCurrentDrive('D');
    };
  };
  const RefusedCase cases[] = {
      {"a file open", [](pc::Machine& m) { m.dos().Open("C:\\LOG.TXT", pc::OpenMode::kOutput); },
       pc::kPathFileAccessError},
      {"a write-protected drive", on_drive_d([](pc::DriveConfig& d) { d.write_protected = true; }),
       pc::kPermissionDenied},
      {"a full disk", on_drive_d([](pc::DriveConfig& d) { d.capacity = 1000; }), pc::kDiskFull},
  };
  for (const RefusedCase& c : cases) {
    Boot(pc::MachineProfile{});
    std::filesystem::remove_all(other_dir);
    c.prepare(machine());
    auto resident = NewResident();
    resident->ticks = 5;
    EXPECT_EQ(ErrorOf([&] { Start(*resident); }), c.error) << c.what;
    EXPECT_EQ(kernel().ResidentCount(), 0u) << c.what;
    EXPECT_FALSE(SwapFileExists(resident->swap_path)) << c.what;
    machine().dos().CloseAll();
    WaitTicks(20);
    EXPECT_EQ(kernel().wake_ups(), 0u) << c.what;
  }
}

TEST_F(KernelTest, SwapPathMustBeFullEvenForExpandedMemory) {
  pc::MachineProfile profile;
  profile.ems_free_bytes = 100'000;
  for (const char* path : {"TEST.SWP", "C:TEST.SWP", "\\TEST.SWP", "1:\\TEST.SWP", ""}) {
    Boot(profile);
    EXPECT_EQ(ErrorOf([&] { kernel().FirstSleep(NewResident(), path, {}, true); }),
              pc::kBadFileName)
        << path;
    EXPECT_EQ(kernel().ResidentCount(), 0u);
  }
}

}  // namespace
}  // namespace kernel_test
