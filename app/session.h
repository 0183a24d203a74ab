#pragma once
// Builds a virtual PC the way the host program and the scenario tests use it: drives mapped to
// host directories, the machine profile, the simulated card, every program registered.
#include <memory>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/devices/card_setup.h"
#include "pc/machine.h"
#include "pc/machine_profile.h"

namespace app {

struct DriveMapping {
  char letter = 'A';
  std::string host_dir;
  bool diskette = false;
  bool write_protected = false;
  long long capacity = -1;  // bytes; -1: the host's free space
};

struct SessionOptions {
  std::vector<DriveMapping> drives;       // empty: the default drives (app/work_dir.h)
  std::string work_dir;                   // where the default drives live
  std::string start_directory = "A:\\ZELVORA";
  pc::MachineProfile profile;
  std::vector<std::string> card_options;  // as pc/devices/card_setup.h parses them
  pc::Clock::Mode clock = pc::Clock::Mode::kReal;
  bool virtual_start_set = false;
  pc::DateTime virtual_start;
  std::string host_ports;                 // "FIRST-LAST" in hex: use the host's real ports
  std::string printer_file;               // LPT1 output
};

// The machine, ready for its command prompt at `start_directory`. Errors (bad card option, host
// ports refused) throw std::runtime_error with a message for the user.
std::unique_ptr<pc::Machine> CreateMachine(const SessionOptions& options);

// The distribution disk beside the running program: <program's folder>/../share/zelvora/dist
// with the default install directories, in the build tree as in an installed tree. Empty when
// the program's own path cannot be read.
std::string DistributionDirectory();

// The simulated card that `options.card_options` describe. Throws std::runtime_error naming the
// option that is wrong.
pc::devices::CardSetup ParseCardOptions(const SessionOptions& options);

}  // namespace app
