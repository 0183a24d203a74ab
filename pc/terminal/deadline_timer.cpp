#include "pc/terminal/deadline_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

namespace pc::terminal {

DeadlineTimer::DeadlineTimer() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {}

DeadlineTimer::~DeadlineTimer() {
  if (fd_ >= 0) close(fd_);
}

void DeadlineTimer::ArmIn(int64_t micros) {
  if (fd_ < 0) return;
  // A zero time disarms: the shortest wait is a nanosecond.
  const int64_t nanos = micros > 0 ? micros * 1000 : 1;
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(nanos / 1'000'000'000);
  when.it_value.tv_nsec = static_cast<long>(nanos % 1'000'000'000);
  // Setting the time also takes back an expiry not yet read, so the descriptor is not readable
  // until the new time.
  armed_ = timerfd_settime(fd_, 0, &when, nullptr) == 0;
}

void DeadlineTimer::Disarm() {
  if (fd_ < 0 || !armed_) return;
  const itimerspec off{};
  timerfd_settime(fd_, 0, &off, nullptr);
  armed_ = false;
}

}  // namespace pc::terminal
