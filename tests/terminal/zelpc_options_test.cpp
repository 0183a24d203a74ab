// zelpc's command line, run headless with --script: the options reach the machine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;  // exit status, or -1 when it had to be killed
  std::string out, err;
};

// Runs zelpc with standard input from /dev/null, for at most 15 seconds.
Outcome RunZelpc(const std::vector<std::string>& arguments) {
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return {};
  std::vector<std::string> args = {ZEL_ZELPC_BINARY};
  args.insert(args.end(), arguments.begin(), arguments.end());
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    close(out_pipe[0]);
    close(err_pipe[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(121);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  Outcome run;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  int open_pipes = 2;
  while (open_pipes > 0 && std::chrono::steady_clock::now() < until) {
    if (poll(fds, 2, 100) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      } else {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
      }
    }
  }
  for (auto& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  if (open_pipes > 0) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  run.status = open_pipes == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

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
      {{"--workdir", (dir_ / "w").string(), "--card", "kind=99", "--script", script}, 1, "--card"},
      {{"--workdir", (dir_ / "w").string()}, 2, "must be a terminal"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunZelpc(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments[0] << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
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
        "--clock", "--host-ports", "--printer", "--script"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
