// The backup copy and the working-copy installation: directory and drive changes and DOS
// commands run through the command interpreter, the start-up files written on the way.
//
// The target drive is made current first; from there on the copy is in progress. Its directory
// step is passed over when it fails, and the steps behind it, from the one-second pause on, run
// again after a resumed error (RunResumableCopy, error_trap.cpp).
#include <cctype>
#include <string>
#include <string_view>

#include "installer/dos_place_guard.h"
#include "installer/install_menu.h"
#include "installer/installer.h"
#include "pc/runtime_error.h"

namespace installer {
namespace {

constexpr const char* kDistributionDir = "\\zelvora";
constexpr const char* kDistributionDataDir = "\\zelvora\\data";

// As the drive change statement: a letter that names no drive is an illegal function call.
void MakeDriveCurrent(pc::Dos& dos, const std::string& drive) {
  const char letter = drive.size() == 1
                          ? static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])))
                          : '\0';
  if (letter < 'A' || letter > 'Z' || !dos.HasDrive(letter)) {
    throw pc::RuntimeError(pc::kIllegalFunctionCall);
  }
  dos.SetCurrentDrive(letter);
}

bool IsWholeDiskCopy(const std::string& source, const std::string& target) {
  return source == "A" && target == "A";
}

// CopyInProgress for as long as a copy runs behind its drive change, however it ends.
class CopyInProgressScope {
 public:
  explicit CopyInProgressScope(CopyValues& copy) : copy_(copy) { copy_.CopyInProgress = 1; }
  ~CopyInProgressScope() { copy_.CopyInProgress = 0; }
  CopyInProgressScope(const CopyInProgressScope&) = delete;
  CopyInProgressScope& operator=(const CopyInProgressScope&) = delete;

 private:
  CopyValues& copy_;
};

// One copy on its way: where it copies to and what kind it is.
struct CopyRun {
  Installer& install;
  pc::Dos& dos;
  bool working_copy;
  std::string product_dir;  // "\" + ProductDir on the target drive
  std::string destination;  // target drive and product directory

  void Copy(std::string_view files, const std::string& to) {
    install.RunDosCommand("copy " + std::string(files) + " " + to);
  }
  // On a fresh message panel, into the product directory.
  void CopyOnFreshPanel(std::string_view files) {
    install.ShowMessagePanel();
    Copy(files, destination);
  }
  void EnterDistributionDir() {
    MakeDriveCurrent(dos, install.drives.SourceDrive);
    dos.ChangeDirectory(kDistributionDir);
  }
};

using CopyStepAction = void (*)(CopyRun&);

// The copy's steps behind its directory step, in their order.
constexpr CopyStepAction kResumedCopySteps[] = {
    // The pause that a resumed copy goes on with.
    [](CopyRun& run) { run.install.machine().WaitSeconds(1); },
    [](CopyRun& run) { run.EnterDistributionDir(); },
    [](CopyRun& run) { run.CopyOnFreshPanel("ZE*.*"); },
    [](CopyRun& run) { run.CopyOnFreshPanel("ZF*.*"); },
    // The start-up files, written in the new product directory.
    [](CopyRun& run) {
      run.install.ShowMessagePanel();
      MakeDriveCurrent(run.dos, run.install.drives.TargetDrive);
      run.dos.ChangeDirectory(run.product_dir);
      run.install.WriteStartupFiles();
      run.EnterDistributionDir();
    },
    // A working copy takes the installed card only, a backup every card file.
    [](CopyRun& run) { run.CopyOnFreshPanel(run.working_copy ? "current.ad" : "*.ad"); },
    [](CopyRun& run) { run.CopyOnFreshPanel("I*.*"); },
    // A working copy takes the demonstration programs and the default card, one panel for the
    // three; a backup every D*.* file.
    [](CopyRun& run) {
      if (run.working_copy) {
        run.install.ShowMessagePanel();
        for (const char* files : {"demo.exe", "showbg.exe", "default.ad"}) {
          run.Copy(files, run.destination);
        }
      } else {
        run.CopyOnFreshPanel("D*.*");
        run.install.ShowMessagePanel();
      }
    },
    // The distribution's data files into the data subdirectory.
    [](CopyRun& run) {
      run.dos.ChangeDirectory(kDistributionDataDir);
      run.Copy("*.*", run.destination + "\\" + run.install.DataSubdirName);
    },
};

void RunCopySteps(Installer& install, bool working_copy) {
  pc::Dos& dos = install.machine().dos();
  const std::string product_dir = "\\" + install.ProductDir;
  CopyRun run{install, dos, working_copy, product_dir,
              install.drives.TargetDrive + ":" + product_dir};

  MakeDriveCurrent(dos, install.drives.TargetDrive);
  const CopyInProgressScope in_progress(install.copy);
  install.RunResumableCopy(
      [&] {
        try {
          dos.MakeDirectory(product_dir);
        } catch (const pc::RuntimeError& error) {
          // An existing product directory still gets its data subdirectory.
          if (error.number() != pc::kPathFileAccessError || !dos.IsDirectory(product_dir)) throw;
        }
        dos.MakeDirectory(product_dir + "\\" + install.DataSubdirName);
      },
      [&] {
        int16_t step = kFirstResumedCopyStep;
        for (const CopyStepAction action : kResumedCopySteps) {
          install.copy.CopyStep = step++;
          action(run);
        }
      });
}

// Either copy, by InstalledFlag, once its progress lines are set.
void RunCopySequence(Installer& install) {
  pc::Dos& dos = install.machine().dos();
  const bool working_copy = install.copy.InstalledFlag == 1;
  install.ShowProgressBox();
  install.ShowMessagePanel();

  if (IsWholeDiskCopy(install.drives.SourceDrive, install.drives.TargetDrive)) {
    install.RunDosCommand("diskcopy A: A:");
    RedrawCopyScreen(install);
    return;
  }

  KeepDosPlaceOnError(dos, [&] { RunCopySteps(install, working_copy); });
  if (working_copy) install.MenuItem = kLeadOnItem;
  // The source drive stays current.
  dos.ChangeDirectory(kDistributionDir);
  RedrawCopyScreen(install);
}

// Without a product directory name a copy would fill the target's root: refused, and the
// highlight goes to the name to be given.
bool RefuseWithoutProductDir(Installer& install, const std::string& target) {
  if (!install.ProductDir.empty() || IsWholeDiskCopy(install.drives.SourceDrive, target)) {
    return false;
  }
  install.MenuItem = kProductDirItem;
  RedrawCopyScreen(install);
  return true;
}

}  // namespace

void Installer::RunDosCommand(const std::string& command_line) {
  machine().shell().Execute(command_line);
}

void CopyDistribution(Installer& install) {
  if (RefuseWithoutProductDir(install, install.drives.TargetDrive)) return;
  install.copy.InstalledFlag = 0;
  install.ProgressWord = Cp437("─copy");
  install.ProgressLineCount = 1;
  install.ProgressLines[1] =
      "from " + install.drives.SourceDrive + ": to " + install.drives.TargetDrive + ":";
  RunCopySequence(install);
}

void Installer::InstallWorkingCopy() {
  if (RefuseWithoutProductDir(*this, drives.WorkingCopyDrive)) return;
  drives.TargetDrive = drives.WorkingCopyDrive;
  ProgressWord = Cp437("─copy");
  ProgressLineCount = 1;
  ProgressLines[1] = "  installing to " + drives.TargetDrive + ":";
  copy.InstalledFlag = 1;
  MenuItem = 4;  // the line below its own, where a whole-disk copy leaves the highlight
  RunCopySequence(*this);
}

}  // namespace installer
