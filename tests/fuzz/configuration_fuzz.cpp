// The configuration reader on any bytes: only the errors of a short or overflowing file, and
// whatever it reads is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shared/configuration.h"
#include "tests/fuzz/round_trip.h"

namespace {

bool HasQuotedText(const shared::ConfigurationFile& config) {
  for (int n = 1; n <= shared::kChannels; ++n) {
    const shared::ChannelLine& c = config.channel[n];
    if (fuzz::AnyHasQuote({c.ChannelNames, c.ChannelUnits, c.DigitalNames})) return true;
  }
  const shared::GlobalLine& g = config.global;
  return fuzz::AnyHasQuote({g.SpareText1, g.SpareText2, g.ScreenType, g.SpareText3,
                            g.SamplesPerScanText, g.DataSubdir, g.ScanModeText, g.AutoPrintMode,
                            g.SpareText4, g.PrintFormat, g.ManualScanText, g.AutoTransferMode,
                            g.LinearisationSwitch});
}

shared::ConfigurationFile Read(pc::runtime::SequentialReader& in) {
  return shared::ReadConfiguration(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto config =
      fuzz::ReadOrRefuse(fuzz::Bytes(data, size), Read, {pc::kOverflow, pc::kInputPastEnd});
  if (config && !HasQuotedText(*config)) {
    fuzz::CheckRoundTrip(*config, Read, shared::WriteConfiguration);
  }
  return 0;
}
