#pragma once
// Signals for a real-time host, taken through a pipe so that they are acted on in the machine's
// thread at a safe moment: SIGQUIT, SIGINT, SIGTERM and SIGHUP (end the session), SIGTSTP
// (suspend), SIGWINCH (resize) and SIGCONT (repaint). Crashes (SIGSEGV, SIGABRT, ...) restore the terminal
// from plain data set beforehand and then go on to the previous action, so the process still
// dies as it would have. A second ending signal (a program stuck without polling, or an end
// that takes too long) restores the terminal and exits at once.
#include <termios.h>

#include <string_view>
#include <vector>

namespace pc::terminal {

class SignalWatch {
 public:
  SignalWatch();   // installs the handlers; one watch at a time
  ~SignalWatch();  // puts the previous handlers back
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  int fd() const;  // readable while signals wait to be taken
  std::vector<int> Take();

  static bool IsEnding(int signal);  // SIGQUIT, SIGINT, SIGTERM, SIGHUP

  // Stops the process as SIGTSTP would by default; returns once it is continued.
  void StopProcess();

  // How to restore the terminal after a crash: its modes, and bytes that undo the screen modes.
  static void SetCrashRestore(int tty_fd, const termios& modes, std::string_view bytes);
  static void ClearCrashRestore();
  // Restores from what was set (safe in a signal handler); does nothing when nothing is set.
  static void RestoreNow();
};

}  // namespace pc::terminal
