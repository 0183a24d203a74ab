#pragma once
#include <cstdint>

namespace pc {

// The 16-bit registers that software interrupts pass.
struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  uint8_t al() const { return static_cast<uint8_t>(ax & 0xFF); }
  uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
  uint8_t bl() const { return static_cast<uint8_t>(bx & 0xFF); }
};

}  // namespace pc
