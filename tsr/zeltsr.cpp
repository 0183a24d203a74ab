#include "tsr/zeltsr.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "pc/runtime/basic_numbers.h"
#include "pc/runtime_error.h"
#include "shared/card_access.h"
#include "shared/data_path.h"
#include "shared/digital_io.h"
#include "shared/output_control.h"
#include "shared/scan_data_file.h"
#include "tsr/background_data_file.h"
#include "tsr/convert_reading.h"
#include "tsr/interval.h"

namespace tsr {
namespace {

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", ((value % 100) + 100) % 100);
  return text;
}

// The configuration allows 1 to 100 readings per channel; a count outside that (0 would
// divide 0 by 0) is held to the nearest end of the range.
int ReadsPerChannel(int16_t ReadsPerSample) { return std::clamp<int>(ReadsPerSample, 1, 100); }

}  // namespace

ResidentLogger::ResidentLogger() : BackgroundLogger(shared::Variant::kResidentLogger) {}

void ResidentLogger::LoggerStartup() {
  // The memory trim: the resident image is ImageBytes, the program's own need plus 5,000 bytes.
  pc::Video& video = machine().video();
  DriveLetter = std::string(1, static_cast<char>('A' + machine().dos().CurrentDrive()));

  Draw(video, InstalledBanner());
  machine().WaitSeconds(2);

  ReadStartupFile(shared::kStartupFileName);
  DataPath = DriveLetter + ":" + shared::DataPath(Startup);

  const IntervalSettings settings = ReadIntervalSettings(DataPath + Startup.ConfigName + ".cfg");
  IntervalHours = settings.IntervalHours;
  IntervalMinutes = settings.IntervalMinutes;
  IntervalSeconds = settings.IntervalSeconds;
  StartupScansPerRun = settings.ScansPerRun;

  const IntervalPart part = IntervalInUse(IntervalHours, IntervalMinutes, IntervalSeconds);
  IntervalValue = part.value;
  RateUnit = part.RateUnit;
  IntervalTicks = IntervalTicksOf(part);

  Draw(video, IntervalBanner(IntervalValue, RateUnit));
  machine().WaitSeconds(2);
}

int32_t ResidentLogger::WakeUpTicks() const { return PopupTicksOf(IntervalTicks); }

bool ResidentLogger::NextScanFits() const {
  const long next = state.ScanCount + 1L;
  return next <= kLastScanLabel && next * ScannedChannels() <= shared::kLastScanValueIndex;
}

BackgroundLogger::Continue ResidentLogger::TimedWakeUp() {
  if (!RunClosed && StartupScansPerRun > 0 && !NextScanFits()) RunClosed = true;
  if (RunClosed || StartupScansPerRun <= 0) {
    // No beep and no scan: only the end of the run.
    return AfterFinish(FinishBackgroundRun(), Continue::kRestoreScreen);
  }
  machine().speaker().Beep();
  return BackgroundScan();
}

bool ResidentLogger::AltUPressed() { return FinishBackgroundRun() == Finish::kEnded; }

BackgroundLogger::Continue ResidentLogger::AfterFinish(Finish finish, Continue when_refused) {
  switch (finish) {
    case Finish::kEnded: return Continue::kEnd;
    case Finish::kRefused: return when_refused;
    case Finish::kWriteFailed: return Continue::kRestoreScreen;
  }
  return when_refused;
}

void ResidentLogger::FirstScanSetup() {
  LoadConfigurationAndCard(DataPath + Startup.ConfigName + ".cfg",
                           "\\" + Startup.ProductDir + "\\current.ad");
  shared::PrepareControlCoefficients(state);
  shared::SetCardPorts(state);
}

BackgroundLogger::Continue ResidentLogger::BackgroundScan() {
  pc::Machine& m = machine();
  if (state.ScanCount == 0) FirstScanSetup();
  shared::ParseGenericPorts(state);
  shared::PrepareCardForScan(state, m);

  ++state.ScanCount;
  const pc::DateTime now = m.clock().Now();
  const shared::GlobalLine& global = state.config.global;
  if (state.ScanCount == 1) {
    StartDate = TwoDigits(now.day) + "-" + TwoDigits(now.month) + "-" + std::to_string(now.year);
    StartTime = TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
    // Minute first once the interval has a seconds part, whatever its sign (the labels take
    // minutes and seconds only for a positive one); the resident logger knows no hertz rate.
    LogFileName = shared::MakeDataFileName(now, global.IntervalSeconds != 0 ? 1 : 0, 0);
  }
  ScanLabels[static_cast<size_t>(state.ScanCount)] =
      global.IntervalSeconds > 0 ? " " + TwoDigits(now.minute) + TwoDigits(now.second)
                                 : " " + TwoDigits(now.hour) + TwoDigits(now.minute);

  DrawWindowTop();
  const int reads = ReadsPerChannel(global.ReadsPerSample);
  const int channels = ScannedChannels();
  for (state.ScanChannel = 0; state.ScanChannel < channels; ++state.ScanChannel) {
    ChannelNo = static_cast<int16_t>(state.ScanChannel + 1);
    ValueIndex = ValueBase + ChannelNo;
    Reading = 0;
    for (int read = 0; read < reads; ++read) {
      Reading = pc::runtime::ToSingle(static_cast<double>(Reading) + shared::ReadChannel(state, m));
    }
    Reading = pc::runtime::ToSingle(static_cast<double>(Reading) / reads);
    ConvertReading(state, Reading, ChannelNo, ValueIndex);
    if (state.AnalogOutputCount != 0) shared::ControlAnalogOutput(state, m);
    DrawChannelLine();
  }
  DrawWindowBottom();
  ValueBase = ValueIndex;
  ChannelNo = 0;

  if (state.DigitalLineCount != 0) shared::ScanDigitalIo(state, m);

  if (ScansPerRun > state.ScanCount) return Continue::kPollKeyboard;
  // The last scan's window stays up while the end of the run asks for the release.
  return AfterFinish(FinishBackgroundRun(), Continue::kPollKeyboard);
}

ResidentLogger::Finish ResidentLogger::FinishBackgroundRun() {
  pc::Machine& m = machine();
  if (!m.kernel().ReleaseAllowed()) return Finish::kRefused;
  // A run that ended before its first scan has nothing to write.
  if (state.ScanCount > 0) {
    try {
      WriteBackgroundDataFile();
    } catch (const pc::RuntimeError&) {
      // The scans are kept; every later wake-up tries again.
      RunClosed = true;
      LastKey.clear();
      Draw(m.video(), WriteFailedBox());
      m.WaitSeconds(2);
      RestoreScreen();
      return Finish::kWriteFailed;
    }
  }
  RestoreScreen();
  m.speaker().Beep();
  return Finish::kEnded;
}

void ResidentLogger::WriteBackgroundDataFile() {
  const int channels = ScannedChannels();
  const shared::GlobalLine& global = state.config.global;
  const size_t traces =
      state.DigitalLineCount != 0
          ? static_cast<size_t>(std::clamp<int>(state.DigitalInputCount, 0, shared::kChannels))
          : 0;
  BackgroundRun run;
  run.StartTime = StartTime;
  run.ScanCount = state.ScanCount;
  run.ConfigName = Startup.ConfigName;
  run.StartDate = StartDate;
  run.ChannelCount = global.ChannelCount;
  run.RateValue = RateValue;
  run.RateUnit = RateUnit;
  run.ScanLabels = ScanLabels;
  run.ScanValues = std::span<const float>(state.ScanValues.data(),
                                          static_cast<size_t>(state.ScanCount) * channels + 1);
  run.Traces = std::span<const std::string>(state.DigitalHistory.data() + 1, traces);
  const std::string bytes = BackgroundDataFileBytes(run);

  pc::dos::Dos& dos = machine().dos();
  const std::string path = DataPath + LogFileName + ".dat";
  const bool existed = dos.Exists(path);
  const int handle = dos.Open(path, pc::dos::OpenMode::kBinary);
  try {
    dos.Seek(handle, 0);
    dos.Write(handle, bytes);
    // An older file of the same name may be longer; what lies beyond this run is not its.
    dos.Truncate(handle, bytes.size());
  } catch (...) {
    dos.Close(handle);
    // A write that does not fit is refused whole, so a file this write made holds nothing: it is
    // not left behind to look like the run's file until a later try succeeds.
    if (!existed) {
      try {
        dos.Delete(path);
      } catch (const pc::RuntimeError&) {
        // The write's own error is the one to report.
      }
    }
    throw;
  }
  dos.Close(handle);
}

size_t ResidentLogger::OwnDynamicBytes() const {
  size_t bytes = ScanLabels.capacity() * sizeof(std::string);
  for (const std::string& label : ScanLabels) bytes += HeapBytes(label);
  return bytes + HeapBytes(DriveLetter) + HeapBytes(StartDate) + HeapBytes(StartTime) +
         HeapBytes(LogFileName);
}

}  // namespace tsr
