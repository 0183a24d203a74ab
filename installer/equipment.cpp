// The equipment probe, run before any file is read, and the System menu that lists its lines.
#include <string>
#include <utility>

#include "installer/installer.h"
#include "pc/basic_numbers.h"
#include "pc/number_text.h"
#include "shared/screen_kit.h"
#include "shared/text_fields.h"

namespace installer {
namespace {

// The tests overlap on purpose and run from narrow to wide, so their order decides the line. For a
// model of 0x40 the test below 0xF8 sets 3/486 and the last one, below 0x81, replaces it with
// PC/XT; swapped, the two would leave 3/486. Every byte value meets at least one test, so the line
// is never empty.
std::string ComputerTypeLine(uint8_t model) {
  // The tests in their order, a later one replacing an earlier one's line.
  std::string line;
  if (model == 0xF8) line = "│computer type=PS/2 │";
  if (model == 0xFC) line = "│computer type=PC/AT│";
  if (model >= 0xF8 && model <= 0xFA) line = "│computer type=PS/2 │";
  if (model >= 0xFA && model != 0xFC) line = "│computer type=PC/XT│";
  if (model < 0xF8) line = "│computer type=3/486│";
  if (model < 0x81) line = "│computer type=PC/XT│";
  return Cp437(line);
}

// The words are padded to one width, because the probe appends "mono  " or "colour" and the
// closing bar right behind them. A code without a case of its own gets the 80x25 word.
std::string AdapterWord(int16_t code) {
  switch (code) {
    case 3: return "│Hercules    ";
    case 2: return "│video CGA   ";
    case 9: return "│video EGA   ";
    case 12: return "│video VGA   ";
    default: return "│video 80x25 ";
  }
}

// The help box beside the menu, then the menu again from its start.
[[noreturn]] void ShowEquipmentHelp(Installer& install) {
  // F1 to F9 go off so that the help cannot be opened over itself; F10 keeps its action.
  install.DisableInstallerKeys();
  install.DrawHelpBox({"┌─────equipment─help┐", "│This is the current│", "│list of equipment  │",
                       "│installed on your  │", "│computer according │", "│to information in  │",
                       "│the bios.If altered│", "│it'll show the next│", "│time Install is run│"});
  install.ShowAcceptFooter(11);
  install.InstallerMode = kModeHelpShown;
  install.OpenMenuOfTitle();
}

// Enter on an equipment line: the highlight one line down, nothing changed.
void StepEquipmentLine(Installer& install) {
  // Called for items 1 to 10 alone, so the step ends at 11, the continue line, at the latest.
  install.MenuItem = static_cast<int16_t>(install.MenuItem + 1);
  install.HighlightMenuItem();
}

}  // namespace

// Fills EquipmentLines 1 to 10 and chooses the starting drives. ShowEquipmentMenu later only
// copies these lines, so it shows the state found here, not a fresh reading.
void Installer::EquipmentProbe() {
  pc::Machine& pc_machine = machine();
  const pc::Bios& bios = pc_machine.bios();

  // 100 passes of an empty counting loop, timed by the microsecond timer.
  const int64_t started = pc_machine.clock().NowMicros();
  // Volatile keeps the compiler from removing a loop that has no other effect.
  volatile int16_t counter = 1;
  while (counter <= 100) counter = static_cast<int16_t>(counter + 1);
  pc_machine.SpinLoop(100);
  const int64_t elapsed = pc_machine.clock().NowMicros() - started;
  // A machine too fast for the figure (or a timer that reads 0) gets the largest one.
  const double figure = elapsed > 0 ? 1e6 / static_cast<double>(elapsed) : 1e9;
  // Capped before the conversion because the result is a 16-bit integer: 2000 microseconds give
  // 500, while 30 would give 33333 and are stored as 32767.
  SpeedFigure() = figure > 32767 ? int16_t{32767} : pc::ToInteger(figure);

  run.FontName = "standard";
  equipment.ModelByte = bios.ModelByte();
  equipment.EquipmentLines[1] = ComputerTypeLine(equipment.ModelByte);

  const uint8_t low = bios.DataByte(0x10);
  const uint8_t high = bios.DataByte(0x11);
  equipment.EquipmentLines[2] =
      Cp437((low & 0x02) != 0 ? "│Coprocessor instl'd│" : "│no co-processor    │");
  // Bit 0 says that there is a floppy drive and bits 6-7 hold the number of further ones: 0x41
  // gives 1 + 1 = 2.
  equipment.FloppyCount = static_cast<int16_t>((low & 0x01) + ((low >> 6) & 0x03));
  // Bits 1-3 of the high byte count serial ports, bits 6-7 parallel ports: 0x42 gives one of each.
  equipment.SerialPortCount = static_cast<int16_t>((high >> 1) & 0x07);
  equipment.ParallelPortCount = static_cast<int16_t>((high >> 6) & 0x03);
  equipment.HardDiskCount = bios.DataByte(0x75);

  // A word stored low byte first: 0x80 and 0x02 give 128 + 512 = 640. The 256.0 makes the sum a
  // double, which ToInteger then takes to 16 bits.
  equipment.BaseMemoryKb = pc::ToInteger(bios.DataByte(0x13) + 256.0 * bios.DataByte(0x14));
  const std::string memory = pc::IntegerText(equipment.BaseMemoryKb);
  // The blanks shrink by one for each character of the number, which keeps the right bar in its
  // column.
  equipment.EquipmentLines[3] = Cp437("│") + memory + "k base memory" +
                                shared::Blanks(6 - static_cast<int>(memory.size())) + Cp437("│");
  const std::string speed = pc::IntegerText(SpeedFigure());
  equipment.EquipmentLines[4] = Cp437("│") + speed +
                                shared::Blanks(6 - static_cast<int>(speed.size())) +
                                Cp437("hz speed test│");
  equipment.EquipmentLines[5] =
      Cp437("│") + pc::IntegerText(equipment.FloppyCount) + Cp437(" floppy drive(s) │");
  equipment.EquipmentLines[6] =
      Cp437("│") + pc::IntegerText(equipment.HardDiskCount) + Cp437(" hard drive(s)   │");
  equipment.EquipmentLines[7] =
      Cp437("│") + pc::IntegerText(equipment.SerialPortCount) + Cp437(" serial port(s)  │");
  equipment.EquipmentLines[8] =
      Cp437("│") + pc::IntegerText(equipment.ParallelPortCount) + Cp437(" parallel port(s)│");

  // Low byte of the display controller's port address, 0x3B4 on monochrome adapters and 0x3D4 on
  // colour ones.
  const bool mono = bios.DataByte(0x63) == 0xB4;
  equipment.AdapterCode =
      shared::DetectDisplayAdapter(pc_machine, shared::kInstallerPlainMonoCode).DisplayType;
  equipment.EquipmentLines[9] =
      Cp437(AdapterWord(equipment.AdapterCode)) + (mono ? "mono  " : "colour") + Cp437(" │");

  equipment.EquipmentLines[10] =
      Cp437((bios.DataByte(0x96) & 0x10) != 0 ? "│101/102 keyboard   │" : "│84 keyboard        │");

  drives.SourceDrive = std::string(1, static_cast<char>('A' + pc_machine.dos().CurrentDrive()));
  drives.BackupDrive = "C";
  if (equipment.FloppyCount == 1) drives.BackupDrive = "A";
  if (equipment.FloppyCount == 0) drives.BackupDrive = "B";
  // Must follow the choice by floppy count above, since it copies the result, as the working
  // copy's drive does when there is no hard disk.
  drives.TargetDrive = drives.BackupDrive;
  drives.WorkingCopyDrive = bios.DataByte(0x75) != 0 ? "C" : drives.BackupDrive;
  RunKeyLabel = Cp437("│10 run");
}

// Has no return: it is left by the continue line or by a key action that transfers to another
// menu.
void Installer::ShowEquipmentMenu() {
  SwitchKey(6, false);
  MenuItemCount = 11;
  // The highlight starts on the continue line, so Enter alone moves on to the Run menu.
  MenuItem = 11;
  ShowHintLine(" Your PC's equipment as seen by Zelvoran");
  ShowKeyLegend(Cp437("f1 help │") + std::string(64, ' '));
  // Has to come before the two BindKey calls, which switch their keys on; after them it would turn
  // F1 and F10 off again.
  SwitchAllKeysOff();
  BindKey(1, [this] { ShowEquipmentHelp(*this); });
  BindKey(10, [this] { LeaveForRunMenu(RunMenuEntry::kEsc); });
  for (size_t line = 1; line <= 10; ++line) MenuLines[line] = equipment.EquipmentLines[line];
  MenuLines[11] = ContinueSetupLine;
  Put(2, 2, Cp437("┌──────────equipment┐"));
  DrawMenuBox();
  for (;;) {
    RunMenuNavigation();
    if (MenuItem <= 10) {
      StepEquipmentLine(*this);
      continue;
    }
    // OpenMenuOfTitle opens the menu that MenuTitle names, so the title is set first.
    MenuTitle = kRunTitle;
    ShowLogoScreen();
    OpenMenuOfTitle();  // the Run menu by its top-menu-loop entry
  }
}

}  // namespace installer
