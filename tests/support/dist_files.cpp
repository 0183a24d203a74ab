#include "tests/support/dist_files.h"

#include "pc/cp437.h"
#include "pc/number_text.h"
#include "pc/program.h"
#include "shared/configuration.h"
#include "shared/scan_data_file.h"
#include "shared/startup_file.h"
#include "tests/support/format_files.h"

namespace testsupport {
namespace {

const shared::StartupFile kMainStartup{"default", "\\data\\", "current", "zelvora"};

// The card the default simulated hardware answers: the built-in 12-bit reader at 300h-303h.
shared::CardDescriptionFile DefaultCard() {
  shared::CardDescriptionFile card;
  card.ProgramLineCount = 0;
  card.CardTitle = CardTitle("standard 12-bit");
  const char* fields[] = {"12", "16", "se", "10", "10000", "0",
                          "no", "no", "prog", "0300", "0", "0"};
  for (int k = 1; k <= 12; ++k) card.CardDescription[k] = shared::FitField(fields[k - 1], 5);
  card.CardProgram[1] = "1";
  return card;
}

shared::ConfigurationFile DistributionConfiguration(int16_t channels, int16_t seconds,
                                                    float total) {
  shared::ConfigurationFile config;
  for (int n = 1; n <= shared::kChannels; ++n) {
    shared::ChannelLine& ch = config.channel[n];
    ch.ChannelNames = shared::FitField("temp " + std::to_string(n), 7);
    ch.ChannelUnits = "deg";
    ch.AlarmHigh = 10;
    ch.AlarmLow = 0;
    ch.ChannelMultiplier = 1;
    ch.ChannelOffset = 0;
    ch.DigitalNames = shared::FitField("dig " + std::to_string(n), 7);
    ch.ChannelGain = 1;
    ch.CompareChannel = static_cast<int16_t>(n);
    // The straight line over the 10 V input range, for when linearisation is switched on.
    for (int k = 1; k <= shared::kLinearisationPoints; ++k) {
      config.LinearisationTable[n][k] = static_cast<float>(k - 1);
    }
  }
  shared::GlobalLine& g = config.global;
  g.MaxVoltage = 10;
  g.IntervalSeconds = seconds;
  g.ChannelCount = channels;
  g.ReadsPerSample = 1;
  g.RequestedHz = 10;
  g.ScansPerRun = total;
  g.Polarity = 1;
  g.ScreenType = "colour";
  g.SamplesPerScanText = pc::NumberText(1);
  g.DataSubdir = kMainStartup.DataSubdir;
  g.ScanModeText = " & save @ end";
  g.AutoPrintMode = "off  ";
  g.PrintFormat = " text";
  g.ManualScanText = "off";
  g.AutoTransferMode = "off  ";
  g.LinearisationSwitch = "off";
  return config;
}

}  // namespace

std::string CardTitle(const std::string& name) {
  std::string title = pc::Cp437("┌") + name;
  for (size_t i = name.size(); i < 19; ++i) title += pc::Cp437("─");
  return title + pc::Cp437("┐");
}

std::vector<DistFile> DistDataFiles() {
  return {
      {"ZELVORA/mboot.zel", StartupBytes(kMainStartup)},
      {"ZELVORA/dboot.zel", StartupBytes(shared::DemoStartup(kMainStartup))},
      {"ZELVORA/default.ad", CardBytes(DefaultCard())},
      {"ZELVORA/current.ad", CardBytes(DefaultCard())},
      {"ZELVORA/DATA/default.cfg", ConfigurationBytes(DistributionConfiguration(4, 5, 6))},
      {"ZELVORA/DATA/demo.cfg", ConfigurationBytes(DistributionConfiguration(16, 2, 50))},
  };
}

std::vector<DistFile> DistVendorFiles() {
  std::vector<DistFile> files;
  for (const VendorFile& file : VendorFiles()) {
    files.push_back({DistPathOf(file), CardBytes(CardOf(file))});
  }
  return files;
}

const std::vector<DistProgram>& DistPrograms() {
  static const std::vector<DistProgram> kPrograms = {{"INSTALL.EXE", "install"},
                                                      {"ZELTSR.EXE", "zeltsr"},
                                                      {"SHOWBG.EXE", "showbg"},
                                                      {"ZELFONT.COM", "zelfont"}};
  return kPrograms;
}

std::vector<DistFile> DistProgramFiles() {
  std::vector<DistFile> files;
  for (const DistProgram& p : DistPrograms()) {
    files.push_back({std::string("ZELVORA/") + p.file_name,
                     pc::ProgramRegistry::ProgramFileBytes(p.identity)});
  }
  return files;
}

std::vector<DistFile> AllDistFiles() {
  std::vector<DistFile> files = DistDataFiles();
  for (const std::vector<DistFile>& more : {DistVendorFiles(), DistProgramFiles()}) {
    files.insert(files.end(), more.begin(), more.end());
  }
  return files;
}

}  // namespace testsupport
