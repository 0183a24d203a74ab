// The Install menu's autoexec.bat item: the target drive's start-up batch file replaced by six
// 80-byte records that start the data logger from the product directory.
#include <cctype>
#include <string>

#include "installer/dos_place_guard.h"
#include "installer/install_menu.h"
#include "installer/installer.h"
#include "pc/keyboard.h"
#include "pc/runtime_error.h"
#include "shared/text_fields.h"

namespace installer {
namespace {

// Each record is its text, one carriage return and blanks to 80 bytes.
std::string StartupBatchBytes(const std::string& product_dir) {
  const std::string lines[] = {"@echo off",    "cd\\" + product_dir, "type zeltitle.txt",
                               "zelvoran.exe", "prompt $p$q",        "cd\\"};
  std::string bytes;
  for (const std::string& line : lines) {
    std::string record = line.substr(0, 79) + "\r";
    record.resize(80, ' ');
    bytes += record;
  }
  return bytes;
}

}  // namespace

void RewriteStartupBatch(Installer& install) {
  install.RedrawMenuItem();
  const std::string& target = install.drives.TargetDrive;
  install.ProgressWord = Cp437("─copy");
  install.ProgressLineCount = 10;
  std::array<std::string, 11>& lines = install.ProgressLines;
  lines[1] = "autoexec to " + target + ":\\";
  lines[2] = "replacing with ";
  lines[3] = "@echo off      ";
  lines[4] = "cd\\" + shared::BlankFilled(install.ProductDir, 13);
  lines[5] = "type zeltitle.txt";
  lines[6] = "zelvoran.exe   ";
  lines[7] = "prompt $p$q    ";
  lines[8] = "cd\\            ";
  lines[9] = "use esc to halt";
  lines[10].clear();  // drawn over by the prompt line
  install.ShowProgressBox();
  install.SetColourPair(colours::kHighlight);
  install.Put(12, install.HelpColumn, Cp437("│replace now        │"));

  const std::string key = install.WaitKey();
  // Only a working copy installed in this run gives the right to rewrite.
  if (key == pc::keys::kEsc || install.copy.InstalledFlag == 0) {
    install.MenuItem = kLeadOnItem;
    RedrawCopyScreen(install);
    return;
  }

  pc::Dos& dos = install.machine().dos();
  install.ShowMessagePanel();
  install.machine().WaitSeconds(1);
  KeepDosPlaceOnError(dos, [&] {
    install.RunDosCommand(target + ":\r");
    // The interpreter reports a drive it cannot change to and stays where it was; the file
    // belongs in the target's root only, so nothing is written then.
    const char letter = target.size() == 1
                            ? static_cast<char>(std::toupper(static_cast<unsigned char>(target[0])))
                            : '\0';
    if (dos.CurrentDriveLetter() != letter) throw pc::RuntimeError(pc::kIllegalFunctionCall);
    dos.ChangeDirectory("\\");
    dos.WriteFile("autoexec.bat", StartupBatchBytes(install.ProductDir));
    dos.ChangeDirectory("\\" + install.ProductDir);
  });
  install.MenuItem = kLeadOnItem;
  RedrawCopyScreen(install);
}

}  // namespace installer
