// The installer's start, its reload of the installed card, and the top-menu loop that every
// menu leaves into.
#include <stdexcept>
#include <utility>

#include "installer/installer.h"
#include "pc/basic_numbers.h"
#include "pc/number_text.h"
#include "pc/runtime_error.h"

namespace installer {
namespace {

// Once the installed card is read, the display decides the screen type (the configuration may
// still replace it).
void SetScreenTypeByDisplay(Installer& install) {
  install.ScreenType() = install.machine().bios().DataByte(0x63) == 0xB4 ? "mono  " : "colour";
}

// The start-up file and the card it names; either may be empty, which skips what follows.
void ReadStartupAndCard(Installer& install) {
  if (!install.ReadStartupFile()) return;
  install.BuildDataPaths();
  if (install.ReadCardDescriptionFile()) SetScreenTypeByDisplay(install);
}

// From the configuration on: the derived values, the colours and the menu bar.
void ContinueStartup(Installer& install) {
  install.LoadConfiguration();
  // An empty channels field counts 0.
  const double card_channels = pc::NumberValue(install.Card.CardDescription[2]);
  if (card_channels < install.ChannelCount()) install.ChannelCount() = pc::ToInteger(card_channels);
  install.DisplayType() = install.equipment.AdapterCode;
  if (install.ChannelCount() > 16) install.ChannelCount() = 16;
  install.ContinueSetupLine = Cp437("│continue set-up... │");
  install.PolarityText = install.Polarity() == 1 ? "unipolar" : " bipolar";
  install.ApplyScreenType();
  install.InitMenuBarTitles();
  install.HelpColumn = kHelpColumn;
  install.help.GuideColumn = kGuideColumn;
  install.DrawMenuBar();
  install.TitleCount = kTitleCount;
  install.MenuTitle = install.drives.SourceDrive == "C" ? kRunTitle : kHelpTitle;
}

// The loop head: the logo, and from here on the error trap takes every run-time error.
void LoopHead(Installer& install) {
  install.ShowLogoScreen();
  install.ProgramViewShown = 0;
  install.ErrorTrapArmed = true;
}

void OpenTitleMenu(Installer& install) {
  switch (install.MenuTitle) {
    case kInstallTitle: install.RunInstallMenu(); break;
    case kAdTitle: install.RunInstalledCardMenu(); break;
    case kLibraryTitle: install.ShowLibraryMenu(); break;
    case kHelpTitle: install.ShowHelpMenu(); break;
    case kSystemTitle: install.ShowEquipmentMenu(); break;
    case kRunTitle: install.ShowRunMenu(); break;
    default: throw std::logic_error("no menu-bar title " + std::to_string(install.MenuTitle));
  }
}

[[noreturn]] void Perform(Installer& install, MenuTransfer& transfer) {
  using Kind = MenuTransfer::Kind;
  switch (transfer.kind) {
    case Kind::kTitleSwitch: LoopHead(install); break;
    case Kind::kOpenMenu: break;
    case Kind::kRunMenu: install.OpenRunMenu(transfer.run_entry); break;
    case Kind::kContinue: {
      std::function<void()> then = std::move(transfer.then);
      then();
      break;
    }
    case Kind::kResumeStartup:
      ContinueStartup(install);
      LoopHead(install);
      break;
    case Kind::kRestart:
    case Kind::kEnd: throw std::move(transfer);
  }
  // A menu that returns is opened again.
  for (;;) OpenTitleMenu(install);
}

[[noreturn]] void TopMenuLoop(Installer& install) {
  MenuTransfer next;  // the loop head first
  for (;;) {
    try {
      Perform(install, next);
    } catch (MenuTransfer& transfer) {
      if (transfer.kind == MenuTransfer::Kind::kRestart ||
          transfer.kind == MenuTransfer::Kind::kEnd) {
        throw;
      }
      next = std::move(transfer);
    } catch (const pc::RuntimeError& error) {
      if (!install.ErrorTrapArmed) throw;
      // An error inside the handler is not trapped: it ends the installer.
      next = install.HandleInstallerError(error.number());
    }
  }
}

[[noreturn]] void StartInstaller(Installer& install) {
  // Start and restart are the same: everything cleared, keys and the trap off.
  static_cast<InstallerGlobals&>(install) = InstallerGlobals{};
  install.EquipmentProbe();
  // Whatever of it is empty, the start-up goes on with the configuration: with InstallerMode
  // clear there is no reload to return to.
  ReadStartupAndCard(install);
  ContinueStartup(install);
  TopMenuLoop(install);
}

[[noreturn]] void Throw(MenuTransfer::Kind kind) {
  MenuTransfer transfer;
  transfer.kind = kind;
  throw transfer;
}

}  // namespace

Installer::Installer() {
  AddCardProgrammerHooks(*this);
  AddHelpMenuHooks(*this);
}

pc::ProgramExit Installer::Run(pc::Machine& machine, std::string_view /*command_tail*/) {
  machine_ = &machine;
  machine.video().SetColour(7, 0);  // as the run-time library sets up the screen
  for (;;) {
    try {
      StartInstaller(*this);
    } catch (MenuTransfer& transfer) {
      if (transfer.kind == MenuTransfer::Kind::kEnd) return std::move(transfer.exit);
      if (transfer.kind != MenuTransfer::Kind::kRestart) throw std::logic_error("transfer lost");
    }
  }
}

void Installer::ReloadInstalledCard() {
  // Left set when the reload fails part-way, as the trap then finds it.
  InstallerMode = kModeReload;
  ReadStartupAndCard(*this);
  InstallerMode = kModeNone;
}

void Installer::ResumeStartup() {
  if (ReloadingCard()) {
    InstallerMode = kModeNone;
    return;
  }
  Throw(MenuTransfer::Kind::kResumeStartup);
}

void Installer::LeaveForTitleSwitch() { Throw(MenuTransfer::Kind::kTitleSwitch); }

void Installer::OpenMenuOfTitle() { Throw(MenuTransfer::Kind::kOpenMenu); }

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

void Installer::LeaveForRestart() { Throw(MenuTransfer::Kind::kRestart); }

void Installer::EndInstaller(pc::ProgramExit exit) {
  MenuTransfer transfer;
  transfer.kind = MenuTransfer::Kind::kEnd;
  transfer.exit = std::move(exit);
  throw transfer;
}

}  // namespace installer
