// The data files of the distribution diskette are the writers' output, written by
// write_dist_files from the definitions in tests/support.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pc/dos.h"
#include "pc/number_text.h"
#include "pc/text_file.h"
#include "shared/card_description.h"
#include "shared/configuration.h"
#include "shared/data_path.h"
#include "shared/startup_file.h"
#include "tests/support/dist_files.h"
#include "tests/support/host_files.h"

namespace {

const std::filesystem::path kDistDir = std::filesystem::path(ZEL_SOURCE_DIR) / "dist";

// A missing file ends the test through the assertion, before anything tries to read it. A file
// whose bytes differ only records a failure, so the remaining files are still compared in the same
// run.
TEST(Distribution, DataFilesAreExactlyWhatTheWritersProduce) {
  for (const testsupport::DistFile& file : testsupport::DistDataFiles()) {
    const std::filesystem::path path = kDistDir / file.path;
    ASSERT_TRUE(std::filesystem::exists(path)) << file.path << " (write_dist_files writes it)";
    EXPECT_EQ(testsupport::ReadHostFile(path), file.bytes) << file.path;
  }
}

// The files as the programs find them: drive A: is the distribution diskette, the product
// directory is current, and the paths are those the programs build.
class DistributionOnDrive : public ::testing::Test {
 protected:
  // The order matters: the directory change names no drive and so acts on the current one, which
  // means A: must be mapped and selected first. The startup file is read last, because the helpers
  // below build their paths from startup_.
  void SetUp() override {
    pc::DriveConfig diskette;
    diskette.host_dir = kDistDir.string();
    diskette.diskette = true;
    diskette.write_protected = true;
    dos_.MapDrive('A', diskette);
    dos_.SetCurrentDrive('A');
    dos_.ChangeDirectory("\\ZELVORA");
    pc::SequentialReader in = pc::ReadSequentialFile(dos_, shared::kStartupFileName);
    startup_ = shared::ReadStartup(in);
  }
  // Takes a bare name and builds the path from the startup file, so "default" becomes
  // \zelvora\data\default.cfg.
  shared::ConfigurationFile Configuration(const std::string& name) {
    const std::string path = shared::DataPath(startup_) + name + ".cfg";
    pc::SequentialReader in = pc::ReadSequentialFile(dos_, path);
    shared::ConfigurationFile config = shared::ReadConfiguration(in);
    // Text left over would mean that the reader and the file disagree about the layout, even if
    // the fields read so far look right. It is an EXPECT because the ASSERT macros cannot be used
    // in a function that returns a value.
    EXPECT_TRUE(in.AtEnd());
    return config;
  }
  // Unlike Configuration, this takes the whole path with its extension, since the card files lie
  // in the product directory and not in the data directory.
  shared::CardDescriptionFile Card(const std::string& path) {
    pc::SequentialReader in = pc::ReadSequentialFile(dos_, path);
    shared::CardDescriptionFile card = shared::ReadCardDescription(in);
    EXPECT_TRUE(in.AtEnd());
    return card;
  }

  pc::Dos dos_;
  shared::StartupFile startup_;
};

TEST_F(DistributionOnDrive, StartupFilesNameTheDefaultConfigurationAndTheInstalledCard) {
  EXPECT_EQ(startup_.ConfigName, "default");
  EXPECT_EQ(startup_.CardFileName, "current");
  EXPECT_EQ(shared::DataPath(startup_), "\\zelvora\\data\\");
  pc::SequentialReader in = pc::ReadSequentialFile(dos_, shared::kDemoStartupFileName);
  const shared::StartupFile demo = shared::ReadStartup(in);
  EXPECT_EQ(demo.ConfigName, "demo");
  EXPECT_EQ(demo.CardFileName, "default");
  // Configuration builds its path from startup_ even for the demo, so the demo test below depends
  // on both startup files giving the same data path.
  EXPECT_EQ(shared::DataPath(demo), shared::DataPath(startup_));
}

TEST_F(DistributionOnDrive, DefaultCardIsTheBuiltInTwelveBitReader) {
  const std::string product = "\\" + startup_.ProductDir + "\\";
  // The normal startup file names "current" and the demo one names "default", so both files have
  // to describe the same card.
  for (const std::string& path : {product + "current.ad", product + "default.ad"}) {
    const shared::CardDescriptionFile card = Card(path);
    EXPECT_EQ(card.CardKind, 1) << path;
    EXPECT_EQ(card.ProgramLineCount, 0);
    // This has to be an ASSERT: the checks below index the title up to its last character, which a
    // shorter text would not have.
    ASSERT_EQ(card.CardTitle.size(), 21u);
    // Plain char may be signed, in which case the byte 218 would compare as -38. The cast keeps
    // these codes in 0..255.
    EXPECT_EQ(static_cast<unsigned char>(card.CardTitle.front()), 218);
    EXPECT_EQ(static_cast<unsigned char>(card.CardTitle[19]), 196);
    EXPECT_EQ(static_cast<unsigned char>(card.CardTitle.back()), 191);
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(card.CardDescription[k].size(), 5u) << k;
    // These fields are compared as numbers, so the blanks that fill them to five characters do not
    // matter. The fields not listed here have only their width checked.
    struct Field {
      int number;
      double value;
    } fields[] = {{1, 12}, {2, 16}, {4, 10}, {6, 0}, {11, 0}, {12, 0}};
    for (const Field& f : fields) {
      EXPECT_EQ(pc::NumberValue(card.CardDescription[f.number]), f.value) << f.number;
    }
  }
}

TEST_F(DistributionOnDrive, DefaultConfigurationIsAShortRunOfFourChannels) {
  const shared::ConfigurationFile config = Configuration(startup_.ConfigName);
  const shared::GlobalLine& g = config.global;
  // Seconds are the one part of the interval that is not zero. The rate in hertz must stay 0 as
  // well, because a positive rate takes precedence over seconds when a data file is named.
  EXPECT_EQ(g.IntervalHours, 0);
  EXPECT_EQ(g.IntervalMinutes, 0);
  EXPECT_EQ(g.IntervalSeconds, 5);
  EXPECT_EQ(g.IntervalHz, 0);
  EXPECT_EQ(g.ChannelCount, 4);
  EXPECT_EQ(g.ScansPerRun, 6);
  EXPECT_EQ(g.ReadsPerSample, 1);
  EXPECT_EQ(g.Polarity, 1);
  EXPECT_EQ(g.LinearisationSwitch, "off");
  // The data directory is stored in both the startup file and the configuration, and the two
  // copies must agree.
  EXPECT_EQ(g.DataSubdir, startup_.DataSubdir);
  // The loop covers the whole channel table, not just the four channels in use, so the unused
  // entries must also have full-width texts and zero settings.
  for (int n = 1; n <= shared::kChannels; ++n) {
    const shared::ChannelLine& ch = config.channel[n];
    EXPECT_EQ(ch.ChannelNames.size(), 7u);
    EXPECT_EQ(ch.ChannelUnits.size(), 3u);
    EXPECT_EQ(ch.DigitalMonitor, 0);
    EXPECT_EQ(ch.DigitalOutputKind, 0);
    EXPECT_EQ(ch.ControlType, 0);
  }
  // The trailing blank belongs to the value: "temp 1" has six characters and is filled to the
  // width of seven.
  EXPECT_EQ(config.channel[1].ChannelNames, "temp 1 ");
}

TEST_F(DistributionOnDrive, DemoConfigurationScansSixteenPlainChannels) {
  const shared::ConfigurationFile config = Configuration("demo");
  EXPECT_EQ(config.global.ChannelCount, 16);
  EXPECT_EQ(config.global.ScreenType, "colour");
  EXPECT_EQ(config.global.LinearisationSwitch, "off");
  EXPECT_EQ(config.global.Polarity, 1);
  for (int n = 1; n <= shared::kChannels; ++n) {
    // A multiplier of 1 with an offset of 0 leaves a reading as it is.
    EXPECT_EQ(config.channel[n].ChannelMultiplier, 1);
    EXPECT_EQ(config.channel[n].ChannelOffset, 0);
  }
  // "temp 16" fills the seven characters exactly, so no blank follows it here.
  EXPECT_EQ(config.channel[16].ChannelNames, "temp 16");
}

}  // namespace
