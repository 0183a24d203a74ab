#include "pc/devices/digital_io_8255.h"

namespace pc::devices {

DigitalIo8255::DigitalIo8255(std::optional<uint16_t> control_port, uint16_t input_port,
                             uint16_t output_port)
    : control_port_(control_port), input_port_(input_port), output_port_(output_port) {}

bool DigitalIo8255::Drives(uint16_t port) const {
  return port == input_port_ || port == input_port_ + 1;
}

bool DigitalIo8255::Listens(uint16_t port) const {
  return port == output_port_ || port == output_port_ + 1 || port == control_port_;
}

uint8_t DigitalIo8255::In(uint16_t port) {
  if (port == input_port_) return static_cast<uint8_t>(inputs_ & 0xFF);
  if (port == input_port_ + 1) return static_cast<uint8_t>(inputs_ >> 8);
  return 0xFF;
}

void DigitalIo8255::Out(uint16_t port, uint8_t value) {
  if (port == control_port_) {
    mode_writes_.push_back(value);
    return;
  }
  if (port == output_port_ || port == output_port_ + 1) {
    latches_[port == output_port_ ? 0 : 1] = value;
  }
}

}  // namespace pc::devices
