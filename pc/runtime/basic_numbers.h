#pragma once
// The programs' number semantics: 16-bit integers filled by rounding to the nearest whole number,
// 32-bit longs, and single-precision values rounded at each step.
#include <cstdint>

namespace pc::runtime {

// Nearest whole number; an exact half goes to the even neighbour, as the PC's floating-point unit
// rounds by default. Outside -32768..32767 is run-time error 6.
int16_t ToInteger(double value);
// The same for 32-bit longs.
int32_t ToLong(double value);
// Round to single precision (the store into a single variable).
inline float ToSingle(double value) { return static_cast<float>(value); }
// a / b for singles; a zero divisor is run-time error 11.
float DivideSingle(double a, double b);
// 2 ^ n as a 16-bit integer (error 6 when it does not fit).
int16_t PowerOfTwoInteger(double n);

}  // namespace pc::runtime
