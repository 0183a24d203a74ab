#pragma once
// Minimal stand-ins for the outside programs that the system runs: the text viewer `view`, the
// DOS command `diskcopy` and the screen-font loader (program identity "zelfont").
#include "pc/program.h"

namespace pc::shell {

void RegisterStandInPrograms(ProgramRegistry& registry);

}  // namespace pc::shell
