#include "tsr/interval.h"

#include "pc/runtime/basic_numbers.h"

namespace tsr {

IntervalPart IntervalInUse(float hours, float minutes, float seconds) {
  IntervalPart part;
  if (minutes != 0) part = {minutes, "min", 60};
  if (hours != 0) part = {hours, "hr ", 3600};
  if (seconds != 0) part = {seconds, "sec", 1};
  return part;
}

float IntervalTicksOf(const IntervalPart& part) {
  constexpr float kTicksPerSecond = 18.2f;
  const float part_seconds = pc::runtime::ToSingle(part.seconds_per_unit * part.value);
  return pc::runtime::ToSingle(static_cast<double>(part_seconds) * kTicksPerSecond);
}

int32_t PopupTicksOf(float IntervalTicks) { return pc::runtime::ToLong(IntervalTicks - 50.0); }

int32_t ArmedTicksOf(int32_t PopupTicks) { return PopupTicks > 0 ? PopupTicks : 1; }

}  // namespace tsr
