#pragma once
// The configuration file <name>.cfg: 16 channel blocks (a ChannelLine of 20 items and 11
// linearisation lines each) and one GlobalLine of 20 numbers and 13 texts; 529 items on 193 lines.
#include <array>
#include <cstdint>
#include <string>

#include "pc/runtime/sequential_text.h"

namespace shared {

inline constexpr int kChannels = 16;
inline constexpr int kLinearisationPoints = 11;

struct ChannelLine {
  std::string ChannelNames;        // 1 text
  std::string ChannelUnits;        // 2 text
  int16_t AlarmHigh = 0;           // 3
  int16_t AlarmLow = 0;            // 4
  float ChannelMultiplier = 1;     // 5
  float ChannelOffset = 0;         // 6
  float ZeroClamp = 0;             // 7
  std::string DigitalNames;        // 8 text
  int16_t DigitalMonitor = 0;      // 9
  int16_t DigitalOutputTarget = 0; // 10
  int16_t DigitalTrigger = 0;      // 11
  int16_t DigitalOutputKind = 0;   // 12
  int16_t ControlType = 0;         // 13
  float DerivativeTime = 0;        // 14
  float SetPoint = 0;              // 15
  float SpareChannelValue = 0;     // 16
  float IntegralTime = 0;          // 17
  float ControlGain = 0;           // 18
  int16_t ChannelGain = 0;         // 19
  int16_t CompareChannel = 0;      // 20
};

struct GlobalLine {
  float MaxVoltage = 0;            // 1
  int16_t IntervalHours = 0;       // 2
  int16_t IntervalMinutes = 0;     // 3
  int16_t IntervalSeconds = 0;     // 4
  int16_t DisplayType = 0;         // 5
  int16_t ChannelCount = 0;        // 6
  int16_t GenericBase = 0;         // 7
  int16_t GenericSelectPort = 0;   // 8
  int16_t GenericLowPort = 0;      // 9
  int16_t GenericHighPort = 0;     // 10
  int16_t GenericDummyPort1 = 0;   // 11
  int16_t SpareInteger = 0;        // 12
  int16_t IntervalHz = 0;          // 13
  float SpareSingle = 0;           // 14
  int16_t ReadsPerSample = 1;      // 15
  int16_t GenericDummyPort2 = 0;   // 16
  float RequestedHz = 0;           // 17 (an integer in the data logger, a single in the installer)
  float LowestValue = 0;           // 18
  float ScansPerRun = 0;           // 19 (likewise)
  int16_t Polarity = 1;            // 20
  std::string SpareText1;          // 21
  std::string SpareText2;          // 22
  std::string ScreenType = "colour";  // 23
  std::string SpareText3;          // 24
  std::string SamplesPerScanText;  // 25
  std::string DataSubdir;          // 26
  std::string ScanModeText;        // 27
  std::string AutoPrintMode;       // 28
  std::string SpareText4;          // 29
  std::string PrintFormat;         // 30
  std::string ManualScanText;      // 31
  std::string AutoTransferMode;    // 32
  std::string LinearisationSwitch; // 33
};

struct ConfigurationFile {
  // Index 0 is never read from or written to the file; the output control tables are indexed
  // with the 0-based channel number and so may read element 0.
  std::array<ChannelLine, kChannels + 1> channel{};
  std::array<std::array<float, kLinearisationPoints + 1>, kChannels + 1> LinearisationTable{};
  GlobalLine global;
};

// The typed item stream, in file order. Integer items are taken to the nearest whole number.
ConfigurationFile ReadConfiguration(pc::runtime::SequentialReader& in);
void WriteConfiguration(pc::runtime::SequentialWriter& out, const ConfigurationFile& config);

}  // namespace shared
