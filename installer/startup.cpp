// The installer's start, its reload of the installed card, and the top-menu loop that every
// menu leaves into.
#include <stdexcept>
#include <utility>

#include "installer/installer.h"
#include "pc/basic_numbers.h"
#include "pc/number_text.h"
#include "pc/runtime_error.h"

namespace installer {

pc::ProgramExit Installer::Run(pc::Machine& machine, std::string_view /*command_tail*/) {
  machine_ = &machine;
  machine.video().SetColour(7, 0);  // as the run-time library sets up the screen
  for (;;) {
    try {
      StartInstaller();
    } catch (MenuTransfer& transfer) {
      if (transfer.kind == MenuTransfer::Kind::kEnd) return std::move(transfer.exit);
      if (transfer.kind != MenuTransfer::Kind::kRestart) throw std::logic_error("transfer lost");
    }
  }
}

void Installer::StartInstaller() {
  // Start and restart are the same: everything cleared, keys and the trap off.
  static_cast<InstallerGlobals&>(*this) = InstallerGlobals{};
  EquipmentProbe();
  if (ReadStartupFile()) {
    BuildDataPaths();
    if (ReadCardDescriptionFile()) {
      ScreenType() = machine().bios().DataByte(0x63) == 0xB4 ? "mono  " : "colour";
    }
  }
  // Step 5 has nothing to end here: InstallerMode is 0.
  ContinueStartup();
  TopMenuLoop();
}

void Installer::ReloadInstalledCard() {
  if (ReadStartupFile()) {
    BuildDataPaths();
    if (ReadCardDescriptionFile()) {
      ScreenType() = machine().bios().DataByte(0x63) == 0xB4 ? "mono  " : "colour";
    }
  }
  InstallerMode = 0;
}

void Installer::ResumeStartup() {
  if (InstallerMode == 7) {
    InstallerMode = 0;
    return;
  }
  MenuTransfer transfer;
  transfer.kind = MenuTransfer::Kind::kResumeStartup;
  throw transfer;
}

void Installer::ContinueStartup() {
  LoadConfiguration();
  // An empty channels field counts 0.
  const double card_channels = pc::NumberValue(Card.CardDescription[2]);
  if (card_channels < ChannelCount()) ChannelCount() = pc::ToInteger(card_channels);
  DisplayType() = AdapterCode;
  if (ChannelCount() > 16) ChannelCount() = 16;
  ContinueSetupLine = Cp437("│continue set-up... │");
  PolarityText = Polarity() == 1 ? "unipolar" : " bipolar";
  ApplyScreenType();
  InitMenuBarTitles();
  HelpColumn = 24;
  GuideColumn = 2;
  DrawMenuBar();
  TitleCount = 6;
  MenuTitle = SourceDrive == "C" ? 6 : 4;
}

void Installer::LoopHead() {
  ShowLogoScreen();
  ProgramViewShown = 0;
  ErrorTrapArmed = true;
}

void Installer::OpenTitleMenu() {
  switch (MenuTitle) {
    case 1: RunInstallMenu(); break;
    case 2: RunInstalledCardMenu(); break;
    case 3: ShowLibraryMenu(); break;
    case 4: ShowHelpMenu(); break;
    case 5: ShowEquipmentMenu(); break;
    case 6: ShowRunMenu(); break;
    default: throw std::logic_error("no menu-bar title " + std::to_string(MenuTitle));
  }
}

void Installer::Perform(MenuTransfer& transfer) {
  using Kind = MenuTransfer::Kind;
  switch (transfer.kind) {
    case Kind::kTitleSwitch: LoopHead(); break;
    case Kind::kOpenMenu: break;
    case Kind::kRunMenu: OpenRunMenu(transfer.run_entry); break;
    case Kind::kContinue: {
      std::function<void()> then = std::move(transfer.then);
      then();
      break;
    }
    case Kind::kResumeStartup:
      ContinueStartup();
      LoopHead();
      break;
    case Kind::kRestart:
    case Kind::kEnd: throw std::move(transfer);
  }
  // A menu that returns is opened again.
  for (;;) OpenTitleMenu();
}

void Installer::TopMenuLoop() {
  MenuTransfer next;  // the loop head first
  for (;;) {
    try {
      Perform(next);
    } catch (MenuTransfer& transfer) {
      if (transfer.kind == MenuTransfer::Kind::kRestart || transfer.kind == MenuTransfer::Kind::kEnd) {
        throw;
      }
      next = std::move(transfer);
    } catch (const pc::RuntimeError& error) {
      if (!ErrorTrapArmed) throw;
      // An error inside the handler is not trapped: it ends the installer.
      next = HandleInstallerError(error.number());
    }
  }
}

void Installer::LeaveForTitleSwitch() {
  MenuTransfer transfer;
  transfer.kind = MenuTransfer::Kind::kTitleSwitch;
  throw transfer;
}

void Installer::OpenMenuOfTitle() {
  MenuTransfer transfer;
  transfer.kind = MenuTransfer::Kind::kOpenMenu;
  throw transfer;
}

void Installer::LeaveForRunMenu(RunMenuEntry entry) {
  MenuTransfer transfer;
  transfer.kind = MenuTransfer::Kind::kRunMenu;
  transfer.run_entry = entry;
  throw transfer;
}

void Installer::LeaveFor(std::function<void()> then) {
  MenuTransfer transfer;
  transfer.kind = MenuTransfer::Kind::kContinue;
  transfer.then = std::move(then);
  throw transfer;
}

void Installer::LeaveForRestart() {
  MenuTransfer transfer;
  transfer.kind = MenuTransfer::Kind::kRestart;
  throw transfer;
}

void Installer::EndInstaller(pc::ProgramExit exit) {
  MenuTransfer transfer;
  transfer.kind = MenuTransfer::Kind::kEnd;
  transfer.exit = std::move(exit);
  throw transfer;
}

}  // namespace installer
