#include "pc/video.h"

#include <algorithm>
#include <cstring>

#include "pc/bios.h"
#include "pc/runtime_error.h"

namespace pc {

Video::Video(const Bios& bios) : bios_(bios) {
  for (auto* mem : {mono_.data(), colour_.data()}) {
    for (int i = 0; i < kPageBytes; i += 2) {
      mem[i] = ' ';
      mem[i + 1] = 0x07;
    }
  }
}

uint16_t Video::ActiveSegment() const {
  return bios_.DataByte(0x63) == 0xB4 ? kMonoSegment : kColourSegment;
}

uint8_t* Video::Memory(uint16_t segment) {
  if (segment == kMonoSegment) return mono_.data();
  if (segment == kColourSegment) return colour_.data();
  throw RuntimeError(kIllegalFunctionCall);
}

const uint8_t* Video::Memory(uint16_t segment) const {
  return const_cast<Video*>(this)->Memory(segment);
}

std::string Video::ReadBlock(uint16_t segment) const {
  const uint8_t* mem = Memory(segment);
  return std::string(reinterpret_cast<const char*>(mem), kPageBytes);
}

void Video::WriteBlock(uint16_t segment, std::string_view bytes) {
  uint8_t* mem = Memory(segment);
  std::memcpy(mem, bytes.data(), std::min<size_t>(bytes.size(), kPageBytes));
}

void Video::SetColour(int foreground, int background) {
  foreground_ = foreground & 15;
  background_ = background & 15;
}

uint8_t Video::Attribute() const {
  // Backgrounds 8-15 use the attribute's top bit, shown as a bright background.
  return static_cast<uint8_t>((background_ & 7) << 4 | (background_ > 7 ? 0x80 : 0) | foreground_);
}

void Video::PrintAt(int row, int column, std::string_view text) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw RuntimeError(kIllegalFunctionCall);
  }
  uint8_t* mem = Memory(ActiveSegment());
  const uint8_t attr = Attribute();
  int c = column;
  for (char ch : text) {
    if (c > kColumns) break;
    const int at = ((row - 1) * kColumns + (c - 1)) * 2;
    mem[at] = static_cast<uint8_t>(ch);
    mem[at + 1] = attr;
    ++c;
  }
  cursor_row_ = row;
  cursor_column_ = std::min(c, kColumns);
}

void Video::ScrollUp() {
  uint8_t* mem = Memory(ActiveSegment());
  std::memmove(mem, mem + kColumns * 2, (kRows - 1) * kColumns * 2);
  const uint8_t attr = Attribute();
  for (int c = 0; c < kColumns; ++c) {
    mem[((kRows - 1) * kColumns + c) * 2] = ' ';
    mem[((kRows - 1) * kColumns + c) * 2 + 1] = attr;
  }
}

void Video::Print(std::string_view text) {
  uint8_t* mem = Memory(ActiveSegment());
  const uint8_t attr = Attribute();
  auto new_line = [&] {
    if (cursor_row_ == kRows) {
      ScrollUp();
    } else {
      ++cursor_row_;
    }
  };
  for (char ch : text) {
    switch (ch) {
      case '\r': cursor_column_ = 1; break;
      case '\n': new_line(); break;
      case '\b':
        if (cursor_column_ > 1) --cursor_column_;
        break;
      case '\a': break;
      case '\t':
        do {
          Print(" ");
        } while ((cursor_column_ - 1) % 8 != 0);
        break;
      default: {
        const int at = ((cursor_row_ - 1) * kColumns + (cursor_column_ - 1)) * 2;
        mem[at] = static_cast<uint8_t>(ch);
        mem[at + 1] = attr;
        if (cursor_column_ == kColumns) {
          cursor_column_ = 1;
          new_line();
        } else {
          ++cursor_column_;
        }
      }
    }
  }
}

void Video::Clear() {
  ClearRows(1, kRows);
  cursor_row_ = 1;
  cursor_column_ = 1;
}

void Video::ClearRows(int first_row, int last_row) {
  uint8_t* mem = Memory(ActiveSegment());
  const uint8_t attr = Attribute();
  for (int r = std::max(first_row, 1); r <= std::min(last_row, kRows); ++r) {
    for (int c = 0; c < kColumns; ++c) {
      mem[((r - 1) * kColumns + c) * 2] = ' ';
      mem[((r - 1) * kColumns + c) * 2 + 1] = attr;
    }
  }
}

void Video::SetCursor(int row, int column) {
  cursor_row_ = std::clamp(row, 1, kRows);
  cursor_column_ = std::clamp(column, 1, kColumns);
}

uint8_t Video::CharAt(int row, int column) const {
  return Memory(ActiveSegment())[((row - 1) * kColumns + (column - 1)) * 2];
}

uint8_t Video::AttributeAt(int row, int column) const {
  return Memory(ActiveSegment())[((row - 1) * kColumns + (column - 1)) * 2 + 1];
}

std::string Video::RowText(int row) const {
  std::string s(kColumns, ' ');
  for (int c = 1; c <= kColumns; ++c) s[c - 1] = static_cast<char>(CharAt(row, c));
  return s;
}

}  // namespace pc
