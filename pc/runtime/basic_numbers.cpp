#include "pc/runtime/basic_numbers.h"

#include <cmath>

#include "pc/runtime_error.h"

namespace pc::runtime {

int16_t ToInteger(double value) {
  if (std::isnan(value)) throw RuntimeError(kOverflow);
  const double r = std::nearbyint(value);  // default rounding mode: half to even
  if (r < -32768.0 || r > 32767.0) throw RuntimeError(kOverflow);
  return static_cast<int16_t>(r);
}

int32_t ToLong(double value) {
  if (std::isnan(value)) throw RuntimeError(kOverflow);
  const double r = std::nearbyint(value);
  if (r < -2147483648.0 || r > 2147483647.0) throw RuntimeError(kOverflow);
  return static_cast<int32_t>(r);
}

float DivideSingle(double a, double b) {
  if (b == 0.0) throw RuntimeError(kDivisionByZero);
  const double q = a / b;
  if (std::isinf(static_cast<float>(q))) throw RuntimeError(kOverflow);
  return static_cast<float>(q);
}

int16_t PowerOfTwoInteger(double n) { return ToInteger(std::pow(2.0, n)); }

}  // namespace pc::runtime
