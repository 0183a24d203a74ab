#include "shared/startup_file.h"

namespace shared {

StartupFile ReadStartup(pc::runtime::SequentialReader& in) {
  StartupFile startup;
  startup.ConfigName = in.ReadText();
  startup.DataSubdir = in.ReadText();
  startup.CardFileName = in.ReadText();
  startup.ProductDir = in.ReadText();
  return startup;
}

void WriteStartup(pc::runtime::SequentialWriter& out, const StartupFile& startup) {
  out.WriteText(startup.ConfigName);
  out.WriteText(startup.DataSubdir);
  out.WriteText(startup.CardFileName);
  out.WriteText(startup.ProductDir);
  out.EndLine();
}

StartupFile DemoStartup(const StartupFile& startup) {
  return StartupFile{"demo", startup.DataSubdir, "default", startup.ProductDir};
}

}  // namespace shared
