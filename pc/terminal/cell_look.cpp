#include "pc/terminal/cell_look.h"

#include <initializer_list>

namespace pc::terminal {
namespace {

// Terminal colours on which black text reads better than grey: green, brown, cyan and grey.
bool IsLightBackground(int terminal_colour) {
  return terminal_colour == 2 || terminal_colour == 3 || terminal_colour == 6 ||
         terminal_colour == 7;
}

}  // namespace

CellLook LookOf(uint8_t attribute, bool monochrome, ColourDepth depth) {
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4 & 7) | (attribute & 0x80 ? 8 : 0);
  bool underline = false;
  if (monochrome) {
    // The monochrome adapter knows only these looks; other attributes show as normal text.
    const int kind = attribute & 0x77;
    if (kind == 0x00) {
      foreground = background = 0;
    } else if (kind == 0x70) {
      foreground = 0;
      background = 7;
    } else {
      foreground = 7 | (attribute & 8);
      background = 0;
      underline = (attribute & 7) == 1;
    }
  }

  CellLook look;
  look.underline = underline;
  switch (depth) {
    case ColourDepth::kSixteenOnSixteen:
      look.foreground = TerminalColour(foreground);
      look.background = TerminalColour(background);
      break;
    case ColourDepth::kSixteen:
      look.foreground = TerminalColour(foreground);
      look.background = TerminalColour(background & 7);
      break;
    case ColourDepth::kEight:
      look.bold = (foreground & 8) != 0;
      look.foreground = TerminalColour(foreground & 7);
      look.background = TerminalColour(background & 7);
      break;
    case ColourDepth::kNone:
      look.bold = (foreground & 8) != 0;
      look.reverse = (background & 7) != 0;
      return look;
  }
  // Two colours that the terminal can only show as one (dark grey on black, green on bright
  // green): the text takes the colour that stands out on that background, rather than vanish or
  // hang on bold being shown bright.
  if (foreground != background && look.foreground == look.background) {
    look.foreground = IsLightBackground(look.background) ? 0 : 7;
    look.bold = false;
  }
  return look;
}

namespace {

int Foregrounds(ColourDepth depth) { return depth == ColourDepth::kEight ? 8 : 16; }
int Backgrounds(ColourDepth depth) { return depth == ColourDepth::kSixteenOnSixteen ? 16 : 8; }
int Combinations(ColourDepth depth) {
  return depth == ColourDepth::kNone ? 0 : Foregrounds(depth) * Backgrounds(depth);
}

}  // namespace

ColourScheme SchemeFor(bool has_colours, int colours, int pairs) {
  if (!has_colours) return {};
  for (ColourDepth depth :
       {ColourDepth::kSixteenOnSixteen, ColourDepth::kSixteen, ColourDepth::kEight}) {
    if (colours < Foregrounds(depth) || colours < Backgrounds(depth)) continue;
    if (pairs > Combinations(depth)) return {depth, false};
    if (pairs == Combinations(depth)) return {depth, true};
  }
  return {};
}

int PairOf(const CellLook& look, const ColourScheme& scheme) {
  if (scheme.depth == ColourDepth::kNone) return 0;
  const int index = look.background * Foregrounds(scheme.depth) + look.foreground;
  if (!scheme.default_pair_is_grey_on_black) return 1 + index;
  // Grey on black (index 7) takes pair 0, and black on black (index 0) its place.
  if (index == 7) return 0;
  return index == 0 ? 7 : index;
}

int PairsUsed(const ColourScheme& scheme) {
  const int combinations = Combinations(scheme.depth);
  if (combinations == 0) return 0;
  return scheme.default_pair_is_grey_on_black ? combinations : combinations + 1;
}

PairColours ColoursOfPair(int pair, const ColourScheme& scheme) {
  int index = scheme.default_pair_is_grey_on_black ? pair : pair - 1;
  if (scheme.default_pair_is_grey_on_black && (pair == 0 || pair == 7)) index = pair == 0 ? 7 : 0;
  const int foregrounds = Foregrounds(scheme.depth);
  return {index % foregrounds, index / foregrounds};
}

}  // namespace pc::terminal
