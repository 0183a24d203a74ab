#include "tsr/convert_reading.h"

#include "pc/runtime/basic_numbers.h"

namespace tsr {
namespace {

// The straight line through the two table points of the band the value falls in; band 0
// continues below 0 and band 9 beyond full scale.
float Linearise(float v, const std::array<float, shared::kLinearisationPoints + 1>& table,
                double full_scale) {
  const double band_width = full_scale / 10;
  int band = 0;
  for (int j = 1; j <= 9; ++j) {
    if (v >= j * band_width) band = j;
  }
  const double lower = table[band + 1];
  const double upper = table[band + 2];
  return pc::runtime::ToSingle(lower + (v - band * band_width) * (upper - lower) / band_width);
}

}  // namespace

void ConvertReading(shared::LoggerState& state, float& reading, int channel_no, int value_index) {
  float v = reading;
  reading = 0;
  if (v == 0) return;

  const shared::GlobalLine& global = state.config.global;
  const shared::ChannelLine& channel = state.config.channel[channel_no];
  const double full_scale = state.FullScale;
  const bool bipolar = global.Polarity == 2;

  if (global.LinearisationSwitch == "on ") {
    v = Linearise(v, state.config.LinearisationTable[channel_no], full_scale);
  } else {
    if (bipolar) v = pc::runtime::ToSingle(v - full_scale / 2);
    v = pc::runtime::ToSingle(v / full_scale * global.MaxVoltage);
  }

  v = pc::runtime::ToSingle(
      pc::runtime::ToSingle(static_cast<double>(v) * channel.ChannelMultiplier) -
      static_cast<double>(channel.ChannelOffset));

  if (channel.ZeroClamp == 1.0f && v < 0) return;

  if (v > 0 && v < 0.1f) v = 0.1f;
  if (v < 0 && v > -0.1f) v = -0.1f;

  state.ScanValues[static_cast<size_t>(value_index)] = v;
}

}  // namespace tsr
