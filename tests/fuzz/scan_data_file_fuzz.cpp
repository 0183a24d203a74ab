// The scan data reader on any bytes: only the errors of counts that overflow or do not fit the
// tables, and tables of the sizes the header gives. Then a file written from values taken from
// the same input reads back as written: the reader and the writers agree on every position.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "pc/runtime/number_text.h"
#include "shared/configuration.h"
#include "shared/scan_data_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// These are the units as the reader gives them back: "hr" has lost the trailing blank that the
// header text carries, while " hz" keeps its leading one. The second column of kUnits below holds
// the same four spellings, so a change of either list needs the other changed too.
bool IsRateUnit(const std::string& unit) {
  return unit == "hr" || unit == "min" || unit == "sec" || unit == " hz";
}

// Bytes that raise overflow or a subscript error end the check early, since no tables came back to
// compare; any other run-time error aborts inside Completes. What does read is checked against its
// own header: the size of each table must follow from ScanCount and ChannelCount.
void CheckRead(const std::string& bytes) {
  shared::ScanDataFile file;
  if (!fuzz::Completes([&] { file = shared::ReadDataFile(bytes); },
                       {pc::kOverflow, pc::kSubscriptOutOfRange})) {
    return;
  }
  // A count can come out of the bytes negative, and cast straight to size_t it would turn into a
  // huge number. It is taken as 0 here, so a header with -3 scans must give a label table of one
  // element.
  const size_t scans = file.ScanCount > 0 ? static_cast<size_t>(file.ScanCount) : 0;
  const size_t channels = file.ChannelCount > 0 ? static_cast<size_t>(file.ChannelCount) : 0;
  // The tables are indexed from 1 and hold an element 0 besides, hence the + 1. Two scans of three
  // channels make 3 labels and 2 * 3 + 1 = 7 values.
  bool sound = file.StartTime.size() <= shared::kStartTimeBytes &&
               file.ConfigName.size() <= shared::kConfigNameBytes &&
               file.StartDate.size() <= shared::kStartDateBytes && IsRateUnit(file.RateUnit) &&
               file.ScanLabels.size() == scans + 1 &&
               file.ScanValues.size() == scans * channels + 1;
  for (const std::string& label : file.ScanLabels) {
    sound = sound && label.size() <= shared::kScanLabelBytes;
  }
  // The strings follow one another to the end of the bytes: only the last one read may be short.
  int filled = 0;
  // With 4 scans and 10 bytes left the strings come out 4, 4 and 2 bytes long and the rest empty,
  // which makes three filled ones. Text in a string after a short one would mean the reader had
  // skipped bytes.
  bool short_seen = false;
  for (int i = 1; i <= shared::kDigitalHistoryStrings; ++i) {
    const std::string& trace = file.DigitalHistory[i];
    sound = sound && trace.size() <= scans && !(short_seen && !trace.empty());
    // Set after the test above, so that the short string itself passes and just the ones behind it
    // must be empty.
    if (trace.size() < scans) short_seen = true;
    if (!trace.empty()) ++filled;
  }
  sound = sound && file.DigitalInputCount == filled;
  if (!sound) fuzz::Fault("the tables read do not match the header's counts", fuzz::Shown(bytes));
}

// Builds a single from four bytes, the highest first: 3F 80 00 00 gives 1.0, and a used-up input
// gives 0.0. Infinities and NaNs become 0; a NaN would also fail the comparison at the end, as it
// is unequal even to itself.
float FiniteValue(fuzz::ByteSource& in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits = bits << 8 | in.Byte();
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return std::isfinite(value) ? value : 0.0f;  // a single of the programs is always finite
}

// Draws a whole file from the input, writes it with the shared writers and compares what the
// reader returns. The order of the draws decides what each input byte means, so moving one changes
// what the existing corpus files exercise. A short input still gives a full file, of zeros and
// empty texts.
void CheckWrittenFileReadsBack(const std::string& bytes) {
  fuzz::ByteSource in(bytes);
  const int scans = in.Below(40);
  // The + 1 lets the draw reach the full table, since Below stays under its limit.
  const int channels = in.Below(shared::kChannels + 1);
  const int traces = in.Below(shared::kDigitalHistoryStrings + 1);
  // The resident logger writes the rate with its number text's blank, the data logger without.
  const bool resident = in.Flag();
  const int rate = in.Below(resident ? 100 : 1000);
  // First the unit as the header is given it, then as it must read back.
  static const char* const kUnits[][2] = {{"hr ", "hr"}, {"min", "min"}, {"sec", "sec"},
                                          {" hz", " hz"}};
  const int unit = in.Below(4);

  shared::DataFileHeaderFields header;
  // The texts may be longer or shorter than their fields. They go to the writer as drawn, and the
  // comparison below puts them through FitField first.
  header.StartTime = in.Text(12);
  header.ConfigName = in.Text(12);
  header.StartDate = in.Text(12);
  header.ScanCountText = pc::runtime::IntegerText(scans);
  header.ChannelCountText = pc::runtime::IntegerText(channels);
  header.RateValueText = resident ? pc::runtime::IntegerText(rate) : std::to_string(rate);
  header.RateUnit = kUnits[unit][0];
  std::string file = shared::DataFileHeaderText(header);

  std::vector<std::string> labels(static_cast<size_t>(scans) + 1);
  // One flat table, with channel ch of scan s at (s - 1) * channels + ch. With 2 scans of 3
  // channels, scan 2 takes elements 4 to 6 of the 7.
  std::vector<float> values(static_cast<size_t>(scans * channels) + 1);
  for (int s = 1; s <= scans; ++s) {
    labels[s] = in.Text(7);
    for (int ch = 1; ch <= channels; ++ch) values[(s - 1) * channels + ch] = FiniteValue(in);
    // With no channels the span starts at element 1 of a one-element table and is empty, which
    // subspan permits.
    file += shared::ScanRecordText(
        labels[s], std::span<const float>(values).subspan((s - 1) * channels + 1, channels));
  }
  std::vector<std::string> history(static_cast<size_t>(traces));
  for (std::string& trace : history) {
    trace = in.Text(static_cast<size_t>(scans));
    // The trailer's strings are told apart by length alone, one byte a scan, so each is filled up
    // to exactly that: "ab" with 5 scans becomes "ab___". A shorter one would pull bytes of the
    // next string into its place.
    trace.resize(static_cast<size_t>(scans), '_');
  }
  file += shared::DigitalHistoryTrailerText(history);

  shared::ScanDataFile read;
  fuzz::MustComplete("reading a file as written", [&] { read = shared::ReadDataFile(file); });
  // With no scans the strings are all empty and leave nothing in the file to count, so 0 is
  // expected whatever number was drawn.
  bool same = read.StartTime == shared::FitField(header.StartTime, shared::kStartTimeBytes) &&
              read.ConfigName == shared::FitField(header.ConfigName, shared::kConfigNameBytes) &&
              read.StartDate == shared::FitField(header.StartDate, shared::kStartDateBytes) &&
              read.ScanCount == scans && read.ChannelCount == channels &&
              read.RateValue == rate && read.RateUnit == kUnits[unit][1] &&
              read.DigitalInputCount == (scans > 0 ? traces : 0);
  // The loop is not entered once something differs: with a wrong ScanCount the tables could be too
  // small for these indices.
  for (int s = 1; same && s <= scans; ++s) {
    same = read.ScanLabels[s] == shared::FitField(labels[s], shared::kScanLabelBytes);
    for (int ch = 1; ch <= channels; ++ch) {
      const size_t at = static_cast<size_t>((s - 1) * channels + ch);
      // The file holds a value as text, so the expected number is what that text reads as and not
      // the single it was made from.
      same = same && read.ScanValues[at] == pc::runtime::SingleValue(shared::ValueCell(values[at]));
    }
  }
  // DigitalHistory counts from 1, the vector written from 0.
  for (int i = 1; same && i <= traces; ++i) same = read.DigitalHistory[i] == history[i - 1];
  if (!same) fuzz::Fault("a written scan data file reads back otherwise", fuzz::Shown(file));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  CheckRead(bytes);
  CheckWrittenFileReadsBack(bytes);
  return 0;
}
