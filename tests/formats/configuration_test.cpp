/*
 * Checks the text form of the configuration file, both the exact bytes written and the values read
 * back. Sixteen channel blocks come first, each with one line of 20 items and 11 lines with one
 * linearisation point, and a single global line of 33 items ends the file. MixedConfiguration
 * supplies a filled-in configuration, which Written turns into bytes and Read turns back. Other
 * tests edit or cut those bytes to check rounding and files that end too early. The items carry no
 * names, so their order and type are the whole format.
 */
#include "shared/configuration.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/runtime_error.h"
#include "tests/support/error_of.h"
#include "tests/support/format_files.h"

namespace {

// Moves on by one byte after a find, so overlapping finds would count as well. For line ends this
// makes no difference.
int CountOf(const std::string& bytes, const std::string& part) {
  int count = 0;
  for (size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + 1)) {
    ++count;
  }
  return count;
}

const auto Written = testsupport::ConfigurationBytes;
const auto Read = testsupport::ConfigurationFromBytes;

using testsupport::ErrorOf;

// Every item differs from its neighbours, so an item out of order or of the wrong type shows.
shared::ConfigurationFile MixedConfiguration() {
  shared::ConfigurationFile c;
  for (int n = 1; n <= shared::kChannels; ++n) {
    shared::ChannelLine& ch = c.channel[n];
    // The comma inside the name checks that texts are quoted when written and read as one item.
    ch.ChannelNames = "temp, " + std::to_string(n);
    ch.ChannelUnits = " a ";
    ch.AlarmHigh = static_cast<int16_t>(100 + n);
    ch.AlarmLow = static_cast<int16_t>(-n);
    ch.ChannelMultiplier = 0.5f;
    ch.ChannelOffset = -0.25f;
    ch.ZeroClamp = 1;
    ch.DigitalNames = "in,out";
    ch.DigitalMonitor = 1;
    ch.DigitalOutputTarget = 9;
    ch.DigitalTrigger = 3;
    ch.DigitalOutputKind = 2;
    ch.ControlType = 3;
    // This value and the next are too large and too small for plain digits, so they bring out the
    // exponent form, 1.5E+20 and 1E-16.
    ch.DerivativeTime = 1.5e20f;
    ch.SetPoint = 1e-16f;
    ch.SpareChannelValue = 12345.75f;
    ch.IntegralTime = 999;
    ch.ControlGain = 0.125f;
    // This and the next value are the two ends of the 16-bit range.
    ch.ChannelGain = 32767;
    ch.CompareChannel = -32768;
    for (int k = 1; k <= shared::kLinearisationPoints; ++k) {
      // Gives every point its own value, since k stays below 100. Eighths are exact in a float:
      // channel 1 starts with 101 / 8 = 12.625, and the last point of channel 16 is 1611 / 8 =
      // 201.375.
      c.LinearisationTable[n][k] = static_cast<float>(n * 100 + k) / 8.0f;
    }
  }
  shared::GlobalLine& g = c.global;
  g.MaxVoltage = 10;
  g.IntervalHours = 2;
  g.IntervalMinutes = 3;
  g.IntervalSeconds = 4;
  g.DisplayType = 12;
  g.ChannelCount = 16;
  g.GenericBase = 768;
  g.GenericSelectPort = 769;
  g.GenericLowPort = 770;
  g.GenericHighPort = 771;
  g.GenericDummyPort1 = 772;
  g.SpareInteger = -7;
  g.IntervalHz = 50;
  g.SpareSingle = -0.5f;
  g.ReadsPerSample = 100;
  g.GenericDummyPort2 = 773;
  g.RequestedHz = 9999;
  g.LowestValue = -2.5e-20f;
  g.ScansPerRun = 2.5f;
  g.Polarity = 2;
  // An empty text is still written, as two quotes. Without them the items after it would move up
  // by one.
  g.SpareText1 = "";
  g.SpareText2 = "s, 2";
  g.ScreenType = "lcd   ";
  g.SpareText3 = "3";
  g.SamplesPerScanText = " 1";
  g.DataSubdir = "\\data\\";
  g.ScanModeText = ", save & run ";
  g.AutoPrintMode = "@ end";
  g.SpareText4 = "4";
  g.PrintFormat = "graph";
  g.ManualScanText = "on ";
  g.AutoTransferMode = "off  ";
  g.LinearisationSwitch = "on ";
  return c;
}

TEST(Configuration, WritesEachLineInTheFileForm) {
  const std::string bytes = Written(MixedConfiguration());
  // Numbers have no zero before the decimal point, so 0.5 is written as .5 and -0.25 as -.25.
  // Texts keep their blanks inside the quotes.
  const std::string channel_1 =
      "\"temp, 1\",\" a \",101,-1,.5,-.25,1,\"in,out\",1,9,3,2,3,1.5E+20,1E-16,12345.75,999,.125,"
      "32767,-32768\r\n";
  EXPECT_EQ(bytes.substr(0, channel_1.size()), channel_1);
  // The first two points of channel 1 stand on lines of their own. They take 8 and 7 bytes with
  // their line ends, 15 in all.
  EXPECT_EQ(bytes.substr(channel_1.size(), 15), "12.625\r\n12.75\r\n");
  const std::string global =
      "10,2,3,4,12,16,768,769,770,771,772,-7,50,-.5,100,773,9999,-2.5E-20,2.5,2,"
      "\"\",\"s, 2\",\"lcd   \",\"3\",\" 1\",\"\\data\\\",\", save & run \",\"@ end\",\"4\","
      "\"graph\",\"on \",\"off  \",\"on \"\r\n";
  // The sizes are unsigned, so the subtraction below would wrap round to a huge offset if the file
  // were shorter than the line.
  ASSERT_GE(bytes.size(), global.size());
  EXPECT_EQ(bytes.substr(bytes.size() - global.size()), global);
}

TEST(Configuration, HoldsAllSixteenChannelBlocksAnd529ItemsOn193Lines) {
  shared::ConfigurationFile config;  // one channel in use changes nothing of the layout
  config.global.ChannelCount = 1;
  const std::string bytes = Written(config);
  // 16 channels with 12 lines each make 192, and the global line is the last.
  EXPECT_EQ(CountOf(bytes, "\r\n"), 193);
  pc::SequentialReader in(bytes);
  // ReadText serves here to step over numbers as well as texts. The total is 16 times 20 + 11
  // items, which is 496, and 33 on the global line. With fewer items the loop would run past the
  // end, and with more AtEnd would be false.
  for (int item = 0; item < 529; ++item) in.ReadText();
  EXPECT_TRUE(in.AtEnd());
}

TEST(Configuration, ReadsBackWhatItWroteByteForByte) {
  const shared::ConfigurationFile original = MixedConfiguration();
  const std::string bytes = Written(original);
  const shared::ConfigurationFile back = Read(bytes);
  // Writing the result again compares all the items at once, including the blanks and commas
  // within texts.
  EXPECT_EQ(Written(back), bytes);
  EXPECT_EQ(back.channel[16].ChannelNames, "temp, 16");
  EXPECT_EQ(back.channel[7].DigitalNames, "in,out");
  EXPECT_EQ(back.channel[3].ChannelUnits, " a ");
  EXPECT_EQ(back.channel[16].CompareChannel, -32768);
  EXPECT_FLOAT_EQ(back.channel[2].DerivativeTime, 1.5e20f);
  EXPECT_FLOAT_EQ(back.LinearisationTable[16][11], 1611.0f / 8.0f);
  EXPECT_FLOAT_EQ(back.global.ScansPerRun, 2.5f);
  EXPECT_EQ(back.global.SpareText2, "s, 2");
  EXPECT_EQ(back.global.LinearisationSwitch, "on ");
}

// A file in which every number is 2.5: integer items take it to the nearest even whole number,
// single items keep it. Items 17 and 19 are singles here, as the installer holds them.
TEST(Configuration, TakesIntegerItemsToTheNearestWholeNumber) {
  // The multiplier, ReadsPerSample and Polarity are set to 0 so that they too are written as the
  // lone digit that the loop below replaces.
  shared::ConfigurationFile zeros;
  for (auto& ch : zeros.channel) ch.ChannelMultiplier = 0;
  zeros.global.ReadsPerSample = 0;
  zeros.global.Polarity = 0;
  const std::string bytes = Written(zeros);
  std::string halves;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A "0" counts as a whole item only between separators or at an end of the file. A zero that
    // is part of a longer number or stands inside quotes has another neighbour and is copied
    // unchanged.
    const bool item_start = i == 0 || bytes[i - 1] == ',' || bytes[i - 1] == '\n';
    const bool item_end = i + 1 == bytes.size() || bytes[i + 1] == ',' || bytes[i + 1] == '\r';
    halves += (bytes[i] == '0' && item_start && item_end) ? std::string("2.5") : bytes.substr(i, 1);
  }
  const shared::ConfigurationFile c = Read(halves);
  const shared::ChannelLine& ch = c.channel[9];
  // 2.5 lies halfway between 2 and 3 and goes to the even one, so 2 is expected and not 3. Channel
  // 9 stands for the others, as the same text was written for all of them.
  for (int16_t value : {ch.AlarmHigh, ch.AlarmLow, ch.DigitalMonitor, ch.DigitalOutputTarget,
                        ch.DigitalTrigger, ch.DigitalOutputKind, ch.ControlType, ch.ChannelGain,
                        ch.CompareChannel}) {
    EXPECT_EQ(value, 2);
  }
  for (float value : {ch.ChannelMultiplier, ch.ChannelOffset, ch.ZeroClamp, ch.DerivativeTime,
                      ch.SetPoint, ch.SpareChannelValue, ch.IntegralTime, ch.ControlGain,
                      c.LinearisationTable[9][1], c.LinearisationTable[9][11]}) {
    EXPECT_EQ(value, 2.5f);
  }
  const shared::GlobalLine& g = c.global;
  for (int16_t value : {g.IntervalHours, g.IntervalMinutes, g.IntervalSeconds, g.DisplayType,
                        g.ChannelCount, g.GenericBase, g.GenericSelectPort, g.GenericLowPort,
                        g.GenericHighPort, g.GenericDummyPort1, g.SpareInteger, g.IntervalHz,
                        g.ReadsPerSample, g.GenericDummyPort2, g.Polarity}) {
    EXPECT_EQ(value, 2);
  }
  // Items 17 and 19 of the global line are RequestedHz and ScansPerRun. The value 2.5 is exact in
  // a float, so plain equality is enough.
  for (float value : {g.MaxVoltage, g.SpareSingle, g.RequestedHz, g.LowestValue, g.ScansPerRun}) {
    EXPECT_EQ(value, 2.5f);
  }
}

TEST(Configuration, WritesWholeRatesAndTotalsAsPlainDigits) {
  shared::ConfigurationFile config;
  config.global.RequestedHz = 250;
  config.global.ScansPerRun = 9999;
  const std::string bytes = Written(config);
  // The pattern runs from item 17 to the start of the first text: the rate, LowestValue at 0, the
  // total, Polarity at 1 and an opening quote. Both whole singles must appear without a decimal
  // point or an exponent.
  EXPECT_NE(bytes.find(",250,0,9999,1,\""), std::string::npos);
}

TEST(Configuration, ShortOrEmptyFileIsInputPastEnd) {
  const std::string bytes = Written(MixedConfiguration());
  // The last line end starts two bytes before the end of the file. Searching back from one byte
  // earlier finds the line end before it, and adding 2 gives the first byte of the global line.
  const size_t global_line = bytes.rfind("\r\n", bytes.size() - 3) + 2;
  const std::string without_global_line = bytes.substr(0, global_line);
  // ManualScanText is "on " as well, so the search runs from the back to cut off the last item and
  // not that one.
  const std::string without_last_text = bytes.substr(0, bytes.rfind(",\"on \""));
  EXPECT_EQ(ErrorOf([&] { Read(without_global_line); }), pc::kInputPastEnd);
  EXPECT_EQ(ErrorOf([&] { Read(without_last_text); }), pc::kInputPastEnd);
  EXPECT_EQ(ErrorOf([&] { Read(""); }), pc::kInputPastEnd);
  // The uncut bytes read without an error, so the failures above come from the cuts.
  EXPECT_EQ(ErrorOf([&] { Read(bytes); }), 0);
}

}  // namespace
