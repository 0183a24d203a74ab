#pragma once
// A program on a pseudo-terminal, as a user would run it: typed bytes in, the raw output kept.
// Every wait is bounded.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// The text the program wrote, without its escape sequences.
inline std::string Visible(std::string_view raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    const auto c = static_cast<unsigned char>(raw[i]);
    if (c != 0x1b) {
      if (c >= 0x20 || c == '\n') out += static_cast<char>(c);
      continue;
    }
    if (++i >= raw.size()) break;
    const char kind = raw[i];
    if (kind == '[') {  // CSI: up to the final byte
      while (++i < raw.size() && !(raw[i] >= 0x40 && raw[i] <= 0x7e)) {
      }
    } else if (kind == ']') {  // OSC: up to BEL or ST
      while (++i < raw.size() && raw[i] != '\a' && !(raw[i] == '\\' && raw[i - 1] == 0x1b)) {
      }
    } else if (kind >= 0x20 && kind <= 0x2f) {  // charset selection and the like
      while (i + 1 < raw.size() && raw[i] >= 0x20 && raw[i] <= 0x2f) ++i;
    }
  }
  return out;
}

class PtySession {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kPatience = std::chrono::seconds(15);

  // Starts `program` with `arguments` on a terminal of the given size; `environment` is set on
  // top of this process's own (TERM defaults to xterm-256color).
  PtySession(const std::string& program, int rows, int columns,
             const std::vector<std::string>& arguments,
             const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_name_ = ptsname(master_);
    const std::string& slave_name = slave_name_;
    SetSize(rows, columns);
    tcgetattr(master_, &initial_modes_);

    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      const int slave = open(slave_name.c_str(), O_RDWR);
      if (slave < 0) _exit(120);
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      if (slave > 2) close(slave);
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      setenv("TERM", "xterm-256color", 1);
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(121);
    }
  }

  ~PtySession() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return master_ >= 0 && pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }
  const termios& initial_modes() const { return initial_modes_; }
  termios ModesNow() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
  }

  void Type(std::string_view bytes) {
    [[maybe_unused]] const ssize_t n = write(master_, bytes.data(), bytes.size());
  }

  void SetSize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // Reads until `text` shows in the visible output after `from` (a position in it); where it
  // begins, or npos when it did not come in time.
  size_t Find(std::string_view text, size_t from = 0) {
    const auto until = Clock::now() + kPatience;
    for (;;) {
      const size_t at = Visible(output_).find(text, from);
      if (at != std::string::npos) return at;
      if (Clock::now() >= until || !ReadSome(until)) return std::string::npos;
    }
  }
  bool WaitFor(std::string_view text, size_t from = 0) {
    return Find(text, from) != std::string::npos;
  }
  // Reads until `done(raw output)` holds; false when it did not in time.
  template <class Done>
  bool WaitUntil(Done done) {
    const auto until = Clock::now() + kPatience;
    for (;;) {
      if (done(std::string_view(output_))) return true;
      if (Clock::now() >= until || !ReadSome(until)) return false;
    }
  }

  // Waits until the program has read everything typed; false when it did not in time. Typed
  // bytes reach the terminal's input queue a moment after they are written, so an empty queue
  // counts only once it has stayed empty for a while.
  bool WaitUntilTypingRead() {
    const int slave = open(slave_name_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) return false;
    constexpr auto kSettle = std::chrono::milliseconds(250);
    const auto until = Clock::now() + kPatience;
    std::optional<Clock::time_point> empty_since;
    bool read_all = false;
    for (;;) {
      int unread = 0;
      if (ioctl(slave, FIONREAD, &unread) != 0) break;
      const auto now = Clock::now();
      if (unread != 0) {
        empty_since.reset();
      } else if (!empty_since) {
        empty_since = now;
      } else if (now - *empty_since >= kSettle) {
        read_all = true;
        break;
      }
      if (now >= until) break;
      ReadSome(now + std::chrono::milliseconds(10));
    }
    close(slave);
    return read_all;
  }
  size_t VisibleSize() const { return Visible(output_).size(); }

  // Keeps reading what the program writes for `duration`, so that it never blocks on a full pty.
  void ReadFor(Clock::duration duration) {
    const auto until = Clock::now() + duration;
    while (Clock::now() < until && ReadSome(until)) {
    }
  }

  // The wait status once the program ended; keeps reading so it never blocks on a full pty.
  std::optional<int> WaitExit() {
    const auto until = Clock::now() + kPatience;
    while (!status_) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        break;
      }
      if (Clock::now() >= until) break;
      ReadSome(std::min(until, Clock::now() + std::chrono::milliseconds(50)));
    }
    while (status_ && ReadSome(Clock::now() + std::chrono::milliseconds(50))) {
    }
    return status_;
  }

  // Waits until `until` for output and appends what came; false when none came in time.
  bool ReadSome(Clock::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO once the program closed its side
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

 private:
  int master_ = -1;
  std::string slave_name_;
  pid_t pid_ = -1;
  termios initial_modes_{};
  std::string output_;
  std::optional<int> status_;
};

}  // namespace testsupport
