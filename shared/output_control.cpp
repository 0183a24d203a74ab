#include "shared/output_control.h"

#include <algorithm>
#include <cmath>

#include "pc/basic_numbers.h"
#include "pc/runtime_error.h"
#include "shared/card_access.h"

namespace shared {

namespace {

template <class Table>
auto& OutputSlot(Table& table, long index) {
  if (index < 0 || index >= static_cast<long>(table.size())) {
    throw pc::RuntimeError(pc::kSubscriptOutOfRange);
  }
  return table[static_cast<size_t>(index)];
}

}  // namespace

int16_t ControlStore(const LoggerState& state, double value) {
  if (!TraitsOf(state.variant).mends_control_faults) return pc::ToInteger(value);
  if (std::isnan(value)) return 0;
  return static_cast<int16_t>(std::clamp(std::nearbyint(value), -32768.0, 32767.0));
}

float DacStep(const LoggerState& state, int16_t gain) {
  if (gain == 0 && TraitsOf(state.variant).mends_control_faults) gain = 1;
  const float volts_per_range = pc::DivideSingle(state.config.global.MaxVoltage, gain);
  return pc::DivideSingle(volts_per_range, state.FullScale);
}

void PrepareControlCoefficients(LoggerState& state) {
  for (long i = 1; i <= state.config.global.ChannelCount; ++i) {
    const ChannelLine& c = ChannelAt(state, i);
    if (c.ControlGain != 0)
      OutputSlot(state.ProportionalFactor, i) = pc::DivideSingle(1, c.ControlGain);
    if (c.IntegralTime != 0) {
      OutputSlot(state.IntegralFactor, i) = pc::DivideSingle(0.1f * c.ControlGain, c.IntegralTime);
    }
    OutputSlot(state.DerivativeFactor, i) =
        pc::DivideSingle(c.DerivativeTime * c.ControlGain, 0.1f);
  }
}

void ControlAnalogOutput(LoggerState& state, pc::Machine& machine) {
  const long k = state.ScanChannel;
  const ChannelLine& out = ChannelAt(state, k);
  if (!(out.ControlType > 0 && out.SetPoint > 0 && k <= state.AnalogOutputCount)) return;
  const float max_voltage = state.config.global.MaxVoltage;
  const float x = ScanValueAt(
      state, (state.ScanCount - 1L) * state.config.global.ChannelCount + out.CompareChannel);

  if (out.ControlType == 1) {
    // Two tests, not one choice: with a negative band (the file's values are not checked)
    // both may hold, and the second wins.
    const float half_band = out.ControlGain / 2;
    if (x < out.SetPoint - half_band) state.ControlOutput = max_voltage;
    if (x > out.SetPoint + half_band) state.ControlOutput = 0;
  } else if (out.ControlType == 2 || out.ControlType == 3) {
    const float e = std::fabs(out.SetPoint - x);
    state.ControlError = e;
    state.ControlOutput = OutputSlot(state.ProportionalFactor, k) * e;
    if (out.ControlType == 3) {
      state.IntegralSum = ControlStore(state, static_cast<double>(state.IntegralSum) + e);
      state.ControlOutput = state.IntegralSum * OutputSlot(state.IntegralFactor, k) +
                            state.ControlOutput +
                            OutputSlot(state.DerivativeFactor, k) * (e - state.LastError);
    }
  }
  const float e = state.ControlError;
  state.LastError = e;
  if (state.ControlOutput > max_voltage) {
    state.ControlOutput = max_voltage;
    state.IntegralSum = ControlStore(state, static_cast<double>(e) * max_voltage);
  }
  OutputSlot(state.OutputVolts, k) = state.ControlOutput;
  const float step = DacStep(state, out.ChannelGain);
  state.DacCode =
      ControlStore(state, 1.0 + std::floor(pc::DivideSingle(state.ControlOutput, step)));
  if (!HasOutputPort(k)) return;
  state.DacPortOffset = state.OutputPortOffset[static_cast<size_t>(k)];
  WriteAnalogOutput(state, machine);
}

void WriteAnalogOutput(LoggerState& state, pc::Machine& machine) {
  if (state.DacCode < 0) state.DacCode = 0;
  if (state.DacCode > state.FullScale - 1)
    state.DacCode = static_cast<int16_t>(state.FullScale - 1);
  const long port = static_cast<long>(state.CardBasePort) + state.DacPortOffset;
  machine.ports().Out(static_cast<uint16_t>(port & 0xFFFF), state.DacCode & 255);
  if (state.card.CardKind != 4) {
    machine.ports().Out(static_cast<uint16_t>((port + 1) & 0xFFFF), (state.DacCode & 3840) / 256);
  }
}

}  // namespace shared
