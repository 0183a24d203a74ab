// The installer's ways out: a program started in its place, a restart, and the return to DOS.
#include <utility>

#include "installer/dos_place_guard.h"
#include "installer/installer.h"

namespace installer {

void Installer::LaunchProgram(LaunchTarget target) {
  pc::Dos& dos = machine().dos();
  KeepDosPlaceOnError(dos, [&] {
    // A missing data directory fails here, before anything is written.
    dos.ChangeDirectory("\\" + ProductDir + "\\" + DataSubdirName);
    SaveConfiguration();
    dos.ChangeDirectory("\\" + ProductDir);
    WriteStartupFiles();
  });
  dos.CloseAll();
  pc::ProgramExit exit;
  exit.start_in_place = drives.SourceDrive + ":\\" + ProductDir +
                        (target == LaunchTarget::kDataLogger ? "\\ZELVORAN.EXE" : "\\DEMO.EXE");
  EndInstaller(std::move(exit));
}

void Installer::RestartInstaller() {
  machine().dos().CloseAll();
  LeaveForRestart();
}

void Installer::ExitInstaller() {
  machine().video().SetColour(7, 0);
  static_cast<InstallerGlobals&>(*this) = InstallerGlobals{};
  machine().video().Clear();
  EndInstaller(pc::ProgramExit{});
}

}  // namespace installer
