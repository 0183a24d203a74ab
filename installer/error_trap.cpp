// The installer's one error handler: the errors the copy and the menus expect resume at fixed
// places; a missing file and every other error show the error box and restart the installer.
#include <algorithm>
#include <string>

#include "installer/installer.h"
#include "installer/screen_text.h"
#include "pc/number_text.h"
#include "pc/runtime_error.h"
#include "shared/text_fields.h"

namespace installer {
namespace {

bool IsResumedError(int number) {
  return number == pc::kIllegalFunctionCall || number == pc::kPathFileAccessError ||
         number == pc::kPathNotFound;
}

// The open menu and its current line: title × 100 + line.
int16_t ErrorLocation(const Installer& install) {
  const int line = std::clamp<int>(install.MenuItem, 0, 99);
  const int title = std::clamp<int>(install.MenuTitle, 0, 9);
  return static_cast<int16_t>(title * 100 + line);
}

bool TrapResumesCopy(const Installer& install, int number) {
  return install.ErrorTrapArmed && install.copy.CopyInProgress == 1 && IsResumedError(number);
}

}  // namespace

void Installer::RunResumableCopy(const std::function<void()>& make_directories,
                                 const std::function<void()>& from_resume_point) {
  try {
    make_directories();
  } catch (const pc::RuntimeError& error) {
    if (!TrapResumesCopy(*this, error.number())) throw;
  }
  // A resumed copy that fails again without getting past the step that failed before would
  // meet that step for ever: the copy ends there and the error goes to the trap as outside it.
  int last_failed_step = -1;
  for (;;) {
    try {
      copy.CopyStep = kFirstResumedCopyStep;
      from_resume_point();
      return;
    } catch (const pc::RuntimeError& error) {
      if (!TrapResumesCopy(*this, error.number())) throw;
      if (copy.CopyStep <= last_failed_step) {
        copy.CopyInProgress = 0;
        throw;
      }
      last_failed_step = copy.CopyStep;
    }
  }
}

MenuTransfer Installer::HandleInstallerError(int number) {
  MenuTransfer run_menu;
  run_menu.kind = MenuTransfer::Kind::kRunMenu;
  run_menu.run_entry = RunMenuEntry::kF10;
  // A copy resumes inside RunResumableCopy: a resumed error that reaches here opens the Run menu.
  if (IsResumedError(number)) return run_menu;
  if (number == pc::kOverflow || number == pc::kDivisionByZero) return run_menu;

  std::string message;
  std::string prompt;
  if (number == pc::kFileNotFound) {
    message = Cp437("│sorry,not available│");
    prompt = Cp437("│continue or hit ESC│");
  } else {
    const std::string number_text = pc::IntegerText(number);
    const std::string location_text = pc::IntegerText(ErrorLocation(*this));
    const int blanks = 12 - static_cast<int>(number_text.size() + location_text.size());
    message = Cp437("│error") + number_text + " " + location_text + " " + shared::Blanks(blanks) +
              Cp437("│");
    prompt = Cp437("│please restart...  │");
  }
  // Where the help boxes stand, whatever HelpColumn holds.
  constexpr int kColumn = kHelpColumn;
  SetColourPair(colours::kHelpBox);
  Put(2, kColumn, Cp437("┌───────────────help┐"));
  Put(3, kColumn, message);
  SetColourPair(colours::kHighlight);
  Put(4, kColumn, prompt);
  SetColourPair(colours::kMenuBox);
  Put(5, kColumn, Cp437("└───────────────────┘"));
  const std::string shadow = Cp437("█");
  for (int row = 3; row <= 6; ++row) Put(row, kColumn + 21, shadow);
  Put(6, kColumn + 1, Repeated("█", 21));

  WaitRawKey();  // whatever the key
  machine().dos().CloseAll();
  MenuTransfer restart;
  restart.kind = MenuTransfer::Kind::kRestart;
  return restart;
}

}  // namespace installer
