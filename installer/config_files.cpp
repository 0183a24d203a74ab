// The files the installer shares with the data logger: the configuration, the two start-up
// files and the card description file, in the shared formats.
#include <cmath>
#include <string>
#include <utility>

#include "installer/installer.h"
#include "pc/runtime_error.h"
#include "pc/sequential_text.h"
#include "shared/startup_file.h"

namespace installer {
namespace {

// A sequential file is at its end at once when it holds nothing before an end-of-file mark.
bool EmptyFile(const std::string& bytes) { return bytes.empty() || bytes[0] == '\x1a'; }

}  // namespace

shared::ConfigurationFile ZeroConfiguration() {
  shared::ConfigurationFile config;
  for (shared::ChannelLine& channel : config.channel) channel.ChannelMultiplier = 0;
  config.global.ReadsPerSample = 0;
  config.global.Polarity = 0;
  config.global.ScreenType.clear();
  return config;
}

void Installer::BuildDataPaths() {
  DataPath = "\\" + ProductDir + DataSubdir();
  // The text without its first and last character; shorter than two has no such middle.
  const std::string& subdir = DataSubdir();
  if (subdir.size() < 2) throw pc::RuntimeError(pc::kIllegalFunctionCall);
  DataSubdirName = subdir.substr(1, subdir.size() - 2);
}

void Installer::BuildDataSubdir() {
  DataSubdir() = "\\" + DataSubdirName + "\\";
  DataPath = "\\" + ProductDir + DataSubdir();
}

bool Installer::ReadStartupFile() {
  const std::string bytes = machine().dos().ReadFile(shared::kStartupFileName);
  if (EmptyFile(bytes)) return false;
  pc::SequentialReader in(bytes);
  const shared::StartupFile startup = shared::ReadStartup(in);
  ConfigName = startup.ConfigName;
  DataSubdir() = startup.DataSubdir;
  CardFileName = startup.CardFileName;
  ProductDir = startup.ProductDir;
  return true;
}

void Installer::LoadConfiguration() {
  pc::Dos& dos = machine().dos();
  dos.CloseAll();
  const std::string bytes = dos.ReadFile(DataPath + ConfigName + ".cfg");
  if (EmptyFile(bytes)) return;
  pc::SequentialReader in(bytes);
  Configuration = shared::ReadConfiguration(in);
}

void Installer::SaveConfiguration() {
  pc::Dos& dos = machine().dos();
  dos.CloseAll();
  pc::SequentialWriter out;
  shared::WriteConfiguration(out, Configuration);
  dos.WriteFile(DataPath + ConfigName + ".cfg", out.bytes());
}

void Installer::WriteStartupFiles() {
  const shared::StartupFile startup{ConfigName, DataSubdir(), CardFileName, ProductDir};
  pc::SequentialWriter main_file;
  shared::WriteStartup(main_file, startup);
  machine().dos().WriteFile(shared::kStartupFileName, main_file.bytes());
  pc::SequentialWriter demo_file;
  shared::WriteStartup(demo_file, shared::DemoStartup(startup));
  machine().dos().WriteFile(shared::kDemoStartupFileName, demo_file.bytes());
}

bool Installer::ReadCardDescriptionFile() {
  const std::string bytes = machine().dos().ReadFile(CardFileName + ".ad");
  if (EmptyFile(bytes)) return false;
  // A count whose lines the table cannot hold makes the file no usable card: it is refused as
  // not available before anything of the card in memory changes.
  pc::SequentialReader count_reader(bytes);
  const double entries = std::nearbyint(static_cast<double>(count_reader.ReadSingle()) + 1.0);
  if (entries < 0 || entries > shared::kCardProgramEntries - 1) {
    throw pc::RuntimeError(pc::kFileNotFound);
  }
  // A file that ends early fails part-way; the card in memory stays whole until the end.
  shared::CardDescriptionFile read = Card;
  pc::SequentialReader in(bytes);
  shared::ReadCardDescription(in, read);
  Card = std::move(read);
  return true;
}

void Installer::LoadCardDescriptionFile() {
  if (!ReadCardDescriptionFile()) ResumeStartup();
}

void Installer::SaveCardDescriptionFile() {
  pc::SequentialWriter out;
  shared::WriteCardDescription(out, Card);
  machine().dos().WriteFile(CardFileName + ".ad", out.bytes());
}

}  // namespace installer
