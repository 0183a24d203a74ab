// The equipment probe over machine profiles and drives, and the System menu listing its lines.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "installer_session.h"

namespace installer_test {
namespace {

using Equipment = InstallerSession;

// The drives of a fresh machine: "A" a diskette drive, "c" a hard disk, and so on.
void MapDrives(app::SessionOptions& options, const fs::path& work, std::string_view drives) {
  options.drives.clear();
  for (char d : drives) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
    const fs::path root = work / std::string(1, letter);
    fs::create_directories(root / "ZELVORA");
    options.drives.push_back(app::DriveMapping{letter, root.string(), d == letter, false, -1});
  }
  options.start_directory = std::string(1, static_cast<char>(std::toupper(drives[0]))) + ":\\ZELVORA";
}

TEST_F(Equipment, ComputerTypeFromTheModelByte) {
  struct {
    uint8_t model;
    const char* type;
  } cases[] = {{0xFC, "PC/AT"}, {0xFE, "PC/XT"}, {0xFF, "PC/XT"}, {0xF8, "PS/2 "}, {0xF9, "PS/2 "},
               {0xFA, "PC/XT"}, {0xFB, "PC/XT"}, {0x80, "PC/XT"}, {0x81, "3/486"}, {0xF7, "3/486"}};
  for (const auto& c : cases) {
    Reset();
    options_.profile.model_byte = c.model;
    RunProcedure([](installer::Installer& install) { install.EquipmentProbe(); });
    EXPECT_EQ(pc::Cp437ToUtf8(installer().equipment.EquipmentLines[1]),
              std::string("│computer type=") + c.type + "│")
        << int{c.model};
  }
}

TEST_F(Equipment, DrivesFromTheMappedDrivesPortsFromTheEquipmentWord) {
  struct {
    const char* drives;  // lower case: a hard disk
    uint16_t equipment_word;
    int floppies, hard_disks;
    const char* backup;
    const char* working_copy;
    const char* coprocessor_line;
    const char* ports_lines[2];
  } cases[] = {
      {"ABc", 0x0000, 2, 1, "C", "C", "│no co-processor    │", {"│ 0 serial port(s)  │", "│ 0 parallel port(s)│"}},
      {"A", 0x00C1, 1, 0, "A", "A", "│no co-processor    │", {"│ 0 serial port(s)  │", "│ 0 parallel port(s)│"}},
      {"cd", 0x4402, 0, 2, "B", "C", "│Coprocessor instl'd│", {"│ 2 serial port(s)  │", "│ 1 parallel port(s)│"}},
      {"AB", 0x0001, 2, 0, "C", "C", "│no co-processor    │", {"│ 0 serial port(s)  │", "│ 0 parallel port(s)│"}},
  };
  for (const auto& c : cases) {
    Reset();
    MapDrives(options_, work_, c.drives);
    options_.profile.equipment_word = c.equipment_word;  // its diskette bits do not count
    RunProcedure([](installer::Installer& install) { install.EquipmentProbe(); });
    const installer::Installer& install = installer();
    EXPECT_EQ(install.equipment.FloppyCount, c.floppies) << c.drives;
    EXPECT_EQ(install.equipment.HardDiskCount, c.hard_disks) << c.drives;
    EXPECT_EQ(install.drives.BackupDrive, c.backup) << c.drives;
    EXPECT_EQ(install.drives.TargetDrive, c.backup) << c.drives;
    EXPECT_EQ(install.drives.WorkingCopyDrive, c.working_copy) << c.drives;
    EXPECT_EQ(install.drives.SourceDrive,
              std::string(1, static_cast<char>(std::toupper(c.drives[0]))));
    EXPECT_EQ(pc::Cp437ToUtf8(install.equipment.EquipmentLines[2]), c.coprocessor_line) << c.drives;
    EXPECT_EQ(pc::Cp437ToUtf8(install.equipment.EquipmentLines[5]),
              "│ " + std::to_string(c.floppies) + " floppy drive(s) │");
    EXPECT_EQ(pc::Cp437ToUtf8(install.equipment.EquipmentLines[6]),
              "│ " + std::to_string(c.hard_disks) + " hard drive(s)   │");
    EXPECT_EQ(pc::Cp437ToUtf8(install.equipment.EquipmentLines[7]), c.ports_lines[0]) << c.drives;
    EXPECT_EQ(pc::Cp437ToUtf8(install.equipment.EquipmentLines[8]), c.ports_lines[1]) << c.drives;
  }
}

TEST_F(Equipment, MemorySpeedDisplayAndKeyboardLines) {
  struct {
    pc::DisplayAdapter adapter;
    uint16_t memory;
    uint8_t keyboard;
    uint32_t loop_micros;  // of 10000 passes
    const char* memory_line;
    const char* speed_line;
    int16_t adapter_code;
    const char* display_line;
    const char* keyboard_line;
  } cases[] = {
      {pc::DisplayAdapter::kVga, 640, 0x10, 9000, "│ 640k base memory  │", "│ 11111hz speed test│", 12,
       "│video VGA   colour │", "│101/102 keyboard   │"},
      {pc::DisplayAdapter::kMda, 64, 0x00, 80000, "│ 64k base memory   │", "│ 1250 hz speed test│", 1,
       "│video 80x25 mono   │", "│84 keyboard        │"},
      {pc::DisplayAdapter::kHercules, 640, 0x10, 20000000, "│ 640k base memory  │",
       "│ 5    hz speed test│", 3, "│Hercules    mono   │", "│101/102 keyboard   │"},
      {pc::DisplayAdapter::kCga, 640, 0x10, 9000, "│ 640k base memory  │", "│ 11111hz speed test│", 2,
       "│video CGA   colour │", "│101/102 keyboard   │"},
      {pc::DisplayAdapter::kEga, 640, 0x10, 1, "│ 640k base memory  │", "│ 32767hz speed test│", 9,
       "│video EGA   colour │", "│101/102 keyboard   │"},
  };
  for (const auto& c : cases) {
    Reset();
    options_.profile = pc::ProfileForAdapter(c.adapter);
    options_.profile.base_memory_kb = c.memory;
    options_.profile.keyboard_flags = c.keyboard;
    options_.profile.empty_loop_10000_micros = c.loop_micros;
    RunProcedure([](installer::Installer& install) { install.EquipmentProbe(); });
    const installer::Installer& install = installer();
    EXPECT_EQ(pc::Cp437ToUtf8(install.equipment.EquipmentLines[3]), c.memory_line)
        << c.display_line;
    EXPECT_EQ(pc::Cp437ToUtf8(install.equipment.EquipmentLines[4]), c.speed_line) << c.display_line;
    EXPECT_EQ(install.equipment.AdapterCode, c.adapter_code) << c.display_line;
    EXPECT_EQ(pc::Cp437ToUtf8(install.equipment.EquipmentLines[9]), c.display_line);
    EXPECT_EQ(pc::Cp437ToUtf8(install.equipment.EquipmentLines[10]), c.keyboard_line);
    EXPECT_EQ(install.run.FontName, "standard");
    EXPECT_EQ(pc::Cp437ToUtf8(install.RunKeyLabel), "│10 run");
  }
}

TEST_F(Equipment, TenHardDisksWidenTheirLine) {
  MapDrives(options_, work_, "Acdefghijkl");
  RunProcedure([](installer::Installer& install) { install.EquipmentProbe(); });
  EXPECT_EQ(pc::Cp437ToUtf8(installer().equipment.EquipmentLines[6]), "│ 10 hard drive(s)   │");
}

TEST_F(Equipment, SystemMenuWalksItsLinesAndLeadsOnToRun) {
  StartInstaller();
  driver().Press("s");
  installer::Installer& install = installer();
  EXPECT_EQ(Cells(2, 2, 21), "┌──────────equipment┐");
  EXPECT_TRUE(AttributesAre(2, 2, 21, ColourPair(1, 6)));
  for (int line = 1; line <= 10; ++line) {
    EXPECT_EQ(Cells(line + 2, 2, 22),
              pc::Cp437ToUtf8(install.equipment.EquipmentLines[static_cast<size_t>(line)]) + "█")
        << line;
    EXPECT_TRUE(AttributesAre(line + 2, 2, 21, ColourPair(1, 6))) << line;
  }
  EXPECT_EQ(Cells(3, 2, 21), "│computer type=PC/AT│");
  EXPECT_EQ(Cells(13, 2, 22), "│continue set-up... │█");
  EXPECT_TRUE(AttributesAre(13, 2, 21, ColourPair(4, 0)));
  EXPECT_EQ(Cells(14, 2, 22), "└───────────────────┘█");
  EXPECT_EQ(Cells(15, 2, 22), " █████████████████████");
  EXPECT_EQ(Row(24), " Your PC's equipment as seen by Zelvoran" + Blanks(40));
  EXPECT_TRUE(AttributesAre(24, 1, 80, ColourPair(6, 3)));
  EXPECT_EQ(Row(25), "f1 help │" + Blanks(64) + "│10 run");
  EXPECT_TRUE(AttributesAre(25, 1, 80, ColourPair(1, 6)));
  for (int i = 0; i < 4; ++i) driver().Press("Down");  // line 4
  driver().Press("Enter");
  EXPECT_EQ(install.MenuItem, 5);
  EXPECT_EQ(AttributeAt(7, 2), ColourPair(4, 0));
  EXPECT_EQ(AttributeAt(6, 2), ColourPair(1, 6));
  for (int i = 0; i < 5; ++i) driver().Press("Down");  // line 10
  driver().Press("Enter");
  EXPECT_EQ(install.MenuItem, 11);
  EXPECT_TRUE(AttributesAre(13, 2, 21, ColourPair(4, 0)));
  EXPECT_TRUE(AttributesAre(12, 2, 21, ColourPair(1, 6)));
  EXPECT_EQ(install.MenuTitle, 5);  // the walk changes nothing else
  driver().Press("Enter");  // "continue set-up..."
  EXPECT_EQ(install.MenuTitle, 6);
  EXPECT_EQ(install.MenuItem, 2);
  EXPECT_EQ(Cells(2, 2, 21), "┌────────────────run┐");
}

TEST_F(Equipment, TwoDisketteDrivesWithoutAHardDiskShowInTheSystemMenu) {
  std::erase_if(options_.drives, [](const app::DriveMapping& d) { return d.letter == 'C'; });
  AddDistributionDrive('B', true);
  StartInstaller();
  driver().Press("s");
  EXPECT_EQ(Cells(7, 2, 21), "│ 2 floppy drive(s) │");
  EXPECT_EQ(Cells(8, 2, 21), "│ 0 hard drive(s)   │");
}

TEST_F(Equipment, SystemHelpBoxAndTheEscEntryOnF10) {
  StartInstaller();
  driver().Press("a");
  driver().Press("s");
  driver().Press("F9");  // the A/d menu's polarity key is off here
  EXPECT_EQ(installer().Polarity(), 1);
  driver().Press("F1");
  const char* const box[] = {"┌─────equipment─help┐", "│This is the current│", "│list of equipment  │",
                             "│installed on your  │", "│computer according │", "│to information in  │",
                             "│the bios.If altered│", "│it'll show the next│", "│time Install is run│",
                             "│f10=accept input,go│", "│escape to restart  │", "└───────────────────┘"};
  for (int row = 2; row <= 13; ++row) {
    EXPECT_EQ(Cells(row, 24, 21), box[row - 2]) << row;
    EXPECT_TRUE(AttributesAre(row, 24, 21, row == 12 ? ColourPair(4, 3) : ColourPair(3, 6))) << row;
    if (row > 2) {
      EXPECT_EQ(Cells(row, 45, 1), "█") << row;
    }
  }
  EXPECT_EQ(Cells(14, 25, 21), "█████████████████████");
  EXPECT_EQ(installer().InstallerMode, 1);
  EXPECT_EQ(installer().MenuItem, 11);  // the menu from its start
  driver().Press("F10");
  EXPECT_EQ(installer().MenuTitle, 6);
  EXPECT_EQ(installer().MenuItem, 3);
}

}  // namespace
}  // namespace installer_test
