#pragma once
// A virtual PC on virtual time for scenario tests: drives on a fresh host directory (empty, or
// holding a copy of the distribution disk), the area's own programs registered beside every
// other, the prompt run by the scripted driver, and what a test reads back: screen rows, cells,
// attributes and the files on the drives. Each test area adds only what is its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/session.h"
#include "pc/cp437.h"
#include "pc/machine.h"
#include "pc/program.h"
#include "pc/scripted_driver.h"
#include "shared/card_description.h"
#include "shared/configuration.h"
#include "tests/support/format_files.h"
#include "tests/support/host_dir.h"
#include "tests/support/host_files.h"

namespace testsupport {

class MachineSession : public ::testing::Test {
 protected:
  using Path = std::filesystem::path;

  void SetUp() override {
    host_ = std::make_unique<HostDir>();
    work_ = host_->path();
    options_.work_dir = work_.string();
    options_.clock = pc::Clock::Mode::kVirtual;
  }

  void TearDown() override {
    driver_.reset();
    machine_.reset();
    host_.reset();
  }

  // A fresh machine and drives, for the next case of a table.
  void Reset() {
    TearDown();
    options_ = app::SessionOptions{};
    SetUp();
  }

  // --- Drives ---
  Path DriveDir(char letter) const { return work_ / std::string(1, letter); }
  // Maps `letter` to an empty host directory of its own.
  void AddEmptyDrive(char letter, bool diskette) {
    std::filesystem::create_directories(DriveDir(letter));
    MapDrive(letter, diskette);
  }
  // Maps `letter` to a fresh copy of the distribution disk.
  void AddDistributionDrive(char letter, bool diskette) {
    std::filesystem::create_directories(DriveDir(letter));
    std::filesystem::copy(app::DistributionDirectory(), DriveDir(letter),
                          std::filesystem::copy_options::recursive);
    MapDrive(letter, diskette);
  }

  // --- The machine ---
  // A new machine from options_, not started, with every program but the area's own.
  pc::Machine& NewMachine() {
    driver_.reset();
    machine_ = app::CreateMachine(options_);
    return *machine_;
  }
  // Starts the machine's work: the command prompt, or `body` on the machine's thread.
  void StartDriver(std::function<void(pc::Machine&)> body = {}) {
    driver_ = std::make_unique<pc::ScriptedDriver>(*machine_);
    driver_->Start(std::move(body));
  }
  // The machine at its prompt, the area's programs registered.
  void Boot() {
    NewMachine();
    RegisterPrograms(machine_->programs());
    StartDriver();
  }
  // The area's programs, registered over the machine's own when it boots.
  virtual void RegisterPrograms(pc::ProgramRegistry&) {}
  // Registers `identity` so that every copy started is a new `P` kept in `copies`.
  template <class P, class Kept>
  static void RegisterKept(pc::ProgramRegistry& programs, const std::string& identity,
                           std::vector<std::shared_ptr<Kept>>& copies) {
    programs.Register(identity, [&copies] {
      auto copy = std::make_shared<P>();
      copies.push_back(copy);
      return copy;
    });
  }

  pc::Machine& machine() { return *machine_; }
  pc::ScriptedDriver& driver() { return *driver_; }

  // --- The screen ---
  std::string Row(int row) { return driver().Row(row); }
  // `count` cells from 1-based `row` and `column`, as UTF-8.
  std::string Cells(int row, int column, int count) {
    return pc::Cp437ToUtf8(machine().video().RowText(row).substr(static_cast<size_t>(column - 1),
                                                                 static_cast<size_t>(count)));
  }
  // The attribute byte of one cell.
  int AttributeAt(int row, int column) { return machine().video().AttributeAt(row, column); }
  // The attribute byte of BIOS colours: a background of 8 or more sets the top bit.
  static int Attribute(int foreground, int background) {
    return ((background & 7) << 4) | (background > 7 ? 0x80 : 0) | foreground;
  }
  // True when the cells from `column` on hold one attribute throughout.
  bool AttributesAre(int row, int column, int count, int attribute) {
    for (int c = column; c < column + count; ++c) {
      if (AttributeAt(row, c) != attribute) return false;
    }
    return true;
  }

  // --- Files of the product directory ---
  Path ProductDir(char drive = 'A') const { return DriveDir(drive) / "ZELVORA"; }
  Path DataDir(char drive = 'A') const { return ProductDir(drive) / "DATA"; }
  std::string FileOf(const std::string& name, char drive = 'A') const {
    return ReadHostFile(ProductDir(drive) / name);
  }

  shared::ConfigurationFile ReadConfig(const std::string& name, char drive = 'A') const {
    return ReadConfigurationFile(DataDir(drive) / (name + ".cfg"));
  }
  void WriteConfig(const std::string& name, const shared::ConfigurationFile& config,
                   char drive = 'A') {
    WriteConfigurationFile(DataDir(drive) / (name + ".cfg"), config);
  }
  void EditConfig(const std::string& name,
                  const std::function<void(shared::ConfigurationFile&)>& edit, char drive = 'A') {
    shared::ConfigurationFile config = ReadConfig(name, drive);
    edit(config);
    WriteConfig(name, config, drive);
  }
  shared::CardDescriptionFile ReadCard(const std::string& file, char drive = 'A') const {
    return ReadCardFile(ProductDir(drive) / file);
  }
  void EditCard(const std::string& file,
                const std::function<void(shared::CardDescriptionFile&)>& edit, char drive = 'A') {
    shared::CardDescriptionFile card = ReadCard(file, drive);
    edit(card);
    WriteCardFile(ProductDir(drive) / file, card);
  }

  Path work_;  // the host directory; drive X: is its folder "X"
  app::SessionOptions options_;
  std::unique_ptr<pc::Machine> machine_;
  std::unique_ptr<pc::ScriptedDriver> driver_;

 private:
  void MapDrive(char letter, bool diskette) {
    for (app::DriveMapping& d : options_.drives) {
      if (d.letter == letter) {
        d.host_dir = DriveDir(letter).string();
        d.diskette = diskette;
        return;
      }
    }
    options_.drives.push_back(
        app::DriveMapping{letter, DriveDir(letter).string(), diskette, false, -1});
  }

  std::unique_ptr<HostDir> host_;
};

}  // namespace testsupport
