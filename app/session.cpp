#include "app/session.h"

#include <filesystem>
#include <stdexcept>

#include "app/program_catalogue.h"
#include "pc/host_ports.h"
#include "pc/runtime_error.h"

namespace app {
namespace fs = std::filesystem;

std::string DistributionDirectory() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return (program.parent_path() / ZEL_DIST_FROM_PROGRAM).lexically_normal().string();
}

pc::devices::CardSetup ParseCardOptions(const SessionOptions& options) {
  pc::devices::CardSetup card;
  for (const std::string& option : options.card_options) {
    std::string error;
    if (!pc::devices::ParseCardOption(option, card, error)) {
      throw std::runtime_error("--card " + option + ": " + error);
    }
  }
  return card;
}

std::unique_ptr<pc::Machine> CreateMachine(const SessionOptions& options) {
  auto machine = std::make_unique<pc::Machine>(options.profile, options.clock);
  if (options.virtual_start_set) machine->clock().SetStart(options.virtual_start);

  for (const DriveMapping& d : options.drives) {
    pc::DriveConfig config;
    config.host_dir = d.host_dir;
    config.diskette = d.diskette;
    config.write_protected = d.write_protected;
    if (d.capacity >= 0) config.capacity = static_cast<uint64_t>(d.capacity);
    machine->dos().MapDrive(d.letter, config);
  }

  pc::devices::AttachCards(*machine, ParseCardOptions(options));

  if (!options.host_ports.empty()) {
    const size_t dash = options.host_ports.find('-');
    const unsigned long first = std::stoul(options.host_ports.substr(0, dash), nullptr, 16);
    const unsigned long last =
        dash == std::string::npos ? first : std::stoul(options.host_ports.substr(dash + 1), nullptr, 16);
    std::string error;
    auto backend = pc::OpenHostPorts(static_cast<uint16_t>(first), static_cast<uint16_t>(last), error);
    if (!backend) throw std::runtime_error(error);
    machine->ports().SetBackend(backend);
  }
  if (!options.printer_file.empty()) machine->printer().SetHostFile(options.printer_file);

  RegisterAllPrograms(machine->programs());

  if (!options.start_directory.empty()) {
    const std::string& start = options.start_directory;
    try {
      if (start.size() >= 2 && start[1] == ':') machine->dos().SetCurrentDrive(start[0]);
      machine->dos().ChangeDirectory(start);
    } catch (const pc::RuntimeError& e) {
      throw std::runtime_error("cannot start in " + start + ": " + pc::ErrorDescription(e.number()));
    }
  }
  return machine;
}

}  // namespace app
