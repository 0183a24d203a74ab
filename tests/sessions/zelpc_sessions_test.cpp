// Whole zelpc sessions run headless from scripts, on the distribution disk copied into a host
// directory: the resident logger's end of a run on a write-protected and on a full drive, a
// dead card, a copy past the host's file-size limit, and a batch file that starts itself broken
// by Ctrl-C. In the sanitizer build zelpc
// itself is built with the sanitizers, so a report there fails the session.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/host_dir.h"
#include "tests/support/host_files.h"
#include "tests/support/zelpc_run.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ZelpcOutcome;

constexpr int kSessionSeconds = 120;
// The first scan at 10:00:0x on 4 March, with the distribution's 5-second interval.
constexpr const char* kDataFile = "00100403.DAT";
constexpr size_t kRecordBytes = 5 + 4 * 5;  // the distribution's 4 channels

class ZelpcSession : public ::testing::Test {
 protected:
  ZelpcSession() { fs::copy(ZEL_SOURCE_DIR "/dist", Disk(), fs::copy_options::recursive); }

  fs::path Disk() const { return fs::path(dir_.path()) / "A"; }
  fs::path Data() const { return Disk() / "ZELVORA" / "DATA"; }

  uint64_t DiskBytes() const {
    uint64_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Disk())) {
      if (entry.is_regular_file()) bytes += entry.file_size();
    }
    return bytes;
  }

  // Drive A: is the disk with `settings` (",ro", ",capacity=N"); the resident logger's image
  // goes to expanded memory, so that the end of the run is the only write. With
  // `file_size_limit_kib`, zelpc runs under that limit on the size of the files it writes.
  ZelpcOutcome Run(const std::string& settings, const std::string& script,
                   const std::vector<std::string>& more = {}, int file_size_limit_kib = 0) {
    dir_.Write("script.txt", script);
    std::vector<std::string> arguments = {
        "--drive", "A=" + Disk().string() + settings, "--start", "A:\\ZELVORA", "--ems",
        "1000000", "--clock", "1995-03-04 10:00:00", "--script", dir_ / "script.txt"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    std::string program = ZEL_ZELPC_BINARY;
    if (file_size_limit_kib > 0) {
      arguments.insert(arguments.begin(),
                       {"-c", "ulimit -f " + std::to_string(file_size_limit_kib) +
                                  " && exec \"$0\" \"$@\"",
                        program});
      program = "/bin/bash";
    }
    testsupport::RunningZelpc zelpc(arguments, program);
    zelpc.EndInput();
    return zelpc.Finish(kSessionSeconds);
  }

  // The dumps of a run, one screen of 25 rows each.
  static std::vector<std::string> Screens(const std::string& out) {
    std::vector<std::string> screens;
    std::string screen;
    int rows = 0;
    size_t start = 0;
    for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
      screen += out.substr(start, end - start + 1);
      if (++rows == 25) {
        screens.push_back(screen);
        screen.clear();
        rows = 0;
      }
    }
    return screens;
  }

  testsupport::HostDir dir_;
};

// zelpc ended by itself with status 0 and wrote nothing to standard error: no sanitizer report.
::testing::AssertionResult EndedCleanly(const ZelpcOutcome& run) {
  if (run.status == 0 && run.err.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "status " << run.status << "\n"
                                       << run.err << run.out;
}

// The resident logger's box for a failed write, at column 56 of rows 2 to 4.
bool ShowsWriteFailedBox(const std::string& screen) {
  const std::string indent(55, ' ');
  const std::string box = indent + "┌─────────────────────┐\n" +
                          indent + "│cannot write the file│█\n" +
                          indent + "└─────────────────────┘█\n";
  return screen.find(box) != std::string::npos;
}

// The distribution's run of 6 scans to the wake-up that ends it, the screen while its write
// fails, and the box gone again.
constexpr const char* kRunToItsFailedEnd =
    "line zeltsr\n"
    "wakeups 6\n"
    "advance 1\n"
    "screen\n"
    "advance 1.2\n";

TEST_F(ZelpcSession, TheEndOfARunOnAWriteProtectedDriveShowsTheFailureAndTriesAgain) {
  const ZelpcOutcome run = Run(",ro",
                               std::string(kRunToItsFailedEnd) +
                               "screen\n"
                               "wakeups 1\n"
                               "advance 1\n"
                               "screen\n");
  ASSERT_TRUE(EndedCleanly(run));
  const std::vector<std::string> screens = Screens(run.out);
  ASSERT_EQ(screens.size(), 3u) << run.out;
  EXPECT_TRUE(ShowsWriteFailedBox(screens[0])) << screens[0];
  EXPECT_EQ(screens[1].substr(0, 12), "A:\\ZELVORA>\n") << "the screen is put back";
  EXPECT_FALSE(ShowsWriteFailedBox(screens[1])) << screens[1];
  EXPECT_TRUE(ShowsWriteFailedBox(screens[2])) << "the next wake-up tries again:\n" << screens[2];
  EXPECT_FALSE(fs::exists(Data() / kDataFile));
}

TEST_F(ZelpcSession, TheEndOfARunOnAFullDriveWritesTheRunOnceThereIsRoom) {
  const std::string capacity = ",capacity=" + std::to_string(DiskBytes() + 100);
  const ZelpcOutcome run = Run(capacity,
                               std::string(kRunToItsFailedEnd) +
                               "advance 2\n"
                               "line dir data\n"
                               "screen\n"
                               "line del readme.txt\n"
                               "wakeups 1\n"
                               "advance 1\n"
                               "line dir data\n"
                               "screen\n");
  ASSERT_TRUE(EndedCleanly(run));
  const std::vector<std::string> screens = Screens(run.out);
  ASSERT_EQ(screens.size(), 3u) << run.out;
  EXPECT_TRUE(ShowsWriteFailedBox(screens[0])) << screens[0];
  EXPECT_EQ(screens[1].find("00100403"), std::string::npos)
      << "the failed write leaves no empty file behind:\n"
      << screens[1];
  EXPECT_NE(screens[2].find("00100403 DAT           188"), std::string::npos) << screens[2];
  EXPECT_EQ(fs::file_size(Data() / kDataFile), 38 + 6 * kRecordBytes);
}

TEST_F(ZelpcSession, ADeadCardCostsTimeButTheRunGoesOn) {
  // A programmed card whose conversions never finish: every reading waits out its bound.
  fs::copy_file(Disk() / "ZELVORA" / "DECDCI70.ad", Disk() / "ZELVORA" / "current.ad",
                fs::copy_options::overwrite_existing);
  const ZelpcOutcome run = Run("",
                               "line zeltsr\n"
                               "wakeups 1\n"
                               "key Alt-u\n"
                               "advance 6\n"
                               "line dir data\n"
                               "screen\n",
                               {"--card", "kind=0", "--card", "fault=dead"});
  ASSERT_TRUE(EndedCleanly(run));
  EXPECT_NE(run.out.find("A:\\ZELVORA>dir data\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("00100403 DAT            63"), std::string::npos) << run.out;
  EXPECT_EQ(fs::file_size(Data() / kDataFile), 38 + kRecordBytes);
}

// Past the host's limit on a file's size the write fails as on a full disk, and zelpc goes on.
TEST_F(ZelpcSession, ACopyPastTheFileSizeLimitIsAFullDisk) {
  testsupport::WriteHostFile(Disk() / "ZELVORA" / "BIG.DAT", std::string(200 * 1024, 'x'));
  const ZelpcOutcome run = Run("",
                               "line copy big.dat new.dat\n"
                               "line dir new.dat\n"
                               "screen\n",
                               {}, 64);
  ASSERT_TRUE(EndedCleanly(run));
  EXPECT_NE(run.out.find("A:\\ZELVORA>copy big.dat new.dat\nInsufficient disk space\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("A:\\ZELVORA>dir new.dat\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("File not found"), std::string::npos) << "no part of it is left:\n"
                                                               << run.out;
}

TEST_F(ZelpcSession, CtrlCBreaksABatchFileThatStartsItself) {
  testsupport::WriteHostFile(Disk() / "ZELVORA" / "LOOP.BAT", "echo round\r\nloop\r\n");
  const ZelpcOutcome run = Run("",
                               "line loop\n"
                               "advance 2\n"
                               "key Ctrl-C\n"
                               "advance 1\n"
                               "key y\n"
                               "line echo done\n"
                               "screen\n");
  ASSERT_TRUE(EndedCleanly(run));
  EXPECT_NE(run.out.find("A:\\ZELVORA>echo round\nround\n\nA:\\ZELVORA>loop\n\n"
                         "A:\\ZELVORA>echo round\nround\n"),
            std::string::npos)
      << "the batch file went round:\n"
      << run.out;
  EXPECT_NE(run.out.find("^C\nTerminate batch job (Y/N)? y\n\nA:\\ZELVORA>echo done\ndone\n\n"
                         "A:\\ZELVORA>\n"),
            std::string::npos)
      << run.out;
}

}  // namespace
