#pragma once
// A descriptor for poll() that becomes readable when a wait's time is up, to the microsecond.
// poll()'s own timeout is in whole milliseconds and Linux lets a long one end up to 0.1 % late,
// so waits on it alone come late or take a second, shorter wait to finish.
#include <cstdint>

namespace pc::terminal {

class DeadlineTimer {
 public:
  DeadlineTimer();  // without one (the system refused) fd() is -1 and poll() skips it
  ~DeadlineTimer();
  DeadlineTimer(const DeadlineTimer&) = delete;
  DeadlineTimer& operator=(const DeadlineTimer&) = delete;

  bool available() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Readable from `micros` (0 or more) after now until armed again or disarmed.
  void ArmIn(int64_t micros);
  void Disarm();

 private:
  int fd_ = -1;
  bool armed_ = false;
};

}  // namespace pc::terminal
