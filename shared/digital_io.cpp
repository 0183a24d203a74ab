#include "shared/digital_io.h"

#include <cmath>

#include "pc/runtime/basic_numbers.h"
#include "pc/runtime_error.h"
#include "shared/card_access.h"
#include "shared/output_control.h"

namespace shared {

namespace {

int16_t& OutputByte(LoggerState& state, long offset) {
  if (offset < 0 || offset >= static_cast<long>(state.DigitalOutputBytes.size())) {
    throw pc::RuntimeError(pc::kSubscriptOutOfRange);
  }
  return state.DigitalOutputBytes[static_cast<size_t>(offset)];
}

uint16_t CardPort(const LoggerState& state, long offset) {
  return static_cast<uint16_t>((state.CardBasePort + offset) & 0xFFFF);
}

// Adds the weight 2 ^ exponent (taken to the nearest integer) to an output byte.
void AddLine(const LoggerState& state, int16_t& byte, double exponent) {
  const double weight = std::pow(2.0, exponent);
  if (TraitsOf(state.variant).mends_control_faults) {
    // Held to 32767 the byte would have all eight lines on (heaters, pumps): a line that does
    // not fit is left off, and the lines that fit keep their own.
    const double whole = std::nearbyint(weight);
    if (!(whole <= 32767 && byte + whole <= 32767)) return;
  }
  byte = ControlStore(state, byte + static_cast<double>(ControlStore(state, weight)));
}

bool ReadInput(LoggerState& state, pc::Machine& machine, int i, int n) {
  const double half = n / 2.0;
  long port_offset = state.DigitalInPort;
  int bit = i - 1;
  if (!(i - 1 < half)) {
    port_offset += 1;
    bit = pc::runtime::ToInteger(i - 1 - half);
  }
  const int value = machine.ports().In(CardPort(state, port_offset));
  return bit >= 0 && bit < 8 && (value >> bit & 1) != 0;
}

// Whether digital channel i's output is on this scan by its trigger rule.
bool OutputOn(LoggerState& state, long i, bool input_high) {
  const ChannelLine& c = ChannelAt(state, i);
  auto x = [&state, i] {
    return ScanValueAt(state, (state.ScanCount - 1L) * state.config.global.ChannelCount + i);
  };
  switch (c.DigitalTrigger) {
    case 1:
      return !(x() < c.AlarmHigh);
    case 2:
      return !(x() > c.AlarmLow);
    case 3:
      return input_high;
    case 4:
      return !input_high;
    default:
      return true;
  }
}

void DriveAnalogOutput(LoggerState& state, pc::Machine& machine, long i) {
  const ChannelLine& c = ChannelAt(state, i);
  const double volts = c.DigitalOutputTarget;
  state.OutputVolts[static_cast<size_t>(i)] = static_cast<float>(volts);
  const float step = DacStep(state, c.ChannelGain);
  state.DacCode = ControlStore(state, std::floor(pc::runtime::DivideSingle(volts, step)));
  if (!HasOutputPort(i)) return;
  state.DacPortOffset = state.OutputPortOffset[static_cast<size_t>(i)];
  WriteAnalogOutput(state, machine);
}

}  // namespace

void ScanDigitalIo(LoggerState& state, pc::Machine& machine) {
  const VariantTraits& traits = TraitsOf(state.variant);
  const int n = state.DigitalInputCount;
  const long out = state.DigitalOutPort;
  const bool ppi_card = state.card.CardKind == 4 || state.card.CardKind == 7;
  OutputByte(state, out) = 0;
  OutputByte(state, out + 1) = 0;
  if (ppi_card) machine.ports().Out(CardPort(state, state.PpiControlPort), 0x9B);
  for (int i = 1; i <= n; ++i) {
    const ChannelLine& c = ChannelAt(state, i);
    const bool high = c.DigitalMonitor == 1 && ReadInput(state, machine, i, n);
    std::string& trace = state.DigitalHistory.at(static_cast<size_t>(i));
    trace += static_cast<char>(high ? kHighTraceMark : traits.low_trace_mark);
    if (high && traits.counts_events) ++state.EventCounts.at(static_cast<size_t>(i));
    if (ppi_card) machine.ports().Out(CardPort(state, state.PpiControlPort), 0x80);

    if (c.DigitalOutputKind == 0 || !OutputOn(state, i, high)) continue;
    if (c.DigitalOutputKind == 1) {
      const int t = c.DigitalOutputTarget;
      const double half = n / 2.0;
      if (t < n + half + 1) AddLine(state, OutputByte(state, out), t - n - 1);
      if (t > n + half) AddLine(state, OutputByte(state, out + 1), t - n - half - 1);
    } else {
      DriveAnalogOutput(state, machine, i);
    }
  }
  for (long offset = out; offset <= out + 1; ++offset) {
    const int16_t byte = OutputByte(state, offset);
    if (byte != 0) machine.ports().Out(CardPort(state, offset), byte);
  }
}

}  // namespace shared
