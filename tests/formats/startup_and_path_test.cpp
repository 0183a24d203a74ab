/*
 * Checks the startup file's text form and the names derived from the clock, all in memory. One
 * startup record is written, compared byte for byte, and read back from the same bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/data_path.h"
#include "shared/startup_file.h"

namespace {

TEST(StartupFile, IsOneLineOfFourQuotedTexts) {
  const shared::StartupFile startup{"default", "\\data\\", "current", "zelvora"};
  pc::runtime::SequentialWriter out;
  shared::WriteStartup(out, startup);
  EXPECT_EQ(out.bytes(), "\"default\",\"\\data\\\",\"current\",\"zelvora\"\r\n");

  pc::runtime::SequentialReader in(out.bytes());
  const shared::StartupFile back = shared::ReadStartup(in);
  EXPECT_EQ(back.ConfigName, "default");
  EXPECT_EQ(back.DataSubdir, "\\data\\");
  EXPECT_EQ(back.CardFileName, "current");
  EXPECT_EQ(back.ProductDir, "zelvora");
  EXPECT_EQ(shared::DataPath(back), "\\zelvora\\data\\");
}

// Only the configuration and card names are replaced; the directories stay those of the startup
// passed in.
TEST(StartupFile, DemoFormNamesTheDemoConfigurationAndTheDefaultCard) {
  const shared::StartupFile demo = shared::DemoStartup({"plant a", "\\logs\\", "UEI_PC30", "lab"});
  EXPECT_EQ(demo.ConfigName, "demo");
  EXPECT_EQ(demo.DataSubdir, "\\logs\\");
  EXPECT_EQ(demo.CardFileName, "default");
  EXPECT_EQ(demo.ProductDir, "lab");
}

TEST(DataFileName, TakesItsDigitsFromTheClockByTheIntervalInUse) {
  const pc::DateTime when{1998, 7, 3, 14, 5, 9};
  struct Case {
    int16_t seconds, hz;
    const char* name;
  } cases[] = {
      {0, 0, "14030798"},  // hour, day, month, year
      {5, 0, "05140307"},  // minute, hour, day, month
      {0, 10, "09051403"}, // second, minute, hour, day
      {5, 10, "09051403"}, // the rate in hertz wins
      {-1, -1, "14030798"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shared::MakeDataFileName(when, c.seconds, c.hz), c.name)
        << c.seconds << " s, " << c.hz << " Hz";
  }
  // Each part has two digits: midnight gives "00" and the year 2003 gives "03".
  EXPECT_EQ(shared::MakeDataFileName({2003, 12, 31, 0, 0, 0}, 0, 0), "00311203");
}

}  // namespace
