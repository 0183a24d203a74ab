// zelpc's command line, run headless with --script: the options reach the machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/zelpc_run.h"

namespace {

namespace fs = std::filesystem;

using Outcome = testsupport::ZelpcOutcome;
using testsupport::RunZelpc;

using ZelpcOptionsTest = testsupport::ZelpcTest;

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
      {{"--workdir", (dir_ / "w").string(), "--card", "kind=99", "--script", script}, 1, "--card"},
      {{"--workdir", (dir_ / "w").string()}, 2, "must be a terminal"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunZelpc(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments[0] << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST_F(ZelpcOptionsTest, HelpListsTheOptions) {
  const Outcome run = RunZelpc({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* option :
       {"--drive", "--start", "--workdir", "--adapter", "--ems", "--model-byte", "--card",
        "--clock", "--host-ports", "--printer", "--script"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
