#pragma once
// What the terminal is sent for a code page 437 code. A terminal whose character set is UTF-8
// shows every glyph; any other gets the box, block and shade pieces from its line-drawing set
// and the rest of the glyphs in their nearest ASCII forms.
#include <cstdint>

namespace pc::terminal {

struct CellGlyph {
  // The character, or with `line_drawing` the line-drawing set's letter for the piece ('q'
  // horizontal line, 'x' vertical line, 'l' 'k' 'm' 'j' corners, 't' 'u' 'v' 'w' tees, 'n' cross,
  // 'a' shade, '0' block), which the terminal library turns into the terminal's own form.
  char32_t character = U' ';
  bool line_drawing = false;
  bool operator==(const CellGlyph&) const = default;
};

CellGlyph GlyphOf(uint8_t code, bool unicode_terminal);

}  // namespace pc::terminal
