/*
 * Checks the byte layout of a run's data file by building it in memory with the writer functions
 * and parsing it with ReadDataFile. A file is a 38-byte header, then for each scan a
 * five-character label and a five-character cell per channel, then an optional trailer of digital
 * input histories. Since numbers are cut to their cells, a value read back can differ from the one
 * written. The later tests cover a missing or shortened trailer, the rate field and the sizes of
 * the reader's tables.
 */
#include "shared/scan_data_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/number_text.h"
#include "pc/runtime_error.h"
#include "tests/support/error_of.h"

namespace {

using testsupport::ErrorOf;

// A run as the resident logger writes it: number texts with their leading blank.
shared::DataFileHeaderFields ResidentHeader(int scans, int channels) {
  return {"14:05:09",        pc::NumberText(scans), "default", "03-07-1998",
          pc::NumberText(channels), pc::NumberText(5), "sec"};
}

// The header's channel count comes from the first scan, so the scans passed in must all have the
// same length. No scans at all gives a count of 0.
std::string RunFile(const std::vector<std::vector<float>>& scans,
                    const std::vector<std::string>& history) {
  const int channels = scans.empty() ? 0 : static_cast<int>(scans[0].size());
  std::string bytes =
      shared::DataFileHeaderText(ResidentHeader(static_cast<int>(scans.size()), channels));
  for (size_t s = 0; s < scans.size(); ++s) {
    // The label is five characters long as long as the scan index has one digit, so the sizes the
    // tests work out hold for up to ten scans.
    bytes += shared::ScanRecordText(" 140" + std::to_string(s), scans[s]);
  }
  return bytes + shared::DigitalHistoryTrailerText(history);
}

TEST(ScanDataFile, HeaderFieldsAreCutOrFilledToTheirWidths) {
  // The widths are 8, 5, 8, 10, 3, 3 and 1, which add up to 38. The count " 3" is filled to five
  // characters, and "sec" is cut to its first letter.
  EXPECT_EQ(shared::DataFileHeaderText(ResidentHeader(3, 4)),
            "14:05:09 3   default 03-07-1998 4  5 s");
  // Here " 12345" loses its last digit and "a" is filled to eight characters. The unit " hz" is
  // cut to its leading blank, so a blank is what marks a rate in hertz.
  const shared::DataFileHeaderFields logger_form{"09:00:00", " 12345", "a", "01-01-1999",
                                                 " 16",      "999",    " hz"};
  EXPECT_EQ(shared::DataFileHeaderText(logger_form), "09:00:00 1234a       01-01-1999 16999 ");
}

TEST(ScanDataFile, ValueCellIsTheNumberTextCutOrFilledToFive) {
  struct Case {
    float value;
    const char* cell;
  } cases[] = {{1234.567f, " 1234"}, {0, " 0   "}, {-0.5f, "-.5  "}, {123456, " 1234"},
               {99999, " 9999"},     {-12345, "-1234"}, {2.5e-9f, " 2.5E"}};
  for (const Case& c : cases) EXPECT_EQ(shared::ValueCell(c.value), c.cell) << c.value;
}

TEST(ScanDataFile, ReadsBackARunWithItsDigitalHistory) {
  const std::string high = "\xDC", low = "_";
  const std::vector<std::string> history = {high + low + high, low + low + low,
                                            high + high + high, low + high + low};
  const std::string bytes =
      RunFile({{1234.567f, -0.5f, 0, 7}, {1, 2, 3, 4}, {-5, 6.25f, 123456, 0}}, history);
  // The header takes 38 bytes. Each of the three scans takes 5 for its label and 4 * 5 for its
  // cells, and each of the four inputs takes three.
  EXPECT_EQ(bytes.size(), 38u + 3 * 25 + 4 * 3);

  const shared::ScanDataFile file = shared::ReadDataFile(bytes);
  EXPECT_EQ(file.StartTime, "14:05:09");
  EXPECT_EQ(file.ScanCount, 3);
  EXPECT_EQ(file.ConfigName, "default ");
  EXPECT_EQ(file.StartDate, "03-07-1998");
  EXPECT_EQ(file.ChannelCount, 4);
  EXPECT_EQ(file.RateValue, 5);
  EXPECT_EQ(file.RateUnit, "sec");
  EXPECT_EQ(file.ScanLabels, (std::vector<std::string>{"", " 1400", " 1401", " 1402"}));
  // Index 0 is unused in both tables. The values follow scan by scan, so channel c of scan s is at
  // (s - 1) * 4 + c; channel 3 of scan 3 is at 11, where 123456 comes back as 1234.
  EXPECT_EQ(file.ScanValues, (std::vector<float>{0, 1234, -0.5f, 0, 7, 1, 2, 3, 4, -5, 6.25f,
                                                 1234, 0}));
  EXPECT_EQ(file.DigitalInputCount, 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(file.DigitalHistory[i], history[i - 1]);
  for (int i = 5; i <= 16; ++i) EXPECT_EQ(file.DigitalHistory[i], "");
}

TEST(ScanDataFile, FileWithoutTrailerHasNoDigitalInputs) {
  const std::string bytes = RunFile({{1.5f}, {2.5f}}, {});
  // The size shows that an empty history adds no bytes: two scans of a label and one cell are all
  // that follows the header.
  EXPECT_EQ(bytes.size(), 38u + 2 * 10);
  const shared::ScanDataFile file = shared::ReadDataFile(bytes);
  EXPECT_EQ(file.ScanValues, (std::vector<float>{0, 1.5f, 2.5f}));
  EXPECT_EQ(file.DigitalInputCount, 0);
}

TEST(ScanDataFile, TrailerCutByTheEndOfTheFileKeepsWhatIsThere) {
  std::string bytes = RunFile({{1}, {2}, {3}}, {"___", "_\xDC_"});
  // Removes the last character of the second history, leaving five trailer bytes. The incomplete
  // input still counts and keeps its two characters.
  bytes.pop_back();
  const shared::ScanDataFile file = shared::ReadDataFile(bytes);
  EXPECT_EQ(file.DigitalHistory[2], "_\xDC");
  EXPECT_EQ(file.DigitalInputCount, 2);
}

TEST(ScanDataFile, RateLetterGivesBackTheUnit) {
  struct Case {
    const char* rate_field;  // bytes 34-37
    int16_t value;
    const char* unit;
  } cases[] = {{" 5 s", 5, "sec"}, {"30 m", 30, "min"}, {" 1 h", 1, "hr"}, {"999 ", 999, " hz"},
               {"   x", 0, " hz"}};
  for (const Case& c : cases) {
    std::string header = shared::DataFileHeaderText(ResidentHeader(0, 0));
    // The first three of these bytes are the number and the fourth is the unit letter. The last
    // case shows that blanks read as 0 and that an unknown letter gives " hz".
    header.replace(34, 4, c.rate_field);
    const shared::ScanDataFile file = shared::ReadDataFile(header);
    EXPECT_EQ(file.RateValue, c.value) << c.rate_field;
    EXPECT_EQ(file.RateUnit, c.unit) << c.rate_field;
  }
}

TEST(ScanDataFile, MoreValuesOrScansThanTheTablesHoldIsSubscriptOutOfRange) {
  struct Case {
    int scans, channels;
    bool fits;
  } cases[] = {
      {4095, 4, true},    // 16380 values
      {4095, 5, false},   // 20475 values
      {5001, 1, true},    // the last label
      {5002, 1, false},   // one label beyond the table, though its values would fit
      {5002, 0, false},
  };
  for (const Case& c : cases) {
    // The reader gets a header with no records behind it. The cases that fit still complete, so
    // any error here comes from the announced counts and not from the missing data.
    const std::string header = shared::DataFileHeaderText(ResidentHeader(c.scans, c.channels));
    EXPECT_EQ(ErrorOf([&] { shared::ReadDataFile(header); }), c.fits ? 0 : pc::kSubscriptOutOfRange)
        << c.scans << " x " << c.channels;
  }
}

}  // namespace
