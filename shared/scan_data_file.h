#pragma once
// The scan data file <name>.dat (the .amd, .cat and .avr files share its layout): fixed-width
// code page 437 text without separators or line ends, read and written by byte position from 0.
// A 38-byte header, then ScanCount records of 5 + 5 x ChannelCount bytes, then, in a run with
// digital inputs, their history strings of ScanCount bytes each.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos.h"
#include "shared/text_fields.h"

namespace shared {

inline constexpr size_t kDataFileHeaderBytes = 38;
inline constexpr size_t kScanCountOffset = 8;  // the writers put the count's text here again
inline constexpr size_t kScanLabelBytes = 5;
inline constexpr size_t kValueCellBytes = 5;
inline constexpr int kDigitalHistoryStrings = 16;
inline constexpr int kLastScanValueIndex = 16381;  // the programs' ScanValues table ends here
inline constexpr int kLastDataLoggerScanLabel = 5001;  // the data logger's ScanLabels end here

// Field widths of the header, in file order.
inline constexpr size_t kStartTimeBytes = 8;
inline constexpr size_t kCountFieldBytes = 5;
inline constexpr size_t kConfigNameBytes = 8;
inline constexpr size_t kStartDateBytes = 10;
inline constexpr size_t kChannelCountBytes = 3;
inline constexpr size_t kRateValueBytes = 3;
inline constexpr size_t kRateUnitBytes = 1;

// The header's fields as the writing program formats them; each is cut or blank-filled to its
// width, so the header is always 38 bytes whatever a field holds.
struct DataFileHeaderFields {
  std::string StartTime;         // "hh:mm:ss"
  std::string ScanCountText;     // number text with its leading blank
  std::string ConfigName;
  std::string StartDate;         // "dd-mm-yyyy"
  std::string ChannelCountText;  // number text with its leading blank
  std::string RateValueText;     // the data logger: digits only; the resident logger: number text
  std::string RateUnit;          // "hr ", "min", "sec" or " hz": only its first character is kept
};

std::string DataFileHeaderText(const DataFileHeaderFields& fields);

// One value's cell: its number text cut or blank-filled to 5 (1234.567 -> " 1234").
std::string ValueCell(float value);
// The label (5 characters) and one cell per channel value.
std::string ScanRecordText(std::string_view label, std::span<const float> values);
size_t ScanRecordBytes(int channel_count);
// The history strings one directly behind the other.
std::string DigitalHistoryTrailerText(std::span<const std::string> history);

// What the data logger's reader takes from a scan data file.
struct ScanDataFile {
  std::string StartTime;    // the 8 bytes as stored
  int16_t ScanCount = 0;
  std::string ConfigName;   // the 8 bytes, trailing blanks kept
  std::string StartDate;    // the 10 bytes as stored
  int16_t ChannelCount = 0;
  int16_t RateValue = 0;
  std::string RateUnit;     // "hr", "min", "sec" or " hz"
  std::vector<std::string> ScanLabels;  // entries 1..ScanCount; entry 0 empty
  std::vector<float> ScanValues;        // scan s, channel ch at (s - 1) x ChannelCount + ch
  std::array<std::string, kDigitalHistoryStrings + 1> DigitalHistory{};  // strings 1..16
  int16_t DigitalInputCount = 0;        // how many of the 16 strings are not empty
};

// Reads the header, ScanCount records of ChannelCount cells and 16 history strings of
// ScanCount bytes each, and tests nothing: header numbers and cells are taken as the programs'
// VAL takes them (blanks ignored), bytes missing at the end read as nothing, so a string that
// starts at or past the end is empty. Counts that do not fit a 16-bit integer are run-time
// error 6; more values than the ScanValues table holds, or more scans than the data logger's
// ScanLabels table, error 9.
ScanDataFile ReadDataFile(std::string_view bytes);
// The same from a file of a DOS drive (53 when it is missing).
ScanDataFile ReadDataFile(pc::Dos& dos, std::string_view path);

}  // namespace shared
