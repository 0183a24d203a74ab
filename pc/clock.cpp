#include "pc/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace pc {
namespace {

__extension__ typedef unsigned __int128 u128;

constexpr int64_t kTimerHz = 1193182;  // the timer's input clock; a tick is 65536 of its periods
constexpr int64_t kMicrosPerDay = 86'400'000'000;

int64_t SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SleepUntil(int64_t steady_micros) {
  std::this_thread::sleep_until(
      std::chrono::steady_clock::time_point(std::chrono::microseconds(steady_micros)));
}

}  // namespace

int DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int z, int& y, int& m, int& d) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = yoe + era * 400;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

Clock::Clock(Mode mode) : mode_(mode), real_origin_(SteadyMicros()) {
  SetStart(DateTime{});
  if (mode_ == Mode::kReal) SetStartFromHost();
}

int64_t Clock::NowMicros() const {
  if (mode_ == Mode::kVirtual) return virtual_now_;
  return SteadyMicros() - real_origin_;
}

uint64_t Clock::Ticks() const {
  const int64_t now = NowMicros();
  if (now <= 0) return 0;
  return static_cast<uint64_t>(static_cast<u128>(now) * kTimerHz / (u128{65536} * 1'000'000));
}

int64_t Clock::MicrosOfTick(uint64_t ticks) {
  const u128 num = static_cast<u128>(ticks) * 65536 * 1'000'000;
  return static_cast<int64_t>((num + kTimerHz - 1) / kTimerHz);
}

DateTime Clock::Now() const {
  const int64_t micros = start_seconds_of_day_ * 1'000'000 + NowMicros();
  const int days = start_days_ + static_cast<int>(micros / kMicrosPerDay);
  const int64_t seconds = (micros % kMicrosPerDay) / 1'000'000;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(seconds / 3600);
  t.minute = static_cast<int>(seconds / 60 % 60);
  t.second = static_cast<int>(seconds % 60);
  return t;
}

void Clock::SetStart(const DateTime& start) {
  start_days_ = DaysFromCivil(start.year, start.month, start.day);
  start_seconds_of_day_ = start.hour * 3600 + start.minute * 60 + start.second;
}

void Clock::SetStartFromHost() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  SetStart(DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec});
  // The time of day counts from switch-on, so the host's time now is the start.
  if (mode_ == Mode::kReal) {
    real_origin_ = SteadyMicros();
    debt_ = 0;
  }
}

void Clock::AdvanceTo(int64_t micros) {
  if (mode_ == Mode::kVirtual && micros > virtual_now_) virtual_now_ = micros;
}

void Clock::Consume(int64_t micros) {
  if (micros > 0) ConsumeFrom(PaceMicros(), micros);
}

int64_t Clock::PaceMicros() const {
  if (mode_ == Mode::kVirtual) return virtual_now_;
  return std::max(debt_, SteadyMicros()) - real_origin_;
}

void Clock::ConsumeFrom(int64_t start, int64_t micros) {
  if (micros <= 0) return;
  if (mode_ == Mode::kVirtual) {
    AdvanceTo(start + micros);
    return;
  }
  // Real time: keep an absolute schedule of the work done so the pace does not drift, and sleep
  // only when at least a millisecond ahead.
  debt_ = std::max(debt_, real_origin_ + start) + micros;
  if (debt_ - SteadyMicros() >= 1000) SleepUntil(debt_);
}

void Clock::ConsumeInSlices(int64_t micros, int64_t slice, int64_t wake) {
  if (micros <= 0) return;
  if (mode_ == Mode::kVirtual) {
    Consume(micros);
    return;
  }
  const int64_t now = SteadyMicros();
  debt_ = std::max(debt_, now) + micros;
  const int64_t wake_at = wake == kForever ? kForever : real_origin_ + wake;
  if (wake_at < debt_) {
    if (wake_at > now) SleepUntil(wake_at);
    debt_ = std::max(wake_at, now);
  } else if (debt_ - now >= slice) {
    SleepUntil(debt_);
  }
}

}  // namespace pc
