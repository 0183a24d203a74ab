#pragma once
// The digital i/o scan: reads the monitored digital inputs, extends their traces and sets the
// digital and analogue outputs of each digital channel by its trigger rule.
#include "pc/machine.h"
#include "shared/logger_state.h"

namespace shared {

// One pass per scan, in the form of state.variant; when it runs is the caller's business.
// A digital channel of output kind 0 drives nothing (in both variants); kind 1 adds its line's
// weight to a DigitalOutputBytes byte (a sum past 16 bits is run-time error 6 in the data
// logger; the resident logger adds nothing for a weight that does not fit 16 bits or would take
// the sum past 32767); any other kind drives an analogue output: digital channel i drives
// analogue output i when that output has a port (i = 1, 2), else none.
// The event-counter card (kind 10) is not read here.
void ScanDigitalIo(LoggerState& state, pc::Machine& machine);

}  // namespace shared
