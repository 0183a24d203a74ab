#pragma once
// One virtual PC. Programs talk to the platform only through this.
#include <cstdint>
#include <memory>

#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "pc/kernel.h"
#include "pc/keyboard.h"
#include "pc/machine_profile.h"
#include "pc/ports.h"
#include "pc/program.h"
#include "pc/shell.h"
#include "pc/speaker.h"
#include "pc/video.h"

namespace pc {

class Machine {
 public:
  Machine(const MachineProfile& profile, Clock::Mode clock_mode);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Clock& clock() { return clock_; }
  Bios& bios() { return bios_; }
  Video& video() { return video_; }
  Keyboard& keyboard() { return keyboard_; }
  PortBus& ports() { return ports_; }
  Speaker& speaker() { return speaker_; }
  Printer& printer() { return printer_; }
  Dos& dos() { return dos_; }
  PopupKernel& kernel() { return *kernel_; }
  Shell& shell() { return *shell_; }
  ProgramRegistry& programs() { return programs_; }
  const MachineProfile& profile() const { return bios_.profile(); }

  void SetHost(Host* host) { host_ = host; }
  Host* host() const { return host_; }

  // Safe-point waits: resident programs may wake inside them.
  void WaitUntil(int64_t deadline_micros);
  void WaitSeconds(double seconds);
  // `passes` passes of an empty loop, at the profile's speed.
  void SpinLoop(long passes);
  // The host's turn while a program computes (called by polls and loops).
  void Poll();
  // Nothing to do until the deadline: the host's turn (or, without a host, virtual time moves on;
  // waiting for ever without a host switches the machine off).
  void Idle(int64_t deadline_micros);
  // Keyboard reads without waiting until the deadline (never kForever) or a key: the host's turn.
  void PollKeysUntil(int64_t deadline_micros);

 private:
  Clock clock_;
  Bios bios_;
  Video video_;
  Keyboard keyboard_;
  PortBus ports_;
  Speaker speaker_;
  Printer printer_;
  Dos dos_;
  ProgramRegistry programs_;
  std::unique_ptr<PopupKernel> kernel_;
  std::unique_ptr<Shell> shell_;
  Host* host_ = nullptr;
};

}  // namespace pc
