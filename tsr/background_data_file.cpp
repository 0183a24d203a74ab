#include "tsr/background_data_file.h"

#include "pc/runtime/number_text.h"
#include "shared/scan_data_file.h"

namespace tsr {

std::string RateValueField(int RateValue) {
  if (RateValue > 999) return "999";
  if (RateValue < -99) return "-99";
  std::string text = pc::runtime::IntegerText(RateValue);
  if (text.size() > shared::kRateValueBytes) text.erase(0, 1);
  return shared::FitField(text, shared::kRateValueBytes);
}

std::string BackgroundDataFileBytes(const BackgroundRun& run) {
  std::string unit = std::string(run.RateUnit);
  if (unit.empty()) unit = " ";
  std::string bytes = shared::DataFileHeaderText({
      .StartTime = std::string(run.StartTime),
      .ScanCountText = pc::runtime::IntegerText(run.ScanCount),
      .ConfigName = std::string(run.ConfigName),
      .StartDate = std::string(run.StartDate),
      .ChannelCountText = pc::runtime::IntegerText(run.ChannelCount),
      .RateValueText = RateValueField(run.RateValue),
      .RateUnit = unit,
  });
  const size_t channels = run.ChannelCount > 0 ? static_cast<size_t>(run.ChannelCount) : 0;
  for (int s = 1; s <= run.ScanCount; ++s) {
    const size_t base = static_cast<size_t>(s - 1) * channels + 1;
    bytes += shared::ScanRecordText(run.ScanLabels[static_cast<size_t>(s)],
                                    run.ScanValues.subspan(base, channels));
  }
  bytes += shared::DigitalHistoryTrailerText(run.Traces);
  return bytes;
}

}  // namespace tsr
