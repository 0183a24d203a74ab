#pragma once
// Text video memory (80 x 25 cells of character and attribute) with BIOS-style text services.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

class Bios;

// A foreground and background colour pair, 0-15 each.
struct TextColour {
  int foreground = 7;
  int background = 0;
  bool operator==(const TextColour&) const = default;
};

class Video {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kPageBytes = kRows * kColumns * 2;  // 4000
  static constexpr uint16_t kMonoSegment = 0xB000;
  static constexpr uint16_t kColourSegment = 0xB800;

  explicit Video(const Bios& bios);

  // B000h when the BIOS byte 0040:0063 is B4h, otherwise B800h.
  uint16_t ActiveSegment() const;
  // Raw memory of a segment (B000h or B800h; anything else is error 5).
  uint8_t* Memory(uint16_t segment);
  const uint8_t* Memory(uint16_t segment) const;
  std::string ReadBlock(uint16_t segment) const;  // the first 4000 bytes
  void WriteBlock(uint16_t segment, std::string_view bytes);

  // Text services, on the active segment. Rows and columns are 1-based.
  void SetColour(int foreground, int background);  // 0-15 each (background 8-15 shown bright)
  void SetColour(TextColour colour) { SetColour(colour.foreground, colour.background); }
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  TextColour Colour() const { return {foreground_, background_}; }
  uint8_t Attribute() const;
  void PrintAt(int row, int column, std::string_view cp437);  // no wrap past column 80
  // Teletype output at the cursor: CR, LF, BS, BEL handled, wraps at column 80, scrolls at row 25.
  void Print(std::string_view cp437);
  void Clear();  // the whole screen in the current colour, cursor to 1,1
  void ClearRows(int first_row, int last_row);
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  void SetCursor(int row, int column);

  uint8_t CharAt(int row, int column) const;
  uint8_t AttributeAt(int row, int column) const;
  std::string RowText(int row) const;  // 80 code page 437 bytes of the active segment

  // Grows at every change of memory or cursor; the front end redraws when it moved.
  uint64_t generation() const { return generation_; }
  void Touch() { ++generation_; }

 private:
  void ScrollUp();
  const Bios& bios_;
  std::array<uint8_t, 0x8000> mono_{};
  std::array<uint8_t, 0x8000> colour_{};
  int foreground_ = 7, background_ = 0;
  int cursor_row_ = 1, cursor_column_ = 1;
  uint64_t generation_ = 0;
};

// The current colour is the running program's own: the colour found at the scope's start comes
// back at its end, however the scope is left; `inside`, when given, is in effect meanwhile.
class ColourScope {
 public:
  explicit ColourScope(Video& video) : video_(video), outside_(video.Colour()) {}
  ColourScope(Video& video, TextColour inside) : ColourScope(video) { video_.SetColour(inside); }
  ~ColourScope() { video_.SetColour(outside_); }
  ColourScope(const ColourScope&) = delete;
  ColourScope& operator=(const ColourScope&) = delete;

 private:
  Video& video_;
  TextColour outside_;
};

}  // namespace pc
