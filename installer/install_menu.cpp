// The Install menu: drives, directory names, the backup and working copies, autoexec.bat.
//
// The copies live in install_menu_copy.cpp, the autoexec.bat item in install_menu_autoexec.cpp.
#include "installer/install_menu.h"

#include <string>

#include "installer/installer.h"
#include "shared/text_fields.h"

namespace installer {
namespace {

// Draws the seven-item Install menu, lets the user set drive letters and directory names, and
// starts the copies and the autoexec.bat item. Every choice can be reached by function key, run
// inside a key wait, or by Enter through the switch on MenuItem; both paths call the same
// functions. These share the Installer's drives, names and MenuItem, and a changed value shows
// only after the menu lines are built again and redrawn.
constexpr int kItemCount = 7;

void BuildInstallMenuLines(Installer& install) {
  const DriveLetters& drives = install.drives;
  std::array<std::string, 22>& lines = install.MenuLines;
  lines[1] = Cp437("│   change drive> ") + drives.TargetDrive + Cp437(":│");
  lines[2] = Cp437("│backup master to ") + drives.BackupDrive + Cp437(":│");
  lines[3] = Cp437("│ working copy to ") + drives.WorkingCopyDrive + Cp437(":│");
  lines[4] = Cp437("│prog.path>\\") + shared::BlankFilled(install.ProductDir, 8) + Cp437("│");
  lines[5] = Cp437("│data path>\\") + shared::BlankFilled(install.DataSubdirName, 8) + Cp437("│");
  lines[6] = Cp437("│make autoexec.bat  │");
  lines[7] = install.ContinueSetupLine;
  // Behind a finished installation the current line is past the items: its highlight must draw
  // nothing, not a line some other menu left there.
  for (size_t line = kItemCount + 1; line < lines.size(); ++line) lines[line].clear();
}

void ShowInstallKeyBar(Installer& install) {
  install.ShowKeyLegend(
      Cp437("f1 help │2 drive│3 copy │4 instll│5 dir  │6 subdr│               │9 auto "));
}

void DrawInstallBoxTop(Installer& install) {
  install.SetColourPair(colours::kMenuBox);
  install.Put(2, 2, Cp437("┌────────────install┐"));
}

void RedrawInstallMenu(Installer& install) {
  install.DrawMenuBar();
  BuildInstallMenuLines(install);
  DrawInstallBoxTop(install);
  install.DrawMenuBox();
  install.HighlightMenuItem();
}

void ShowInstallHelp(Installer& install) {
  install.DisableInstallerKeys();
  const int row = install.DrawHelpBox({"┌───────install─help┐", "│f2=specify target  │",
                                       "│f3=copy originals  │", "│f4=install Zelvoran│",
                                       "│f5=main directory  │", "│f6=sub directory   │",
                                       "│f9=rewrite autoexec│"});
  install.ShowAcceptFooter(row);
  install.InstallerMode = kModeHelpShown;
  // The how-to-install guide beside the menu; it switches every function key off.
  install.help.GuideColumn = kGuideBesideInstallHelpColumn;
  install.ShowInstallGuide();
  // The guide column goes back to its usual value because GuideWaits() compares against it: the
  // Help title's guide waits for a key only at that column.
  install.help.GuideColumn = kGuideColumn;
}

// One typed letter sets all three drives. An empty entry raises error 5 inside EditDriveLetter, so
// none of them changes then.
void ChangeTargetDrive(Installer& install) {
  install.EditDriveLetter(1);
  install.drives.TargetDrive = install.EntryText;
  install.drives.BackupDrive = install.EntryText;
  install.drives.WorkingCopyDrive = install.EntryText;
  RedrawInstallMenu(install);
}

// The product directory's or the data subdirectory's name, typed on its line; the highlight
// goes on to the next line.
void EditDirectoryName(Installer& install, int line, std::string& name) {
  // Screen column 14 is where the name starts: the box stands at column 2 and the label before the
  // name is 12 characters wide, filling columns 2 to 13.
  install.EditField(line, 14, 8);
  name = install.EntryText;
  // DataSubdir and DataPath are derived from both directory names, so they are rebuilt after
  // either one changes.
  install.BuildDataSubdir();
  install.MenuItem = static_cast<int16_t>(line + 1);
  RedrawInstallMenu(install);
}

void EditProductDir(Installer& install) {
  EditDirectoryName(install, kProductDirItem, install.ProductDir);
}
void EditDataSubdir(Installer& install) { EditDirectoryName(install, 5, install.DataSubdirName); }

}  // namespace

void RedrawCopyScreen(Installer& install) {
  // The logo draws over the work area, so it has to come before the box.
  install.ShowLogoScreen();
  BuildInstallMenuLines(install);
  ShowInstallKeyBar(install);
  DrawInstallBoxTop(install);
  install.DrawMenuBox();
  install.DrawMenuBar();
}

void Installer::RunInstallMenu() {
  BuildInstallMenuLines(*this);
  MenuItemCount = kItemCount;
  MenuItem = 1;
  drives.TargetDrive = drives.BackupDrive;

  ShowHintLine(" Install your Zelvoran program onto your hardisk or another drive");
  ShowInstallKeyBar(*this);
  DrawInstallBoxTop(*this);
  DrawMenuBox();
  ShowInstallHelp(*this);

  // Bound only after the help is shown, since showing it switches the function keys off.
  BindKey(1, [this] { ShowInstallHelp(*this); });
  BindKey(2, [this] { ChangeTargetDrive(*this); });
  BindKey(3, [this] { CopyDistribution(*this); });
  BindKey(4, [this] { InstallWorkingCopy(); });
  BindKey(5, [this] { EditProductDir(*this); });
  BindKey(6, [this] { EditDataSubdir(*this); });
  BindKey(9, [this] { RewriteStartupBatch(*this); });
  BindKey(10, [this] { LeaveForRunMenu(RunMenuEntry::kF10); });
  SwitchKey(7, false);
  SwitchKey(8, false);

  // Working copy by Enter: MenuItem becomes 9 and the loop ends at once. By F4 it becomes 9 during
  // the navigation, and the next Enter reaches the default case, which sets 8 and ends the loop.
  while (MenuItem <= kItemCount) {
    RunMenuNavigation();
    switch (MenuItem) {
      case 1: ChangeTargetDrive(*this); break;
      case 2: CopyDistribution(*this); break;
      case 3: InstallWorkingCopy(); break;
      case 4: EditProductDir(*this); break;
      case 5: EditDataSubdir(*this); break;
      case 6: RewriteStartupBatch(*this); break;
      default: MenuItem = kItemCount + 1; break;  // "continue set-up..."
    }
  }
  // OpenMenuOfTitle draws no logo itself and leaves by throwing, so the screen is prepared and the
  // title set beforehand.
  ShowLogoScreen();
  MenuTitle = kAdTitle;
  OpenMenuOfTitle();
}

}  // namespace installer
