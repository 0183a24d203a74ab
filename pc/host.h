#pragma once
// What the machine runs on: the terminal front end (real time) or the scripted driver
// (virtual time). The machine calls it whenever a program has nothing to do.
#include <cstdint>

namespace pc {

class Machine;

// Thrown inside the machine when the host switches it off (the script ended, the terminal
// closed); it unwinds every running program.
struct PowerOff {};

class Host {
 public:
  virtual ~Host() = default;
  // Nothing to do until `deadline` (machine microseconds, or kForever): block until then or until
  // input arrives. A virtual-time host moves the clock.
  virtual void Idle(Machine& machine, int64_t deadline) = 0;
  // A program is computing or polling the keyboard without waiting: pick up input, redraw.
  virtual void Poll(Machine& machine) = 0;
  // A program reads the keyboard without waiting, over and over, until `deadline`: let that time
  // pass as Idle does, returning early when input arrives. Poll follows at once. A host that
  // hands out turns at set times returns at its next turn instead, without taking it.
  virtual void PollKeysUntil(Machine& machine, int64_t deadline) { Idle(machine, deadline); }
};

}  // namespace pc
