// The card programmer's screens: the card's name and description fields, the template and its row
// loop with the wait, command, address and suffix questions, the row restart and the help boxes.
#include <gtest/gtest.h>

#include <string>

#include "card_programmer_session.h"
#include "shared/card_access.h"
#include "shared/card_program_layout.h"

namespace installer_test {
namespace {

using Programmer = ProgrammerSession;

// Columns 13-23 of row 2 hold no-break spaces, not ordinary blanks, so a plain blank would not
// compare equal. With the 12 characters of " Pseudo code" they fill the 23 columns left of the
// template.
const std::string kNbsp11 = [] {
  std::string s;
  for (int i = 0; i < 11; ++i) s += "\u00a0";  // code 255
  return s;
}();

TEST_F(Programmer, TemplateThenNameAndSpecificationEntry) {
  // Read before the installer starts, so the comparison at the end of the test covers everything
  // the session did.
  const std::string card_file = FileOf("current.ad");
  OpenProgrammer();
  installer::Installer& install = installer();
  EXPECT_EQ(install.ProgrammingActive, 1);
  EXPECT_EQ(install.ProgramViewShown, 1);
  EXPECT_EQ(install.programmer.EscapeRestartsRow, 1);
  EXPECT_EQ(install.HelpColumn, 24);
  // The specification box and its shadow stand over columns 1-23 from row 2 to row 17.
  EXPECT_EQ(Cells(2, 24, 57), "use│wait│command│address│suffix│instruction" + Blanks(14));
  EXPECT_TRUE(AttributesAre(2, 24, 57, ColourPair(4, 3)));
  EXPECT_EQ(Cells(3, 24, 57), "   │    │ loop  │start  │      │start for each channel   ");
  EXPECT_EQ(Cells(6, 24, 57), "   │wait│ write │base+  │#     │clear any errors         ");
  EXPECT_EQ(Cells(17, 24, 57), "   │    │ read  │base+  │      │check if ready to convert");
  // From row 18 on, the box and its shadow no longer cover the left side, so the whole row can be
  // compared: 23 blank columns, then the 57 of the template.
  EXPECT_EQ(Cells(18, 1, 80), Blanks(22) + "    │wait│ write │base+  │#     │set channel              ");
  EXPECT_EQ(Cells(22, 23, 58), "    │    │ goto  │convert│      │convert data & store     ");
  EXPECT_EQ(Cells(24, 23, 58), "    │    │ loop  │return │      │go again on next channel ");
  EXPECT_TRUE(AttributesAre(24, 1, 80, ColourPair(1, 4)));
  // The legend ends where the menu's own "│10 run" begins.
  EXPECT_EQ(Row(25), "f1 help │ use up/down arrows to select │ <┘ to accept │ escape to ignore │10 run");

  Enter("Lab-card");
  EXPECT_EQ(Cells(3, 3, 19), "Lab-card" + Blanks(11));
  EXPECT_EQ(AttributeAt(3, 3), ColourPair(1, 6));
  // The last field is held back because its Enter replaces the specification box with the
  // pseudocode screen. Until then the fields can be read on screen: field i stands on row 4 + i,
  // so "0300" at index 9 is on row 13.
  for (size_t i = 0; i + 1 < kSpecification.size(); ++i) Enter(kSpecification[i]);
  EXPECT_EQ(Cells(4, 17, 5), "12   ");
  EXPECT_EQ(Cells(13, 17, 5), "0300 ");
  EXPECT_EQ(AttributeAt(13, 17), ColourPair(1, 6));
  Enter(kSpecification.back());

  EXPECT_EQ(pc::Cp437ToUtf8(install.Card.CardTitle), "┌Lab-card───────────┐");
  // The selected name is padded with blanks to the 19 columns of the name field, while the title
  // above fills the same width with the frame's line character.
  EXPECT_EQ(install.library.SelectedCardName, "Lab-card" + Blanks(11));
  // CardDescription counts from 1 and kSpecification from 0, so "se" at index 2 is found at 3 and
  // the last field, index 11, at 12. Each is padded to five characters.
  EXPECT_EQ(install.Card.CardDescription[3], "se   ");
  EXPECT_EQ(install.Card.CardDescription[12], "0    ");
  EXPECT_EQ(Row(2), " Pseudo code" + kNbsp11 + "use│wait│command│address│suffix│instruction" + Blanks(14));
  // The prompt takes 19 columns. The 7 blanks after it reach column 26 and so also show that the
  // row's "use" column is still empty.
  EXPECT_EQ(Cells(3, 1, 26), " Select this line? " + Blanks(7));
  EXPECT_EQ(AttributeAt(3, 1), ColourPair(4, 3));
  EXPECT_EQ(AttributeAt(3, 20), ColourPair(1, 4));
  EXPECT_EQ(install.programmer.TemplateRow, 3);
  EXPECT_EQ(FileOf("current.ad"), card_file);  // nothing written yet
}

TEST_F(Programmer, EmptyNameOrFieldEndsProgrammingWithoutWriting) {
  // -1 leaves the name itself empty, 0 stops at the first specification field and 7 stops with
  // seven fields filled in. The name case ends with Enter on nothing, the other two with Esc.
  for (const int fields_typed : {-1, 0, 7}) {
    Reset();
    // Read after Reset, so each round is compared with the file it started from.
    const std::string card_file = FileOf("current.ad");
    OpenProgrammer();
    if (fields_typed >= 0) {
      Enter("Lab-card");
      for (int i = 0; i < fields_typed; ++i) Enter(kSpecification[static_cast<size_t>(i)]);
      driver().Press("Esc");
    } else {
      driver().Press("Enter");
    }
    const installer::Installer& install = installer();
    EXPECT_EQ(install.ProgrammingActive, 0) << fields_typed;
    EXPECT_EQ(install.MenuTitle, 3);
    EXPECT_EQ(install.library.SelectedNameLength, 0);
    EXPECT_EQ(install.programmer.EscapeRestartsRow, 0);
    EXPECT_EQ(FileOf("current.ad"), card_file);
  }
}

TEST_F(Programmer, PromptMovesWithinTheTemplateAndPassesStoredRows) {
  OpenProgrammerWithCard();
  installer::Installer& install = installer();
  // Row 3 is the template's first row, so Up has nowhere to go and the prompt stays.
  driver().Press("Up");
  EXPECT_EQ(install.programmer.TemplateRow, 3);
  // The flags are set by hand to stand for two stored rows next to each other, without answering
  // the questions for both.
  install.programmer.TemplateRowUsed[5] = 1;
  install.programmer.TemplateRowUsed[6] = 1;
  driver().Press("Down");
  EXPECT_EQ(Cells(3, 1, 22), Blanks(22));
  EXPECT_EQ(AttributeAt(3, 1), ColourPair(1, 4));
  EXPECT_EQ(Cells(4, 1, 19), " Select this line? ");
  driver().Press("Down");  // onto 5, passed once: the prompt stops on 6
  EXPECT_EQ(install.programmer.TemplateRow, 6);
  EXPECT_EQ(Cells(6, 1, 19), " Select this line? ");
  // Up cannot cross a used row from below. SelectRow presses keys until the row matches, so once
  // rows are stored a test must select its rows from the top of the template downwards, or the
  // helper never returns.
  driver().Press("Up");  // onto 5, moved back down
  EXPECT_EQ(install.programmer.TemplateRow, 6);
  // From row 6 it takes 18 presses to reach row 24. The two left over show that the prompt stops
  // at the last row.
  for (int i = 0; i < 20; ++i) driver().Press("Down");
  EXPECT_EQ(install.programmer.TemplateRow, 24);
  EXPECT_EQ(Cells(24, 1, 19), " Select this line? ");
}

TEST_F(Programmer, EscAtThePromptOpensTheLineMenuWhichStoresNothingPending) {
  OpenProgrammerWithCard();
  driver().Press("Down");
  driver().Press("Esc");
  const char* const box[] = {"┌────────────options┐", "│OK, next line      │", "│OK, & check program│",
                             "│start again        │", "│wipe and restart   │", "│install program    │",
                             "│finish programming │", "└───────────────────┘"};
  for (int row = 2; row <= 9; ++row) EXPECT_EQ(Cells(row, 2, 21), box[row - 2]) << row;
  EXPECT_EQ(installer().MenuItem, 1);
  // "OK, next line" with no answers given adds no program line and leaves row 4 unused, so the
  // prompt comes back on row 4 and does not move to 5.
  driver().Press("Enter");
  EXPECT_EQ(installer().Card.ProgramLineCount, 0);
  EXPECT_EQ(installer().programmer.TemplateRow, 4);
  EXPECT_EQ(Cells(4, 1, 19), " Select this line? ");
}

TEST_F(Programmer, AddressesFromTheBaseAndSuffixesConvertedFromDecimal) {
  OpenProgrammerWithCard();
  installer::Installer& install = installer();
  // Row 4 has no wait code, so selecting it opens the command box at once. Row 6 asks about
  // waiting first.
  SelectRow(4);
  EXPECT_EQ(Cells(4, 24, 3), " > ");
  EXPECT_EQ(Cells(3, 2, 21), "│use write command? │");
  EXPECT_EQ(Cells(4, 2, 21), "│use read  command? │");
  EXPECT_EQ(Cells(5, 2, 21), "│start again        │");
  Choose(2);
  EXPECT_EQ(Cells(4, 33, 7), " read  ");
  EXPECT_EQ(AttributeAt(4, 33), ColourPair(4, 3));

  EXPECT_EQ(Cells(3, 2, 21), "│ enter base address│");
  EXPECT_EQ(install.MenuItem, 1);
  Choose(2);  // add to base without a base: the menu again, from its first item
  EXPECT_EQ(Cells(3, 2, 21), "│ enter base address│");
  EXPECT_EQ(install.MenuItem, 1);
  Choose(1);
  driver().Press("Enter");  // empty: asked again
  // An entry without a leading zero is decimal: 768 is 3 * 256, so the base becomes 0300. Entries
  // such as "0310" and "0F" below start with a zero and are kept as hexadecimal.
  Enter("768");
  EXPECT_EQ(install.programmer.BaseAddress, "0300");
  EXPECT_EQ(Cells(3, 2, 21), "│   use base 0300   │");
  // With a base known, the address menu opens on its second item, adding to the base. Without one
  // it opened on the first.
  EXPECT_EQ(install.MenuItem, 2);
  Choose(2);
  // The offset is added to the base: 0300h + 2 gives 0302.
  Enter("2");
  EXPECT_EQ(Cells(4, 41, 7), "0302   ");
  EXPECT_EQ(Cells(3, 2, 21), "│any suffix?        │");
  Choose(1);
  // The suffix is converted from decimal and written with a zero in front: 255 is FFh, shown as
  // "0FF".
  Enter("255");
  EXPECT_EQ(Cells(4, 49, 6), "0FF   ");
  Choose(1);
  EXPECT_EQ(pc::Cp437ToUtf8(install.Card.CardProgram[1]),
            "1 .    :read  0302   ,0FF      .                             4");
  EXPECT_EQ(Cells(4, 24, 3), " 1 ");

  // The base serves the next row; a new address is used as typed, whatever the offset was.
  driver().Press("Enter");  // row 5
  // Row 5 offers read as its first item, where row 4 had it second. Item numbers depend on the
  // row, so check the row's own menu before changing a Choose.
  Choose(1);
  EXPECT_EQ(install.MenuItem, 2);
  Choose(3);
  Enter("0310");
  Choose(1);
  // 123456 is 1E240h, which with its leading zero fills all six columns of the suffix field.
  Enter("123456");
  EXPECT_EQ(Cells(5, 49, 6), "01E240");
  Choose(1);
  EXPECT_EQ(pc::Cp437ToUtf8(install.Card.CardProgram[2]),
            "2 .    :read  0310   ,01E240   .                             5");

  // "ignore & go on" blanks the suffix mark; an empty suffix entry too.
  SelectRow(6);
  // The same item answers three different menus in turn: don't wait, use write, use base. The base
  // is still 0300 here, so the 0310 typed on row 5 did not replace it.
  Choose(1);
  Choose(1);
  Choose(1);  // use base
  Choose(2);
  EXPECT_EQ(Cells(6, 41, 14), "0300   │      ");
  Choose(1);
  EXPECT_EQ(pc::Cp437ToUtf8(install.Card.CardProgram[3]),
            "3 .    :write 0300   ,         .                             6");
}

TEST_F(Programmer, AShortBaseReadsWithZerosInFrontWhileItsStoredLineReadsWithZerosBehind) {
  OpenProgrammerWithCard();
  installer::Installer& install = installer();
  SelectRow(4);
  Choose(1);
  Choose(1);
  Enter("0F");  // hexadecimal as typed: 000Fh to the programmer
  Choose(2);
  // 000Fh + 1 is 0010h, stored with a single leading zero as "010" and four blanks. Read with the
  // blank after it as a zero, the same field gives 0100h.
  Enter("1");
  Choose(2);
  Choose(1);
  const std::string& line = install.Card.CardProgram[1];
  EXPECT_EQ(shared::FieldAt(line, shared::card_line::kAddress), "010    ");
  // The data logger reads the stored field's blanks as zeros: port 100h.
  EXPECT_EQ(shared::HexFieldValue(shared::HexFieldAt(line, shared::card_line::kAddress.column)),
            0x100);
}

TEST_F(Programmer, EscInAMenuRestartsTheRowAndSubLinesStayStoredByKind) {
  OpenProgrammerWithCard();
  installer::Installer& install = installer();
  SelectRow(6);
  const char* const wait_box[] = {"│don't wait, go on  │", "│loop until ready?  │", "│check for data?    │",
                                  "│check next command?│", "│wait & set command?│", "│start again        │"};
  for (int row = 3; row <= 8; ++row) EXPECT_EQ(Cells(row, 2, 21), wait_box[row - 3]) << row;
  Choose(3);
  const char* const sub_box[] = {"┌option │command│address│suffix1│suffix2┐",
                                 "│select?│wait   │base+  │#      │#      │",
                                 "│select?│wait   │base+  │#      │#      │",
                                 "│code OK for wait & check data command  │",
                                 "│wrong, retry...                        │",
                                 "│start again                            │",
                                 "└───────────────────────────────────────┘"};
  for (int row = 2; row <= 8; ++row) EXPECT_EQ(Cells(row, 2, 41), sub_box[row - 2]) << row;
  // The three entries of a sub-line are the address and two suffixes. Only the address must be
  // filled in: the empty first suffix is accepted and stays blank, and decimal 20 becomes "014".
  Choose(1);
  driver().Press("Enter");  // an empty first field is asked again
  Enter("768");
  Enter("");
  Enter("20");
  EXPECT_EQ(Cells(3, 19, 23), "0300   │       │014    ");
  // Sub-lines are kept by kind of wait code, and index 2 holds those of the data check. That is
  // why the other kind's box, opened later on this row, leaves this pair alone.
  EXPECT_EQ(pc::Cp437ToUtf8(install.programmer.FirstSubLine[2]),
            "│wait   │0300   │       │014    │");
  EXPECT_EQ(install.MenuItem, 2);
  Choose(3);  // code OK: the template with the program again, then the command box
  EXPECT_EQ(Cells(6, 24, 8), " > │data");
  EXPECT_EQ(Cells(2, 24, 57), "use│wait│command│address│suffix│instruction" + Blanks(14));
  EXPECT_EQ(Cells(3, 2, 21), "│use write command? │");

  // Esc here drops the row's answers, including the pending wait code, and redraws the row from
  // the template. The sub-line typed for the data check is not part of what is dropped.
  driver().Press("Esc");  // in the command menu
  EXPECT_EQ(install.programmer.TemplateRow, 6);
  EXPECT_TRUE(install.programmer.PendingWaitCode.empty());
  EXPECT_EQ(Cells(6, 1, 19), " Select this line? ");
  EXPECT_EQ(Cells(6, 23, 30), "    │wait│ write │base+  │#   ");
  EXPECT_TRUE(AttributesAre(6, 24, 29, ColourPair(1, 4)));
  EXPECT_EQ(install.programmer.EscapeRestartsRow, 1);

  // "check next command?", then start again from its box: the data pair stays.
  driver().Press("Enter");
  Choose(4);
  Choose(5);
  EXPECT_EQ(install.programmer.TemplateRow, 6);
  EXPECT_EQ(pc::Cp437ToUtf8(install.programmer.FirstSubLine[2]),
            "│wait   │0300   │       │014    │");

  // The next row that checks for data shows the pair and stores it.
  driver().Press("Down");
  driver().Press("Enter");
  Choose(3);
  // The word "data" covers the first four letters of "option", which leaves "dataon" in the title.
  EXPECT_EQ(Cells(2, 2, 41), "┌dataon │command│address│suffix1│suffix2┐");
  EXPECT_EQ(Cells(3, 2, 41), "│select?│wait   │0300   │       │014    │");
  EXPECT_EQ(Cells(4, 2, 41), "│select?│wait   │base+  │#      │#      │");
  // The pair kept from row 6 is accepted without typing it again, although the row is now 7.
  Choose(3);
  Choose(1);
  Choose(3);
  Enter("0300");
  Choose(2);
  Choose(1);
  // The sub-line's address and second suffix follow the main command in the stored line, with a
  // gap where its first suffix was empty. Storing uses the pair up, so a later row starts without
  // it.
  EXPECT_EQ(pc::Cp437ToUtf8(install.Card.CardProgram[1]),
            "1 .data:read  0300   ,         .    0300    014              7");
  EXPECT_TRUE(install.programmer.FirstSubLine[2].empty());
}

TEST_F(Programmer, LoopCountAndTheLineMenuOnTheLastRow) {
  OpenProgrammerWithCard();
  installer::Installer& install = installer();
  SelectRow(10);
  Choose(2);
  EXPECT_EQ(Cells(3, 2, 21), "│how many times?    │");
  EXPECT_EQ(Cells(4, 2, 21), "│code OK for loop   │");
  Choose(1);
  // The count is stored as typed. Unlike a suffix it is not converted to hexadecimal, and 100
  // stands right after the line's second dot.
  Enter("100");
  EXPECT_EQ(Cells(3, 19, 3), "100");
  EXPECT_EQ(install.MenuItem, 2);
  driver().Press("Enter");
  EXPECT_EQ(Cells(10, 28, 4), "loop");
  Choose(1);
  Choose(3);
  Enter("0330");
  Choose(2);
  Choose(1);
  EXPECT_EQ(pc::Cp437ToUtf8(install.Card.CardProgram[1]),
            "1 .loop:write 0330   ,         .100                          10");

  SelectRow(24);
  // Row 24 is the template's "loop return" row and asks for neither address nor suffix, so a
  // single choice leads straight to the line menu.
  Choose(1);
  EXPECT_EQ(install.MenuItem, 2);  // the line menu on row 24 opens on check
  // Choosing "OK, next line" here moves past the last template row to 25. There is no row to
  // prompt for there, so the line menu opens instead.
  Choose(1);
  EXPECT_EQ(install.programmer.TemplateRow, 25);
  EXPECT_EQ(install.MenuItem, 1);  // only the line menu remains
  EXPECT_EQ(Cells(2, 2, 21), "┌────────────options┐");
}

TEST_F(Programmer, HelpBoxesWhileTypingAndInTheRowLoop) {
  OpenProgrammer();
  // No Enter follows, so F1 comes in the middle of the name. The three letters must survive the
  // help box, as the title "Labcard" shows further down.
  driver().Type("Lab");
  driver().Press("F1");
  const char* const first[] = {
      "┌──────────────────────────────────program─help┐", "│Programming an A/d card will control how      │",
      "│Zelvoran collects data, but only after you've │", "│finished and installed your program.          │",
      "│The specification window on the left will be  │", "│available at runtime to remind you of your    │",
      "│card's limits. It tells Zelvoran how many     │", "│channels to use and their resolution. The rest│",
      "│depends on how you program the card after     │", "│filling in the specification. You can escape  │",
      "│at any time, with no alterations installed.   │", "│To continue, first enter your card's name.    │",
      "└──────────────────────────────────────────────┘"};
  for (int row = 2; row <= 14; ++row) EXPECT_EQ(Cells(row, 23, 48), first[row - 2]) << row;
  EXPECT_TRUE(AttributesAre(8, 23, 48, ColourPair(3, 6)));
  // The box covers columns 23-70 and rows 2-14. Its shadow is one column to the right, starting a
  // row lower, and one row below, starting two columns in: columns 25-71 make the 47 cells.
  EXPECT_EQ(Cells(3, 71, 1), "█");
  EXPECT_EQ(Cells(15, 71, 1), "█");
  std::string shadow;
  for (int i = 0; i < 47; ++i) shadow += "█";
  EXPECT_EQ(Cells(15, 25, 47), shadow);
  Enter(" card");  // typing goes on (a blank is no name character)
  EXPECT_EQ(pc::Cp437ToUtf8(installer().Card.CardTitle), "┌Labcard────────────┐");
  for (const std::string& field : kSpecification) Enter(field);

  SelectRow(5);
  // F1 is pressed inside the row's command menu. Any key but Esc then closes the help and starts
  // the row again at its prompt, so the selection made before is gone.
  driver().Press("F1");
  EXPECT_EQ(Cells(2, 23, 48), first[0]);
  EXPECT_EQ(Cells(3, 23, 48), "│Not all of this pseudocode will be needed!    │");
  EXPECT_EQ(Cells(18, 23, 48), "│Hit any key to continue..........             │");
  EXPECT_EQ(Cells(19, 23, 48), first[12]);
  EXPECT_EQ(Cells(20, 71, 1), "█");
  driver().Press("x");
  EXPECT_EQ(installer().programmer.TemplateRow, 5);
  EXPECT_EQ(Cells(5, 1, 19), " Select this line? ");
  EXPECT_EQ(Cells(5, 24, 3), "   ");  // drawn with no row mark
  EXPECT_EQ(Cells(3, 23, 58), "    │    │ loop  │start  │      │start for each channel   ");
  EXPECT_EQ(installer().ProgrammingActive, 1);

  // Esc out of the help box ends programming altogether, while Esc at the row prompt itself opens
  // the line menu.
  driver().Press("F1");
  driver().Press("Esc");
  EXPECT_EQ(installer().MenuTitle, 3);
  EXPECT_EQ(installer().ProgrammingActive, 0);
  EXPECT_EQ(installer().ProgramViewShown, 0);
  EXPECT_EQ(installer().programmer.EscapeRestartsRow, 0);
}

TEST_F(Programmer, F10LeavesForTheRunMenuAndOtherMenuKeysAreOff) {
  OpenProgrammerWithCard();
  driver().Press("F5");  // selects the row: the library's keys do nothing here
  EXPECT_EQ(installer().ProgrammingActive, 1);
  EXPECT_EQ(Cells(3, 24, 3), " > ");
  // F10 works even with a row half answered: it ends programming and does not ask about the
  // pending line.
  driver().Press("F10");
  EXPECT_EQ(installer().MenuTitle, 6);
  EXPECT_EQ(installer().ProgrammingActive, 0);
  EXPECT_EQ(Cells(2, 2, 21), "┌────────────────run┐");
}

TEST_F(Programmer, WipeAndRestartAsksTheNameAgainWithTheProgramEmptied) {
  OpenProgrammerWithCard();
  installer::Installer& install = installer();
  // One complete line is stored first: write, base 0300, no suffix. The assertion on the count
  // stops the test if that failed, since the checks after the wipe would otherwise pass on a
  // program that was empty all along.
  SelectRow(4);
  Choose(1);
  Choose(1);
  Enter("0300");
  Choose(1);
  Choose(2);
  Choose(1);
  ASSERT_EQ(install.Card.ProgramLineCount, 1);
  // Storing row 4 moved the prompt to row 5, so this Esc opens the line menu, whose fourth item is
  // the wipe.
  driver().Press("Esc");
  Choose(4);
  EXPECT_EQ(install.Card.ProgramLineCount, 0);
  EXPECT_TRUE(install.Card.CardProgram[1].empty());
  EXPECT_TRUE(install.programmer.BaseAddress.empty());
  EXPECT_EQ(install.programmer.TemplateRowUsed[4], 0);
  EXPECT_EQ(install.programmer.TemplateRow, 3);
  EXPECT_EQ(install.Card.CardDescription[1], "     ");
  // The entry is taken as a new name, which shows that the wipe goes back to the very first
  // question and not to the row prompt.
  Enter("Other");
  EXPECT_EQ(pc::Cp437ToUtf8(install.Card.CardTitle), "┌Other──────────────┐");
}

TEST_F(Programmer, EscAfterTheLibrarysProgramViewOpensTheRunMenu) {
  StartInstaller();
  driver().Press("l");
  driver().Press("F5");  // the current program on the template
  // The program view uses the same template, but no row prompt is active, so Esc leads to the run
  // menu and not to the line menu.
  driver().Press("Esc");
  EXPECT_EQ(installer().MenuTitle, 6);
  EXPECT_EQ(installer().MenuItem, 3);
  EXPECT_EQ(installer().Card.ProgramLineCount, 0);
}

}  // namespace
}  // namespace installer_test
