// A resident program that stops on a run-time error inside a wake-up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "resident_fixture.h"

namespace kernel_test {
namespace {

using After = pc::ResidentProgram::After;

std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

struct StopCase {
  const char* what;
  TestResident::Handler wake_up;
  int cursor_column;  // where the interrupted program left the cursor on row 5
  int message_row;
  const char* message;
};

TEST_F(KernelTest, ErrorStopShowsMessageOnItsOwnLineAndRemoves) {
  const StopCase cases[] = {
      {"an error thrown", [](pc::Machine&, pc::Registers&) -> After { throw pc::RuntimeError(53); },
       5, 6, "Run-time error 53: File not found"},
      {"an error thrown, cursor at the line start",
       [](pc::Machine&, pc::Registers&) -> After { throw pc::RuntimeError(61); }, 1, 5,
       "Run-time error 61: Disk full"},
      {"a sleep with a file open",
       [](pc::Machine& m, pc::Registers&) {
         m.dos().Open("C:\\SCAN.DAT", pc::dos::OpenMode::kBinary);
         return After::kSleep;
       },
       5, 6, "Run-time error 75: Path/File access error"},
  };
  for (const StopCase& c : cases) {
    Boot(pc::MachineProfile{});
    pc::Video& video = machine().video();
    video.Clear();
    auto resident = NewResident();
    resident->ticks = 10;
    resident->on_timed = c.wake_up;
    Start(*resident);
    video.SetCursor(5, 1);
    video.Print(std::string("C:\\>").substr(0, static_cast<size_t>(c.cursor_column - 1)));

    WaitTicks(11);

    EXPECT_EQ(video.RowText(c.message_row), Padded(c.message)) << c.what;
    EXPECT_EQ(video.CursorRow(), c.message_row + 1) << c.what;
    EXPECT_EQ(video.CursorColumn(), 1) << c.what;
    EXPECT_EQ(kernel().ResidentCount(), 0u) << c.what;
    EXPECT_FALSE(SwapFileExists(resident->swap_path)) << c.what;
    EXPECT_EQ(machine().dos().OpenFileCount(), 0) << c.what << ": its files closed";
    WaitTicks(50);
    EXPECT_EQ(resident->wake_ups.size(), 1u) << c.what;
  }
}

TEST_F(KernelTest, ErrorStopWhileLaterProgramRunsWaitsForThePrompt) {
  machine().video().Clear();
  auto resident = NewResident();
  resident->ticks = 10;
  resident->on_timed = [](pc::Machine&, pc::Registers&) -> After {
    throw pc::RuntimeError(pc::kFileNotFound);
  };
  Start(*resident);
  kernel().ForegroundStarted();
  const int interrupted_files = 1;
  machine().dos().Open("C:\\MINE.TXT", pc::dos::OpenMode::kOutput);

  WaitTicks(50);
  EXPECT_EQ(machine().video().RowText(1), Padded("Run-time error 53: File not found"));
  EXPECT_EQ(resident->wake_ups.size(), 1u) << "stopped: never woken again";
  EXPECT_EQ(kernel().ResidentCount(), 1u);
  EXPECT_EQ(machine().dos().OpenFileCount(), interrupted_files) << "not the stopped program's";
  pc::Registers call;
  call.ax = kQueryAx;
  call.dx = kQueryDx;
  EXPECT_EQ(kernel().Int2F(call).ax, kQueryAx) << "a stopped program answers nothing";

  machine().dos().CloseAll();
  kernel().ForegroundEnded();
  kernel().RunDueWakeUps();
  EXPECT_EQ(kernel().ResidentCount(), 0u);
  EXPECT_FALSE(SwapFileExists(resident->swap_path));
}

}  // namespace
}  // namespace kernel_test
