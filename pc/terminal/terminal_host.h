#pragma once
// The terminal front end: runs a machine in real time on the host terminal (ncursesw). It draws
// the active video memory (code page 437 as Unicode on a UTF-8 terminal, else with line drawing
// and ASCII; 16 colours, the cursor, the bell), turns the terminal's keys into BIOS codes, and
// sleeps in poll() until a key, the machine's deadline or a signal. Ctrl-C is a key (the
// machine's break). A terminal smaller than the screen is told so, and keys typed meanwhile are
// dropped; an xterm-like one is first asked to grow, and to take its old size back at the end.
// The terminal is restored on exit, on SIGQUIT (Ctrl-\), SIGINT, SIGTERM and SIGHUP (which switch
// the machine off), around SIGTSTP, and after a crash.
#include <cstdint>
#include <memory>

#include "pc/host.h"

namespace pc {
class Machine;
}

namespace pc::terminal {

class TerminalHost : public Host {
 public:
  // Takes over the terminal of standard input and output and becomes `machine`'s host. Throws
  // std::runtime_error with a message for the user when there is no usable terminal.
  explicit TerminalHost(Machine& machine);
  ~TerminalHost() override;  // restores the terminal
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void Idle(Machine& machine, int64_t deadline) override;
  void Poll(Machine& machine) override;

  // The signal that switched the machine off (SIGQUIT, SIGINT, SIGTERM, SIGHUP; SIGHUP also when
  // the terminal went away), 0 while none did.
  int ending_signal() const;

  // Both standard input and output are terminals.
  static bool Available();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc::terminal
