// The vendor cards of the card library: their files on the distribution disk and how the
// simulated hardware answers each.
#include "tests/support/dist_files.h"

#include "shared/card_program_layout.h"
#include "shared/text_fields.h"

namespace testsupport {
namespace {

std::string ComposedLine(int number, const CardLine& l) {
  return shared::ComposeCardProgramLine({.number = number,
                                         .wait_code = l.wait,
                                         .command = l.command,
                                         .address = l.address,
                                         .suffix = l.suffix,
                                         .count = l.count,
                                         .sub_line_fields = l.sub_lines,
                                         .template_row = l.row});
}

const CardLine kStart{3, "", "loop", "start"};
const CardLine kNextChannel{24, "", "loop", "return"};

// The generic card (kind 5): the reader takes its ports from program lines 2 to 7 (select,
// base, two discarded reads with their counts, high and low byte) and combines the bytes as
// formula 3 does.
std::vector<CardLine> GenericProgram(const char* select, const char* base, const char* dummy,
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

}  // namespace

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

std::string DistPathOf(const VendorFile& file) {
  return std::string("ZELVORA/") + file.base_name + ".ad";
}

}  // namespace testsupport
