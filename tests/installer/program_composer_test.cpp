// The card programmer's line composer: the fixed columns of a stored line, the program view, the
// sub-screens of the target rows, the decimal conversion, and a card programmed through the
// screens, installed as current.ad and read by the data logger's card program interpreter.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "card_programmer_session.h"
#include "installer/card_programmer.h"
#include "pc/devices/card_setup.h"
#include "pc/ports.h"
#include "pc/runtime_error.h"
#include "shared/card_access.h"
#include "shared/card_program_layout.h"
#include "shared/logger_state.h"

namespace installer_test {
namespace {

using Composer = ProgrammerSession;

TEST_F(Composer, StoredLinesHoldTheirFixedColumns) {
  struct Case {
    int stored_before;
    int row;
    const char* wait;
    int kind;
    const char* command;
    const char* address;
    const char* suffix;
    const char* count;
    const char* first_sub_line;
    const char* second_sub_line;
    const char* line;
  } cases[] = {
      {0, 4, "    ", 0, "write", "0300   ", "0       ", "", "", "",
       "1 .    :write 0300   ,0        .                             4"},
      {0, 3, "    ", 0, "loop ", "start  ", "", "", "", "",
       "1 .    :loop  start  ,         .                             3"},
      {8, 24, "    ", 0, "loop ", "return ", "", "", "", "",
       "9 .    :loop  return ,         .                             24"},
      {9, 22, "    ", 0, "gosub", "convert", "", "2  ", "", "",
       "10.    :gosub convert,         .2                            22"},
      {10, 10, "loop", 1, "write", "0330   ", "", "100", "", "",
       "11.loop:write 0330   ,         .100                          10"},
      {1, 12, "next", 3, "read ", "0302   ", "c       ", "", "│wait   │0300   │       │014    │",
       "│wait   │0301   │       │       │", "2 .next:read  0302   ,c        .    0300    014 0301         12"},
  };
  for (const Case& c : cases) {
    Reset();
    RunProcedure([&c](installer::Installer& install) {
      install.Card.ProgramLineCount = static_cast<float>(c.stored_before);
      install.programmer.TemplateRow = static_cast<int16_t>(c.row);
      install.programmer.PendingWaitCode = c.wait;
      install.programmer.WaitKind = static_cast<int16_t>(c.kind);
      install.programmer.PendingCommand = c.command;
      install.programmer.PendingAddress = c.address;
      install.programmer.PendingSuffix = c.suffix;
      install.programmer.PendingCount = c.count;
      install.programmer.FirstSubLine[static_cast<size_t>(c.kind)] = pc::Cp437(c.first_sub_line);
      install.programmer.SecondSubLine[static_cast<size_t>(c.kind)] = pc::Cp437(c.second_sub_line);
      installer::ComposeProgramLine(install);
    });
    const installer::Installer& install = installer();
    const size_t number = static_cast<size_t>(c.stored_before + 1);
    EXPECT_EQ(install.Card.CardProgram[number], c.line) << c.row;
    EXPECT_EQ(install.Card.ProgramLineCount, c.stored_before + 1);
    EXPECT_EQ(Cells(c.row, 24, 3), " " + install.Card.CardProgram[number].substr(0, 2));
    EXPECT_EQ(install.programmer.TemplateRowUsed[static_cast<size_t>(c.row)], 1);
    EXPECT_EQ(install.programmer.TemplateRow, c.row + 1);
    EXPECT_TRUE(install.programmer.PendingWaitCode.empty());
    EXPECT_TRUE(install.programmer.PendingCount.empty());
    EXPECT_TRUE(install.programmer.FirstSubLine[static_cast<size_t>(c.kind)].empty());
  }
}

TEST_F(Composer, NothingPendingOrAFullProgramStoresNoLine) {
  for (const int stored : {0, 11}) {
    Reset();
    RunProcedure([stored](installer::Installer& install) {
      install.Card.ProgramLineCount = static_cast<float>(stored);
      install.programmer.TemplateRow = 9;
      install.programmer.PendingWaitCode = stored == 0 ? "" : "    ";
      install.programmer.PendingCommand = "write";
      installer::ComposeProgramLine(install);
    });
    const installer::Installer& install = installer();
    EXPECT_EQ(install.Card.ProgramLineCount, stored);
    EXPECT_TRUE(install.Card.CardProgram[12].empty());  // the card-kind line's place stays empty
    EXPECT_EQ(install.programmer.TemplateRow, 9);
    EXPECT_EQ(install.programmer.TemplateRowUsed[9], 0);
    EXPECT_TRUE(install.programmer.PendingWaitCode.empty());
  }
}

TEST(ProgrammerEntries, DecimalEntriesBecomeHexadecimalTexts) {
  struct Case {
    const char* entry;
    const char* converted;
  } cases[] = {
      {"300", "012C"}, {"15", "0F"},     {"255", "0FF"}, {"4096", "01000"},   {"0300", "0300"},
      {"&H300", "&H300"}, {"c", "c"},    {"-5", "-5"},   {"", ""},            {"12ab", "0C"},
      {"2.5", "02"},   {"3.5", "04"},    {"9999999", "098967F"}, {"1E9", "03B9ACA00"},
      {"3E9", "3E9"},  // beyond a 32-bit integer: as typed
  };
  installer::Installer install;
  for (const Case& c : cases) {
    install.EntryText = c.entry;
    installer::ConvertDecimalEntry(install);
    EXPECT_EQ(install.EntryText, c.converted) << c.entry;
  }
}

TEST(ProgrammerEntries, InstallersHexFieldValueHasNoSixteenBitLimit) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {{"0300", 0x300}, {"8000", 0x8000}, {"FFFF", 0xFFFF}, {"01000", 0x100},
               {"0F", 0xF},     {"3", 3},         {"c   ", 0},       {"", 0}};
  installer::Installer install;
  for (const Case& c : cases) {
    install.programmer.HexText = c.text;
    EXPECT_EQ(installer::HexFieldValue(install), c.value) << c.text;
  }
}

TEST_F(Composer, ProgramViewShowsEntriesThatHoldTheirOwnNumber) {
  RunProcedure([](installer::Installer& install) {
    install.Card.CardProgram[1] = "1 .    :write 0300   ,0        .                             4";
    install.Card.CardProgram[2] = "2 .data:read  0302   ,0FF      .    0300                     24";
    install.Card.CardProgram[3] = "9 .    :read  0301   ,         .                             6";
    install.Card.CardProgram[4] = "4 .    :gosub convert,         .1                            22";
    install.Card.CardProgram[5] = "5";  // a card-kind line behind four lines
    install.programmer.TemplateRow = 7;
    install.ShowCardProgram();
  });
  EXPECT_EQ(Cells(4, 23, 33), "  1 │    │ write │0300   │0     │");
  EXPECT_EQ(AttributeAt(4, 25), ColourPair(4, 3));
  EXPECT_EQ(AttributeAt(4, 27), ColourPair(1, 4));
  EXPECT_EQ(Cells(24, 23, 33), "  2 │data│ read  │0302   │0FF   │");
  EXPECT_EQ(Cells(22, 23, 33), "  4 │    │ gosub │convert│      │");
  EXPECT_EQ(Cells(6, 23, 33), "    │wait│ write │base+  │#     │");  // numbered 9 at entry 3
  EXPECT_EQ(Cells(5, 23, 4), "  5 ");
  EXPECT_EQ(Cells(7, 24, 3), " > ");
  EXPECT_EQ(installer().programmer.EscapeRestartsRow, 1);

  Reset();
  RunProcedure([](installer::Installer& install) {
    install.Card.CardProgram[1] = "1 .    :write 0300   ,0        .                             4";
    install.programmer.TemplateRow = 7;
    install.InstallerMode = 6;
    install.ShowCardProgram();
  });
  EXPECT_EQ(Cells(7, 24, 3), "   ");
}

TEST_F(Composer, ProgramViewOfARowOffTheScreenIsAnIllegalFunctionCall) {
  for (const char* line : {"1 .    :write 0300 99", "1 .    :write 0300 .x"}) {
    Reset();
    int error = 0;
    RunProcedure([line, &error](installer::Installer& install) {
      install.Card.CardProgram[1] = line;
      try {
        install.ShowCardProgram();
      } catch (const pc::RuntimeError& e) {
        error = e.number();
      }
    });
    EXPECT_EQ(error, pc::kIllegalFunctionCall) << line;
  }
}

std::string Quoted(const std::string& utf8) { return "\"" + pc::Cp437(utf8) + "\"\r\n"; }

TEST_F(Composer, ACardProgrammedThroughTheScreensIsInstalledAndReadsItsChannel) {
  OpenProgrammerWithCard();
  installer::Installer& install = installer();
  SelectRow(16);  // start A/D conversion: OUT base, channel
  Choose(1);
  Choose(1);
  Choose(1);
  Enter("768");
  Choose(1);  // use base
  Choose(1);
  Enter("c");
  Choose(1);
  SelectRow(18);  // wait until the status is ready, reading it
  Choose(5);
  Choose(3);
  Choose(2);
  Choose(2);
  Enter("2");
  Choose(1);
  Enter("0080");
  Choose(1);
  for (const char* offset : {"1", "0"}) {  // rows 19 and 20: high byte, low byte
    SelectRow(install.programmer.TemplateRow);
    Choose(1);
    Choose(1);
    Choose(2);
    Enter(offset);
    Choose(2);
    Choose(1);
  }
  SelectRow(22);
  Choose(1);
  const char* const formula_box[] = {
      "┌options────────────────────────────────┐", "│select?│256*begining data+end data     │",
      "│select?│end data*256+begining data-2048│", "│select?│begin-16*INTbegin/16*256+end   │",
      "│select?│end data*16+begining data/16   │", "│code OK for convert                    │",
      "│wrong, retry...                        │", "│start again                            │",
      "└───────────────────────────────────────┘"};
  for (int row = 2; row <= 10; ++row) EXPECT_EQ(Cells(row, 2, 41), formula_box[row - 2]) << row;
  Choose(1);
  EXPECT_EQ(AttributeAt(3, 10), ColourPair(4, 0));
  EXPECT_EQ(install.programmer.PendingCount, "1  ");
  EXPECT_EQ(install.MenuItem, 5);
  driver().Press("Enter");  // code OK
  EXPECT_EQ(Cells(22, 24, 29), " > │    │ gosub │convert│    ");
  Choose(5);  // install program

  const char* const lines[] = {"1 .    :write 0300   ,c        .                             16",
                               "2 .set :read  0302   ,0080     .                             18",
                               "3 .    :read  0301   ,         .                             19",
                               "4 .    :read  0300   ,         .                             20",
                               "5 .    :gosub convert,         .1                            22"};
  std::string expected = "5," + Quoted("┌Lab-card───────────┐");
  for (const std::string& field : kSpecification) expected += Quoted(field + Blanks(5 - field.size()));
  for (const char* line : lines) expected += Quoted(line);
  expected += Quoted("");
  EXPECT_EQ(FileOf("current.ad"), expected);
  EXPECT_EQ(install.CardFileName, "current");
  EXPECT_EQ(install.MenuItem, 6);
  EXPECT_EQ(Cells(2, 56, 12), "your program");
  EXPECT_EQ(Cells(7, 55, 26), "│5 .    :gosub convert,   ");
  driver().Press("Enter");  // finish programming
  EXPECT_EQ(install.MenuTitle, 3);
  EXPECT_EQ(install.ProgrammingActive, 0);
  EXPECT_EQ(install.ProgramViewShown, 0);

  // The data logger's interpreter, with the installed file, on a card for card programs.
  shared::LoggerState state;
  pc::SequentialReader in(FileOf("current.ad"));
  shared::ReadCardDescription(in, state.card);
  EXPECT_EQ(state.card.CardKind, 0);
  pc::Machine pc_with_card{pc::MachineProfile{}, pc::Clock::Mode::kVirtual};
  pc::devices::CardSetup setup;
  std::string error;
  for (const char* option : {"kind=0", "ch3=const:2748", "ch4=const:17"}) {
    ASSERT_TRUE(pc::devices::ParseCardOption(option, setup, error)) << error;
  }
  pc::devices::AttachCards(pc_with_card, setup);
  state.ScanChannel = 3;
  EXPECT_EQ(shared::ReadChannel(state, pc_with_card), 2748);
  state.ScanChannel = 4;
  EXPECT_EQ(shared::ReadChannel(state, pc_with_card), 17);

  // Port by port.
  pc::Machine recorded{pc::MachineProfile{}, pc::Clock::Mode::kVirtual};
  auto recorder = std::make_shared<pc::RecordingPortDevice>();
  recorded.ports().Attach(0, 0xFFFF, recorder);
  recorder->QueueIn(0x302, {0x00, 0x80});
  recorder->SetDefault(0x302, 0x80);
  recorder->SetDefault(0x301, 0x0A);
  recorder->SetDefault(0x300, 0xBC);
  state.ScanChannel = 3;
  EXPECT_EQ(shared::RunCardProgram(state, recorded), 0x0ABC);
  EXPECT_EQ(recorder->LogText(), "OUT 300,03 IN 302=00 IN 302=80 IN 302=80 IN 301=0A IN 300=BC");
}

TEST_F(Composer, CheckOnTheLastRowLeadsToInstallWhichStoresNoLineTwice) {
  OpenProgrammerWithCard();
  installer::Installer& install = installer();
  SelectRow(3);
  Choose(1);
  Choose(5);  // install: the line for row 3 is stored and written
  EXPECT_EQ(install.MenuItem, 6);
  std::string head = "1," + Quoted("┌Lab-card───────────┐");
  for (const std::string& field : kSpecification) head += Quoted(field + Blanks(5 - field.size()));
  const std::string first = Quoted("1 .    :loop  start  ,         .                             3");
  EXPECT_EQ(FileOf("current.ad"), head + first + Quoted(""));

  Choose(1);  // nothing pending: the row loop goes on
  EXPECT_EQ(install.programmer.TemplateRow, 4);
  SelectRow(24);
  Choose(2);  // gosub
  EXPECT_EQ(install.MenuItem, 2);
  driver().Press("Enter");  // check: stores row 24 and lists the program
  EXPECT_EQ(install.programmer.TemplateRow, 25);
  EXPECT_EQ(install.MenuItem, 5);
  EXPECT_EQ(Cells(3, 55, 26), "│1 .    :loop  start  ,   ");
  EXPECT_EQ(Cells(4, 55, 26), "│2 .    :gosub return ,   ");
  EXPECT_EQ(AttributeAt(4, 60), ColourPair(4, 3));
  driver().Press("Enter");  // install
  EXPECT_EQ(install.Card.ProgramLineCount, 2);
  head[0] = '2';
  EXPECT_EQ(FileOf("current.ad"),
            head + first + Quoted("2 .    :gosub return ,         .                             24") +
                Quoted(""));
  EXPECT_EQ(install.MenuItem, 6);
  Choose(1);  // every row passed: only the line menu, cursor on its first item
  EXPECT_EQ(install.MenuItem, 1);
  EXPECT_EQ(Cells(3, 2, 21), "│OK, next line      │");
}

TEST_F(Composer, AmpgainAndErrorRowsAskTheirSubLines) {
  OpenProgrammerWithCard();
  installer::Installer& install = installer();
  SelectRow(8);
  Choose(1);
  const char* const ampgain_box[] = {"┌option │command│address│suffix1│suffix2┐",
                                     "│select?│write  │base+  │#      │#      │",
                                     "│code OK for ampgain                    │",
                                     "│wrong, retry...                        │",
                                     "│start again                            │",
                                     "└───────────────────────────────────────┘"};
  for (int row = 2; row <= 7; ++row) EXPECT_EQ(Cells(row, 2, 41), ampgain_box[row - 2]) << row;
  Choose(1);
  Enter("772");
  Enter("");
  Enter("");
  EXPECT_EQ(Cells(3, 19, 7), "0304   ");
  EXPECT_EQ(install.MenuItem, 2);
  Choose(3);  // wrong, retry: the box again, the sub-line kept but not shown
  EXPECT_EQ(Cells(3, 2, 41), ampgain_box[1]);
  EXPECT_EQ(pc::Cp437ToUtf8(install.programmer.FirstSubLine[0]),
            "│write  │0304   │       │       │");
  Choose(2);
  EXPECT_EQ(Cells(8, 24, 24), " > │    │ goto  │ampgain");
  Choose(1);

  SelectRow(23);
  Choose(1);
  EXPECT_EQ(Cells(3, 2, 41), "│select?│read   │base+  │#      │#      │");
  EXPECT_EQ(Cells(4, 2, 41), "│select?│       │error# │       │       │");
  EXPECT_EQ(Cells(5, 2, 41), "│code OK for error                      │");
  Choose(1);
  Enter("0301");
  Enter("");
  Enter("");
  EXPECT_EQ(install.MenuItem, 2);
  driver().Press("Enter");
  driver().Press("Enter");  // an empty error number is asked again
  Enter("7");
  EXPECT_EQ(Cells(4, 19, 7), "07     ");
  EXPECT_EQ(install.MenuItem, 3);
  driver().Press("Enter");
  Choose(1);
  EXPECT_EQ(install.Card.CardProgram[1], "1 .    :goto  ampgain,         .    0304                     8");
  EXPECT_EQ(install.Card.CardProgram[2], "2 .    :goto  error  ,         .    0301        07           23");

  // An ampgain line reads the port of its first sub-line field; an error line does nothing.
  shared::LoggerState state;
  state.card = install.Card;
  pc::Machine recorded{pc::MachineProfile{}, pc::Clock::Mode::kVirtual};
  auto recorder = std::make_shared<pc::RecordingPortDevice>();
  recorded.ports().Attach(0, 0xFFFF, recorder);
  recorder->SetDefault(0x304, 0x21);
  EXPECT_EQ(shared::RunCardProgram(state, recorded), 0);
  EXPECT_EQ(recorder->LogText(), "IN 304=21");
  EXPECT_EQ(state.ProgramLineAux[1], 0x21);
}

TEST_F(Composer, StartAgainInASubScreenRedrawsTheProgramAndRestartsTheRow) {
  OpenProgrammerWithCard();
  installer::Installer& install = installer();
  SelectRow(22);
  Choose(1);
  Choose(2);  // formula 2
  Choose(7);  // start again
  EXPECT_EQ(install.programmer.TemplateRow, 22);
  EXPECT_TRUE(install.programmer.PendingCount.empty());
  EXPECT_EQ(Cells(22, 1, 19), " Select this line? ");
  // The restart marks the suffix even on a row whose template shows no mark.
  EXPECT_EQ(Cells(22, 23, 33), "    │    │ goto  │convert│#     │");
  EXPECT_EQ(AttributeAt(22, 49), ColourPair(1, 4));
  driver().Press("Enter");
  Choose(1);
  Choose(2);
  Choose(5);  // code OK
  EXPECT_EQ(Cells(22, 24, 29), " > │    │ gosub │convert│    ");
  Choose(1);
  EXPECT_EQ(shared::FieldAt(install.Card.CardProgram[1], shared::card_line::kCommand), "gosub");
  EXPECT_EQ(shared::FieldAt(install.Card.CardProgram[1], shared::card_line::kCount), "2   ");
}

}  // namespace
}  // namespace installer_test
