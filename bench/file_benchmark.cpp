// Throughput of the file services the loggers use: writing and reading the configuration
// (529 items) and writing a large resident run's scan data file (1,023 scans of 16 channels,
// 16,368 values, about the most the tables hold) record by record by byte position, all
// through the DOS layer on a host directory.
//
//   file_benchmark [--rounds N]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/scratch_dir.h"
#include "pc/dos/dos.h"
#include "pc/runtime/text_file.h"
#include "shared/configuration.h"
#include "shared/scan_data_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

shared::ConfigurationFile SampleConfiguration() {
  shared::ConfigurationFile config;
  for (int n = 1; n <= shared::kChannels; ++n) {
    auto& channel = config.channel[static_cast<size_t>(n)];
    channel.ChannelNames = "temp " + std::to_string(n);
    channel.ChannelUnits = "deg";
    channel.ChannelMultiplier = 1.25f;
    for (int k = 1; k <= shared::kLinearisationPoints; ++k) {
      config.LinearisationTable[static_cast<size_t>(n)][static_cast<size_t>(k)] =
          static_cast<float>(k) * 0.1f;
    }
  }
  config.global.IntervalSeconds = 5;
  config.global.ChannelCount = 4;
  config.global.ScansPerRun = 6;
  return config;
}

// One run's file: the header, `scans` records of `channels` cells, written record by record
// at their byte positions as the resident logger writes them.
void WriteRun(pc::dos::Dos& dos, int scans, int channels) {
  const int handle = dos.Open("C:\\RUN.DAT", pc::dos::OpenMode::kBinary);
  dos.Write(handle, std::string(shared::kDataFileHeaderBytes, ' '));
  std::vector<float> values(static_cast<size_t>(channels));
  for (int s = 1; s <= scans; ++s) {
    for (int c = 0; c < channels; ++c) values[static_cast<size_t>(c)] = 0.001f * static_cast<float>(s * c);
    dos.Write(handle, shared::ScanRecordText(" 1405", values));
  }
  dos.Truncate(handle, dos.Position(handle));
  dos.Close(handle);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 200;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  const fs::path dir = bench::MakeScratchDir("zel-file-benchmark");
  pc::dos::Dos dos;
  pc::dos::DriveConfig drive;
  drive.host_dir = dir.string();
  dos.MapDrive('C', drive);

  const shared::ConfigurationFile config = SampleConfiguration();
  auto start = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    pc::runtime::SequentialWriter out;
    shared::WriteConfiguration(out, config);
    pc::runtime::WriteSequentialFile(dos, "C:\\BENCH.CFG", out);
  }
  const double write_ms = MillisSince(start) / rounds;

  start = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    pc::runtime::SequentialReader in = pc::runtime::ReadSequentialFile(dos, "C:\\BENCH.CFG");
    const shared::ConfigurationFile back = shared::ReadConfiguration(in);
    if (back.global.ChannelCount != config.global.ChannelCount) return 1;
  }
  const double read_ms = MillisSince(start) / rounds;

  const int run_rounds = std::max(1, rounds / 20);
  start = Clock::now();
  for (int r = 0; r < run_rounds; ++r) WriteRun(dos, 1023, 16);
  const double run_ms = MillisSince(start) / run_rounds;

  std::printf("configuration write: %.3f ms, read: %.3f ms (529 items)\n", write_ms, read_ms);
  std::printf("scan data file of 1023 scans x 16 channels (%ju bytes): %.3f ms\n",
              static_cast<uintmax_t>(fs::file_size(dir / "RUN.DAT")), run_ms);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
