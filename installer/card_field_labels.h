#pragma once
// The labels of the 12 card description fields (UTF-8), as the A/d menu and the card's
// specification box show them in front of each field.
#include <array>
#include <string_view>

namespace installer {

inline constexpr std::array<std::string_view, 12> kCardFieldLabels = {
    "│   resolution=", "│     channels=", "│diff/se input=", "│  max.voltage=",
    "│ max.sampling=", "│  gain ranges=", "│counter/timer=", "│  ext.trigger=",
    "│data transfer=", "│ base address=", "│analog output=", "│  digital i/o="};

}  // namespace installer
