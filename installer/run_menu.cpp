// The Run menu: screen type, font, default drive, the program starts, read-me, restart, exit.
//
// The screen, font and help actions set the menu up again rather than returning into the key
// wait that ran them, so they leave through LeaveFor; the default-drive action and the read-me
// come back into the navigation with their item current.
#include <string>
#include <string_view>
#include <vector>

#include "installer/installer.h"
#include "pc/runtime_error.h"

namespace installer {
namespace {

constexpr int16_t kItemCount = 8;
constexpr size_t kProgressWidth = 19;
constexpr size_t kMostProgressLines = 10;

std::string DriveItem(std::string_view utf8_start, const std::string& drive) {
  return Cp437(utf8_start) + drive + Cp437(":│");
}

// A progress text too wide for the box goes on over further lines, broken behind a backslash
// where one falls in the line so that directory names stay whole.
std::vector<std::string> FitProgressText(std::string_view text) {
  std::vector<std::string> lines;
  while (text.size() > kProgressWidth && lines.size() + 1 < kMostProgressLines) {
    size_t cut = text.substr(0, kProgressWidth).find_last_of('\\');
    cut = (cut == std::string_view::npos || cut == 0) ? kProgressWidth : cut + 1;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
  }
  lines.emplace_back(text.substr(0, kProgressWidth));
  return lines;
}

void SetRunMenuItems(Installer& install) {
  if (install.DrawingProgramView()) return;  // a stored card program is being drawn over them
  std::array<std::string, 22>& lines = install.MenuLines;
  const std::string& drive = install.drives.SourceDrive;
  lines[1] = Cp437("│ screen> ") + install.ScreenType() + Cp437("    │");
  lines[2] = Cp437("│   font> ") + install.run.FontName + Cp437("  │");
  lines[3] = DriveItem("│ change default> ", drive);
  lines[4] = DriveItem("│ run Demo     on ", drive);
  lines[5] = DriveItem("│ run Zelvoran on ", drive);
  lines[6] = Cp437("│ view Readme file  │");
  lines[7] = Cp437("│start again        │");
  lines[8] = Cp437("│exit program       │");
}

void DrawRunBoxTop(Installer& install) {
  install.SetColourPair(colours::kMenuBox);
  install.Put(2, 2, Cp437("┌────────────────run┐"));
}

// In the colours in effect; 80 columns of its own, no RunKeyLabel behind it.
void ShowRunKeyBar(Installer& install) {
  install.Put(
      25, 1,
      Cp437("f1 help │                        │5 scrn │6 font │7 drive│8 demo │9 run  │10 go "));
}

void RedrawRunMenu(Installer& install) {
  SetRunMenuItems(install);
  DrawRunBoxTop(install);
  install.DrawMenuBox();
  install.HighlightMenuItem();
}

[[noreturn]] void SetUpRunMenu(Installer& install);
[[noreturn]] void ContinueRunMenuSetUp(Installer& install);

[[noreturn]] void ChangeScreenType(Installer& install) {
  install.RedrawMenuItem();
  install.StepScreenType();
  if (install.ProgrammingActive == 0) {
    install.DrawMenuBar();
    install.ShowLogoScreen();
  }
  install.MenuItem = 1;
  install.LeaveFor([&install] { SetUpRunMenu(install); });
}

[[noreturn]] void LoadScreenFont(Installer& install) {
  install.machine().shell().Execute("zelfont.com");
  // Also when the interpreter found no loader: it has said so on the screen.
  install.run.FontName = "zelfont ";
  install.MenuItem = 2;
  install.LeaveFor([&install] { SetUpRunMenu(install); });
}

void SwitchDefaultDrive(Installer& install) {
  DriveLetters& drives = install.drives;
  install.ProgressWord = "chang";
  install.ProgressLineCount = 1;
  install.ProgressLines[1] = "default drive to " + drives.TargetDrive + ":";
  install.ShowProgressBox();
  install.MenuItem = 3;
  if (install.copy.InstalledFlag != 0) {
    pc::Dos& dos = install.machine().dos();
    const char letter = drives.TargetDrive.size() == 1 ? drives.TargetDrive[0] : '\0';
    // A letter that names no drive of the system is an illegal function call.
    if (letter == '\0' || !dos.HasDrive(letter)) throw pc::RuntimeError(pc::kIllegalFunctionCall);
    install.machine().shell().Execute(drives.TargetDrive + ":");
    // The interpreter reports a drive that is not ready and stays where it was; the switch
    // must not go on as if it had happened.
    if (dos.CurrentDriveLetter() != letter) throw pc::RuntimeError(pc::kDiskNotReady);
    drives.SourceDrive = drives.TargetDrive;
    install.BuildDataSubdir();
    dos.ChangeDirectory("\\" + install.ProductDir);
    install.machine().WaitSeconds(1);
    const std::vector<std::string> lines = FitProgressText("path" + install.DataPath);
    install.ProgressLineCount = static_cast<int16_t>(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) install.ProgressLines[k + 1] = lines[k];
    install.ShowProgressBox();
    install.machine().WaitSeconds(2);
  }
  install.ShowLogoScreen();
  RedrawRunMenu(install);
}

void ChangeDefaultDrive(Installer& install) {
  install.EditDriveLetter(3);
  install.drives.TargetDrive = install.EntryText;
  SwitchDefaultDrive(install);
}

void ViewReadme(Installer& install) {
  install.machine().shell().Execute("view readme.txt");
  install.ShowLogoScreen();
  install.DrawMenuBar();
  ShowRunKeyBar(install);  // in the bar's colours that DrawMenuBar leaves
  RedrawRunMenu(install);
}

// The help box beside the menu; no key is awaited.
[[noreturn]] void ShowRunHelp(Installer& install) {
  install.DisableInstallerKeys();
  install.DrawHelpBox({"┌───────────run─help┐", "│f5=toggle display  │", "│f6=change typeface │",
                       "│f7=new defaultdrive│", "│if files copied 1st│", "│f8=run demo program│",
                       "│f9=run data logger │", "│see what's new     │", "│f10=reinstall      │",
                       "│exit from Install  │"});
  install.CloseHelpBox(12);  // no escape line below the help
  install.InstallerMode = kModeHelpShown;
  install.LeaveFor([&install] { ContinueRunMenuSetUp(install); });
}

// The action of MenuItem; those that return come back into the navigation.
void RunMenuItemAction(Installer& install) {
  switch (install.MenuItem) {
    case 1: ChangeScreenType(install);
    case 2: LoadScreenFont(install);
    case 3: ChangeDefaultDrive(install); break;
    case 4: install.LaunchProgram(Installer::LaunchTarget::kDemo);
    case 5: install.LaunchProgram(Installer::LaunchTarget::kDataLogger);
    case 6: ViewReadme(install); break;
    case 7: install.RestartInstaller();
    case 8: install.ExitInstaller();
    default: break;
  }
}

// From the key legend's colours on: the keys, the box and the navigation.
void ContinueRunMenuSetUp(Installer& install) {
  install.SetColourPair(colours::kKeyLegend);
  ShowRunKeyBar(install);
  install.BindKey(1, [&install] { ShowRunHelp(install); });
  install.BindKey(5, [&install] { ChangeScreenType(install); });
  install.BindKey(6, [&install] { LoadScreenFont(install); });
  install.BindKey(7, [&install] { ChangeDefaultDrive(install); });
  install.BindKey(8, [&install] { install.LaunchProgram(Installer::LaunchTarget::kDemo); });
  install.BindKey(9, [&install] { install.LaunchProgram(Installer::LaunchTarget::kDataLogger); });
  install.BindKey(10, [&install] { install.RestartInstaller(); });
  for (int key = 2; key <= 4; ++key) install.SwitchKey(key, false);
  DrawRunBoxTop(install);
  install.DrawMenuBox();
  install.RedrawMenuItem();
  if (install.run.DriveSwitchPending == 1) {
    // Cleared before the switch: a switch that fails reopens this menu through the error
    // trap, and must not be tried again there without end.
    install.run.DriveSwitchPending = 0;
    install.drives.TargetDrive = install.drives.WorkingCopyDrive;
    SwitchDefaultDrive(install);
    install.DrawMenuBox();
    install.RedrawMenuItem();
    install.MenuItem = 5;
  }
  for (;;) {
    install.RunMenuNavigation();
    RunMenuItemAction(install);
  }
}

// The whole set-up, as every entry runs it: the keys the menu before left, the items, the hint.
void SetUpRunMenu(Installer& install) {
  install.SwitchKey(5, false);
  install.SwitchKey(10, false);
  install.machine().dos().CloseAll();
  SetRunMenuItems(install);
  install.MenuItemCount = kItemCount;
  if (install.drives.SourceDrive == "C") install.MenuItem = 4;
  install.ShowHintLine(" Run Zelvoran using defaults as installed");
  ContinueRunMenuSetUp(install);
}

}  // namespace

void Installer::ShowRunMenu() { OpenRunMenu(RunMenuEntry::kTopMenu); }

void Installer::OpenRunMenu(RunMenuEntry entry) {
  MenuItem = 2;
  if (entry != RunMenuEntry::kTopMenu) {
    ShowLogoScreen();
    DrawMenuBar();
    MenuTitle = kRunTitle;
    ProgrammingActive = 0;
    if (entry == RunMenuEntry::kEsc) MenuItem = 3;
    if (entry == RunMenuEntry::kInstallDone) {
      MenuItem = 5;
      run.DriveSwitchPending = 1;
    }
  }
  SetUpRunMenu(*this);
}

}  // namespace installer
