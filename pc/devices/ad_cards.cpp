#include "pc/devices/ad_cards.h"

#include <algorithm>
#include <cmath>

namespace pc::devices {

AdConverter::AdConverter(const Clock& clock, ConverterSettings settings)
    : clock_(clock), settings_(std::move(settings)) {}

void AdConverter::Claim(std::initializer_list<uint16_t> drives,
                        std::initializer_list<uint16_t> listens) {
  drives_.insert(drives);
  listens_.insert(listens);
}

void AdConverter::Convert(int channel) {
  channel_ = channel & (kSimulatedChannels - 1);
  const uint64_t conversion = conversions_[static_cast<size_t>(channel_)]++;
  const int top = (1 << std::clamp(settings_.bits, 1, 16)) - 1;
  if (channel_ >= settings_.channels) {
    count_ = 0;
  } else {
    const double value =
        settings_.signals[static_cast<size_t>(channel_)].CountAt(clock_.NowMicros(), conversion);
    count_ = static_cast<int>(std::clamp(std::round(value), 0.0, static_cast<double>(top)));
  }
  busy_left_ = settings_.busy_polls;
}

bool AdConverter::Busy() {
  if (settings_.dead) return true;
  if (busy_left_ > 0) {
    --busy_left_;
    return true;
  }
  return false;
}

// --- kind 1 ---

Kind1Card::Kind1Card(const Clock& clock, ConverterSettings settings, uint16_t base)
    : AdConverter(clock, std::move(settings)), base_(base) {
  Claim({base, static_cast<uint16_t>(base + 1)},
        {static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

uint8_t Kind1Card::In(uint16_t port) {
  if (port == base_) return Low();
  return static_cast<uint8_t>((High() & 0x0F) | (last_channel() << 4));
}

void Kind1Card::Out(uint16_t port, uint8_t value) {
  if (port == base_ + 3) Convert(value);
}

// --- kind 2 ---

Kind2Card::Kind2Card(const Clock& clock, ConverterSettings settings)
    : AdConverter(clock, std::move(settings)) {
  Claim({0x300, 0x301}, {0x302, 0x303});
}

uint8_t Kind2Card::In(uint16_t port) {
  if (port == 0x300) return Low();
  return static_cast<uint8_t>((High() & 0x0F) | (Busy() ? 0x20 : 0));
}

void Kind2Card::Out(uint16_t port, uint8_t value) {
  if (port == 0x302) {
    selected_ = value & 0x1F;  // the gain bits above leave the simulated count alone
  } else {
    Convert(selected_);
  }
}

// --- kind 3 ---

Kind3Card::Kind3Card(const Clock& clock, ConverterSettings settings, bool check_register_fault)
    : AdConverter(clock, std::move(settings)), fault_(check_register_fault) {
  Claim({0x300, 0x301, 0x308, 0x309}, {0x300, 0x302, 0x308, 0x309});
}

uint8_t Kind3Card::In(uint16_t port) {
  switch (port) {
    case 0x300:
      return static_cast<uint8_t>((count() & 0x0F) << 4);
    case 0x301:
      return static_cast<uint8_t>((count() >> 4) & 0xFF);
    case 0x308:
      return Busy() ? 0 : 1;
    default:
      return fault_ ? check_register_ : 0;
  }
}

void Kind3Card::Out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x300:
      Convert(next_channel_);
      next_channel_ = (next_channel_ + 1) % std::max(1, settings().channels);
      break;
    case 0x302:
      next_channel_ = 0;
      break;
    case 0x309:
      check_register_ = value;
      break;
    default:
      break;
  }
}

// --- kind 4 ---

Kind4Card::Kind4Card(const Clock& clock, ConverterSettings settings)
    : AdConverter(clock, std::move(settings)) {
  Claim({0x171}, {0x170});
}

uint8_t Kind4Card::In(uint16_t) { return Low(); }

void Kind4Card::Out(uint16_t, uint8_t value) { Convert(value); }

// --- kind 6 ---

Kind6Card::Kind6Card(const Clock& clock, ConverterSettings settings)
    : AdConverter(clock, std::move(settings)) {
  Claim({0x224, 0x225}, {0x229, 0x22A, 0x22B, 0x22C});
}

uint8_t Kind6Card::In(uint16_t port) {
  if (port == 0x224) return Low();
  return Busy() ? 0x80 : static_cast<uint8_t>(High() & 0x0F);
}

void Kind6Card::Out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x22A:
      selected_ = value;
      break;
    case 0x22C:
      Convert(selected_);
      break;
    default:  // 229h, the gain, leaves the simulated count alone
      break;
  }
}

// --- kind 7 ---

Kind7Card::Kind7Card(const Clock& clock, ConverterSettings settings)
    : AdConverter(clock, std::move(settings)) {
  Claim({0x700, 0x701}, {0x702, 0x703});
}

uint8_t Kind7Card::In(uint16_t port) { return port == 0x700 ? Low() : High(); }

void Kind7Card::Out(uint16_t port, uint8_t value) {
  if (port != 0x702) return;
  if ((port_c_ & 2) != 0 && (value & 2) == 0) Convert(value >> 4);
  port_c_ = value;
}

// --- kind 8 ---

Kind8Card::Kind8Card(const Clock& clock, ConverterSettings settings, uint16_t base)
    : AdConverter(clock, std::move(settings)), base_(base) {
  Claim({base, static_cast<uint16_t>(base + 2)},
        {base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

uint8_t Kind8Card::In(uint16_t port) {
  return port == base_ ? Low() : static_cast<uint8_t>(High() & 0x0F);
}

void Kind8Card::Out(uint16_t port, uint8_t value) {
  if (port == base_) Convert(value);
}

// --- ports of one's choosing ---

ProgrammedCard::ProgrammedCard(const Clock& clock, ConverterSettings settings,
                               ProgrammedPorts ports)
    : AdConverter(clock, std::move(settings)), ports_(ports) {
  Claim({ports.low_port, ports.high_port}, {ports.channel_port});
  if (ports.status_port) Claim({*ports.status_port}, {});
}

uint8_t ProgrammedCard::In(uint16_t port) {
  if (port == ports_.status_port) return Busy() ? 0 : ports_.ready_mask;
  if (ports_.left_justified) {
    if (port == ports_.high_port) return static_cast<uint8_t>((count() >> 4) & 0xFF);
    return static_cast<uint8_t>((count() & 0x0F) << 4);
  }
  if (port == ports_.high_port) {
    const int nibble = ports_.channel_in_high_nibble ? last_channel() << 4 : 0;
    return static_cast<uint8_t>((High() & 0x0F) | nibble);
  }
  return Low();
}

void ProgrammedCard::Out(uint16_t, uint8_t value) { Convert(value); }

}  // namespace pc::devices
