#pragma once
// Runs the zelpc program for a test: to its end with standard input from /dev/null, or started
// with its script fed through a pipe while the test does something else.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

struct ZelpcOutcome {
  int status = -1;  // exit status, or -1 when it had to be killed
  std::string out, err;
};

// Where the program's standard output goes: a pipe the test reads, /dev/full, or nowhere (closed).
enum class ZelpcOutput { kPipe, kFull, kClosed };

class RunningZelpc {
 public:
  // `program` defaults to the zelpc of this build. Standard input is a pipe (see Feed, EndInput).
  explicit RunningZelpc(const std::vector<std::string>& arguments,
                        const std::string& program = ZEL_ZELPC_BINARY,
                        ZelpcOutput output = ZelpcOutput::kPipe) {
    signal(SIGPIPE, SIG_IGN);  // a program that has ended makes Feed fail, not the test
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 ||
        pipe2(err_pipe, O_CLOEXEC) != 0) {
      return;
    }
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in_pipe[0], 0);
      if (output == ZelpcOutput::kPipe) {
        dup2(out_pipe[1], 1);
      } else if (output == ZelpcOutput::kFull) {
        dup2(open("/dev/full", O_WRONLY | O_CLOEXEC), 1);
      } else {
        close(1);
      }
      dup2(err_pipe[1], 2);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(121);
    }
    close(in_pipe[0]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    in_ = in_pipe[1];
    fds_[0] = out_pipe[0];
    fds_[1] = err_pipe[0];
    if (output != ZelpcOutput::kPipe) {
      close(fds_[0]);
      fds_[0] = -1;
    }
  }
  ~RunningZelpc() {
    EndInput();
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  RunningZelpc(const RunningZelpc&) = delete;
  RunningZelpc& operator=(const RunningZelpc&) = delete;

  void Feed(const std::string& text) {
    if (in_ >= 0 && write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      EndInput();
    }
  }
  void EndInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }

  // Reads its output until standard output holds `text` (true) or `seconds` have passed.
  bool WaitForOutput(const std::string& text, int seconds = 15) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (outcome_.out.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= until || !ReadSome()) return false;
    }
    return true;
  }

  // Reads to the end (killing it after `seconds`) and collects its exit status.
  ZelpcOutcome Finish(int seconds = 15) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until && ReadSome()) {
    }
    const bool ended = fds_[0] < 0 && fds_[1] < 0;
    int status = 0;
    if (!ended) kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    waited_ = true;
    outcome_.status = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome_;
  }

 private:
  // One wait of at most 100 ms for output; false once both pipes have closed.
  bool ReadSome() {
    pollfd polls[2] = {{fds_[0], POLLIN, 0}, {fds_[1], POLLIN, 0}};
    if (polls[0].fd < 0 && polls[1].fd < 0) return false;
    if (poll(polls, 2, 100) <= 0) return true;
    for (int i = 0; i < 2; ++i) {
      if (polls[i].fd < 0 || polls[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(polls[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds_[i]);
        fds_[i] = -1;
      } else {
        (i == 0 ? outcome_.out : outcome_.err).append(buffer, static_cast<size_t>(n));
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1;
  int fds_[2] = {-1, -1};
  bool waited_ = false;
  ZelpcOutcome outcome_;
};

// Runs zelpc to its end with nothing on standard input, for at most 15 seconds.
inline ZelpcOutcome RunZelpc(const std::vector<std::string>& arguments,
                             const std::string& program = ZEL_ZELPC_BINARY) {
  RunningZelpc run(arguments, program);
  run.EndInput();
  return run.Finish();
}

}  // namespace testsupport
