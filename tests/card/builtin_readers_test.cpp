#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "card_fixture.h"
#include "shared/card_access.h"

namespace {

using card_test::ErrorOf;
using card_test::RecordedCard;
using shared::Variant;

struct ReaderCase {
  const char* name;
  int kind;
  Variant variant;
  int channel;
  int gain;  // ChannelGain of the channel
  std::map<uint16_t, std::vector<uint8_t>> queued;
  std::map<uint16_t, uint8_t> defaults;
  const char* log;
  float reading;
};

TEST(ReadBuiltInCard, WritesAndReadsThePortsOfItsKindInOrder) {
  // clang-format off
  const ReaderCase cases[] = {
      {"kind 1 masks the high nibble", 1, Variant::kDataLogger, 3, 0,
       {}, {{0x300, 0x34}, {0x301, 0xF2}},
       "OUT 302,00 OUT 303,03 IN 300=34 IN 301=F2", 2 * 256 + 0x34},
      {"kind 2 selects gain and channel, polls bit 5", 2, Variant::kDataLogger, 3, 2,
       {{0x301, {0x20, 0x22}}}, {{0x300, 0x34}, {0x301, 0x02}},
       "OUT 302,43 OUT 303,00 IN 301=20 IN 301=22 IN 301=02 IN 300=34 IN 301=02", 2 * 256 + 0x34},
      {"kind 3 polls 308h until not 0, bytes left-justified", 3, Variant::kDataLogger, 0, 0,
       {{0x308, {0x00, 0x00}}}, {{0x308, 0x01}, {0x300, 0x35}, {0x301, 0xAB}},
       "OUT 300,00 IN 308=00 IN 308=00 IN 308=01 IN 300=35 IN 301=AB", 16 * 0xAB + 0x35 / 16.0f},
      {"kind 4 discards ten reads", 4, Variant::kDataLogger, 2, 0,
       {{0x171, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}, {{0x171, 0x99}},
       "OUT 170,00 OUT 170,02 IN 171=01 IN 171=02 IN 171=03 IN 171=04 IN 171=05 IN 171=06 "
       "IN 171=07 IN 171=08 IN 171=09 IN 171=0A IN 171=99", 0x99},
      {"kind 6 writes the gain twice and subtracts 2048", 6, Variant::kDataLogger, 2, 3,
       {{0x225, {0x80, 0x10}}}, {{0x225, 0x0A}, {0x224, 0x12}},
       "OUT 22A,02 OUT 229,03 OUT 22C,00 OUT 229,03 OUT 22C,00 IN 225=80 IN 225=10 IN 225=0A "
       "IN 224=12", 256 * 0x0A + 0x12 - 2048},
      {"kind 6 without a gain code", 6, Variant::kDataLogger, 1, 0,
       {}, {{0x225, 0x0F}, {0x224, 0xFF}},
       "OUT 22A,01 OUT 22C,00 OUT 22C,00 IN 225=0F IN 224=FF", 256 * 0x0F + 0xFF - 2048},
      {"kind 7 pulses port C", 7, Variant::kDataLogger, 3, 0,
       {}, {{0x700, 0x34}, {0x701, 0x02}},
       "OUT 702,32 OUT 702,33 OUT 702,31 IN 700=34 IN 701=02", 2 * 256 + 0x34},
      {"kind 8 of the data logger at 330h", 8, Variant::kDataLogger, 5, 0,
       {}, {{0x330, 0x34}, {0x332, 0x02}},
       "OUT 333,83 OUT 330,00 OUT 330,05 IN 330=34 IN 332=02", 2 * 256 + 0x34},
      {"kind 8 of the resident logger at 300h", 8, Variant::kResidentLogger, 5, 0,
       {}, {{0x300, 0x34}, {0x302, 0x02}},
       "OUT 303,83 OUT 300,00 OUT 300,05 IN 300=34 IN 302=02", 2 * 256 + 0x34},
  };
  // clang-format on
  for (const ReaderCase& c : cases) {
    RecordedCard card(c.variant);
    card.state.card.CardKind = static_cast<int16_t>(c.kind);
    card.state.ScanChannel = static_cast<int16_t>(c.channel);
    card.state.config.channel[static_cast<size_t>(c.channel)].ChannelGain =
        static_cast<int16_t>(c.gain);
    for (const auto& [port, values] : c.queued) card.recorder->QueueIn(port, values);
    for (const auto& [port, value] : c.defaults) card.recorder->SetDefault(port, value);
    EXPECT_EQ(shared::ReadChannel(card.state, card.machine), c.reading) << c.name;
    EXPECT_EQ(card.recorder->LogText(), c.log) << c.name;
  }
}

TEST(ReadBuiltInCard, GenericKindFiveReadsThePortsOfItsCardProgram) {
  RecordedCard card;
  shared::LoggerState& s = card.state;
  s.card.CardKind = 5;
  s.card.ProgramLineCount = 7;
  const char* ports[] = {"0300", "0301", "0300", "0305", "0306", "0302", "0303"};
  const char* counts[] = {"", "", "", "2", "1", "", ""};
  for (int line = 1; line <= 7; ++line) {
    s.card.CardProgram[static_cast<size_t>(line)] =
        card_test::ProgramLine(line, "", "read ", ports[line - 1], "", counts[line - 1]);
  }
  shared::ParseGenericPorts(s);
  EXPECT_EQ(s.config.global.GenericSelectPort, 0x301);
  EXPECT_EQ(s.config.global.GenericBase, 0x300);
  EXPECT_EQ(s.GenericDummyCount1, 2);
  EXPECT_EQ(s.GenericDummyCount2, 1);
  s.ScanChannel = 4;
  card.recorder->SetDefault(0x302, 0xF3);
  card.recorder->SetDefault(0x303, 0x21);
  EXPECT_EQ(shared::ReadChannel(s, card.machine), 3 * 256 + 0x21);
  EXPECT_EQ(card.recorder->LogText(),
            "OUT 301,00 OUT 300,04 IN 305=00 IN 305=00 IN 306=00 IN 302=F3 IN 303=21");

  // Other kinds keep the configuration's ports.
  s.card.CardKind = 3;
  s.config.global.GenericBase = 0x123;
  shared::ParseGenericPorts(s);
  EXPECT_EQ(s.config.global.GenericBase, 0x123);
}

TEST(ReadChannel, KindsWithoutAReaderReadZeroAndTouchNoPort) {
  for (int kind : {9, 10, 55, -1, 100}) {
    RecordedCard card;
    card.state.card.CardKind = static_cast<int16_t>(kind);
    EXPECT_EQ(shared::ReadChannel(card.state, card.machine), 0) << kind;
    EXPECT_TRUE(card.recorder->log().empty()) << kind;
  }
}

TEST(ReadBuiltInCard, BusyWaitsOfADeadCardEndAfterAboutASecond) {
  struct Case {
    int kind;
    uint16_t status_port;
    uint8_t busy;
    uint16_t last_port;  // the reader goes on to read its data
  } cases[] = {{2, 0x301, 0x20, 0x301}, {3, 0x308, 0x00, 0x301}, {6, 0x225, 0x80, 0x224}};
  for (const Case& c : cases) {
    RecordedCard card;
    card.state.card.CardKind = static_cast<int16_t>(c.kind);
    card.recorder->SetDefault(c.status_port, c.busy);
    const int64_t start = card.machine.clock().NowMicros();
    shared::ReadChannel(card.state, card.machine);
    const int64_t waited = card.machine.clock().NowMicros() - start;
    EXPECT_GE(waited, shared::kCardWaitLimitMicros) << c.kind;
    EXPECT_LT(waited, shared::kCardWaitLimitMicros + 10'000) << c.kind;
    EXPECT_EQ(card.recorder->log().back().port, c.last_port) << c.kind;
  }
}

TEST(CardWaits, OnceAWaitOfAScanGivesUpTheScansLaterWaitsReadTheirPortOnce) {
  struct Case {
    const char* name;
    int kind;
    uint16_t status_port;
    uint8_t busy;
    long status_reads;  // per reading once the waits give up at once
  } cases[] = {{"card program wait line", 0, 0x303, 0xFF, 1},
               {"kind 2 (301h is also its high byte)", 2, 0x301, 0x20, 2},
               {"kind 3", 3, 0x308, 0x00, 1},
               {"kind 6", 6, 0x225, 0x80, 1}};
  for (Variant variant : {Variant::kDataLogger, Variant::kResidentLogger}) {
    for (const Case& c : cases) {
      RecordedCard card(variant);
      shared::LoggerState& s = card.state;
      s.card.CardKind = static_cast<int16_t>(c.kind);
      s.config.global.ChannelCount = 16;
      // A wait on 303h with a zero mask, which nothing can meet, then two data reads.
      s.card.ProgramLineCount = 4;
      s.card.CardProgram[1] = card_test::ProgramLine(1, "set ", "", "0303", "c");
      s.card.CardProgram[2] = card_test::ProgramLine(2, "", "read ", "0300");
      s.card.CardProgram[3] = card_test::ProgramLine(3, "", "read ", "0301");
      s.card.CardProgram[4] = card_test::ProgramLine(4, "", "", "convert", "", "1");
      card.recorder->SetDefault(c.status_port, c.busy);
      // Two scans of 16 channels with 100 readings each: each costs one bound, not 1,600.
      for (int scan = 1; scan <= 2; ++scan) {
        shared::PrepareCardForScan(s, card.machine);
        const int64_t start = card.machine.clock().NowMicros();
        for (s.ScanChannel = 0; s.ScanChannel < 16; ++s.ScanChannel) {
          for (int reading = 0; reading < 100; ++reading) {
            card.recorder->ClearLog();
            shared::ReadChannel(s, card.machine);
            if (s.ScanChannel == 0 && reading == 0) continue;  // the wait that ran out
            const auto& log = card.recorder->log();
            const long status_reads = std::count_if(log.begin(), log.end(), [&](const auto& a) {
              return !a.is_out && a.port == c.status_port;
            });
            ASSERT_EQ(status_reads, c.status_reads)
                << c.name << " scan " << scan << " channel " << s.ScanChannel << " reading "
                << reading;
          }
        }
        const int64_t scan_micros = card.machine.clock().NowMicros() - start;
        EXPECT_GE(scan_micros, shared::kCardWaitLimitMicros) << c.name << " scan " << scan;
        EXPECT_LT(scan_micros, shared::kCardWaitLimitMicros + 10'000) << c.name << " scan " << scan;
      }
    }
  }
}

TEST(PrepareCardForScan, WritesThePreparationOfEachKindAndVariant) {
  struct Case {
    int kind;
    int channels;
    const char* data_logger;
    const char* resident;
  } cases[] = {
      {1, 16, "OUT 303,00", "OUT 303,00"},
      {2, 16, "", ""},
      {3, 4, "OUT 309,70 IN 309=00 OUT 308,01 OUT 302,F4",
       "OUT 309,70 IN 309=00 OUT 308,01 OUT 302,41"},
      {3, 16, "OUT 309,70 IN 309=00 OUT 308,01 OUT 302,00",
       "OUT 309,70 IN 309=00 OUT 308,01 OUT 302,01"},
      {6, 16, "OUT 22B,01", "OUT 22B,01"},
      {7, 16, "OUT 703,92 OUT 702,02 IN 700=00 IN 701=00 IN 700=00 IN 701=00",
       "OUT 703,92 OUT 702,02 IN 700=00 IN 701=00 IN 700=00 IN 701=00"},
      {8, 16, "OUT 333,83 OUT 332,FF", ""},
      {0, 16, "", ""},
  };
  for (const Case& c : cases) {
    for (Variant variant : {Variant::kDataLogger, Variant::kResidentLogger}) {
      RecordedCard card(variant);
      card.state.card.CardKind = static_cast<int16_t>(c.kind);
      card.state.config.global.ChannelCount = static_cast<int16_t>(c.channels);
      shared::PrepareCardForScan(card.state, card.machine);
      EXPECT_EQ(card.recorder->LogText(),
                variant == Variant::kDataLogger ? c.data_logger : c.resident)
          << "kind " << c.kind << ", " << c.channels << " channels";
    }
  }
}

TEST(ReadBuiltInCard, EmptyLoopsTakeTheirPassesOfMachineTime) {
  struct Case {
    const char* name;
    int kind;
    bool prepare;
    long passes;
  } cases[] = {{"kind 7 reading", 7, false, 40},
               {"kind 7 preparation", 7, true, 100},
               {"card program delay line: the count's first digit", 0, false, 3}};
  for (const Case& c : cases) {
    RecordedCard card;
    card.state.card.CardKind = static_cast<int16_t>(c.kind);
    card.state.card.ProgramLineCount = 1;
    card.state.card.CardProgram[1] = card_test::ProgramLine(1, "loop", "loop ", "", "", "300");
    const int64_t start = card.machine.clock().NowMicros();
    if (c.prepare) {
      shared::PrepareCardForScan(card.state, card.machine);
    } else {
      shared::ReadChannel(card.state, card.machine);
    }
    EXPECT_EQ(card.machine.clock().NowMicros() - start,
              c.passes * card.machine.profile().empty_loop_10000_micros / 10000)
        << c.name;
  }
}

TEST(PrepareCardForScan, KindThreeReadingBack70hIsCardFault) {
  RecordedCard card;
  card.state.card.CardKind = 3;
  card.recorder->SetDefault(0x309, 0x70);
  EXPECT_EQ(ErrorOf([&] { shared::PrepareCardForScan(card.state, card.machine); }), pc::kCardFault);
  EXPECT_EQ(card.recorder->LogText(), "OUT 309,70 IN 309=70");
}

}  // namespace
