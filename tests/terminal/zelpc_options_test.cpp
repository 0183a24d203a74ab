// zelpc's command line, run headless with --script: the options reach the machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "tests/support/zelpc_run.h"

namespace {

namespace fs = std::filesystem;

using testsupport::RunZelpc;
using Outcome = testsupport::ZelpcOutcome;

class ZelpcOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zelpc-options-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Script(const std::string& text) {
    const fs::path path = dir_ / "script.txt";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  fs::path dir_;
};

TEST_F(ZelpcOptionsTest, ScriptRunsOnTheDefaultDrivesUnderTheWorkingDirectory) {
  const Outcome run = RunZelpc({"--workdir", (dir_ / "work").string(), "--script",
                                Script("line echo hello there\nscreen\n")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("A:\\ZELVORA>echo hello there\nhello there"), std::string::npos)
      << run.out;
  EXPECT_TRUE(fs::is_directory(dir_ / "work" / "A" / "ZELVORA"));
  EXPECT_TRUE(fs::is_directory(dir_ / "work" / "C"));
}

TEST_F(ZelpcOptionsTest, DriveAndStartOptionsMapHostDirectories) {
  fs::create_directories(dir_ / "disk" / "WORK");
  std::ofstream(dir_ / "disk" / "WORK" / "NOTE.TXT", std::ios::binary) << "hi\r\n";
  const Outcome run = RunZelpc({"--drive", "D=" + (dir_ / "disk").string() + ",ro", "--start",
                                "D:\\WORK", "--script", Script("line type note.txt\nscreen\n")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("D:\\WORK>type note.txt\nhi"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(dir_ / "work")) << "no default drives when drives are given";
}

TEST_F(ZelpcOptionsTest, MistakesAreReportedWithoutStarting) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  const std::string script = Script("screen\n");
  const Case cases[] = {
      {{"--frobnicate"}, 2, "unknown option --frobnicate"},
      {{"--drive", "D=" + (dir_ / "missing").string()}, 2, "not a directory"},
      {{"--drive", "D=" + dir_.string() + ",fast"}, 2, "unknown setting \"fast\""},
      {{"--adapter", "xga"}, 2, "--adapter"},
      {{"--clock", "1998-13-01 00:00:00"}, 2, "--clock"},
      {{"--model-byte", "1FF"}, 2, "--model-byte"},
      {{"--host-ports", "31F-300"}, 2, "--host-ports"},
      {{"--workdir", (dir_ / "w").string()}, 2, "must be a terminal"},
      {{"--clock", "2024-02-30 12:00:00"}, 2, "--clock"},
      {{"--clock", "2023-02-29 12:00:00"}, 2, "--clock"},
      {{"--clock", "1998-04-31 12:00:00"}, 2, "--clock"},
      {{"--printer", (dir_ / "missing" / "lpt1.txt").string()}, 2, "--printer: no such directory"},
      {{"--printer", dir_.string()}, 2, "--printer: a directory"},
      {{"--workdir", (dir_ / "w").string(), "--script", dir_.string()}, 2,
       "--script: a directory, not a file: " + dir_.string()},
      {{"--drive", "C=" + dir_.string() + ",diskette", "--script", script}, 2,
       "--drive: a diskette drive is A: or B:, not C:"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunZelpc(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments[0] << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.arguments[0];
  }
  EXPECT_FALSE(fs::exists(dir_ / "w")) << "a refused start makes no working directory";
}

// A bad --card value is an option mistake like any other: the option named once, its fault,
// status 2, and nothing made.
TEST_F(ZelpcOptionsTest, CardMistakesAreOptionMistakes) {
  struct Case {
    const char* option;
    const char* error;
  };
  const Case cases[] = {
      {"kind=99", "zelpc: --card kind=99: kind is 0 to 8\n"},
      {"colour", "zelpc: --card colour: not key=value\n"},
      {"ch0=ramp:0:4095:0", "zelpc: --card ch0=ramp:0:4095:0: ramp's period must be more than 0 "
                            "seconds\n"},
      {"ch5=sine:2048:100:-2", "zelpc: --card ch5=sine:2048:100:-2: sine's period must be more "
                               "than 0 seconds\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunZelpc(
        {"--workdir", (dir_ / "w").string(), "--card", c.option, "--script", Script("screen\n")});
    EXPECT_EQ(run.status, 2) << c.option;
    EXPECT_EQ(run.err, c.error);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(dir_ / "w"));
}

TEST_F(ZelpcOptionsTest, ValidDatesAreAccepted) {
  for (const char* clock : {"2024-02-29 23:59:59", "2000-02-29 00:00:00", "1998-12-31 12:00:00"}) {
    const Outcome run = RunZelpc({"--clock", clock, "--workdir", (dir_ / "w").string(), "--script",
                                  Script("screen\n")});
    EXPECT_EQ(run.status, 0) << clock << ": " << run.err;
  }
}

TEST_F(ZelpcOptionsTest, ScriptMistakesGoToStandardErrorAndStopTheScript) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"line echo one\nfrobnicate\nscreen\n", "script line 2: unknown command \"frobnicate\""},
      {"key Hyper-x\nscreen\n", "script line 1: bad argument \"Hyper-x\""},
      {"advance -1\nscreen\n", "bad argument \"-1\""},
      {"advance nan\nscreen\n", "bad argument \"nan\""},
      {"advance inf\nscreen\n", "bad argument \"inf\""},
      {"advance 1e300\nscreen\n", "bad argument \"1e300\""},
      {"advance 5s\nscreen\n", "bad argument \"5s\""},
      {"advance\nscreen\n", "bad argument \"\""},
      {"wakeups 2x\nscreen\n", "script line 1: bad argument \"2x\""},
      {"wakeups 1.5\nscreen\n", "bad argument \"1.5\""},
      {"wakeups +1\nscreen\n", "bad argument \"+1\""},
      {"wakeups -1\nscreen\n", "bad argument \"-1\""},
      {"wakeups 0\nscreen\n", "bad argument \"0\""},
      {"wakeups\nscreen\n", "bad argument \"\""},
      {"wakeups 99999999999\nscreen\n", "bad argument \"99999999999\""},
  };
  for (const Case& c : cases) {
    const Outcome run =
        RunZelpc({"--workdir", (dir_ / "w").string(), "--script", Script(c.script)});
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.script << run.err;
    EXPECT_EQ(run.out.find("script line"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("A:\\ZELVORA>"), std::string::npos) << "the script stops there";
  }
  const Outcome run = RunZelpc({"--workdir", (dir_ / "w").string(), "--script",
                                Script("advance 0\nadvance 2.5\nscreen\n")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

// Output that cannot be written is an error, not an empty pass; a script stops at its first
// dump that cannot be written. (Read from standard input, the script leaves the closed output's
// descriptor free for the next file opened.)
TEST_F(ZelpcOptionsTest, OutputThatCannotBeWrittenFails) {
  const std::string script = "line echo one\nscreen\nline md made\nscreen\n";
  const std::vector<std::string> run_script = {"--workdir", (dir_ / "w").string(), "--script",
                                               "-"};
  using testsupport::ZelpcOutput;
  struct Case {
    std::vector<std::string> arguments;
    ZelpcOutput output;
    std::string error;
  };
  const std::string full = "No space left on device\n", closed = "Bad file descriptor\n";
  const Case cases[] = {
      {{"--help"}, ZelpcOutput::kFull, "zelpc: cannot write standard output: " + full},
      {{"--help"}, ZelpcOutput::kClosed, "zelpc: cannot write standard output: " + closed},
      {{"--version"}, ZelpcOutput::kFull, "zelpc: cannot write standard output: " + full},
      {{"--version"}, ZelpcOutput::kClosed, "zelpc: cannot write standard output: " + closed},
      {run_script, ZelpcOutput::kFull, "script line 2: cannot write the dump: " + full},
      {run_script, ZelpcOutput::kClosed, "script line 2: cannot write the dump: " + closed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0] + (c.output == ZelpcOutput::kClosed ? " closed" : " /dev/full"));
    testsupport::RunningZelpc zelpc(c.arguments, ZEL_ZELPC_BINARY, c.output);
    zelpc.Feed(script);
    zelpc.EndInput();
    const Outcome run = zelpc.Finish();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.error);
  }
  EXPECT_FALSE(fs::exists(dir_ / "w" / "A" / "ZELVORA" / "MADE")) << "the script stopped";
  // Nothing the script showed went into a file that took the closed output's place.
  for (const auto& entry : fs::recursive_directory_iterator(dir_ / "w")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(text.find("echo one"), std::string::npos) << entry.path();
  }
}

TEST_F(ZelpcOptionsTest, VersionIsTheProjectVersion) {
  const Outcome run = RunZelpc({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "zelpc " ZEL_VERSION "\n");
}

// Nothing resident: the script stops at the wait with an error and goes no further.
TEST_F(ZelpcOptionsTest, ScriptWaitForWakeUpsThatCannotComeFails) {
  const Outcome run = RunZelpc({"--workdir", (dir_ / "work").string(), "--script",
                                Script("line echo one\nwakeups 2\nline echo two\nscreen\n")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "script line 2: wakeups 2: no more wake-ups can come\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(ZelpcOptionsTest, HelpListsTheOptions) {
  const Outcome run = RunZelpc({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* option :
       {"--drive", "--start", "--workdir", "--adapter", "--ems", "--model-byte", "--card",
        "--clock", "--host-ports", "--printer", "--script", "--version"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
  // A script's clock starts at the machine's default date unless --clock says otherwise.
  const pc::DateTime start{};
  char date[32];
  std::snprintf(date, sizeof date, "--script %04d-%02d-%02d %02d:%02d:%02d", start.year,
                start.month, start.day, start.hour, start.minute, start.second);
  EXPECT_NE(run.out.find(date), std::string::npos) << run.out;
}

}  // namespace
