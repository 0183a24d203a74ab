#include "shared/scan_data_file.h"

#include "pc/basic_numbers.h"
#include "pc/number_text.h"
#include "pc/runtime_error.h"

namespace shared {
namespace {

// Byte access by position as the readers do it: what lies past the end is not there.
class ByteCursor {
 public:
  explicit ByteCursor(std::string_view bytes) : bytes_(bytes) {}
  std::string Take(size_t count) {
    std::string part;
    if (pos_ < bytes_.size()) part = std::string(bytes_.substr(pos_, count));
    pos_ += count;
    return part;
  }
  int16_t TakeInteger(size_t count) { return pc::ToInteger(pc::NumberValue(Take(count))); }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

std::string RateUnitOf(std::string_view letter) {
  if (letter == "h") return "hr";
  if (letter == "m") return "min";
  if (letter == "s") return "sec";
  return " hz";
}

}  // namespace

std::string DataFileHeaderText(const DataFileHeaderFields& fields) {
  return FitField(fields.StartTime, kStartTimeBytes) +
         FitField(fields.ScanCountText, kCountFieldBytes) +
         FitField(fields.ConfigName, kConfigNameBytes) +
         FitField(fields.StartDate, kStartDateBytes) +
         FitField(fields.ChannelCountText, kChannelCountBytes) +
         FitField(fields.RateValueText, kRateValueBytes) +
         FitField(fields.RateUnit, kRateUnitBytes);
}

std::string ValueCell(float value) { return FitField(pc::NumberText(value), kValueCellBytes); }

std::string ScanRecordText(std::string_view label, std::span<const float> values) {
  std::string record = FitField(label, kScanLabelBytes);
  for (float value : values) record += ValueCell(value);
  return record;
}

size_t ScanRecordBytes(int channel_count) {
  const int channels = channel_count > 0 ? channel_count : 0;
  return kScanLabelBytes + kValueCellBytes * static_cast<size_t>(channels);
}

std::string DigitalHistoryTrailerText(std::span<const std::string> history) {
  std::string trailer;
  for (const std::string& trace : history) trailer += trace;
  return trailer;
}

ScanDataFile ReadDataFile(std::string_view bytes) {
  ScanDataFile file;
  ByteCursor in(bytes);
  file.StartTime = in.Take(kStartTimeBytes);
  file.ScanCount = in.TakeInteger(kCountFieldBytes);
  file.ConfigName = in.Take(kConfigNameBytes);
  file.StartDate = in.Take(kStartDateBytes);
  file.ChannelCount = in.TakeInteger(kChannelCountBytes);
  file.RateValue = in.TakeInteger(kRateValueBytes);
  file.RateUnit = RateUnitOf(in.Take(kRateUnitBytes));

  const int scans = file.ScanCount > 0 ? file.ScanCount : 0;
  const int channels = file.ChannelCount > 0 ? file.ChannelCount : 0;
  if (scans > kLastDataLoggerScanLabel ||
      static_cast<long>(scans) * channels > kLastScanValueIndex) {
    throw pc::RuntimeError(pc::kSubscriptOutOfRange);
  }
  file.ScanLabels.assign(static_cast<size_t>(scans) + 1, std::string());
  file.ScanValues.assign(static_cast<size_t>(scans) * channels + 1, 0.0f);
  for (int s = 1; s <= scans; ++s) {
    file.ScanLabels[s] = in.Take(kScanLabelBytes);
    for (int ch = 1; ch <= channels; ++ch) {
      file.ScanValues[static_cast<size_t>(s - 1) * channels + ch] =
          pc::SingleValue(in.Take(kValueCellBytes));
    }
  }

  for (int i = 1; i <= kDigitalHistoryStrings; ++i) {
    file.DigitalHistory[i] = in.Take(static_cast<size_t>(scans));
    if (!file.DigitalHistory[i].empty()) ++file.DigitalInputCount;
  }
  return file;
}

ScanDataFile ReadDataFile(pc::Dos& dos, std::string_view path) {
  return ReadDataFile(dos.ReadFile(path));
}

}  // namespace shared
