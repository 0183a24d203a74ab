#include "shared/digital_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_fixture.h"
#include "pc/cp437.h"
#include "shared/card_access.h"

namespace {

using card_test::ErrorOf;
using card_test::RecordedCard;
using shared::Variant;

// A kind-3 card (digital inputs and outputs at 303h and 304h, D/A 1 at 304h) with 8 digital
// lines, so 4 inputs: inputs 1 and 2 are bits 0 and 1 of 303h, inputs 3 and 4 bits 0 and 1
// of 304h; digital output targets 5 and 6 are the lines of 303h, 7 and 8 those of 304h.
struct DigitalCard : RecordedCard {
  explicit DigitalCard(Variant variant = Variant::kDataLogger) : RecordedCard(variant) {
    state.card.CardKind = 3;
    shared::SetCardPorts(state);
    state.DigitalLineCount = 8;
    state.DigitalInputCount = 4;
    state.config.global.ChannelCount = 4;
    state.config.global.MaxVoltage = 10;
    state.FullScale = 4096;
    state.ScanCount = 1;
  }
  shared::ChannelLine& Channel(int i) { return state.config.channel[static_cast<size_t>(i)]; }
  void DigitalOutput(int i, int target, int trigger = 0) {
    Channel(i).DigitalOutputKind = 1;
    Channel(i).DigitalOutputTarget = static_cast<int16_t>(target);
    Channel(i).DigitalTrigger = static_cast<int16_t>(trigger);
  }
};

TEST(ScanDigitalIo, MarksMonitoredInputsAndCountsTheirEvents) {
  for (Variant variant : {Variant::kDataLogger, Variant::kResidentLogger}) {
    DigitalCard card(variant);
    for (int i = 1; i <= 3; ++i) card.Channel(i).DigitalMonitor = 1;  // input 4 not monitored
    card.recorder->SetDefault(0x303, 0b10);                           // input 2 high
    card.recorder->SetDefault(0x304, 0b11);  // input 3 high (and the unmonitored input 4)
    shared::ScanDigitalIo(card.state, card.machine);
    shared::ScanDigitalIo(card.state, card.machine);
    EXPECT_EQ(card.recorder->LogText(),
              "IN 303=02 IN 303=02 IN 304=03 IN 303=02 IN 303=02 IN 304=03");
    const bool logger = variant == Variant::kDataLogger;
    const std::string low = logger ? pc::Cp437("─") : "_";
    const std::string high = pc::Cp437("▄");
    EXPECT_EQ(card.state.DigitalHistory[1], low + low);
    EXPECT_EQ(card.state.DigitalHistory[2], high + high);
    EXPECT_EQ(card.state.DigitalHistory[3], high + high);
    EXPECT_EQ(card.state.DigitalHistory[4], low + low);
    EXPECT_EQ(card.state.EventCounts[2], logger ? 2 : 0);
    EXPECT_EQ(card.state.EventCounts[1], 0);
    EXPECT_EQ(card.state.EventCounts[4], 0);
  }
}

TEST(ScanDigitalIo, OutputLineWeightsAreAddedNotCombined) {
  DigitalCard card;
  card.DigitalOutput(1, 6);  // 303h bit 1
  card.DigitalOutput(2, 6);  // the same line again: 2 + 2 carries into bit 2
  card.DigitalOutput(3, 5);  // 303h bit 0
  card.DigitalOutput(4, 8);  // 304h bit 1
  shared::ScanDigitalIo(card.state, card.machine);
  EXPECT_EQ(card.recorder->LogText(), "OUT 303,05 OUT 304,02");
  EXPECT_EQ(card.state.DigitalOutputBytes[3], 5);
  EXPECT_EQ(card.state.DigitalOutputBytes[4], 2);
}

TEST(ScanDigitalIo, AnOddInputCountSplitsAtHalfAndRoundsTheBitToTheNearest) {
  // 10 lines, 5 inputs: n / 2 is 2.5, so inputs 1-3 are bits 0-2 of 303h; input 4 reads bit
  // 0.5 and input 5 bit 1.5 of 304h, to the nearest (even) bit: 0 and 2. Bit 1 is nobody's.
  DigitalCard card;
  card.state.DigitalLineCount = 10;
  card.state.DigitalInputCount = 5;
  for (int i = 1; i <= 5; ++i) card.Channel(i).DigitalMonitor = 1;
  card.recorder->SetDefault(0x303, 0b100);
  card.recorder->SetDefault(0x304, 0b110);
  // Targets beyond the inputs: t < 8.5 adds 2 ^ (t - 6) to 303h, t > 7.5 adds 2 ^ (t - 8.5)
  // to 304h, each weight to the nearest integer: target 8 adds 4 and 1, target 10 adds 3.
  card.DigitalOutput(1, 8);
  card.DigitalOutput(2, 10);
  card.DigitalOutput(3, 5);  // an input's own line: 2 ^ -1 rounds to 0
  shared::ScanDigitalIo(card.state, card.machine);
  const std::string low = pc::Cp437("─"), high = pc::Cp437("▄");
  std::string traces;
  for (int i = 1; i <= 5; ++i) traces += card.state.DigitalHistory[static_cast<size_t>(i)];
  EXPECT_EQ(traces, low + low + high + low + high);
  EXPECT_EQ(card.recorder->LogText(),
            "IN 303=04 IN 303=04 IN 303=04 IN 304=06 IN 304=06 OUT 303,04 OUT 304,04");
}

TEST(ScanDigitalIo, AByteOfZeroIsNotWritten) {
  DigitalCard card;
  card.DigitalOutput(1, 7);  // 304h bit 0 only
  shared::ScanDigitalIo(card.state, card.machine);
  EXPECT_EQ(card.recorder->LogText(), "OUT 304,01");
  card.recorder->ClearLog();
  card.Channel(1).DigitalOutputKind = 0;  // nothing on: both bytes 0, nothing written
  shared::ScanDigitalIo(card.state, card.machine);
  EXPECT_EQ(card.recorder->LogText(), "");
}

TEST(ScanDigitalIo, TriggersSwitchTheOutputOff) {
  struct Case {
    int trigger;
    float value;  // this scan's value of analogue channel 1
    bool input_high;
    bool on;
  } cases[] = {
      {0, 0, false, true},  {1, 99, false, false}, {1, 100, false, true}, {2, 51, false, false},
      {2, 50, false, true}, {3, 0, false, false},  {3, 0, true, true},    {4, 0, true, false},
      {4, 0, false, true},  {9, 0, false, true},
  };
  for (const Case& c : cases) {
    DigitalCard card;
    card.Channel(1).DigitalMonitor = 1;
    card.Channel(1).AlarmHigh = 100;
    card.Channel(1).AlarmLow = 50;
    card.state.ScanCount = 2;
    card.state.ScanValues[4 + 1] = c.value;  // scan 2, channel 1
    card.recorder->SetDefault(0x303, c.input_high ? 1 : 0);
    card.DigitalOutput(1, 5, c.trigger);
    shared::ScanDigitalIo(card.state, card.machine);
    EXPECT_EQ(card.state.DigitalOutputBytes[3], c.on ? 1 : 0)
        << "trigger " << c.trigger << " value " << c.value << " input " << c.input_high;
  }
}

TEST(ScanDigitalIo, KindsFourAndSevenSwitchThePpiAroundEachInput) {
  RecordedCard card;
  card.state.card.CardKind = 4;
  shared::SetCardPorts(card.state);
  card.state.DigitalInputCount = 2;
  card.state.config.channel[1].DigitalMonitor = 1;
  card.state.config.channel[2].DigitalMonitor = 1;
  card.recorder->SetDefault(0x17C, 0x01);
  card.recorder->SetDefault(0x17D, 0x01);
  shared::ScanDigitalIo(card.state, card.machine);
  EXPECT_EQ(card.recorder->LogText(), "OUT 17B,9B IN 17C=01 OUT 17B,80 IN 17D=01 OUT 17B,80");
}

TEST(ScanDigitalIo, AnalogueActionDrivesTheOutputOfTheSameNumber) {
  DigitalCard card;
  card.Channel(1).DigitalOutputKind = 2;
  card.Channel(1).DigitalOutputTarget = 5;  // volts
  card.Channel(1).ChannelGain = 1;
  card.Channel(3).DigitalOutputKind = 2;  // output 3 has no port
  card.Channel(3).DigitalOutputTarget = 7;
  card.Channel(3).ChannelGain = 1;
  shared::ScanDigitalIo(card.state, card.machine);
  // 5 V of 10 V at 4096 steps: code 2048, low byte to 304h, bits 8-11 to 305h.
  EXPECT_EQ(card.recorder->LogText(), "OUT 304,00 OUT 305,08");
  EXPECT_EQ(card.state.OutputVolts[1], 5);
  EXPECT_EQ(card.state.OutputVolts[3], 7);
}

TEST(ScanDigitalIo, OutputKindZeroDrivesNothingInEitherVariant) {
  for (Variant variant : {Variant::kDataLogger, Variant::kResidentLogger}) {
    DigitalCard card(variant);
    card.Channel(1).DigitalOutputTarget = 5;
    card.Channel(1).ChannelGain = 1;
    shared::ScanDigitalIo(card.state, card.machine);
    EXPECT_EQ(card.recorder->LogText(), "");
    EXPECT_EQ(card.state.OutputVolts[1], 0);
  }
}

TEST(ScanDigitalIo, GainZeroInAnAnalogueActionStopsOnlyTheDataLogger) {
  DigitalCard logger;
  logger.Channel(1).DigitalOutputKind = 2;
  logger.Channel(1).DigitalOutputTarget = 5;
  EXPECT_EQ(ErrorOf([&] { shared::ScanDigitalIo(logger.state, logger.machine); }),
            pc::kDivisionByZero);

  DigitalCard resident(Variant::kResidentLogger);
  resident.Channel(1).DigitalOutputKind = 2;
  resident.Channel(1).DigitalOutputTarget = 5;
  shared::ScanDigitalIo(resident.state, resident.machine);
  EXPECT_EQ(resident.recorder->LogText(), "OUT 304,00 OUT 305,08");  // as gain 1
}

TEST(ScanDigitalIo, CodesAndBytesPastSixteenBitsStopOnlyTheDataLogger) {
  struct Output {
    int channel, kind, target;
  };
  struct Case {
    const char* name;
    std::vector<Output> outputs;
    const char* data_logger;  // nullptr: overflow
    const char* resident;
  } cases[] = {
      // 10 V at 4096 steps: 100 V is code 40960, -100 V -40960; the D/A takes 0 to 4095.
      {"analogue action of 100 V", {{1, 2, 100}}, nullptr, "OUT 304,FF OUT 305,0F"},
      {"analogue action of -100 V", {{1, 2, -100}}, nullptr, "OUT 304,00 OUT 305,00"},
      // Target 22 of 4 inputs weighs 2 ^ 15 in the byte of 304h; 21 weighs 2 ^ 14, which fits.
      // The resident logger leaves off a line that does not fit, and only that one.
      {"digital target 22", {{1, 1, 22}}, nullptr, ""},
      {"digital target 22, then line 7", {{1, 1, 22}, {2, 1, 7}}, nullptr, "OUT 304,01"},
      {"digital target 21", {{1, 1, 21}}, "OUT 304,00", "OUT 304,00"},
      // 2 ^ 14 twice fits no more than 32767: the second one adds nothing.
      {"digital target 21 twice, then line 8", {{1, 1, 21}, {2, 1, 21}, {3, 1, 8}}, nullptr,
       "OUT 304,02"},
  };
  for (const Case& c : cases) {
    for (Variant variant : {Variant::kDataLogger, Variant::kResidentLogger}) {
      DigitalCard card(variant);
      for (const Output& o : c.outputs) {
        card.Channel(o.channel).DigitalOutputKind = static_cast<int16_t>(o.kind);
        card.Channel(o.channel).DigitalOutputTarget = static_cast<int16_t>(o.target);
        card.Channel(o.channel).ChannelGain = 1;
      }
      const bool resident = variant == Variant::kResidentLogger;
      const char* expected = resident ? c.resident : c.data_logger;
      if (expected == nullptr) {
        EXPECT_EQ(ErrorOf([&] { shared::ScanDigitalIo(card.state, card.machine); }),
                  pc::kOverflow)
            << c.name;
      } else {
        shared::ScanDigitalIo(card.state, card.machine);
        EXPECT_EQ(card.recorder->LogText(), expected) << c.name << (resident ? " (resident)" : "");
      }
    }
  }
}

}  // namespace
