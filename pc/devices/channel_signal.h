#pragma once
// The signal on one simulated analogue input, in counts of the card, as a function of machine
// time and of the number of conversions taken of that channel.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc::devices {

struct ChannelSignal {
  enum class Shape { kConstant, kRamp, kSine, kList };
  Shape shape = Shape::kConstant;
  double level = 0;             // constant: the count; ramp: the first count; sine: the offset
  double end_or_amplitude = 0;  // ramp: the count reached at the end of a period; sine: amplitude
  double period_seconds = 0;    // ramp and sine; 0 or less holds the ramp at its first count
  std::vector<int> counts;      // list: one count per conversion, in turn, from the first again

  static ChannelSignal Constant(double count);
  static ChannelSignal Ramp(double from, double to, double period_seconds);
  static ChannelSignal Sine(double offset, double amplitude, double period_seconds);
  static ChannelSignal List(std::vector<int> counts);

  // The (unclamped) count at `micros` for the `conversion`-th conversion (from 0).
  double CountAt(int64_t micros, uint64_t conversion) const;
};

// "const:C", "ramp:FROM:TO:PERIOD", "sine:OFFSET:AMPLITUDE:PERIOD" (period in seconds, more
// than 0), "list:A,B,C"; finite numbers only. On failure returns false and sets `error`.
bool ParseChannelSignal(std::string_view text, ChannelSignal& signal, std::string& error);

// Slow sines and ramps within 0 .. 2^bits - 1 for channel 0..15, each channel different.
ChannelSignal DefaultChannelSignal(int channel, int bits);

}  // namespace pc::devices
