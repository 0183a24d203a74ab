#include "pc/devices/dac_latches.h"

namespace pc::devices {

DacLatches::DacLatches(std::vector<DacOutputPorts> outputs) {
  for (const DacOutputPorts& ports : outputs) latches_.push_back({ports});
}

int DacLatches::Code(int output) const {
  const Latch& latch = latches_.at(static_cast<size_t>(output - 1));
  return latch.low | (latch.ports.has_high_byte ? (latch.high & 0x0F) << 8 : 0);
}

bool DacLatches::Listens(uint16_t port) const {
  for (const Latch& latch : latches_) {
    if (port == latch.ports.low_port) return true;
    if (latch.ports.has_high_byte && port == latch.ports.low_port + 1) return true;
  }
  return false;
}

void DacLatches::Out(uint16_t port, uint8_t value) {
  for (Latch& latch : latches_) {
    if (port == latch.ports.low_port) latch.low = value;
    if (latch.ports.has_high_byte && port == latch.ports.low_port + 1) latch.high = value;
  }
}

}  // namespace pc::devices
