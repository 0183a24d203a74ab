#pragma once
// The machine session with copies of the distribution disk on A: (diskette) and C:, for
// scenario tests of the installer. Every started copy of the installer is kept, so a test can
// look at its globals between steps (the driver runs one side at a time).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/installer.h"
#include "pc/cp437.h"
#include "tests/support/host_files.h"
#include "tests/support/machine_session.h"

namespace installer_test {

namespace fs = std::filesystem;

using testsupport::ReadHostFile;
using testsupport::WriteHostFile;

inline std::string Blanks(size_t count) { return std::string(count, ' '); }

class InstallerSession : public testsupport::MachineSession {
 protected:
  void SetUp() override {
    MachineSession::SetUp();
    AddDistributionDrive('A', true);
    AddDistributionDrive('C', false);
  }

  void TearDown() override {
    MachineSession::TearDown();
    copies_.clear();
  }

  void RegisterPrograms(pc::ProgramRegistry& programs) override {
    RegisterKept<installer::Installer>(programs, "install", copies_);
  }

  // Boots and starts the installer from the prompt.
  void StartInstaller() {
    Boot();
    driver().TypeLine("install");
  }

  // Runs `body` on the machine's thread with an installer attached to the machine but not
  // started: for single procedures of the kit. The screen colours are the "colour" set.
  void RunProcedure(const std::function<void(installer::Installer&)>& body) {
    NewMachine();
    auto copy = std::make_shared<installer::Installer>();
    copies_.push_back(copy);
    StartDriver([copy, body](pc::Machine& machine) {
      copy->Attach(machine);
      copy->ScreenType() = "colour";
      copy->ApplyScreenType();
      copy->InitMenuBarTitles();
      copy->HelpColumn = 24;
      copy->RunKeyLabel = pc::Cp437("│10 run");
      body(*copy);
    });
  }

  installer::Installer& installer(size_t copy = 0) { return *copies_.at(copy); }
  size_t started_copies() const { return copies_.size(); }

  // The attribute that colour pair a on b of the "colour" set gives (0 is black).
  static int ColourPair(int a, int b) {
    static constexpr int kColours[8] = {0, 0, 11, 1, 15, 10, 10, 12};
    return Attribute(kColours[a], kColours[b]);
  }

  std::vector<std::shared_ptr<installer::Installer>> copies_;
};

}  // namespace installer_test
