#include "pc/terminal/cell_glyph.h"

#include <string_view>

#include "pc/cp437.h"

namespace pc::terminal {
namespace {

// Codes B0h-DFh: shades, single and double lines (a double line is drawn single), blocks.
constexpr std::string_view kLinePieces =
    "aaaxuuukkuxkjjjk"   // B0
    "mvwtqnttmlvwtqnv"   // C0
    "vwwmmllnnjl00000";  // D0
constexpr uint8_t kFirstLinePiece = 0xB0;
constexpr uint8_t kSmallSquare = 0xFE;

// The nearest ASCII form of each code outside the printable ASCII range and the line pieces:
// accented letters their base letter, Greek letters the Latin one that reads or looks alike,
// symbols a character of the same shape or meaning.
constexpr std::string_view kControlForms =
    " @@*****#o#o+dd*"   // 00: 0 is an empty cell
    "><|!PS-|^v><L-^v";  // 10
constexpr char kHouseForm = '^';  // 7F
constexpr std::string_view kHighForms =
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--//!<>"   // A0
    "aBGpSsutFOOd8fen"   // E0
    "=+><||/~o..vn2# ";  // F0

}  // namespace

CellGlyph GlyphOf(uint8_t code, bool unicode_terminal) {
  if (unicode_terminal) return {Cp437ToUnicode(code), false};
  if (code >= kFirstLinePiece && code < kFirstLinePiece + kLinePieces.size()) {
    return {static_cast<char32_t>(kLinePieces[code - kFirstLinePiece]), true};
  }
  if (code == kSmallSquare) return {U'0', true};
  if (code < 0x20) return {static_cast<char32_t>(kControlForms[code]), false};
  if (code < 0x7F) return {code, false};
  if (code == 0x7F) return {static_cast<char32_t>(kHouseForm), false};
  const size_t at = code < kFirstLinePiece ? code - 0x80u : code - 0x80u - kLinePieces.size();
  return {static_cast<char32_t>(kHighForms[at]), false};
}

}  // namespace pc::terminal
