#pragma once
// The data logger's variables that its shared services work on (card access, digital i/o,
// output control, scan tables). A program owns one and hands it to the services.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/card_description.h"
#include "shared/configuration.h"

namespace shared {

// Which program's form of a shared service runs. The resident logger's differences: its kind-8
// card (300h-303h), kind 3's preparation value, no kind-8 preparation, no event-counter card,
// "_" for a low digital trace, no event counts.
enum class Variant { kDataLogger, kResidentLogger };

inline constexpr int kScanValueSlots = 16382;  // indexes 0..16381

struct LoggerState {
  explicit LoggerState(Variant v = Variant::kDataLogger) : variant(v) {}
  Variant variant;

  ConfigurationFile config;
  CardDescriptionFile card;

  // Derived from the card description.
  int16_t DigitalLineCount = 0;
  int16_t DigitalInputCount = 0;
  int16_t AnalogOutputCount = 0;
  int16_t FullScale = 0;
  int16_t CurrentChannel = 0;

  // Port table (offsets from CardBasePort).
  int16_t CardBasePort = 0;
  int16_t PpiControlPort = 0;
  int16_t DigitalInPort = 0;
  int16_t DigitalOutPort = 0;
  std::array<int16_t, 3> OutputPortOffset{};  // outputs 1 and 2

  // Generic card (kinds 5 and 55): the ports live in config.global; the counts here.
  int16_t GenericDummyCount1 = 0;
  int16_t GenericDummyCount2 = 0;

  // Set once a card wait of this scan has run out: the scan's later waits give up at once.
  // PrepareCardForScan clears it.
  bool CardWaitsGivenUp = false;

  // Card program interpreter.
  std::array<int16_t, 14> ProgramLineBytes{};
  std::array<int16_t, 14> ProgramLineAux{};

  // Scanning.
  int16_t ScanChannel = 0;  // 0-based channel being read
  int16_t ScanCount = 0;
  std::vector<float> ScanValues = std::vector<float>(kScanValueSlots, 0.0f);

  // Digital i/o.
  std::array<std::string, 17> DigitalHistory{};
  std::array<int32_t, 17> EventCounts{};
  std::array<int16_t, 256> DigitalOutputBytes{};  // by port offset

  // Output control.
  std::array<float, 17> ProportionalFactor{};
  std::array<float, 17> IntegralFactor{};
  std::array<float, 17> DerivativeFactor{};
  std::array<float, 17> OutputVolts{};
  float ControlOutput = 0;
  int16_t IntegralSum = 0;
  float LastError = 0;
  float ControlError = 0;  // e, the deviation last computed by a proportional or PID pass
  int16_t DacCode = 0;
  int16_t DacPortOffset = 0;
};

}  // namespace shared
