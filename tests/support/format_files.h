#pragma once
// Configuration, card description and start-up files as bytes and on the host, written and read
// through the system's own writers and readers, so tests can prepare and inspect them.
#include <filesystem>
#include <string>

#include "pc/sequential_text.h"
#include "shared/card_description.h"
#include "shared/configuration.h"
#include "shared/startup_file.h"
#include "tests/support/host_files.h"

namespace testsupport {

inline std::string ConfigurationBytes(const shared::ConfigurationFile& config) {
  pc::SequentialWriter out;
  shared::WriteConfiguration(out, config);
  return out.bytes();
}

inline shared::ConfigurationFile ConfigurationFromBytes(const std::string& bytes) {
  pc::SequentialReader in(bytes);
  return shared::ReadConfiguration(in);
}

inline std::string CardBytes(const shared::CardDescriptionFile& card) {
  pc::SequentialWriter out;
  shared::WriteCardDescription(out, card);
  return out.bytes();
}

inline shared::CardDescriptionFile CardFromBytes(const std::string& bytes) {
  pc::SequentialReader in(bytes);
  return shared::ReadCardDescription(in);
}

inline std::string StartupBytes(const shared::StartupFile& startup) {
  pc::SequentialWriter out;
  shared::WriteStartup(out, startup);
  return out.bytes();
}

inline shared::ConfigurationFile ReadConfigurationFile(const std::filesystem::path& path) {
  return ConfigurationFromBytes(ReadHostFile(path));
}

inline void WriteConfigurationFile(const std::filesystem::path& path,
                                   const shared::ConfigurationFile& config) {
  WriteHostFile(path, ConfigurationBytes(config));
}

inline shared::CardDescriptionFile ReadCardFile(const std::filesystem::path& path) {
  return CardFromBytes(ReadHostFile(path));
}

inline void WriteCardFile(const std::filesystem::path& path,
                          const shared::CardDescriptionFile& card) {
  WriteHostFile(path, CardBytes(card));
}

}  // namespace testsupport
