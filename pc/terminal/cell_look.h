#pragma once
// How one BIOS text attribute looks on the host terminal: colour numbers in the terminal's
// (ANSI) order and the styles that stand in for what the terminal lacks.
#include <cstdint>

namespace pc::terminal {

enum class ColourDepth {
  kNone,             // no colours: reverse for a lit background, bold for bright
  kEight,            // 8 colours: a bright foreground is bold, backgrounds 0-7
  kSixteen,          // 16 foregrounds, backgrounds 0-7
  kSixteenOnSixteen  // 16 foregrounds on 16 backgrounds
};

struct CellLook {
  int foreground = 7;  // terminal colour numbers
  int background = 0;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// BIOS colour order (bit 0 blue, 1 green, 2 red, 3 bright) to the terminal's (bit 0 red, 2 blue).
constexpr int TerminalColour(int bios_colour) {
  return (bios_colour & 0b1010) | (bios_colour & 1) << 2 | (bios_colour & 4) >> 2;
}

// Attribute: low nibble foreground, bits 4-6 background, bit 7 bright background (no blink).
// `monochrome` reads it as the monochrome adapter does (normal, bright, underline, reverse,
// hidden). Two different colours that the terminal would show alike keep the background, and
// the text becomes black on a light one, grey on a dark one.
CellLook LookOf(uint8_t attribute, bool monochrome, ColourDepth depth);

// Which colour pairs stand for which colours. Pair 0 is the terminal's own default colours, so
// it is used only where the terminal has too few pairs otherwise: then it shows grey on black.
struct ColourScheme {
  ColourDepth depth = ColourDepth::kNone;
  bool default_pair_is_grey_on_black = false;
};
// The deepest scheme a terminal with these many colours and pairs can show.
ColourScheme SchemeFor(bool has_colours, int colours, int pairs);
// The pair of a look on a curses screen of the scheme, whose pairs 1 .. PairsUsed() - 1 would be
// set up with ColoursOfPair().
int PairOf(const CellLook& look, const ColourScheme& scheme);
int PairsUsed(const ColourScheme& scheme);
struct PairColours {
  int foreground, background;
};
PairColours ColoursOfPair(int pair, const ColourScheme& scheme);

}  // namespace pc::terminal
