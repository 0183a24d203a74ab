#pragma once
// Small texts the installer's screens are built of.
#include <cstddef>
#include <string>
#include <string_view>

#include "pc/cp437.h"

namespace installer {

// One character (UTF-8, converted) `count` times: a box line's "─" run, a shadow's "█" row.
inline std::string Repeated(std::string_view utf8, size_t count) {
  const std::string one = pc::Cp437(utf8);
  std::string out;
  for (size_t i = 0; i < count; ++i) out += one;
  return out;
}

}  // namespace installer
