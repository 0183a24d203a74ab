#include "tsr/background_logger.h"

#include <algorithm>

#include "pc/basic_numbers.h"
#include "pc/text_file.h"
#include "shared/card_access.h"
#include "shared/card_description.h"
#include "shared/configuration.h"
#include "tsr/install_check.h"
#include "tsr/interval.h"

namespace tsr {
namespace {

constexpr uint16_t kCrtPortByte = 0x63;  // BIOS data 0040:0063
constexpr uint8_t kMonochromeCrtPort = 0xB4;

}  // namespace

BackgroundLogger::BackgroundLogger(shared::Variant variant) : state(variant) {}

pc::ProgramExit BackgroundLogger::Run(pc::Machine& machine, std::string_view /*command_tail*/) {
  machine_ = &machine;
  machine.video().SetColour(7, 0);  // as the run-time library sets up the screen
  LoggerStartup();
  return GoResident();
}

pc::ProgramExit BackgroundLogger::GoResident() {
  pc::PopupKernel& kernel = machine().kernel();
  PopupTicks = WakeUpTicks();
  kernel.ArmTimer(ArmedTicksOf(PopupTicks));
  kernel.ArmMultiplex(kMultiplexQuery.ax, kMultiplexQuery.dx);

  pc::Registers check;
  kMultiplexQuery.LoadInto(check);
  if (kernel.Int2F(check).ax != check.ax) {
    // A resident copy answered: end without clearing, so the banner stays visible.
    return {pc::ProgramExit::Kind::kEnded, {}};
  }

  const std::string directory = machine().dos().CurrentDirectory();
  SwapFileName = directory;
  if (SwapFileName.empty() || SwapFileName.back() != '\\') SwapFileName += '\\';
  SwapFileName += SwapFileBaseName();

  pc::Registers loaded;
  kMultiplexAnswer.LoadInto(loaded);
  BeforeFirstSleep();
  auto self = std::dynamic_pointer_cast<pc::ResidentProgram>(shared_from_this());
  kernel.FirstSleep(std::move(self), SwapFileName, loaded, true);
  return {pc::ProgramExit::Kind::kResident, {}};
}

void BackgroundLogger::BeforeFirstSleep() { machine().video().Clear(); }

pc::ResidentProgram::After BackgroundLogger::HandleWakeUp(pc::Registers& registers) {
  pc::Video& video = machine().video();
  SavedCursorRow = static_cast<int16_t>(video.CursorRow());
  SavedCursorColumn = static_cast<int16_t>(video.CursorColumn());
  SavedSegment = machine().bios().DataByte(kCrtPortByte) == kMonochromeCrtPort
                     ? pc::Video::kMonoSegment
                     : pc::Video::kColourSegment;
  SavedScreen = video.ReadBlock(SavedSegment);

  After after = After::kSleep;
  if (kMultiplexQuery.Matches(registers)) {
    Draw(video, AlreadyInstalledBox());
    machine().WaitSeconds(1);
    RestoreScreen();
  } else {
    const Continue next = TimedWakeUp();
    if (next == Continue::kEnd) return After::kEnd;
    if (next == Continue::kPollKeyboard) PollKeyboard();
    RestoreScreen();
  }
  // An install check reads no key, so this tests the key of the last timed wake-up's poll.
  if (IsAltU(LastKey) && AltUPressed()) after = After::kEnd;
  kMultiplexAnswer.LoadInto(registers);
  return after;
}

void BackgroundLogger::PollKeyboard() {
  LastKey = machine().keyboard().ReadWithin(kKeyboardPolls);
}

void BackgroundLogger::RestoreScreen() {
  pc::Video& video = machine().video();
  video.WriteBlock(SavedSegment, SavedScreen);
  video.SetCursor(SavedCursorRow, SavedCursorColumn);
}

size_t BackgroundLogger::HeapBytes(const std::string& text) {
  return text.capacity() < sizeof(std::string) ? 0 : text.capacity() + 1;
}

bool BackgroundLogger::IsAltU(std::string_view key) {
  return key.size() == 2 && key[0] == '\0' && key[1] == 22;
}

void BackgroundLogger::ReadStartupFile(std::string_view file_name) {
  pc::SequentialReader in = pc::ReadSequentialFile(machine().dos(), file_name);
  Startup = shared::ReadStartup(in);
}

BackgroundLogger::IntervalSettings BackgroundLogger::ReadIntervalSettings(std::string_view path) {
  pc::SequentialReader in = pc::ReadSequentialFile(machine().dos(), path);
  // The channel records: texts at items 1, 2 and 8, numbers elsewhere, then the 11 points.
  for (int channel = 1; channel <= shared::kChannels; ++channel) {
    for (int item = 1; item <= 20; ++item) {
      if (item == 1 || item == 2 || item == 8) {
        in.ReadText();
      } else {
        in.ReadSingle();
      }
    }
    for (int point = 1; point <= shared::kLinearisationPoints; ++point) in.ReadSingle();
  }
  IntervalSettings settings;
  for (int item = 1; item <= 20; ++item) {
    const float value = in.ReadSingle();
    if (item == 2) settings.IntervalHours = value;
    if (item == 3) settings.IntervalMinutes = value;
    if (item == 4) settings.IntervalSeconds = value;
    if (item == 19) settings.ScansPerRun = value;
  }
  for (int item = 21; item <= 33; ++item) in.ReadText();
  return settings;
}

void BackgroundLogger::LoadConfigurationAndCard(std::string_view config_path,
                                                std::string_view card_path) {
  pc::Dos& dos = machine().dos();
  {
    pc::SequentialReader in = pc::ReadSequentialFile(dos, config_path);
    state.config = shared::ReadConfiguration(in);
  }
  // The total is an integer item of the file: one that does not fit fails with the reading.
  ScansPerRun = pc::ToInteger(state.config.global.ScansPerRun);
  const shared::GlobalLine& global = state.config.global;
  const IntervalPart part =
      IntervalInUse(global.IntervalHours, global.IntervalMinutes, global.IntervalSeconds);
  if (!part.RateUnit.empty()) {
    RateValue = pc::ToInteger(part.value);
    RateUnit = part.RateUnit;
  }
  {
    pc::SequentialReader in = pc::ReadSequentialFile(dos, card_path);
    state.card = shared::ReadCardDescription(in);
  }
  shared::ApplyCardDescription(state);
  shared::DeriveCardLimits(state);
}

int BackgroundLogger::ScannedChannels() const {
  return std::max<int>(0, state.config.global.ChannelCount);
}

void BackgroundLogger::DrawWindowTop() {
  machine().video().PrintAt(2, kWindowColumn, WindowTopLine(state.ScanCount, ScansPerRun));
}

void BackgroundLogger::DrawChannelLine() {
  const shared::ChannelLine& channel = state.config.channel[static_cast<size_t>(ChannelNo)];
  machine().video().PrintAt(
      3 + state.ScanChannel, kWindowColumn,
      WindowChannelLine(channel.ChannelNames, state.ScanValues[static_cast<size_t>(ValueIndex)],
                        channel.ChannelUnits));
}

void BackgroundLogger::DrawWindowBottom() {
  const int channels = ScannedChannels();
  machine().video().PrintAt(3 + channels, kWindowColumn, WindowBottomLine());
  machine().video().PrintAt(4 + channels, kWindowColumn + 1, WindowShadowRow());
}

size_t BackgroundLogger::DynamicBytes() const {
  size_t bytes = HeapBytes(Startup.ConfigName) + HeapBytes(Startup.DataSubdir) +
                 HeapBytes(Startup.CardFileName) + HeapBytes(Startup.ProductDir) +
                 HeapBytes(DataPath) + HeapBytes(SwapFileName) + HeapBytes(SavedScreen) +
                 HeapBytes(LastKey) + HeapBytes(RateUnit);
  bytes += state.ScanValues.capacity() * sizeof(float);
  for (const shared::ChannelLine& channel : state.config.channel) {
    bytes += HeapBytes(channel.ChannelNames) + HeapBytes(channel.ChannelUnits) +
             HeapBytes(channel.DigitalNames);
  }
  const shared::GlobalLine& g = state.config.global;
  for (const std::string* text :
       {&g.SpareText1, &g.SpareText2, &g.ScreenType, &g.SpareText3, &g.SamplesPerScanText,
        &g.DataSubdir, &g.ScanModeText, &g.AutoPrintMode, &g.SpareText4, &g.PrintFormat,
        &g.ManualScanText, &g.AutoTransferMode, &g.LinearisationSwitch}) {
    bytes += HeapBytes(*text);
  }
  bytes += HeapBytes(state.card.CardTitle);
  for (const std::string& field : state.card.CardDescription) bytes += HeapBytes(field);
  for (const std::string& line : state.card.CardProgram) bytes += HeapBytes(line);
  for (const std::string& trace : state.DigitalHistory) bytes += HeapBytes(trace);
  return bytes;
}

size_t BackgroundLogger::ImageBytes() const {
  return ObjectBytes() + DynamicBytes() + OwnDynamicBytes() + kImageReserveBytes;
}

}  // namespace tsr
