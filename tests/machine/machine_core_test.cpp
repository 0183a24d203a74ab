/*
 * Checks the parts of an emulated PC one by one: key codes, keyboard, video, BIOS data, ports,
 * file dates and the driver that runs programs from a script. Each Machine here runs on virtual
 * time, so the cost of a read or a wait can be compared exactly. In the driver tests, Start runs a
 * program until it waits, and later calls type keys or advance time to let it go on. A program
 * that goes resident is used to check that the driver stops inside a wake-up.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "pc/cp437.h"
#include "pc/machine.h"
#include "pc/scripted_driver.h"
#include "tests/support/host_dir.h"

namespace {

using pc::Machine;
using pc::MachineProfile;

TEST(Keys, CodesOfNamedKeys) {
  struct Case {
    const char* name;
    // Codes that begin with a zero byte are built with an explicit length of 2; from the bare
    // literal the string would end at that zero and be empty. The second byte tells such keys
    // apart, and Ctrl-Break is two zeros.
    std::string code;
  } cases[] = {
      {"F1", std::string("\0\x3B", 2)},   {"F10", std::string("\0\x44", 2)},
      {"Up", std::string("\0\x48", 2)},   {"Down", std::string("\0\x50", 2)},
      {"Left", std::string("\0\x4B", 2)}, {"Right", std::string("\0\x4D", 2)},
      {"Alt-u", std::string("\0\x16", 2)}, {"Alt-q", std::string("\0\x10", 2)},
      {"Alt-m", std::string("\0\x32", 2)}, {"Alt-1", std::string("\0\x78", 2)},
      {"Alt-0", std::string("\0\x81", 2)}, {"Enter", "\r"},
      {"Esc", "\x1b"},                     {"Backspace", "\b"},
      {"x", "x"},                          {"Ctrl-C", "\x03"},
      {"ctrl-break", std::string("\0\0", 2)},
  };
  for (const Case& c : cases) {
    auto code = pc::keys::Named(c.name);
    ASSERT_TRUE(code.has_value()) << c.name;
    EXPECT_EQ(*code, c.code) << c.name;
  }
  // A name without a code gives an empty optional, not an empty string, which is what Read returns
  // for no key.
  EXPECT_FALSE(pc::keys::Named("F11").has_value());
  EXPECT_FALSE(pc::keys::Named("Alt-!").has_value());
}

TEST(Keyboard, ReadWithoutWaitingCostsOnePollAndFindsNothing) {
  MachineProfile profile;
  profile.key_poll_micros = 500;
  Machine m(profile, pc::Clock::Mode::kVirtual);
  EXPECT_EQ(m.keyboard().Read(), "");
  EXPECT_EQ(m.clock().NowMicros(), 500);
  m.keyboard().Push(pc::keys::Alt('u'));
  // The two bytes of an extended key come out of a single Read.
  EXPECT_EQ(m.keyboard().Read(), std::string("\0\x16", 2));
}

// TakeBreak leaves the queue alone when it holds no break. Otherwise it removes everything up to
// and including the first one: from a, b, Ctrl-Break, y, Ctrl-C the first call leaves y and
// Ctrl-C. Ctrl-C typed as character 3 counts as a break too.
TEST(Keyboard, BreakCheckTakesTheBreakAndWhatWasTypedBeforeIt) {
  Machine m(MachineProfile{}, pc::Clock::Mode::kVirtual);
  m.keyboard().PushText("ab");
  EXPECT_FALSE(m.keyboard().TakeBreak());
  EXPECT_EQ(m.keyboard().Pending(), 2u);
  m.keyboard().Push(pc::keys::kCtrlBreak);
  m.keyboard().PushText("y\x03");
  EXPECT_TRUE(m.keyboard().TakeBreak());
  EXPECT_EQ(m.keyboard().Read(), "y");
  EXPECT_TRUE(m.keyboard().TakeBreak());
  EXPECT_FALSE(m.keyboard().HasKey());
}

TEST(Video, SegmentFollowsTheBiosByte) {
  Machine colour(MachineProfile{}, pc::Clock::Mode::kVirtual);
  EXPECT_EQ(colour.video().ActiveSegment(), 0xB800);
  Machine mono(pc::ProfileForAdapter(pc::DisplayAdapter::kMda), pc::Clock::Mode::kVirtual);
  // 0xB4 is the low byte of the monochrome CRT controller's port 0x3B4; the segment is chosen from
  // it.
  EXPECT_EQ(mono.bios().DataByte(0x63), 0xB4);
  EXPECT_EQ(mono.video().ActiveSegment(), 0xB000);
}

TEST(Video, TextAtRowAndColumnInTheCurrentColours) {
  Machine m(MachineProfile{}, pc::Clock::Mode::kVirtual);
  m.video().SetColour(14, 1);
  m.video().PrintAt(2, 78, pc::Cp437("┌──┐"));  // cut at column 80
  EXPECT_EQ(m.video().CharAt(2, 78), 218);
  EXPECT_EQ(m.video().CharAt(2, 80), 196);
  // The attribute holds the background in the high four bits and the foreground in the low: 1 * 16
  // + 14 = 0x1E.
  EXPECT_EQ(m.video().AttributeAt(2, 79), 0x1E);
  // The fourth character is dropped at the edge, not wrapped to the next row as Print would do.
  EXPECT_EQ(m.video().CharAt(3, 1), ' ');
  const std::string saved = m.video().ReadBlock(0xB800);
  // 80 columns by 25 rows, with a character and an attribute byte for each cell.
  ASSERT_EQ(saved.size(), 4000u);
  m.video().Clear();
  EXPECT_EQ(m.video().CharAt(2, 78), ' ');
  m.video().WriteBlock(0xB800, saved);
  EXPECT_EQ(m.video().CharAt(2, 78), 218);
}

// "ab" fills columns 79 and 80 of row 25, and "c" wraps, which scrolls once. The line feed scrolls
// again, so "ab" ends in row 23, "c" in row 24 and "d" in row 25. Rows and columns count from 1,
// but substr counts from 0, so 78 is column 79.
TEST(Video, TeletypeOutputWrapsAndScrolls) {
  Machine m(MachineProfile{}, pc::Clock::Mode::kVirtual);
  m.video().SetCursor(25, 79);
  m.video().Print("abc\r\nd");
  EXPECT_EQ(m.video().RowText(23).substr(78, 2), "ab");
  EXPECT_EQ(m.video().RowText(24).substr(0, 1), "c");
  EXPECT_EQ(m.video().RowText(25).substr(0, 1), "d");
  EXPECT_EQ(m.video().CursorRow(), 25);
  EXPECT_EQ(m.video().CursorColumn(), 2);
}

// Programs detect the adapter by what a call changes. Function 1Ah puts 1Ah in AL only on a VGA,
// and function 12h with BL = 10h changes BL only on an EGA or VGA; elsewhere the registers come
// back as they were passed.
TEST(Bios, AdapterQueriesAnswerAsTheAdapterWould) {
  struct Case {
    pc::DisplayAdapter adapter;
    uint16_t ax_after_1a00;
    uint8_t bl_after_12_10;
  } cases[] = {{pc::DisplayAdapter::kVga, 0x001A, 0x03},
               {pc::DisplayAdapter::kEga, 0x1A00, 0x03},
               {pc::DisplayAdapter::kCga, 0x1A00, 0x10},
               {pc::DisplayAdapter::kHercules, 0x1A00, 0x10},
               {pc::DisplayAdapter::kMda, 0x1A00, 0x10}};
  for (const Case& c : cases) {
    pc::Bios bios(pc::ProfileForAdapter(c.adapter));
    EXPECT_EQ(bios.Int10({0x1A00, 0, 0, 0}).ax, c.ax_after_1a00);
    EXPECT_EQ(bios.Int10({0x1200, 0x0010, 0, 0}).bl(), c.bl_after_12_10);
  }
}

TEST(Bios, DriveCountsFollowTheDrivesAsTheyAreMapped) {
  testsupport::HostDir dir;
  // A monochrome profile: bits 4-5 of the equipment word (11) stay as the profile has them.
  Machine m(pc::ProfileForAdapter(pc::DisplayAdapter::kMda), pc::Clock::Mode::kVirtual);
  struct Step {
    char letter;  // 0: nothing mapped yet
    bool diskette;
    uint8_t equipment_low, hard_disks;
  } steps[] = {
      {0, false, 0x30, 0},    {'C', false, 0x30, 1}, {'A', true, 0x31, 1},
      {'B', true, 0x71, 1},   {'D', false, 0x71, 2},
      {'E', true, 0x71, 2},   // a diskette drive beyond B: is no hard disk either
      {'B', false, 0x31, 3},  // B: mapped again, as a hard disk
  };
  // The steps build on each other in one machine, so their order matters. In the low equipment
  // byte, bit 0 says that there are diskette drives and bits 6-7 hold their number less one: A:
  // turns 0x30 into 0x31, and B: makes it 0x71.
  for (const Step& step : steps) {
    if (step.letter != 0) {
      pc::DriveConfig drive;
      drive.host_dir = dir.path();
      drive.diskette = step.diskette;
      m.dos().MapDrive(step.letter, drive);
    }
    EXPECT_EQ(m.bios().DataByte(0x10), step.equipment_low) << step.letter;
    EXPECT_EQ(m.bios().DataByte(0x75), step.hard_disks) << step.letter;
  }
}

TEST(Ports, UnclaimedPortsReadFFAndDevicesRecordInOrder) {
  Machine m(MachineProfile{}, pc::Clock::Mode::kVirtual);
  EXPECT_EQ(m.ports().In(0x300), 0xFF);
  auto rec = std::make_shared<pc::RecordingPortDevice>();
  rec->QueueIn(0x300, {0x12, 0x34});
  m.ports().Attach(0x300, 0x303, rec);
  m.ports().Out(0x303, 0x183);  // the low 8 bits go out
  EXPECT_EQ(m.ports().In(0x300), 0x12);
  EXPECT_EQ(m.ports().In(0x300), 0x34);
  // Once its queued bytes are used up, an attached device answers 0, whereas a port that nobody
  // claimed answers FF.
  EXPECT_EQ(m.ports().In(0x300), 0x00);
  EXPECT_EQ(m.ports().In(0x304), 0xFF);
  EXPECT_EQ(rec->LogText(), "OUT 303,83 IN 300=12 IN 300=34 IN 300=00");
}

// Programs tell a Hercules card from a plain monochrome adapter by watching bit 7 of port 3BAh
// change, so two reads in a row must differ on one and agree on the other.
TEST(Ports, HerculesFlipsTheRetraceBitAndMonochromeDoesNot) {
  Machine herc(pc::ProfileForAdapter(pc::DisplayAdapter::kHercules), pc::Clock::Mode::kVirtual);
  Machine mda(pc::ProfileForAdapter(pc::DisplayAdapter::kMda), pc::Clock::Mode::kVirtual);
  const uint8_t h1 = herc.ports().In(0x3BA), h2 = herc.ports().In(0x3BA);
  const uint8_t m1 = mda.ports().In(0x3BA), m2 = mda.ports().In(0x3BA);
  EXPECT_NE(h1 & 0x80, h2 & 0x80);
  EXPECT_EQ(m1 & 0x80, 0);
  EXPECT_EQ(m2 & 0x80, 0);
}

TEST(ScriptedDriver, DumpsTheScreenOfAProgramThatWaitsForKeys) {
  Machine m(MachineProfile{}, pc::Clock::Mode::kVirtual);
  pc::ScriptedDriver driver(m);
  driver.Start([](Machine& machine) {
    machine.video().PrintAt(1, 1, pc::Cp437("press a key ▄"));
    const std::string key = machine.keyboard().Wait();
    machine.video().PrintAt(2, 1, "got " + key);
    machine.WaitSeconds(10);
    machine.video().PrintAt(3, 1, "done");
    machine.keyboard().Wait();
  });
  EXPECT_TRUE(driver.Row(1).starts_with("press a key ▄")) << driver.Row(1);
  driver.Type("q");
  // The first row takes 15 bytes, as the block character is 3 bytes in UTF-8, and its line feed is
  // at 15. Searching from 20 skips that one and finds the end of the second row.
  EXPECT_EQ(driver.Screen().substr(0, driver.Screen().find('\n', 20)), "press a key ▄\ngot q");
  driver.Advance(9.9);
  EXPECT_EQ(driver.Row(3).substr(0, 4), "    ");
  driver.Advance(0.2);
  EXPECT_EQ(driver.Row(3).substr(0, 4), "done");
  EXPECT_FALSE(driver.finished());
  driver.Press("Enter");
  EXPECT_TRUE(driver.finished());
}

}  // namespace

namespace {

// Goes resident after a wait, with a wake-up every 18 ticks that waits for nothing.
class TickCounter : public pc::Program, public pc::ResidentProgram {
 public:
  // The object must be owned by a shared_ptr, or shared_from_this throws. machine_ is set before
  // the first sleep because a wake-up is handed only registers.
  pc::ProgramExit Run(Machine& machine, std::string_view) override {
    machine_ = &machine;
    machine.WaitSeconds(5);
    machine.kernel().ArmTimer(18);
    auto self = std::dynamic_pointer_cast<pc::ResidentProgram>(shared_from_this());
    machine.kernel().FirstSleep(self, "A:\\TICK.SWP", {}, true);
    return {pc::ProgramExit::Kind::kResident, {}};
  }
  After HandleWakeUp(pc::Registers&) override {
    // At the default 500 us a read, this takes 50 ms of virtual time, long enough for the driver
    // to stop while the wake-up is still going on.
    for (int i = 0; i < 100; ++i) machine_->keyboard().Read();  // a window up for a while
    return After::kSleep;
  }
  size_t ImageBytes() const override { return 100; }

 private:
  Machine* machine_ = nullptr;
};

TEST(ScriptedDriver, WaitingForWakeUpsStopsAtEachOneEvenBeforeAnythingIsArmed) {
  testsupport::HostDir a;
  Machine m(MachineProfile{}, pc::Clock::Mode::kVirtual);
  pc::DriveConfig drive;
  drive.host_dir = a.path();
  m.dos().MapDrive('A', drive);
  pc::ScriptedDriver driver(m);
  driver.Start([](Machine& machine) {
    auto program = std::make_shared<TickCounter>();
    program->Run(machine, "");
    machine.keyboard().Wait();
  });
  // The program is still in its 5-second wait here, with no timer armed, so the driver must not
  // conclude that no wake-up can come.
  ASSERT_TRUE(driver.WaitForWakeUps(1));
  EXPECT_EQ(m.kernel().wake_ups(), 1u);
  EXPECT_TRUE(m.kernel().InWakeUp());
  // The count starts from now: two more after the first make three.
  ASSERT_TRUE(driver.WaitForWakeUps(2));
  EXPECT_EQ(m.kernel().wake_ups(), 3u);
}

}  // namespace

namespace {

// A file written inside the machine shows the machine's date and time in a listing.
TEST(Machine, FilesWrittenCarryTheMachinesDateAndTime) {
  pc::Machine machine(pc::MachineProfile{}, pc::Clock::Mode::kVirtual);
  machine.clock().SetStart(pc::DateTime{1998, 7, 3, 14, 5, 9});
  testsupport::HostDir c;
  pc::DriveConfig disk;
  disk.host_dir = c.path();
  machine.dos().MapDrive('C', disk);
  machine.clock().AdvanceTo(90 * 1'000'000);
  machine.dos().WriteFile("C:\\RUN.DAT", "scan");

  // If the file is not listed, at(0) throws and the test fails instead of reading past the end.
  const std::time_t stamp = machine.dos().List("C:\\RUN.DAT").at(0).modified;
  std::tm when{};
  localtime_r(&stamp, &when);
  // 14:05:09 and 90 seconds make 14:06:39. The stamp is read back in the host's local time, and tm
  // counts years from 1900 and months from 0.
  EXPECT_EQ(std::vector<int>({when.tm_year + 1900, when.tm_mon + 1, when.tm_mday, when.tm_hour,
                              when.tm_min, when.tm_sec}),
            std::vector<int>({1998, 7, 3, 14, 6, 39}));
}

}  // namespace
