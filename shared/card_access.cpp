#include "shared/card_access.h"

#include <cmath>

#include "pc/basic_numbers.h"
#include "pc/number_text.h"
#include "pc/runtime_error.h"
#include "shared/card_program_layout.h"

namespace shared {

namespace {

using card_line::kAddress;
using card_line::kCommand;
using card_line::kCount;
using card_line::kSubLineFields;
using card_line::kSuffix;
using card_line::kWaitCode;

uint16_t Port(long address) { return static_cast<uint16_t>(address & 0xFFFF); }

// Reads `port` at least once, until `done` holds for the value read or the wait's bound runs
// out; the last value read is returned either way (see kCardWaitLimitMicros). A wait that runs
// out marks the scan, whose later waits then stop after their first read.
template <class Done>
uint8_t PollCard(LoggerState& state, pc::Machine& machine, uint16_t port, Done done) {
  constexpr int64_t kMaxPolls = kCardWaitLimitMicros / kCardPollMicros + 1;
  const int64_t deadline = machine.clock().NowMicros() + kCardWaitLimitMicros;
  for (int64_t polls = 1;; ++polls) {
    const uint8_t value = machine.ports().In(port);
    if (done(value) || state.CardWaitsGivenUp) return value;
    if (polls >= kMaxPolls || machine.clock().NowMicros() >= deadline) {
      state.CardWaitsGivenUp = true;
      return value;
    }
    machine.clock().Consume(kCardPollMicros);
    if (polls % 1024 == 0) machine.Poll();
  }
}

char CharAt(std::string_view line, int column) {
  const size_t index = static_cast<size_t>(column - 1);
  return index < line.size() ? line[index] : '\0';
}

// The single digit a card program line holds at `column` (VAL of one character).
int DigitAt(std::string_view line, int column) {
  const char c = CharAt(line, column);
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

int HexDigitValue(char c) {
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

int16_t& ProgramSlot(std::array<int16_t, 14>& table, long index) {
  if (index < 0 || index >= static_cast<long>(table.size())) {
    throw pc::RuntimeError(pc::kSubscriptOutOfRange);
  }
  return table[static_cast<size_t>(index)];
}

const std::string& ProgramLine(const LoggerState& state, long line) {
  if (line < 0 || line >= kCardProgramEntries) throw pc::RuntimeError(pc::kSubscriptOutOfRange);
  return state.card.CardProgram[static_cast<size_t>(line)];
}

int16_t FieldInteger(const LoggerState& state, int field) {
  return pc::ToInteger(pc::NumberValue(state.card.CardDescription[static_cast<size_t>(field)]));
}

float Combine(int formula, int16_t b, int16_t e, float reading) {
  switch (formula) {
    case 1:
      return static_cast<float>(256 * b + e);
    case 2:
      return static_cast<float>(256 * e + b - 2048);
    case 3:
      return static_cast<float>(256 * (b - 16 * (b >> 4)) + e);
    case 4:
      return static_cast<float>(16 * e) + static_cast<float>(b) / 16.0f;
    default:
      return reading;
  }
}

float ReadKind8(LoggerState& state, pc::Machine& machine) {
  const long base = TraitsOf(state.variant).kind8_base;
  pc::PortBus& ports = machine.ports();
  ports.Out(Port(base + 3), 0x83);
  ports.Out(Port(base), 0);
  ports.Out(Port(base), state.ScanChannel);
  const int low = ports.In(Port(base));
  const int high = ports.In(Port(base + 2));
  return static_cast<float>(256 * high + low);
}

}  // namespace

ChannelLine& ChannelAt(LoggerState& state, long index) {
  if (index < 0 || index > kChannels) throw pc::RuntimeError(pc::kSubscriptOutOfRange);
  return state.config.channel[static_cast<size_t>(index)];
}

float& ScanValueAt(LoggerState& state, long index) {
  if (index < 0 || index >= static_cast<long>(state.ScanValues.size())) {
    throw pc::RuntimeError(pc::kSubscriptOutOfRange);
  }
  return state.ScanValues[static_cast<size_t>(index)];
}

int32_t HexFieldValueUnbounded(std::string_view hex_text) {
  int32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    value = value * 16 + (i < hex_text.size() ? HexDigitValue(hex_text[i]) : 0);
  }
  return value;
}

int16_t HexFieldValue(std::string_view hex_text) {
  return pc::ToInteger(HexFieldValueUnbounded(hex_text));
}

std::string_view HexFieldAt(std::string_view line, int column) {
  return FieldAt(line, LineField{column, 4});
}

float RunCardProgram(LoggerState& state, pc::Machine& machine) {
  pc::PortBus& ports = machine.ports();
  float reading = 0;
  const int16_t line_count = pc::ToInteger(state.card.ProgramLineCount);
  for (long line = 1; line <= line_count; ++line) {
    const std::string_view text = ProgramLine(state, line);
    const char wait_letter = CharAt(text, kWaitCode.column);
    const char command_letter = CharAt(text, kCommand.column);
    const char address_letter = CharAt(text, kAddress.column);
    if (wait_letter == 'l') machine.SpinLoop(DigitAt(text, kCount.column));
    if (wait_letter == 'w' || wait_letter == 's' || wait_letter == 'c') {
      const uint16_t wait_port = Port(HexFieldValue(HexFieldAt(text, kAddress.column)));
      const int mask = HexFieldValue(HexFieldAt(text, kSuffix.column)) & 0xFF;
      PollCard(state, machine, wait_port, [mask](uint8_t value) { return (value & mask) != 0; });
    }
    if (command_letter == 'w') {
      const long value = CharAt(text, kSuffix.column) == 'c'
                             ? state.ScanChannel
                             : HexFieldValue(HexFieldAt(text, kSuffix.column));
      ports.Out(Port(HexFieldValue(HexFieldAt(text, kAddress.column))), value);
    }
    if (command_letter == 'r') {
      ProgramSlot(state.ProgramLineBytes, line) =
          ports.In(Port(HexFieldValue(HexFieldAt(text, kAddress.column))));
    }
    if (address_letter == 'a') {
      ProgramSlot(state.ProgramLineAux, line) =
          ports.In(Port(HexFieldValue(HexFieldAt(text, kSubLineFields.column))));
    }
    if (address_letter == 'c') {
      const int16_t b = ProgramSlot(state.ProgramLineBytes, line - 2);
      const int16_t e = ProgramSlot(state.ProgramLineBytes, line - 1);
      reading = Combine(DigitAt(text, kCount.column), b, e, reading);
    }
  }
  return reading;
}

float ReadBuiltInCard(LoggerState& state, pc::Machine& machine, int kind) {
  pc::PortBus& ports = machine.ports();
  const int16_t channel = state.ScanChannel;
  switch (kind) {
    case 1: {
      ports.Out(0x302, 0);
      ports.Out(0x303, channel);
      const int low = ports.In(0x300);
      const int high = ports.In(0x301) & 15;
      return static_cast<float>(256 * high + low);
    }
    case 2: {
      ports.Out(0x302, pc::ToInteger(32.0 * ChannelAt(state, channel).ChannelGain + channel));
      ports.Out(0x303, 0);
      PollCard(state, machine, 0x301, [](uint8_t value) { return (value & 0x20) == 0; });
      const int low = ports.In(0x300);
      const int high = ports.In(0x301);
      return static_cast<float>(256 * high + low);
    }
    case 3: {
      ports.Out(0x300, 0);
      PollCard(state, machine, 0x308, [](uint8_t value) { return value != 0; });
      const int low = ports.In(0x300);
      const int high = ports.In(0x301);
      return static_cast<float>(16 * high) + static_cast<float>(low) / 16.0f;
    }
    case 4: {
      ports.Out(0x170, 0);
      ports.Out(0x170, channel);
      for (int i = 0; i < 10; ++i) ports.In(0x171);
      return static_cast<float>(ports.In(0x171));
    }
    case 5: {
      const GlobalLine& g = state.config.global;
      ports.Out(Port(g.GenericSelectPort), 0);
      ports.Out(Port(g.GenericBase), channel);
      for (int i = 0; i < state.GenericDummyCount1; ++i) ports.In(Port(g.GenericDummyPort1));
      for (int i = 0; i < state.GenericDummyCount2; ++i) ports.In(Port(g.GenericDummyPort2));
      const int high = ports.In(Port(g.GenericHighPort));
      const int low = ports.In(Port(g.GenericLowPort));
      return static_cast<float>(256 * (high & 15) + low);
    }
    case 6: {
      const int16_t gain = ChannelAt(state, channel).ChannelGain;
      ports.Out(0x22A, channel);
      for (int i = 0; i < 2; ++i) {
        if (gain != 0) ports.Out(0x229, gain);
        ports.Out(0x22C, 0);
      }
      const int status = PollCard(state, machine, 0x225, [](uint8_t value) { return value <= 15; });
      const int low = ports.In(0x224);
      return static_cast<float>(256 * status + low - 2048);
    }
    case 7: {
      ports.Out(0x702, 16L * channel + 2);
      ports.Out(0x702, 16L * channel + 3);
      ports.Out(0x702, 16L * channel + 1);
      machine.SpinLoop(40);
      const int low = ports.In(0x700);
      const int high = ports.In(0x701);
      return static_cast<float>(256 * high + low);
    }
    case 8:
      return ReadKind8(state, machine);
    default:
      return 0;
  }
}

float ReadChannel(LoggerState& state, pc::Machine& machine) {
  const int16_t kind = state.card.CardKind;
  if (kind == 0) return RunCardProgram(state, machine);
  if (kind >= 1 && kind <= 8) return ReadBuiltInCard(state, machine, kind);
  return 0;
}

void ParseGenericPorts(LoggerState& state) {
  if (state.card.CardKind != 5 && state.card.CardKind != 55) return;
  auto port_of = [&state](long line) {
    return HexFieldValue(HexFieldAt(ProgramLine(state, line), kAddress.column));
  };
  GlobalLine& g = state.config.global;
  g.GenericSelectPort = port_of(2);
  g.GenericBase = port_of(3);
  g.GenericDummyPort1 = port_of(4);
  state.GenericDummyCount1 = static_cast<int16_t>(DigitAt(ProgramLine(state, 4), kCount.column));
  g.GenericDummyPort2 = port_of(5);
  state.GenericDummyCount2 = static_cast<int16_t>(DigitAt(ProgramLine(state, 5), kCount.column));
  g.GenericHighPort = port_of(6);
  g.GenericLowPort = port_of(7);
}

void PrepareCardForScan(LoggerState& state, pc::Machine& machine) {
  pc::PortBus& ports = machine.ports();
  const VariantTraits& traits = TraitsOf(state.variant);
  state.CardWaitsGivenUp = false;
  switch (state.card.CardKind) {
    case 1:
      ports.Out(0x303, 0);
      break;
    case 3: {
      ports.Out(0x309, 0x70);
      if (ports.In(0x309) == 0x70) throw pc::RuntimeError(pc::kCardFault);
      ports.Out(0x308, 1);
      const long count = state.config.global.ChannelCount;
      ports.Out(0x302, traits.kind3_count_times_16 ? 16 * count + 1 : count - 16);
      break;
    }
    case 6:
      ports.Out(0x22B, 1);
      break;
    case 7:
      ports.Out(0x703, 0x92);
      ports.Out(0x702, 2);
      ports.In(0x700);
      ports.In(0x701);
      machine.SpinLoop(100);
      ports.In(0x700);
      ports.In(0x701);
      break;
    case 8:
      if (traits.kind8_prepared) {
        ports.Out(Port(traits.kind8_base + 3), 0x83);
        ports.Out(Port(traits.kind8_base + 2), 0xFF);
      }
      break;
    default:
      break;
  }
}

void SetCardPorts(LoggerState& state) {
  auto set = [&state](int16_t base, int16_t ppi, int16_t in, int16_t out, int16_t dac1,
                      int16_t dac2) {
    state.CardBasePort = base;
    state.PpiControlPort = ppi;
    state.DigitalInPort = in;
    state.DigitalOutPort = out;
    state.OutputPortOffset[1] = dac1;
    state.OutputPortOffset[2] = dac2;
  };
  switch (state.card.CardKind) {
    case 3:
      set(0x300, 0, 3, 3, 4, 6);
      break;
    case 4:
      set(0x170, 0x0B, 0x0C, 0x0D, 2, 3);
      break;
    case 5:
      set(state.config.global.GenericBase, 0, 0, 0, 6, 4);
      break;
    case 6:
      set(0x220, 0, 6, 0x0D, 4, 6);
      break;
    case 7:
      set(0x702, 0x0B, 8, 9, 0x0C, 0x10);
      break;
    default:
      break;
  }
}

void DeriveCardLimits(LoggerState& state) {
  state.DigitalLineCount = FieldInteger(state, 12);
  state.DigitalInputCount = pc::ToInteger(state.DigitalLineCount / 2.0);
  state.AnalogOutputCount = FieldInteger(state, 11);
  state.CurrentChannel = 1;
  state.FullScale = pc::PowerOfTwoInteger(FieldInteger(state, 1));
  int16_t& count = state.config.global.ChannelCount;
  const int16_t card_channels = FieldInteger(state, 2);
  if (card_channels < count) count = card_channels;
  if (count > kChannels) count = kChannels;
}

void ApplyCardDescription(LoggerState& state) {
  state.config.global.MaxVoltage = pc::SingleValue(state.card.CardDescription[4]);
  if (pc::NumberValue(state.card.CardDescription[6]) == 0) {
    for (long i = 1; i <= state.config.global.ChannelCount; ++i)
      ChannelAt(state, i).ChannelGain = 1;
  }
}

}  // namespace shared
