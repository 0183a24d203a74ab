// The loggers' readers against the simulated cards: every card answers its reader's protocol.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../card/card_fixture.h"
#include "pc/devices/card_setup.h"
#include "pc/machine.h"
#include "pc/runtime_error.h"
#include "shared/card_access.h"
#include "shared/digital_io.h"
#include "shared/output_control.h"
#include "tests/support/error_of.h"

namespace {

namespace dev = pc::devices;
using shared::Variant;

struct SimulatedPc {
  explicit SimulatedPc(const std::vector<std::string>& options,
                       Variant variant = Variant::kDataLogger)
      : state(variant) {
    for (const std::string& option : options) {
      std::string error;
      EXPECT_TRUE(dev::ParseCardOption(option, setup, error)) << option << ": " << error;
    }
    cards = dev::AttachCardDevices(machine, setup);
    state.card.CardKind = static_cast<int16_t>(setup.kind);
    state.config.global.ChannelCount = 8;
    shared::SetCardPorts(state);
  }
  // One scan of channels 0..7 as the loggers take it: prepare, then each channel in turn.
  std::vector<float> Scan() {
    shared::PrepareCardForScan(state, machine);
    std::vector<float> readings;
    for (int16_t ch = 0; ch < 8; ++ch) {
      state.ScanChannel = ch;
      readings.push_back(shared::ReadChannel(state, machine));
    }
    return readings;
  }
  pc::Machine machine{pc::MachineProfile{}, pc::Clock::Mode::kVirtual};
  dev::CardSetup setup;
  dev::AttachedCards cards;
  shared::LoggerState state;
};

std::vector<std::string> ConstantChannels(const char* kind, int step) {
  std::vector<std::string> options{std::string("kind=") + kind};
  for (int ch = 0; ch < 8; ++ch) {
    options.push_back("ch" + std::to_string(ch) + "=const:" + std::to_string(step * ch + 7));
  }
  return options;
}

TEST(SimulatedCards, EachBuiltInReaderReadsItsCardsChannels) {
  struct Case {
    const char* kind;
    Variant variant;
    int step;    // channel ch holds step x ch + 7
    int offset;  // what the reader adds (kind 6 is bipolar)
  } cases[] = {
      {"1", Variant::kDataLogger, 500, 0},     {"2", Variant::kDataLogger, 500, 0},
      {"3", Variant::kDataLogger, 500, 0},     {"3", Variant::kResidentLogger, 500, 0},
      {"4", Variant::kDataLogger, 30, 0},      {"6", Variant::kDataLogger, 500, -2048},
      {"7", Variant::kDataLogger, 500, 0},     {"8", Variant::kDataLogger, 500, 0},
      {"8", Variant::kResidentLogger, 500, 0},
  };
  for (const Case& c : cases) {
    SimulatedPc pc(ConstantChannels(c.kind, c.step), c.variant);
    for (int scan = 0; scan < 2; ++scan) {
      const std::vector<float> readings = pc.Scan();
      for (int ch = 0; ch < 8; ++ch) {
        EXPECT_EQ(readings[static_cast<size_t>(ch)], c.step * ch + 7 + c.offset)
            << "kind " << c.kind << " channel " << ch;
      }
    }
  }
}

TEST(SimulatedCards, GenericCardAnswersAtThePortsOfTheCardProgram) {
  std::vector<std::string> options = ConstantChannels("5", 500);
  options.push_back("ports=0x2A0,2A4h,0x2A5");
  SimulatedPc pc(options);
  const char* ports[] = {"02A1", "02A0", "02A2", "02A3", "02A5", "02A4"};  // lines 2-7
  pc.state.card.ProgramLineCount = 7;
  for (int line = 2; line <= 7; ++line) {
    pc.state.card.CardProgram[static_cast<size_t>(line)] =
        card_test::ProgramLine(line, "", "read ", ports[line - 2], "", "3");
  }
  shared::ParseGenericPorts(pc.state);
  EXPECT_EQ(pc.Scan(), (std::vector<float>{7, 507, 1007, 1507, 2007, 2507, 3007, 3507}));
}

TEST(SimulatedCards, CardForCardProgramsAnswersEitherByteLayout) {
  struct Case {
    const char* layout;
    const char* formula;
    const char* first_read;  // the byte the convert line takes as b
    const char* second_read;
  } cases[] = {
      {"layout=right", "1", "0301", "0300"},  // 256 x high + low
      {"layout=right", "3", "0301", "0300"},
      {"layout=left", "4", "0300", "0301"},  // 16 x high + low / 16
  };
  for (const Case& c : cases) {
    SimulatedPc pc(
        {"kind=0", "ports=300h,300h,301h,302h,40h", c.layout, "ch5=const:2748", "busy=3"});
    using card_test::ProgramLine;
    auto& program = pc.state.card.CardProgram;
    pc.state.card.ProgramLineCount = 5;
    program[1] = ProgramLine(1, "", "write", "0300", "c");
    program[2] = ProgramLine(2, "set ", "read ", "0302", "0040");
    program[3] = ProgramLine(3, "", "read ", c.first_read);
    program[4] = ProgramLine(4, "", "read ", c.second_read);
    program[5] = ProgramLine(5, "", "", "convert", "", c.formula);
    EXPECT_EQ(pc.Scan()[5], 2748) << c.layout << " formula " << c.formula;
  }
}

TEST(SimulatedCards, SignalsFollowMachineTimeAndConversions) {
  SimulatedPc pc({"kind=1", "ch0=ramp:0:4000:10", "ch1=sine:2048:1000:10", "ch2=list:5,6,7",
                  "ch3=const:5000", "ch4=const:-3"});
  auto read = [&pc](int16_t ch) {
    pc.state.ScanChannel = ch;
    return shared::ReadChannel(pc.state, pc.machine);
  };
  pc.machine.clock().AdvanceTo(2'500'000);
  EXPECT_EQ(read(0), 1000);
  EXPECT_EQ(read(1), 3048);  // a quarter period: the crest
  EXPECT_EQ(read(2), 5);
  EXPECT_EQ(read(2), 6);
  EXPECT_EQ(read(2), 7);
  EXPECT_EQ(read(2), 5);
  EXPECT_EQ(read(3), 4095);  // held to the converter's range
  EXPECT_EQ(read(4), 0);
  pc.machine.clock().AdvanceTo(12'500'000);  // the ramp starts again every 10 s
  EXPECT_EQ(read(0), 1000);
}

TEST(SimulatedCards, KindThreeCheckRegisterFaultStopsTheScan) {
  SimulatedPc healthy({"kind=3"});
  EXPECT_NO_THROW(healthy.Scan());
  SimulatedPc faulty({"kind=3", "fault=kind3"});
  EXPECT_EQ(testsupport::ErrorOf([&] { faulty.Scan(); }), pc::kCardFault);
}

TEST(SimulatedCards, DeadCardCostsAboutASecondAReading) {
  SimulatedPc pc({"kind=2", "fault=dead", "ch0=const:100"});
  pc.state.ScanChannel = 0;
  const int64_t start = pc.machine.clock().NowMicros();
  shared::ReadChannel(pc.state, pc.machine);
  const int64_t waited = pc.machine.clock().NowMicros() - start;
  EXPECT_GE(waited, shared::kCardWaitLimitMicros);
  EXPECT_LT(waited, shared::kCardWaitLimitMicros + 10'000);
}

TEST(SimulatedCards, DigitalInputsAndOutputsReachThe8255) {
  SimulatedPc pc({"kind=7", "din=0x0201"});
  shared::LoggerState& s = pc.state;
  s.DigitalLineCount = 8;
  s.DigitalInputCount = 4;
  s.ScanCount = 1;
  for (int i = 1; i <= 4; ++i) s.config.channel[static_cast<size_t>(i)].DigitalMonitor = 1;
  s.config.channel[1].DigitalOutputKind = 1;  // on while input 1 is high: line 6 of port 1
  s.config.channel[1].DigitalTrigger = 3;
  s.config.channel[1].DigitalOutputTarget = 6;
  s.config.channel[4].DigitalOutputKind = 1;  // always on: line 8, bit 1 of port 2
  s.config.channel[4].DigitalOutputTarget = 8;
  shared::ScanDigitalIo(s, pc.machine);
  const std::string high(1, '\xDC'), low(1, '\xC4');
  EXPECT_EQ(s.DigitalHistory[1] + s.DigitalHistory[2] + s.DigitalHistory[3] + s.DigitalHistory[4],
            high + low + low + high);  // lines 1 (port 1 bit 0) and 10 (port 2 bit 1)
  ASSERT_TRUE(pc.cards.digital);
  EXPECT_EQ(pc.cards.digital->OutputLatch(0), 2);
  EXPECT_EQ(pc.cards.digital->OutputLatch(1), 2);
  EXPECT_EQ(pc.cards.digital->mode_writes(), (std::vector<uint8_t>{0x9B, 0x80, 0x80, 0x80, 0x80}));
}

// 16 lines, 8 inputs: target 13 is bit 0 of the second output port, target 28 weighs 2 ^ 15 there.
TEST(SimulatedCards, TheResidentLoggerLeavesOffAnOutputLineThatDoesNotFit) {
  struct Case {
    std::vector<int> targets;
    uint8_t second_port;
  } cases[] = {{{28}, 0x00}, {{28, 13}, 0x01}, {{13}, 0x01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.targets));
    SimulatedPc pc({"kind=7"}, Variant::kResidentLogger);
    shared::LoggerState& s = pc.state;
    s.DigitalLineCount = 16;
    s.DigitalInputCount = 8;
    s.ScanCount = 1;
    for (size_t i = 0; i < c.targets.size(); ++i) {
      s.config.channel[i + 1].DigitalOutputKind = 1;
      s.config.channel[i + 1].DigitalOutputTarget = static_cast<int16_t>(c.targets[i]);
    }
    shared::ScanDigitalIo(s, pc.machine);
    ASSERT_TRUE(pc.cards.digital);
    EXPECT_EQ(pc.cards.digital->OutputLatch(0), 0);
    EXPECT_EQ(pc.cards.digital->OutputLatch(1), c.second_port);
  }
}

TEST(SimulatedCards, ControlledOutputReachesTheDacLatch) {
  SimulatedPc pc({"kind=6"});
  shared::LoggerState& s = pc.state;
  s.config.global.MaxVoltage = 10;
  s.FullScale = 4096;
  s.AnalogOutputCount = 2;
  s.ScanCount = 1;
  s.ScanChannel = 2;  // output 2, at 226h and 227h
  s.config.channel[2].ControlType = 2;
  s.config.channel[2].SetPoint = 50;
  s.config.channel[2].ControlGain = 2;
  s.config.channel[2].ChannelGain = 1;
  s.config.channel[2].CompareChannel = 1;
  s.ScanValues[1] = 46;
  shared::PrepareControlCoefficients(s);
  shared::ControlAnalogOutput(s, pc.machine);
  ASSERT_TRUE(pc.cards.dac);
  EXPECT_EQ(pc.cards.dac->Code(2), 820);
  EXPECT_EQ(pc.cards.dac->Code(1), 0);
}

TEST(CardSetup, DefaultIsTheDistributionsCard) {
  const dev::CardSetup setup;
  EXPECT_EQ(setup.kind, 1);
  EXPECT_EQ(setup.channels, 16);
  EXPECT_EQ(setup.Bits(), 12);
  pc::Machine machine(pc::MachineProfile{}, pc::Clock::Mode::kVirtual);
  dev::AttachCards(machine, setup);
  shared::LoggerState state;
  state.card.CardKind = 1;
  // Sampled over ten minutes, every channel stays within 12 bits and moves.
  std::vector<float> lowest(16, 4096), highest(16, -1);
  for (int64_t t = 0; t <= 600'000'000; t += 5'000'000) {
    machine.clock().AdvanceTo(t);
    for (int16_t ch = 0; ch < 16; ++ch) {
      state.ScanChannel = ch;
      const float reading = shared::ReadChannel(state, machine);
      lowest[static_cast<size_t>(ch)] = std::min(lowest[static_cast<size_t>(ch)], reading);
      highest[static_cast<size_t>(ch)] = std::max(highest[static_cast<size_t>(ch)], reading);
    }
  }
  for (size_t ch = 0; ch < 16; ++ch) {
    EXPECT_GE(lowest[ch], 0) << ch;
    EXPECT_LE(highest[ch], 4095) << ch;
    EXPECT_GT(highest[ch] - lowest[ch], 500) << ch;
  }
}

TEST(CardSetup, RejectsMalformedOptions) {
  const char* bad[] = {"kind",         "kind=9",        "channels=0",   "ch16=const:1",
                       "ch2=square:1", "ch2=sine:1:2",  "ch3=list:1,x", "din=0x10000",
                       "fault=smoke",  "ports=300,301", "layout=up",    "colour=red",
                       "ch0=ramp:0:4095:0", "ch1=sine:2048:100:-5", "ch2=const:nan",
                       "ch3=ramp:0:inf:10", "ch4=list:1,inf"};
  for (const char* option : bad) {
    dev::CardSetup setup;
    std::string error;
    EXPECT_FALSE(dev::ParseCardOption(option, setup, error)) << option;
    EXPECT_FALSE(error.empty()) << option;
  }
}

TEST(CardSetup, ParsesNumbersInDecimalAndHex) {
  dev::CardSetup setup;
  std::string error;
  for (const char* option : {"kind=5", "din=0x0F", "busy=7", "ports=300h,0x304,773,none"}) {
    ASSERT_TRUE(dev::ParseCardOption(option, setup, error)) << option << ": " << error;
  }
  EXPECT_EQ(setup.kind, 5);
  EXPECT_EQ(setup.digital_inputs, 0x0F);
  EXPECT_EQ(setup.busy_polls, 7);
  EXPECT_EQ(setup.ports.channel_port, 0x300);
  EXPECT_EQ(setup.ports.low_port, 0x304);
  EXPECT_EQ(setup.ports.high_port, 773);
  EXPECT_FALSE(setup.ports.status_port.has_value());
}

}  // namespace
