#pragma once
// The background loggers' conversion of one raw reading into the engineering value a scan keeps.
#include "shared/logger_state.h"

namespace tsr {

// Converts `reading` (card counts, a mean of readings or a demonstration value) for channel
// `channel_no` (1..16) and stores the value at state.ScanValues[value_index], or stores nothing
// for a raw 0 and for a negative value of a zero-clamped channel. `reading` is 0 on return.
//
// A bipolar channel that is linearised takes its table points at the raw positions
// (k - 1) x FS/10, as the points of a bipolar channel run from minus to plus the input range;
// only the scaled form shifts the reading by FS/2 first.
void ConvertReading(shared::LoggerState& state, float& reading, int channel_no, int value_index);

}  // namespace tsr
