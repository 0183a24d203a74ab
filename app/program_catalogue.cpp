#include "app/program_catalogue.h"

#include "installer/programs.h"
#include "pc/shell/standins.h"
#include "tsr/programs.h"

namespace app {

void RegisterAllPrograms(pc::ProgramRegistry& registry) {
  pc::shell::RegisterStandInPrograms(registry);
  tsr::RegisterLoggerPrograms(registry);
  installer::RegisterInstallerProgram(registry);
}

}  // namespace app
