#pragma once
// The bytes that bring the terminal from the screen it shows to the one in video memory, for one
// write: only the cells that changed (a short run of unchanged ones between them is written
// again rather than jumped), styles and colours only where the look changes, then the cursor and
// the bell. The curses library's own refresh costs the host many times as much for the few
// lines a pop-up window changes, and writes them piece by piece.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/terminal/cell_look.h"

namespace pc::terminal {

// How the terminal is told things, from its description.
struct TerminalControls {
  std::function<std::string(int row, int column)> move;  // 0-based
  // Terminal colour numbers; unused without colours.
  std::function<std::string(int colour)> foreground, background;
  std::string clear;   // the whole screen blank, the cursor at the top left
  std::string normal;  // every style and colour off
  std::string bold, underline, reverse;
  std::string hide_cursor, show_cursor;
  std::string bell;
  // Writing the bottom right cell scrolls the screen unless the margins are off meanwhile.
  bool last_cell_scrolls = false;
  std::string margins_off, margins_on;
  // The line-drawing set: switched on and off, and the terminal's character for each of its
  // letters (pairs of letter and character, as the description gives them).
  std::string line_drawing_on, line_drawing_off;
  std::string line_drawing_characters;
};

class ScreenPainter {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // `unicode`: the terminal shows UTF-8; otherwise the box, block and shade pieces come from its
  // line-drawing set and every other glyph in its nearest ASCII form.
  ScreenPainter(TerminalControls controls, ColourScheme scheme, bool unicode = true);

  // What the terminal shows is not known (a new, resized or continued terminal): the next frame
  // clears it and writes every cell.
  void Forget();

  // A frame for `cells` (character and attribute of each of the 80 x 25 cells); the cursor at
  // 1-based `cursor_row` and `cursor_column`, hidden when that is off the screen. Empty when
  // nothing is to change.
  std::string Frame(const uint8_t* cells, bool monochrome, int cursor_row, int cursor_column,
                    bool bell);
  // Only `lines` from the top left, the cursor hidden (a terminal too small for the machine's
  // screen); the next frame writes every cell.
  std::string Message(const std::vector<std::string>& lines);
  // Styles off and the cursor shown, as the terminal was found.
  std::string Release();

 private:
  static constexpr int kCells = kRows * kColumns;

  void MoveTo(std::string& out, int row, int column);
  void SetLook(std::string& out, const CellLook& look);
  void PutCell(std::string& out, int index);
  void ShowCursor(std::string& out, bool visible);
  void Normal(std::string& out);
  void LineDrawing(std::string& out, bool on);

  TerminalControls controls_;
  ColourScheme scheme_;
  std::array<std::string, 256> glyphs_;  // what the terminal is sent for each code
  std::array<bool, 256> line_piece_{};   // sent in the line-drawing set
  bool line_drawing_ = false;            // the terminal is in its line-drawing set

  bool known_ = false;  // shown_ is what the terminal shows
  std::array<uint8_t, kCells * 2> shown_{};
  bool shown_monochrome_ = false;
  const uint8_t* cells_ = nullptr;  // the frame being written
  bool monochrome_ = false;
  std::optional<CellLook> look_;  // the terminal's styles and colours now
  int row_ = -1, column_ = -1;    // where the terminal's cursor is; -1 when not known
  std::optional<bool> cursor_visible_;
};

}  // namespace pc::terminal
