#pragma once
// The D/A outputs of a card: for each output a latch for the low byte and, on 12-bit
// converters, one for bits 8-11 at the next port.
#include <cstdint>
#include <vector>

#include "pc/devices/card_board.h"

namespace pc::devices {

struct DacOutputPorts {
  uint16_t low_port;
  bool has_high_byte;  // bits 8-11 at low_port + 1
};

class DacLatches : public CardPart {
 public:
  explicit DacLatches(std::vector<DacOutputPorts> outputs);  // outputs 1, 2, ... in order

  // The code output `output` (from 1) holds now.
  int Code(int output) const;

  bool Drives(uint16_t) const override { return false; }
  bool Listens(uint16_t port) const override;
  uint8_t In(uint16_t) override { return 0xFF; }
  void Out(uint16_t port, uint8_t value) override;

 private:
  struct Latch {
    DacOutputPorts ports;
    uint8_t low = 0, high = 0;
  };
  std::vector<Latch> latches_;
};

}  // namespace pc::devices
