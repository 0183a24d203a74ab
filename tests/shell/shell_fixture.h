#pragma once
// A machine on virtual time with a diskette A: and a hard disk C: in temporary host directories,
// its prompt run by the scripted driver.
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/scripted/scripted_driver.h"
#include "pc/shell/standins.h"
#include "tests/support/host_dir.h"

namespace shell_test {

using HostDir = testsupport::HostDir;

// The 25 rows of a screen dump (as ScriptedDriver::Screen gives it) from the rows given first.
inline std::string ScreenOf(const std::vector<std::string>& rows) {
  std::string out;
  for (int r = 0; r < 25; ++r) {
    if (r > 0) out += '\n';
    if (static_cast<size_t>(r) < rows.size()) out += rows[static_cast<size_t>(r)];
  }
  return out;
}

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() : machine(pc::MachineProfile{}, pc::Clock::Mode::kVirtual) {
    pc::dos::DriveConfig diskette;
    diskette.host_dir = a.path();
    diskette.diskette = true;
    machine.dos().MapDrive('A', diskette);
    pc::dos::DriveConfig disk;
    disk.host_dir = c.path();
    machine.dos().MapDrive('C', disk);
    machine.dos().SetCurrentDrive('A');
    pc::shell::RegisterStandInPrograms(machine.programs());
  }

  // Starts the prompt; the screen then shows the first prompt on row 1.
  pc::scripted::ScriptedDriver& Start() {
    driver = std::make_unique<pc::scripted::ScriptedDriver>(machine);
    driver->Start();
    return *driver;
  }

  // A program file in a host directory that starts `identity`.
  static void WriteProgramFile(const HostDir& dir, const std::string& rel,
                               const std::string& identity) {
    dir.Write(rel, pc::ProgramRegistry::ProgramFileBytes(identity));
  }

  HostDir a;
  HostDir c;
  pc::Machine machine;
  std::unique_ptr<pc::scripted::ScriptedDriver> driver;
};

}  // namespace shell_test
