// The start-up file reader on any bytes: only the error of a short file, and the four texts it
// reads are written and read back unchanged.
#include <cstddef>
#include <cstdint>

#include "shared/startup_file.h"
#include "tests/fuzz/round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto startup =
      fuzz::ReadOrRefuse(fuzz::Bytes(data, size), shared::ReadStartup, {pc::kInputPastEnd});
  if (startup && !fuzz::AnyHasQuote({startup->ConfigName, startup->DataSubdir,
                                     startup->CardFileName, startup->ProductDir})) {
    fuzz::CheckRoundTrip(*startup, shared::ReadStartup, shared::WriteStartup);
  }
  return 0;
}
