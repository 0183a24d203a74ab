#include "shared/output_control.h"

#include <gtest/gtest.h>

#include "card_fixture.h"
#include "shared/card_access.h"

namespace {

using card_test::ErrorOf;
using card_test::RecordedCard;
using shared::Variant;

// Output 1 of a kind-3 card (D/A at 304h and 305h), 10 V full scale at 12 bits, controlled
// against analogue channel 2 of a 4-channel scan; the pass of channel 2 serves it.
struct ControlledOutput : RecordedCard {
  explicit ControlledOutput(int type, Variant variant = Variant::kDataLogger)
      : RecordedCard(variant) {
    state.card.CardKind = 3;
    shared::SetCardPorts(state);
    state.config.global.ChannelCount = 4;
    state.config.global.MaxVoltage = 10;
    state.FullScale = 4096;
    state.AnalogOutputCount = 2;
    state.ScanCount = 1;
    state.ScanChannel = 1;
    out().ControlType = static_cast<int16_t>(type);
    out().SetPoint = 50;
    out().ControlGain = 2;
    out().CompareChannel = 2;
    out().ChannelGain = 1;
  }
  shared::ChannelLine& out() { return state.config.channel[1]; }
  // Runs the output with `x` as the compared channel's value and returns the port writes.
  std::string Pass(float x) {
    recorder->ClearLog();
    state.ScanValues[2] = x;
    shared::ControlAnalogOutput(state, machine);
    return recorder->LogText();
  }
};

TEST(ControlAnalogOutput, OnOffSwitchesAtTheEdgesOfItsBandAndHoldsInside) {
  ControlledOutput o(1);
  o.out().ControlGain = 10;                        // band 45 .. 55
  EXPECT_EQ(o.Pass(44), "OUT 304,FF OUT 305,0F");  // 10 V: code 4097, held to 4095
  EXPECT_EQ(o.state.ControlOutput, 10);
  EXPECT_EQ(o.Pass(50), "OUT 304,FF OUT 305,0F");  // inside: unchanged
  EXPECT_EQ(o.Pass(56), "OUT 304,01 OUT 305,00");  // 0 V: code 1
  EXPECT_EQ(o.Pass(45), "OUT 304,01 OUT 305,00");
  EXPECT_EQ(o.state.OutputVolts[1], 0);

  // A negative hysteresis turns the band inside out: between 45 and 55 both tests hold and
  // the switch-off comes last.
  o.out().ControlGain = -10;
  o.state.ControlOutput = 10;
  EXPECT_EQ(o.Pass(50), "OUT 304,01 OUT 305,00");
  EXPECT_EQ(o.state.ControlOutput, 0);
}

TEST(ControlAnalogOutput, ProportionalActsOnTheSizeOfTheError) {
  ControlledOutput o(2);
  shared::PrepareControlCoefficients(o.state);
  EXPECT_EQ(o.state.ProportionalFactor[1], 0.5f);
  // e = 4: 2 V, code 1 + floor(2 / (10 / 4096)) = 820 = 334h; the same 4 below or above.
  EXPECT_EQ(o.Pass(46), "OUT 304,34 OUT 305,03");
  EXPECT_EQ(o.Pass(54), "OUT 304,34 OUT 305,03");
  EXPECT_EQ(o.state.DacCode, 820);
  EXPECT_EQ(o.state.LastError, 4);
}

TEST(ControlAnalogOutput, PidAddsTheIntegralAndTheChangeOfTheError) {
  ControlledOutput o(3);
  o.out().IntegralTime = 4;        // integral factor 0.1 x 2 / 4 = 0.05
  o.out().DerivativeTime = 0.05f;  // derivative factor 0.05 x 2 / 0.1 = 1
  shared::PrepareControlCoefficients(o.state);
  EXPECT_FLOAT_EQ(o.state.IntegralFactor[1], 0.05f);
  EXPECT_FLOAT_EQ(o.state.DerivativeFactor[1], 1);

  // e 4: 2 + 4 x 0.05 + 1 x (4 - 0) = 6.2 V, code 1 + floor(2539.52) = 2540 = 9ECh.
  EXPECT_EQ(o.Pass(46), "OUT 304,EC OUT 305,09");
  EXPECT_EQ(o.state.IntegralSum, 4);
  EXPECT_FLOAT_EQ(o.state.OutputVolts[1], 6.2f);
  // e 2: 1 + 6 x 0.05 + (2 - 4) = -0.7 V, a code below 0 written as 0.
  EXPECT_EQ(o.Pass(48), "OUT 304,00 OUT 305,00");
  EXPECT_EQ(o.state.IntegralSum, 6);
  EXPECT_FLOAT_EQ(o.state.OutputVolts[1], -0.7f);
  // e 10: 5 + 16 x 0.05 + 8 = 13.8 V above 10 V: 10 V and IntegralSum := e x 10 V.
  EXPECT_EQ(o.Pass(40), "OUT 304,FF OUT 305,0F");
  EXPECT_EQ(o.state.IntegralSum, 100);
  EXPECT_EQ(o.state.OutputVolts[1], 10);
}

TEST(ControlAnalogOutput, ServesOnlyOutputsWithTypeSetPointAndNumberInRange) {
  struct Case {
    const char* name;
    int scan_channel, type;
    float set_point;
  } cases[] = {
      {"no control", 1, 0, 50},
      {"no set point", 1, 2, 0},
      {"beyond the card's outputs", 3, 2, 50},
      {"the pass of channel 1 (element 0 holds nothing)", 0, 0, 0},
  };
  for (const Case& c : cases) {
    ControlledOutput o(c.type);
    o.state.ScanChannel = static_cast<int16_t>(c.scan_channel);
    auto& table = o.state.config.channel[static_cast<size_t>(c.scan_channel)];
    table.ControlType = static_cast<int16_t>(c.type);
    table.SetPoint = c.set_point;
    EXPECT_EQ(o.Pass(0), "") << c.name;
    EXPECT_EQ(o.state.LastError, 0) << c.name;
  }
}

TEST(ControlAnalogOutput, OutputsBeyondThePortTableAreComputedButNotWritten) {
  ControlledOutput o(2);
  o.state.AnalogOutputCount = 4;
  o.state.ScanChannel = 3;
  o.state.config.channel[3] = o.out();
  shared::PrepareControlCoefficients(o.state);
  EXPECT_EQ(o.Pass(46), "");
  EXPECT_EQ(o.state.OutputVolts[3], 2);
  EXPECT_EQ(o.state.DacCode, 820);
}

TEST(ControlAnalogOutput, TheResidentLoggerMendsGainZeroAndIntegralOverflow) {
  for (Variant variant : {Variant::kDataLogger, Variant::kResidentLogger}) {
    const bool resident = variant == Variant::kResidentLogger;
    ControlledOutput gain0(2, variant);
    gain0.out().ChannelGain = 0;
    shared::PrepareControlCoefficients(gain0.state);
    if (resident) {
      EXPECT_EQ(gain0.Pass(46), "OUT 304,34 OUT 305,03");  // as gain 1
    } else {
      EXPECT_EQ(ErrorOf([&] { gain0.Pass(46); }), pc::kDivisionByZero);
    }

    ControlledOutput full(3, variant);  // integral time 0: the integral adds nothing
    shared::PrepareControlCoefficients(full.state);
    full.state.IntegralSum = 32767;
    if (resident) {
      full.Pass(49);
      EXPECT_EQ(full.state.IntegralSum, 32767);
      EXPECT_EQ(full.state.ControlOutput, 0.5f);  // e 1 x 0.5, nothing integral or derivative
    } else {
      EXPECT_EQ(ErrorOf([&] { full.Pass(49); }), pc::kOverflow);
    }
  }
}

TEST(ControlAnalogOutput, ACodePastSixteenBitsStopsOnlyTheDataLogger) {
  // On/off at full output (10 V): the code is 1 + 10 / ((10 / gain) / 4096).
  struct Case {
    int gain;
    const char* data_logger;  // nullptr: overflow
    const char* resident;
  } cases[] = {
      {4, "OUT 304,FF OUT 305,0F", "OUT 304,FF OUT 305,0F"},  // 16385 fits
      {8, nullptr, "OUT 304,FF OUT 305,0F"},                  // 32769 does not
  };
  for (const Case& c : cases) {
    for (Variant variant : {Variant::kDataLogger, Variant::kResidentLogger}) {
      ControlledOutput o(1, variant);
      o.out().ChannelGain = static_cast<int16_t>(c.gain);
      const char* expected = variant == Variant::kResidentLogger ? c.resident : c.data_logger;
      if (expected == nullptr) {
        EXPECT_EQ(ErrorOf([&] { o.Pass(0); }), pc::kOverflow) << c.gain;
      } else {
        EXPECT_EQ(o.Pass(0), expected) << c.gain;
        EXPECT_EQ(o.state.DacCode, 4095) << c.gain;
      }
    }
  }
}

TEST(WriteAnalogOutput, HoldsTheCodeToTheConverterRange) {
  struct Case {
    int kind;
    int base, offset, full_scale, code;
    const char* log;
  } cases[] = {
      {3, 0x300, 4, 4096, -5, "OUT 304,00 OUT 305,00"},
      {3, 0x300, 4, 4096, 0x234, "OUT 304,34 OUT 305,02"},
      {3, 0x300, 6, 4096, 4096, "OUT 306,FF OUT 307,0F"},
      {3, 0x300, 6, 4096, 0x7FFF, "OUT 306,FF OUT 307,0F"},
      {4, 0x170, 2, 256, 0x1FF, "OUT 172,FF"},
      {4, 0x170, 3, 256, 0x42, "OUT 173,42"},
  };
  for (const Case& c : cases) {
    RecordedCard card;
    card.state.card.CardKind = static_cast<int16_t>(c.kind);
    card.state.CardBasePort = static_cast<int16_t>(c.base);
    card.state.DacPortOffset = static_cast<int16_t>(c.offset);
    card.state.FullScale = static_cast<int16_t>(c.full_scale);
    card.state.DacCode = static_cast<int16_t>(c.code);
    shared::WriteAnalogOutput(card.state, card.machine);
    EXPECT_EQ(card.recorder->LogText(), c.log) << c.code;
  }
}

}  // namespace
