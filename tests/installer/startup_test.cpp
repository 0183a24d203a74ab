// The installer's start-up on a virtual PC: the probe, the three files, the derived values, the
// colours, the menu bar, and the first menu.
#include <gtest/gtest.h>

#include <string>

#include "installer_session.h"
#include "pc/runtime_error.h"

namespace installer_test {
namespace {

using Startup = InstallerSession;

const std::string kMenuBar = " Install   A/d   Libary   Help   System   Run  " + Blanks(33);

TEST_F(Startup, DrawsTheMenuBarWithHotLettersAndOpensHelpFromADiskette) {
  StartInstaller();
  installer::Installer& install = installer();
  EXPECT_EQ(Row(1), kMenuBar);
  EXPECT_EQ(install.MenuTitle, 4);
  EXPECT_EQ(install.TitleCount, 6);
  EXPECT_EQ(install.HelpColumn, 24);
  EXPECT_EQ(install.help.GuideColumn, 2);
  EXPECT_TRUE(install.ErrorTrapArmed);
  // Titles in colour 1 on 5 with their hot letters in colour 7 on 5; the open title (Help,
  // column 26) highlighted in colour 4 on black while the menu waits.
  const int bar = ColourPair(1, 5), hot = ColourPair(7, 5);
  EXPECT_EQ(AttributeAt(1, 1), bar);
  for (int column : {2, 12, 18}) EXPECT_EQ(AttributeAt(1, column), hot) << column;
  EXPECT_TRUE(AttributesAre(1, 26, 7, ColourPair(4, 0)));
  for (int column : {34, 43}) EXPECT_EQ(AttributeAt(1, column), hot) << column;
  EXPECT_TRUE(AttributesAre(1, 48, 33, bar));
  // The shipped files: the data directory on the product directory, the shipped card.
  EXPECT_EQ(install.ConfigName, "default");
  EXPECT_EQ(install.DataPath, "\\zelvora\\data\\");
  EXPECT_EQ(install.DataSubdirName, "data");
  EXPECT_EQ(install.CardFileName, "current");
  EXPECT_EQ(install.ContinueSetupLine, pc::Cp437("│continue set-up... │"));
}

TEST_F(Startup, FromDriveCOpensTheRunMenu) {
  options_.start_directory = "C:\\ZELVORA";
  StartInstaller();
  EXPECT_EQ(installer().drives.SourceDrive, "C");
  EXPECT_EQ(installer().MenuTitle, 6);
  EXPECT_EQ(Cells(2, 2, 21), "┌────────────────run┐");
}

TEST_F(Startup, ChannelCountIsLimitedByTheCardAndBySixteen) {
  struct {
    int16_t configured;
    const char* card_field;
    int16_t expected;
  } cases[] = {{16, "8    ", 8}, {16, "     ", 0}, {20, "32   ", 16}, {4, "16   ", 4}};
  for (const auto& c : cases) {
    Reset();
    EditConfig("default", [&](shared::ConfigurationFile& config) {
      config.global.ChannelCount = c.configured;
      config.global.DisplayType = 3;
    });
    EditCard("current.ad", [&](shared::CardDescriptionFile& card) { card.CardDescription[2] = c.card_field; });
    StartInstaller();
    EXPECT_EQ(installer().ChannelCount(), c.expected) << c.card_field;
    // The probe's adapter code, whatever the configuration held.
    EXPECT_EQ(installer().DisplayType(), 12) << c.card_field;
  }
}

TEST_F(Startup, PolarityText) {
  for (int16_t polarity : {int16_t{0}, int16_t{1}, int16_t{2}}) {
    Reset();
    EditConfig("default", [&](shared::ConfigurationFile& config) { config.global.Polarity = polarity; });
    StartInstaller();
    EXPECT_EQ(installer().PolarityText, polarity == 1 ? "unipolar" : " bipolar") << polarity;
  }
}

TEST_F(Startup, ScreenTypeOfAConfigurationWithContentWinsOverTheDisplay) {
  options_.profile = pc::ProfileForAdapter(pc::DisplayAdapter::kMda);
  EditConfig("default", [](shared::ConfigurationFile& config) { config.global.ScreenType = "invert"; });
  StartInstaller();
  EXPECT_EQ(installer().ScreenType(), "invert");
  EXPECT_EQ(installer().ScreenColours, (std::array<int16_t, 8>{0, 15, 0, 15, 8, 10, 10, 13}));
  EXPECT_EQ(installer().DisplayType(), 1);  // a plain monochrome adapter
}

TEST_F(Startup, AnEmptyConfigurationKeepsTheDisplaysScreenType) {
  struct {
    pc::DisplayAdapter adapter;
    const char* screen_type;
    int bar_attribute;  // colour 1 on colour 5 of that type's set
  } cases[] = {{pc::DisplayAdapter::kMda, "mono  ", Attribute(0, 15)},
               {pc::DisplayAdapter::kEga, "colour", Attribute(0, 10)}};
  for (const auto& c : cases) {
    Reset();
    options_.profile = pc::ProfileForAdapter(c.adapter);
    WriteHostFile(DataDir() / "default.cfg", "");
    StartInstaller();
    EXPECT_EQ(installer().ScreenType(), c.screen_type);
    EXPECT_EQ(AttributeAt(1, 1), c.bar_attribute) << c.screen_type;
    // Nothing read: the measured figure stays, the other items stay 0.
    EXPECT_EQ(installer().SpeedFigure(), 11111);
    EXPECT_EQ(installer().ChannelCount(), 0);
  }
}

TEST_F(Startup, AnEmptyCardFileLeavesNoCardAndTheScreenTypeUnset) {
  options_.profile = pc::ProfileForAdapter(pc::DisplayAdapter::kMda);
  WriteHostFile(ProductDir() / "current.ad", "");
  WriteHostFile(DataDir() / "default.cfg", "");
  StartInstaller();
  EXPECT_EQ(installer().ScreenType(), "");
  EXPECT_EQ(installer().Card.CardTitle, "");
  // The empty type keeps the default set.
  EXPECT_EQ(AttributeAt(1, 1), Attribute(0, 10));
  EXPECT_EQ(installer().MenuTitle, 4);
}

TEST_F(Startup, MissingFilesEndTheInstallerWithTheErrorBeforeTheTrapIsArmed) {
  for (const char* file : {"mboot.zel", "current.ad", "DATA/default.cfg"}) {
    Reset();
    fs::remove(ProductDir() / file);
    StartInstaller();
    EXPECT_FALSE(installer().ErrorTrapArmed) << file;
    EXPECT_NE(driver().Screen().find(pc::RuntimeErrorMessage(pc::kFileNotFound)), std::string::npos)
        << file << "\n" << driver().Screen();
    EXPECT_NE(driver().Screen().find("A:\\ZELVORA>"), std::string::npos) << file;
  }
}

TEST_F(Startup, AnEmptyStartupFileReadsTheConfigurationOfNoName) {
  WriteHostFile(ProductDir() / "mboot.zel", "");
  StartInstaller();
  // The configuration looked for is ".cfg" in the current directory, which DOS does not take.
  EXPECT_FALSE(installer().ErrorTrapArmed);
  EXPECT_EQ(installer().DataPath, "");
  EXPECT_EQ(installer().CardFileName, "");
  EXPECT_NE(driver().Screen().find("Run-time error"), std::string::npos) << driver().Screen();
}

TEST_F(Startup, ReloadReadsTheCardTheStartupFileNames) {
  StartInstaller();
  // Another card named by the start-up file, and an entry above its lines that stays.
  WriteHostFile(ProductDir() / "mboot.zel", "\"default\",\"\\data\\\",\"other\",\"zelvora\"\r\n");
  fs::copy_file(ProductDir() / "current.ad", ProductDir() / "OTHER.AD");
  EditCard("OTHER.AD", [](shared::CardDescriptionFile& card) { card.CardTitle = "other"; });
  installer::Installer& install = installer();
  install.Card.CardProgram[5] = "kept";
  install.CardFileName = "default";
  install.ScreenType() = "invert";
  install.InstallerMode = 7;
  // Runs on the machine's thread through a function key of the open menu.
  bool reloaded = false;
  install.BindKey(7, [&] {
    install.ReloadInstalledCard();
    reloaded = true;
  });
  driver().Press("F7");
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(install.InstallerMode, 0);
  EXPECT_EQ(install.CardFileName, "other");
  EXPECT_EQ(install.Card.CardTitle, "other");
  EXPECT_EQ(install.Card.CardProgram[5], "kept");
  EXPECT_EQ(install.ScreenType(), "colour");
}

TEST_F(Startup, AnEmptyCardFileFromAMenuGoesOnAtTheConfiguration) {
  StartInstaller();
  installer::Installer& install = installer();
  WriteHostFile(ProductDir() / "current.ad", "");
  EditConfig("default", [](shared::ConfigurationFile& config) { config.global.Polarity = 1; });
  install.MenuTitle = 5;
  install.BindKey(7, [&] { install.LoadCardDescriptionFile(); });
  driver().Press("F7");
  // The configuration read again, the start-up title open again with the logo under it.
  EXPECT_EQ(install.PolarityText, "unipolar");
  EXPECT_EQ(install.MenuTitle, 4);
  EXPECT_EQ(Cells(2, 2, 21), "┌───────────────help┐");
  EXPECT_EQ(Row(9), pc::Cp437ToUtf8(installer::LogoPicture()[0]));
}

}  // namespace
}  // namespace installer_test
