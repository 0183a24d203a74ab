#pragma once
// What the card library's files share: the vendor cards (card_library_vendors.cpp), the library
// menu and the vendor list (card_library.cpp), the selected-card menu
// (card_library_selected.cpp) and the looks at a card (card_library_views.cpp).
#include <array>
#include <cstdint>
#include <string_view>

#include "installer/installer.h"

namespace installer {

// A line of the vendor list: the list line (UTF-8, 21 columns), how many characters of its
// name field go into the card title, and the base name of the card's file (+ ".ad").
struct VendorCard {
  std::string_view list_line;
  int16_t title_length;
  std::string_view base_name;
};
inline constexpr int kVendorCardCount = 19;
const std::array<VendorCard, kVendorCardCount>& VendorCards();

[[noreturn]] void ShowVendorList(Installer& install);
// Leaves the vendor list or the selected-card menu with no card selected: logo, library menu.
[[noreturn]] void DropSelectedCard(Installer& install);
// The menu of the vendor card just picked, over the logo.
[[noreturn]] void ShowSelectedCardMenu(Installer& install);
[[noreturn]] void StartProgrammerFromLibrary(Installer& install);
// Shows the card program of CardFileName, then the library menu.
[[noreturn]] void ViewCardProgram(Installer& install);
// The specification box of the card on file beside the library menu.
[[noreturn]] void ShowCardOnFile(Installer& install);

}  // namespace installer
