#pragma once
// Analogue output control: the per-output control coefficients, the control strategies (none,
// on/off, proportional, PID) and the D/A write.
#include <cstdint>

#include "pc/machine.h"
#include "shared/logger_state.h"

namespace shared {

// Proportional, integral and derivative factors of channels 1..ChannelCount from ControlGain,
// IntegralTime and DerivativeTime; a factor whose divisor is 0 keeps its earlier value.
void PrepareControlCoefficients(LoggerState& state);

// Serves analogue output number state.ScanChannel (so output k on the pass of channel k + 1).
// Only outputs 1 and 2 have a port offset in the card's port table; an output beyond them is
// computed (OutputVolts, DacCode) but nothing is written to the card for it.
void ControlAnalogOutput(LoggerState& state, pc::Machine& machine);

// Writes state.DacCode, held to 0..FullScale - 1, to CardBasePort + DacPortOffset: the low byte,
// then (except for card kind 4) bits 8-11 to the next port.
void WriteAnalogOutput(LoggerState& state, pc::Machine& machine);

// The size of one D/A step for a channel's gain code: (MaxVoltage / gain) / FullScale.
// A zero divisor is run-time error 11, except that the resident logger takes gain 0 as 1.
float DacStep(const LoggerState& state, int16_t gain);

// A store into one of the control services' 16-bit integers (IntegralSum, a D/A code, an 8255
// output byte), to the nearest whole number. Beyond -32768..32767 it is run-time error 6 in the
// data logger; the resident logger holds it to that range, and WriteAnalogOutput then holds a
// D/A code to the converter's range. (The resident logger's output bytes never reach the hold:
// a held byte of 32767 would switch on all the port's lines, so a line that does not fit is
// left off instead; see ScanDigitalIo.)
int16_t ControlStore(const LoggerState& state, double value);

// Whether analogue output `output` has a port offset in the card's port table.
inline bool HasOutputPort(long output) { return output == 1 || output == 2; }

}  // namespace shared
