// The vendor card files of the distribution are the card writer's output. Run with
// ZEL_WRITE_DIST=1 to write them afresh from the definitions below. Every card the library
// offers is one the simulated hardware answers, given that card's options.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "installer/card_library.h"
#include "pc/cp437.h"
#include "pc/devices/card_setup.h"
#include "pc/machine.h"
#include "pc/sequential_text.h"
#include "shared/card_access.h"
#include "shared/card_description.h"
#include "shared/card_program_layout.h"
#include "shared/text_fields.h"
#include "shared/logger_state.h"

namespace {

namespace fs = std::filesystem;

const fs::path kProductDir = fs::path(ZEL_SOURCE_DIR) / "dist" / "ZELVORA";

// One card program line as the card programmer composes it for a template row.
struct Line {
  int row;
  const char* wait = "";
  const char* command = "";
  const char* address = "";
  const char* suffix = "";
  const char* count = "";
  const char* sub_lines = "";  // the six 4-character sub-line fields, 24 characters
};

std::string ComposedLine(int number, const Line& l) {
  return shared::ComposeCardProgramLine({.number = number,
                                         .wait_code = l.wait,
                                         .command = l.command,
                                         .address = l.address,
                                         .suffix = l.suffix,
                                         .count = l.count,
                                         .sub_line_fields = l.sub_lines,
                                         .template_row = l.row});
}

const Line kStart{3, "", "loop", "start"};
const Line kNextChannel{24, "", "loop", "return"};

// The generic card (kind 5): the reader takes its ports from program lines 2 to 7 (select,
// base, two discarded reads with their counts, high and low byte) and combines the bytes as
// formula 3 does.
std::vector<Line> GenericProgram(const char* select, const char* base, const char* dummy,
                                 const char* count1, const char* count2, const char* high,
                                 const char* low) {
  return {kStart,
          {9, "", "write", select, "0000"},
          {10, "", "write", base, "c"},
          {13, "loop", "read", dummy, "", count1},
          {14, "loop", "read", dummy, "", count2},
          {19, "", "read", high},
          {20, "", "read", low},
          {22, "", "gosub", "convert", "", "3"},
          kNextChannel};
}

struct VendorFile {
  const char* base_name;
  const char* title_name;  // the name as the card title holds it
  const char* kind;        // "" for a card program
  std::array<const char*, 12> fields;
  std::vector<Line> program;
  // How the simulated card is set up to answer, and what the reading is against the count.
  std::vector<std::string> card_options;
  int reading_offset = 0;
};

const std::vector<VendorFile>& VendorFiles() {
  static const std::vector<VendorFile> kFiles = {
      {"AMPLPC27", "Amplicon PC27", "4",
       {"8", "16", "se", "5", "20000", "0", "no", "no", "prog", "0170", "2", "16"}, {}, {"kind=4"}},
      {"AMPLPC26", "Amplicon PC26A/26AT", "3",
       {"12", "16", "se", "10", "30000", "0", "yes", "yes", "dma", "0300", "2", "8"}, {},
       {"kind=3"}},
      {"AMPLPC60", "Amplicon PC60A/61A ", "7",
       {"12", "16", "se", "10", "60000", "0", "yes", "yes", "int", "0700", "2", "16"}, {},
       {"kind=7"}},
      {"BEDEAD24", "Bede PC-ADH24", "8",
       {"12", "16", "se", "10", "24000", "0", "no", "no", "prog", "0330", "0", "0"}, {}, {"kind=8"}},
      {"CILA1612", "Cil PC-alpha-16M12", "6",
       {"12", "16", "diff", "5", "40000", "4", "yes", "yes", "dma", "0220", "2", "16"}, {},
       {"kind=6"}, -2048},
      {"DECDCI40", "Decision DCI-40", "1",
       {"12", "16", "se", "10", "10000", "0", "no", "no", "prog", "0300", "0", "0"}, {}, {"kind=1"}},
      {"DECDCI50", "Decision DCI-50", "2",
       {"12", "16", "se", "10", "25000", "4", "no", "yes", "prog", "0300", "0", "0"}, {}, {"kind=2"}},
      {"DECDCI60", "Decision DCI-60", "5",
       {"12", "16", "se", "10", "30000", "0", "no", "no", "prog", "0300", "2", "0"},
       GenericProgram("0303", "0300", "0302", "2", "1", "0301", "0300"),
       {"kind=5", "ports=300h,300h,301h"}},
      // A 12-bit card at 300h with its end-of-conversion flag in bit 7 of 302h.
      {"DECDCI70", "Decision DCI-70", "",
       {"12", "8", "se", "10", "50000", "0", "yes", "no", "prog", "0300", "0", "0"},
       {kStart,
        {16, "", "write", "0300", "c"},
        {18, "set", "read", "0302", "0080"},
        {19, "", "read", "0301"},
        {20, "", "read", "0300"},
        {22, "", "gosub", "convert", "", "1"},
        kNextChannel},
       {"kind=0", "ports=300h,300h,301h,302h,80h"}},
      {"FLYFPC10", "Flytech FPC-010", "1",
       {"12", "8", "se", "5", "15000", "0", "no", "no", "prog", "0300", "0", "0"}, {}, {"kind=1"}},
      {"FLYFPC11", "Flytech FPC-011", "2",
       {"12", "16", "se", "10", "30000", "8", "no", "no", "prog", "0300", "0", "0"}, {}, {"kind=2"}},
      // Left-justified data at 310h and 311h, ready in bit 0 of 318h.
      {"FLYFPC23", "Flytech FPC-023", "",
       {"12", "16", "se", "10", "70000", "0", "yes", "yes", "prog", "0310", "0", "0"},
       {kStart,
        {16, "", "write", "0310", "c"},
        {18, "set", "read", "0318", "0001"},
        {19, "", "read", "0310"},
        {20, "", "read", "0311"},
        {22, "", "gosub", "convert", "", "4"},
        {23, "", "goto", "error", "", "", "03180001"},
        kNextChannel},
       {"kind=0", "ports=310h,310h,311h,318h,1", "layout=left"}},
      {"FLYFPC24", "Flytech FPC-024", "5",
       {"12", "16", "se", "10", "40000", "0", "no", "no", "prog", "0280", "2", "0"},
       GenericProgram("0283", "0280", "0282", "3", "1", "0281", "0280"),
       {"kind=5", "ports=280h,280h,281h"}},
      // Bipolar, no status: a short delay before the low byte, then the high byte.
      {"LAPCL711", "PC-Labs PCL711", "",
       {"12", "8", "se", "5", "25000", "0", "yes", "no", "prog", "0220", "0", "0"},
       {kStart,
        {18, "", "write", "022A", "c"},
        {19, "loop", "read", "0224", "", "5"},
        {20, "", "read", "0225"},
        {22, "", "gosub", "convert", "", "2"},
        kNextChannel},
       {"kind=0", "ports=22Ah,224h,225h,none"}, -2048},
      {"LAPCL812", "PC-Labs PCL812", "",
       {"12", "16", "se", "10", "30000", "0", "yes", "yes", "prog", "0240", "0", "0"},
       {kStart,
        {8, "", "goto", "ampgain", "", "", "02490000"},
        {16, "", "write", "024A", "c"},
        {18, "set", "read", "0248", "0010"},
        {19, "", "read", "0245"},
        {20, "", "read", "0244"},
        {22, "", "gosub", "convert", "", "1"},
        {23, "", "goto", "error", "", "", "02480010"},
        kNextChannel},
       {"kind=0", "ports=24Ah,244h,245h,248h,10h"}},
      {"LAPCL718", "PC-Labs PCL718", "5",
       {"12", "16", "se", "10", "60000", "0", "no", "no", "prog", "0220", "2", "0"},
       GenericProgram("0223", "0220", "0222", "1", "2", "0221", "0220"),
       {"kind=5", "ports=220h,220h,221h"}},
      {"UEI_PC26", "UEI PC26", "1",
       {"12", "16", "se", "10", "20000", "0", "no", "no", "prog", "0300", "0", "0"}, {}, {"kind=1"}},
      {"UEI_PC30", "UEI PC30", "3",
       {"12", "16", "se", "10", "40000", "0", "yes", "yes", "dma", "0300", "2", "8"}, {},
       {"kind=3"}},
      {"UEI_PC60", "UEI PC60", "6",
       {"12", "16", "diff", "5", "60000", "4", "yes", "yes", "dma", "0220", "2", "16"}, {},
       {"kind=6"}, -2048},
  };
  return kFiles;
}

std::string CardTitle(const std::string& name) {
  std::string title = pc::Cp437("┌") + name;
  for (size_t i = name.size(); i < 19; ++i) title += pc::Cp437("─");
  return title + pc::Cp437("┐");
}

shared::CardDescriptionFile CardOf(const VendorFile& file) {
  shared::CardDescriptionFile card;
  card.ProgramLineCount = static_cast<float>(file.program.size());
  card.CardTitle = CardTitle(file.title_name);
  for (size_t k = 0; k < 12; ++k) {
    card.CardDescription[k + 1] = shared::FitField(file.fields[k], 5);
  }
  for (size_t i = 0; i < file.program.size(); ++i) {
    card.CardProgram[i + 1] = ComposedLine(static_cast<int>(i + 1), file.program[i]);
  }
  card.CardProgram[file.program.size() + 1] = file.kind;
  return card;
}

std::string BytesOf(const shared::CardDescriptionFile& card) {
  pc::SequentialWriter out;
  shared::WriteCardDescription(out, card);
  return out.bytes();
}

std::string HostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path PathOf(const VendorFile& file) { return kProductDir / (std::string(file.base_name) + ".ad"); }

TEST(VendorCardFiles, AreExactlyWhatTheCardWriterProduces) {
  const char* write = std::getenv("ZEL_WRITE_DIST");
  for (const VendorFile& file : VendorFiles()) {
    const std::string bytes = BytesOf(CardOf(file));
    if (write != nullptr && std::string(write) == "1") {
      std::ofstream(PathOf(file), std::ios::binary) << bytes;
    }
    ASSERT_TRUE(fs::exists(PathOf(file))) << file.base_name << " (run with ZEL_WRITE_DIST=1)";
    EXPECT_EQ(HostFile(PathOf(file)), bytes) << file.base_name;
  }
}

TEST(VendorCardFiles, OneForEveryLineOfTheListWithTheTitleTheLibraryMakes) {
  const auto& cards = installer::VendorCards();
  ASSERT_EQ(VendorFiles().size(), cards.size());
  for (size_t k = 0; k < cards.size(); ++k) {
    const VendorFile& file = VendorFiles()[k];
    EXPECT_EQ(file.base_name, cards[k].base_name);
    const std::string name_field = pc::Cp437(cards[k].list_line).substr(1, 19);
    EXPECT_EQ(CardTitle(file.title_name),
              CardTitle(name_field.substr(0, static_cast<size_t>(cards[k].title_length))))
        << file.base_name;
  }
}

TEST(VendorCardFiles, ReadBackWholeWithProgramsThatFitTheTable) {
  for (const VendorFile& file : VendorFiles()) {
    pc::SequentialReader in(HostFile(PathOf(file)));
    const shared::CardDescriptionFile card = shared::ReadCardDescription(in);
    EXPECT_TRUE(in.AtEnd()) << file.base_name;
    EXPECT_LE(card.ProgramLineCount, 11) << file.base_name;
    EXPECT_EQ(card.CardTitle.size(), 21u) << file.base_name;
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(card.CardDescription[k].size(), 5u) << file.base_name;
    // The library's program view falls back to the installed card for an empty first entry.
    EXPECT_FALSE(card.CardProgram[1].empty()) << file.base_name;
    for (size_t i = 1; i <= file.program.size(); ++i) {
      const std::string& line = card.CardProgram[i];
      EXPECT_EQ(line.size(), file.program[i - 1].row < 10 ? 62u : 63u) << file.base_name << i;
    }
  }
}

// Reads four channels of constant counts through the loggers' card access, as each logger
// would with the card installed, and checks the readings against the counts.
TEST(VendorCardFiles, EveryCardReadsTheSimulatedCardItIsMadeFor) {
  for (shared::Variant variant : {shared::Variant::kDataLogger, shared::Variant::kResidentLogger}) {
    for (const VendorFile& file : VendorFiles()) {
      const int bits = std::string(file.fields[0]) == "8" ? 8 : 12;
      const int step = (1 << bits) / 5;
      pc::devices::CardSetup setup;
      std::string error;
      for (const std::string& option : file.card_options) {
        ASSERT_TRUE(pc::devices::ParseCardOption(option, setup, error)) << error;
      }
      for (int ch = 0; ch < 4; ++ch) {
        const std::string option = "ch" + std::to_string(ch) + "=const:" + std::to_string(step * (ch + 1));
        ASSERT_TRUE(pc::devices::ParseCardOption(option, setup, error)) << error;
      }
      pc::Machine machine{pc::MachineProfile{}, pc::Clock::Mode::kVirtual};
      pc::devices::AttachCards(machine, setup);

      shared::LoggerState state(variant);
      pc::SequentialReader in(HostFile(PathOf(file)));
      state.card = shared::ReadCardDescription(in);
      state.config.global.ChannelCount = 4;
      for (int n = 1; n <= 16; ++n) state.config.channel[n].ChannelGain = 1;
      shared::SetCardPorts(state);
      shared::ParseGenericPorts(state);
      shared::PrepareCardForScan(state, machine);
      for (int16_t ch = 0; ch < 4; ++ch) {
        state.ScanChannel = ch;
        EXPECT_EQ(shared::ReadChannel(state, machine), static_cast<float>(step * (ch + 1) + file.reading_offset))
            << file.base_name << " channel " << ch << (variant == shared::Variant::kDataLogger ? "" : " resident");
      }
    }
  }
}

}  // namespace
