#pragma once
// The one clock of the machine: real time by default, virtual time in tests and scripts.
#include <cstdint>

namespace pc {

struct DateTime {
  int year = 1998, month = 7, day = 3;
  int hour = 14, minute = 5, second = 0;
};

inline constexpr int64_t kForever = INT64_MAX;

class Clock {
 public:
  enum class Mode { kReal, kVirtual };
  explicit Clock(Mode mode);

  bool is_virtual() const { return mode_ == Mode::kVirtual; }

  // Microseconds since the machine was switched on (the microsecond timer).
  int64_t NowMicros() const;
  // Ticks of the 18.2 Hz timer (1193182 / 65536 Hz) since switch-on.
  uint64_t Ticks() const;
  // The time of the first tick after `ticks` ticks since switch-on.
  static int64_t MicrosOfTick(uint64_t ticks);

  // Date and time of day: the start setting plus the time since switch-on.
  DateTime Now() const;
  void SetStart(const DateTime& start);  // date and time of day at switch-on
  // Seeds the start from the host's local time (real mode default).
  void SetStartFromHost();

  // Virtual time only: move forward to `micros` (never back).
  void AdvanceTo(int64_t micros);
  // Time spent computing (an empty loop, a keyboard poll). Virtual: advances at once. Real: the
  // debt is slept off in slices of at least a millisecond, so busy loops do not burn the CPU.
  void Consume(int64_t micros);
  // Where the work consumed so far ends: now, or a little later while a real clock still has
  // debt to sleep off.
  int64_t PaceMicros() const;
  // Work of `micros` that began at `start` (a PaceMicros before it) and whose time a wait has
  // partly or wholly passed already: only what is left of it is slept off.
  void ConsumeFrom(int64_t start, int64_t micros);
  // Work of `micros` (virtual: as Consume) whose time a real clock sleeps off together with the
  // work after it, once it is a `slice` ahead: the same pace in fewer, longer sleeps. No sleep
  // goes past `wake` (when something falls due, or kForever); the time not yet slept off by then
  // is given up, so that what falls due starts on time.
  void ConsumeInSlices(int64_t micros, int64_t slice, int64_t wake);

 private:
  Mode mode_;
  int64_t virtual_now_ = 0;
  int64_t real_origin_ = 0;  // steady clock at switch-on
  int64_t debt_ = 0;  // steady clock at which the work consumed so far is done
  int64_t start_seconds_of_day_ = 0;
  int start_days_ = 0;  // days since 1980-01-01 of the start date
};

// Calendar helpers (proleptic Gregorian).
int DaysFromCivil(int year, int month, int day);
void CivilFromDays(int days, int& year, int& month, int& day);

}  // namespace pc
