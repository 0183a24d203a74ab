#pragma once
// The start-up file: "mboot.zel" for the data logger and the background logger, "dboot.zel"
// (same form) for the demonstration programs. One line of four quoted texts.
#include <string>

#include "pc/runtime/sequential_text.h"

namespace shared {

inline constexpr const char* kStartupFileName = "mboot.zel";
inline constexpr const char* kDemoStartupFileName = "dboot.zel";

struct StartupFile {
  std::string ConfigName;    // the configuration's name
  std::string DataSubdir;    // "\" + name + "\"
  std::string CardFileName;  // base name of the card description file
  std::string ProductDir;    // the product directory's name, no backslashes
};

StartupFile ReadStartup(pc::runtime::SequentialReader& in);
void WriteStartup(pc::runtime::SequentialWriter& out, const StartupFile& startup);

// What "dboot.zel" holds beside a given "mboot.zel": the demonstration configuration on the
// default card, in the same directories.
StartupFile DemoStartup(const StartupFile& startup);

}  // namespace shared
