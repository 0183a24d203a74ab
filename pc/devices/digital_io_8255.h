#pragma once
// The digital i/o of a card: an 8255 whose two input bytes are set from outside and whose two
// output latches and mode writes are kept. The input and output ports lie where the card
// puts them (they may be the same two ports).
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/devices/card_board.h"

namespace pc::devices {

class DigitalIo8255 : public CardPart {
 public:
  DigitalIo8255(std::optional<uint16_t> control_port, uint16_t input_port, uint16_t output_port);

  // Input lines 0-7 at the input port, 8-15 at the next one; a set bit reads high.
  void SetInputs(uint16_t lines) { inputs_ = lines; }
  // The last byte written to output port 0 (the output port) or 1 (the next one).
  uint8_t OutputLatch(int index) const { return latches_.at(static_cast<size_t>(index)); }
  const std::vector<uint8_t>& mode_writes() const { return mode_writes_; }

  bool Drives(uint16_t port) const override;
  bool Listens(uint16_t port) const override;
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  std::optional<uint16_t> control_port_;
  uint16_t input_port_, output_port_;
  uint16_t inputs_ = 0;
  std::array<uint8_t, 2> latches_{};
  std::vector<uint8_t> mode_writes_;
};

}  // namespace pc::devices
