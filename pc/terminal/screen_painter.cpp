#include "pc/terminal/screen_painter.h"

#include <cstring>
#include <utility>

#include "pc/cp437.h"
#include "pc/terminal/cell_glyph.h"

namespace pc::terminal {
namespace {

// Unchanged cells between two changed ones on a row are written again when there are no more
// than this many: shorter than a cursor move, and text on the screen stays in one piece.
constexpr int kRewriteGap = 4;

// A line-drawing piece the terminal does not have, in ASCII.
char AsciiPiece(char letter) {
  switch (letter) {
    case 'q': return '-';
    case 'x': return '|';
    case 'a': return ':';
    case '0': return '#';
    default: return '+';  // corners, tees and the cross
  }
}

}  // namespace

ScreenPainter::ScreenPainter(TerminalControls controls, ColourScheme scheme, bool unicode)
    : controls_(std::move(controls)), scheme_(scheme) {
  const std::string& pieces = controls_.line_drawing_characters;
  const bool has_set = !controls_.line_drawing_on.empty() && !controls_.line_drawing_off.empty();
  for (int code = 0; code < 256; ++code) {
    const auto at = static_cast<size_t>(code);
    if (unicode) {
      glyphs_[at] = Cp437ToUtf8(std::string(1, static_cast<char>(code)));
      continue;
    }
    const CellGlyph glyph = GlyphOf(static_cast<uint8_t>(code), false);
    const char letter = static_cast<char>(glyph.character);
    if (!glyph.line_drawing) {
      glyphs_[at] = std::string(1, letter);
      continue;
    }
    size_t pair = 0;
    while (pair + 1 < pieces.size() && pieces[pair] != letter) pair += 2;
    if (has_set && pair + 1 < pieces.size()) {
      glyphs_[at] = std::string(1, pieces[pair + 1]);
      line_piece_[at] = true;
    } else {
      glyphs_[at] = std::string(1, AsciiPiece(letter));
    }
  }
}

void ScreenPainter::Forget() {
  known_ = false;
  look_.reset();
  row_ = column_ = -1;
  cursor_visible_.reset();
}

std::string ScreenPainter::Frame(const uint8_t* cells, bool monochrome, int cursor_row,
                                 int cursor_column, bool bell) {
  std::string out;
  cells_ = cells;
  monochrome_ = monochrome;
  const bool all = !known_ || monochrome != shown_monochrome_;
  if (!known_) {
    Normal(out);
    out += controls_.clear;
    look_.reset();
    row_ = column_ = 0;
  }
  if (all || std::memcmp(cells, shown_.data(), shown_.size()) != 0) {
    for (int index = 0; index < kCells; ++index) {
      const size_t at = static_cast<size_t>(index) * 2;
      if (all || cells[at] != shown_[at] || cells[at + 1] != shown_[at + 1]) {
        MoveTo(out, index / kColumns, index % kColumns);
        PutCell(out, index);
      }
    }
  }
  known_ = true;
  shown_monochrome_ = monochrome;

  const bool on_screen =
      cursor_row >= 1 && cursor_row <= kRows && cursor_column >= 1 && cursor_column <= kColumns;
  if (on_screen) MoveTo(out, cursor_row - 1, cursor_column - 1);
  ShowCursor(out, on_screen);
  if (bell) out += controls_.bell;
  cells_ = nullptr;
  return out;
}

std::string ScreenPainter::Message(const std::vector<std::string>& lines) {
  std::string out;
  Normal(out);
  out += controls_.clear;
  for (size_t line = 0; line < lines.size(); ++line) {
    if (line > 0) out += controls_.move(static_cast<int>(line), 0);
    out += lines[line];
  }
  Forget();
  ShowCursor(out, false);
  return out;
}

std::string ScreenPainter::Release() {
  std::string out;
  Normal(out);
  look_.reset();
  cursor_visible_.reset();
  ShowCursor(out, true);
  return out;
}

void ScreenPainter::MoveTo(std::string& out, int row, int column) {
  if (row == row_ && column == column_) return;
  if (row == row_ && column_ >= 0 && column > column_ && column - column_ <= kRewriteGap) {
    // The cells on the way show what they already show.
    while (column_ < column) PutCell(out, row * kColumns + column_);
    return;
  }
  out += controls_.move(row, column);
  row_ = row;
  column_ = column;
}

void ScreenPainter::SetLook(std::string& out, const CellLook& look) {
  if (look_ == look) return;
  // A style is turned off only by turning every one off, colours too.
  const bool reset = !look_ || (look_->bold && !look.bold) ||
                     (look_->underline && !look.underline) || (look_->reverse && !look.reverse);
  if (reset) Normal(out);
  const CellLook was = reset ? CellLook{} : *look_;
  if (look.bold && !was.bold) out += controls_.bold;
  if (look.underline && !was.underline) out += controls_.underline;
  if (look.reverse && !was.reverse) out += controls_.reverse;
  if (scheme_.depth != ColourDepth::kNone) {
    if (reset || was.foreground != look.foreground) out += controls_.foreground(look.foreground);
    if (reset || was.background != look.background) out += controls_.background(look.background);
  }
  look_ = look;
}

void ScreenPainter::PutCell(std::string& out, int index) {
  const size_t at = static_cast<size_t>(index) * 2;
  const uint8_t code = cells_[at];
  const uint8_t attribute = cells_[at + 1];
  SetLook(out, LookOf(attribute, monochrome_, scheme_.depth));
  const int row = index / kColumns;
  const int column = index % kColumns;
  const std::string& glyph = glyphs_[code];
  LineDrawing(out, line_piece_[code]);
  if (row == kRows - 1 && column == kColumns - 1 && controls_.last_cell_scrolls) {
    // Where the margins cannot be turned off the cell stays as it is.
    if (!controls_.margins_off.empty()) out += controls_.margins_off + glyph + controls_.margins_on;
  } else {
    out += glyph;
  }
  shown_[at] = code;
  shown_[at + 1] = attribute;
  // After the last column the cursor waits at the margin, where terminals differ.
  column_ = column + 1;
  if (column_ >= kColumns) row_ = column_ = -1;
}

// Styles and colours off; the line-drawing set first, where the terminal's reset may not reach it.
void ScreenPainter::Normal(std::string& out) {
  LineDrawing(out, false);
  out += controls_.normal;
}

void ScreenPainter::LineDrawing(std::string& out, bool on) {
  if (line_drawing_ == on) return;
  out += on ? controls_.line_drawing_on : controls_.line_drawing_off;
  line_drawing_ = on;
}

void ScreenPainter::ShowCursor(std::string& out, bool visible) {
  if (cursor_visible_ == visible) return;
  out += visible ? controls_.show_cursor : controls_.hide_cursor;
  cursor_visible_ = visible;
}

}  // namespace pc::terminal
