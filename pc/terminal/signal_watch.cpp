#include "pc/terminal/signal_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace pc::terminal {
namespace {

// SIGQUIT (Ctrl-\) is the emergency switch-off: Ctrl-C is the machine's break key.
constexpr int kForwarded[] = {SIGQUIT, SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH, SIGCONT};
constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_active{false};
std::atomic<bool> g_ending_signalled{false};
struct sigaction g_previous[NSIG];

// Read by signal handlers: filled while g_crash_armed is false, then armed.
struct CrashRestore {
  int fd = -1;
  termios modes{};
  char bytes[512] = {};
  size_t length = 0;
};
CrashRestore g_crash;
std::atomic<bool> g_crash_armed{false};

void Forward(int signal) {
  const int saved_errno = errno;
  if (SignalWatch::IsEnding(signal) && g_ending_signalled.exchange(true)) {
    SignalWatch::RestoreNow();
    _exit(128 + signal);
  }
  const auto byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
  errno = saved_errno;
}

void Fatal(int signal) {
  SignalWatch::RestoreNow();
  // The previous action (the default, or a sanitizer's report) takes it from here: a raised
  // signal comes once this handler returns, a fault comes again at the same instruction.
  sigaction(signal, &g_previous[signal], nullptr);
  raise(signal);
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, &g_previous[signal]);
}

}  // namespace

SignalWatch::SignalWatch() {
  if (g_active.exchange(true)) throw std::logic_error("one SignalWatch at a time");
  if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    g_active = false;
    throw std::runtime_error(std::string("cannot make a signal pipe: ") + std::strerror(errno));
  }
  g_ending_signalled = false;
  for (int s : kForwarded) Install(s, Forward);
  for (int s : kFatal) {
    struct sigaction current {};
    sigaction(s, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;  // nobody wants it: leave it so
    Install(s, Fatal);
  }
}

SignalWatch::~SignalWatch() {
  for (int s : kForwarded) sigaction(s, &g_previous[s], nullptr);
  for (int s : kFatal) {
    struct sigaction current {};
    sigaction(s, nullptr, &current);
    if (current.sa_handler == Fatal) sigaction(s, &g_previous[s], nullptr);
  }
  close(g_pipe[0]);
  close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
  g_active = false;
}

int SignalWatch::fd() const { return g_pipe[0]; }

std::vector<int> SignalWatch::Take() {
  std::vector<int> out;
  unsigned char buffer[64];
  for (;;) {
    const ssize_t n = read(g_pipe[0], buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) out.push_back(buffer[i]);
  }
  return out;
}

bool SignalWatch::IsEnding(int signal) {
  return signal == SIGQUIT || signal == SIGINT || signal == SIGTERM || signal == SIGHUP;
}

void SignalWatch::StopProcess() {
  struct sigaction ours {};
  sigaction(SIGTSTP, nullptr, &ours);
  signal(SIGTSTP, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(SIGTSTP);  // stops here until continued
  sigaction(SIGTSTP, &ours, nullptr);
}

void SignalWatch::SetCrashRestore(int tty_fd, const termios& modes, std::string_view bytes) {
  g_crash_armed = false;
  g_crash.fd = tty_fd;
  g_crash.modes = modes;
  g_crash.length = std::min(bytes.size(), sizeof g_crash.bytes);
  std::memcpy(g_crash.bytes, bytes.data(), g_crash.length);
  g_crash_armed = true;
}

void SignalWatch::ClearCrashRestore() { g_crash_armed = false; }

void SignalWatch::RestoreNow() {
  if (!g_crash_armed.exchange(false)) return;
  tcsetattr(g_crash.fd, TCSANOW, &g_crash.modes);
  size_t done = 0;
  while (done < g_crash.length) {
    const ssize_t n = write(g_crash.fd, g_crash.bytes + done, g_crash.length - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

}  // namespace pc::terminal
