// The interactive prompt: its text, the line editor and the small internal commands.
#include "shell_fixture.h"

namespace shell_test {
namespace {

// Codes work in either case, and one that isn't known, such as $x, yields nothing. The last case
// depends on those before it: a bare "prompt" must bring back the default after another text was
// set.
TEST_F(ShellTest, PromptCodesExpand) {
  a.MakeDir("ZELVORA");
  machine.dos().ChangeDirectory("\\ZELVORA");
  struct Case {
    const char* command;
    const char* shown;
  } cases[] = {
      {"prompt $p$g", "A:\\ZELVORA>"}, {"prompt $p$q", "A:\\ZELVORA="},
      {"prompt $P$G", "A:\\ZELVORA>"}, {"prompt $n$g", "A>"},
      {"prompt $$ $l$b$q", "$ <|="},   {"prompt one$_two", "one\r\ntwo"},
      {"prompt $x[$p]", "[A:\\ZELVORA]"}, {"prompt $d $t", "Fri 07-03-1998 14:05:00.00"},
      {"prompt", "A:\\ZELVORA>"},
  };
  for (const Case& test : cases) {
    // No driver runs, so the clock stands still and $t can be compared down to the hundredths.
    machine.shell().Execute(test.command);
    EXPECT_EQ(machine.shell().PromptText(), test.shown) << test.command;
  }
}

// Success is silent apart from the blank row after each command, so a failed command is known by
// its message. The final "cd a:" asks for the directory of a drive that isn't current: it prints
// A:'s directory, and the prompt stays on C:.
TEST_F(ShellTest, DirectoryAndDriveCommandsAnswerAsDosDoes) {
  pc::scripted::ScriptedDriver& d = Start();
  for (const char* line : {"md zelvora", "cd zelvora", "cd", "md \\zelvora", "cd nowhere", "q:",
                           "frobnicate", "c:", "cd a:"}) {
    d.TypeLine(line);
  }
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>md zelvora",
                            "",
                            "A:\\>cd zelvora",
                            "",
                            "A:\\ZELVORA>cd",
                            "A:\\ZELVORA",
                            "",
                            "A:\\ZELVORA>md \\zelvora",
                            "Unable to create directory",
                            "",
                            "A:\\ZELVORA>cd nowhere",
                            "Invalid directory",
                            "",
                            "A:\\ZELVORA>q:",
                            "Invalid drive specification",
                            "",
                            "A:\\ZELVORA>frobnicate",
                            "Bad command or file name",
                            "",
                            "A:\\ZELVORA>c:",
                            "",
                            "C:\\>cd a:",
                            "A:\\ZELVORA",
                            "",
                            "C:\\>",
                        }));
  // The name was typed in lower case but is created in upper case on the host.
  EXPECT_TRUE(a.Exists("ZELVORA"));
}

// The steps build on one another, each starting in the directory the last one left. "md data" is
// relative and lands in \ZELVORA, and "cd.." needs \ZELVORA\DATA as its starting point. The
// carriage return in "C:\r" must be ignored.
TEST_F(ShellTest, CommandWordMayRunIntoItsArgument) {
  struct Step {
    const char* command;
    const char* prompt_after;
  } steps[] = {
      {"md\\zelvora", "A:\\>"},          {"cd\\zelvora", "A:\\ZELVORA>"},
      {"md data", "A:\\ZELVORA>"},       {"cd data", "A:\\ZELVORA\\DATA>"},
      {"cd..", "A:\\ZELVORA>"},          {"CD\\ZELVORA\\DATA", "A:\\ZELVORA\\DATA>"},
      {"cd\\", "A:\\>"},                 {"C:\r", "C:\\>"},
      {"cd a:\\zelvora", "C:\\>"},       {"a:", "A:\\ZELVORA>"},
  };
  // After "cd a:\zelvora" the prompt is still C:\>, since CD changes the directory of the named
  // drive and not the current drive; the following "a:" shows that the change took effect.
  for (const Step& step : steps) {
    machine.shell().Execute(step.command);
    EXPECT_EQ(machine.shell().PromptText(), step.prompt_after) << step.command;
  }
  EXPECT_TRUE(a.Exists("ZELVORA/DATA"));
}

// A line holds 127 characters. The prompt A:\ZELVORA> takes 11 of the 80 columns, leaving 69 for
// the first row and 58 for the second; the last 3 of the 130 typed are dropped.
TEST_F(ShellTest, LineEditorBackspaceEscAndLengthLimit) {
  a.MakeDir("ZELVORA");
  pc::scripted::ScriptedDriver& d = Start();
  d.Type("cd zelvorx");
  d.Press("Backspace");
  d.TypeLine("a");
  d.Type("some rubbish");
  // Esc wipes the typed text in place, so "cd" appears after the same prompt and no row is used
  // up.
  d.Press("Esc");
  d.TypeLine("cd");
  d.Press("Backspace");  // nothing typed: nothing to take back
  d.TypeLine(std::string(130, 'x'));
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>cd zelvora",
                            "",
                            "A:\\ZELVORA>cd",
                            "A:\\ZELVORA",
                            "",
                            "A:\\ZELVORA>" + std::string(69, 'x'),
                            std::string(58, 'x'),
                            "Bad command or file name",
                            "",
                            "A:\\ZELVORA>",
                        }));
}

// The first Backspace takes the 77th character from row 2. The second has to step back to column
// 80 of row 1, where the z then goes.
TEST_F(ShellTest, BackspaceReachesBackOverAWrappedLine) {
  pc::scripted::ScriptedDriver& d = Start();
  d.Type(std::string(77, 'y'));  // "A:\>" and 76 fill row 1; the 77th stands on row 2
  d.Press("Backspace");
  d.Press("Backspace");
  d.Type("z");
  EXPECT_EQ(d.Row(1), "A:\\>" + std::string(75, 'y') + "z");
  // Also shows that the character erased from row 2 left nothing behind.
  EXPECT_EQ(d.Screen(), ScreenOf({"A:\\>" + std::string(75, 'y') + "z"}));
  // Filling column 80 moves the cursor on to the start of the next row at once, as it did before
  // the Backspaces.
  EXPECT_EQ(machine.video().CursorRow(), 2);
  EXPECT_EQ(machine.video().CursorColumn(), 1);
}

// "echo." prints an empty row in addition to the one that follows each command. With echo off,
// both the prompt and that blank row disappear, so the typed "echo" and "echo on" stand alone at
// the left edge until the prompt comes back.
TEST_F(ShellTest, EchoForms) {
  pc::scripted::ScriptedDriver& d = Start();
  for (const char* line : {"echo hello  world", "echo.", "echo", "echo off", "echo", "echo on"}) {
    d.TypeLine(line);
  }
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>echo hello  world",
                            "hello  world",
                            "",
                            "A:\\>echo.",
                            "",
                            "",
                            "A:\\>echo",
                            "ECHO is on",
                            "",
                            "A:\\>echo off",
                            "echo",
                            "ECHO is off",
                            "echo on",
                            "",
                            "A:\\>",
                        }));
}

// The blank row that normally precedes a prompt is left out when the screen has just been cleared.
TEST_F(ShellTest, ClsPutsThePromptOnTheFirstRow) {
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("echo something");
  d.TypeLine("cls");
  EXPECT_EQ(d.Screen(), ScreenOf({"A:\\>"}));
}

// The text ends at the 0x1A mark, and what follows it in the file stays hidden. The tab after
// "line" moves from column 4 to the next multiple of 8, which shows as four spaces.
TEST_F(ShellTest, TypeShowsTextUpToEndOfFileMark) {
  a.Write("NOTE.TXT", "line one\r\nline\ttwo\r\n\x1aNOT SHOWN");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("type note.txt");
  d.TypeLine("type missing.txt");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>type note.txt",
                            "line one",
                            "line    two",
                            "",
                            "A:\\>type missing.txt",
                            "File not found",
                            "",
                            "A:\\>",
                        }));
}

// A pattern such as *.bak deletes without asking, while *.* asks first. ERASE is the same command
// under another name; it finds nothing because DEL has already removed both files.
TEST_F(ShellTest, DelRemovesWhatMatchesAndAsksBeforeEverything) {
  a.Write("ONE.BAK", "1");
  a.Write("TWO.BAK", "2");
  a.Write("KEEP.TXT", "k");
  a.Write("LAST.TXT", "l");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("del *.bak");
  EXPECT_FALSE(a.Exists("ONE.BAK"));
  EXPECT_FALSE(a.Exists("TWO.BAK"));
  d.TypeLine("erase *.bak");
  d.TypeLine("del *.*");
  // The answer is a whole line with Enter. If a single key were enough, the Enter would reach the
  // prompt and add a row to the expected screen.
  d.TypeLine("n");
  // Checked between the two rounds, because after the second one the file is gone in any case.
  EXPECT_TRUE(a.Exists("KEEP.TXT"));
  d.TypeLine("del *.*");
  d.TypeLine("y");
  EXPECT_FALSE(a.Exists("KEEP.TXT"));
  EXPECT_FALSE(a.Exists("LAST.TXT"));
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>del *.bak",
                            "",
                            "A:\\>erase *.bak",
                            "File not found",
                            "",
                            "A:\\>del *.*",
                            "All files in directory will be deleted!",
                            "Are you sure (Y/N)?n",
                            "",
                            "A:\\>del *.*",
                            "All files in directory will be deleted!",
                            "Are you sure (Y/N)?y",
                            "",
                            "A:\\>",
                        }));
}

// The three files add up to 12345 + 300 + 1 = 12646 bytes, and 1457664 - 12646 leaves the 1445018
// bytes free. Sizes are thus counted to the byte, not in clusters, and the directory takes up
// nothing and isn't in the file count.
TEST_F(ShellTest, DirListsEntriesWithSizesDatesAndFreeSpace) {
  pc::dos::DriveConfig diskette;
  diskette.host_dir = a.path();
  diskette.diskette = true;
  // A fixed capacity makes the free space predictable.
  diskette.capacity = 1457664;
  machine.dos().MapDrive('A', diskette);
  a.MakeDir("ZELVORA");
  a.MakeDir("ZELVORA/DATA");
  a.Write("ZELVORA/ZELVORAN.EXE", std::string(12345, 'z'));
  a.Write("ZELVORA/CURRENT.AD", std::string(300, 'c'));
  a.Write("ZELVORA/README", "r");
  // The times cover the turns of the 12-hour clock: 14:05 is 2:05p, 0:30 is 12:30a and 12:00 is
  // 12:00p. The year 2001 shows as 01.
  a.Touch("ZELVORA/ZELVORAN.EXE", 1998, 7, 3, 14, 5);
  a.Touch("ZELVORA/CURRENT.AD", 1999, 12, 31, 0, 30);
  a.Touch("ZELVORA/README", 2001, 1, 2, 12, 0);
  a.Touch("ZELVORA/DATA", 1998, 6, 18, 9, 7);
  machine.dos().ChangeDirectory("\\ZELVORA");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("dir");
  // The totals cover just the matching file, but the free space is that of the whole disk and
  // stays the same.
  d.TypeLine("dir *.ad");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\ZELVORA>dir",
                            " Volume in drive A has no label",
                            " Directory of A:\\ZELVORA",
                            "",
                            "CURRENT  AD            300 12-31-99  12:30a",
                            "DATA         <DIR>         06-18-98   9:07a",
                            "README                   1 01-02-01  12:00p",
                            "ZELVORAN EXE         12345 07-03-98   2:05p",
                            "        3 file(s)          12646 bytes",
                            "                         1445018 bytes free",
                            "",
                            "A:\\ZELVORA>dir *.ad",
                            " Volume in drive A has no label",
                            " Directory of A:\\ZELVORA",
                            "",
                            "CURRENT  AD            300 12-31-99  12:30a",
                            "        1 file(s)            300 bytes",
                            "                         1445018 bytes free",
                            "",
                            "A:\\ZELVORA>",
                        }));
  // The rows so far and the next two listings would together come to 32, more than the 25 of the
  // screen, and the top would scroll away.
  d.TypeLine("cls");
  // A listing without entries keeps its heading but ends with "File not found", without the totals
  // and the free space.
  d.TypeLine("dir c:");
  d.TypeLine("dir *.cfg");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\ZELVORA>dir c:",
                            " Volume in drive C has no label",
                            " Directory of C:\\",
                            "",
                            "File not found",
                            "",
                            "A:\\ZELVORA>dir *.cfg",
                            " Volume in drive A has no label",
                            " Directory of A:\\ZELVORA",
                            "",
                            "File not found",
                            "",
                            "A:\\ZELVORA>",
                        }));
}

// An exit given through Execute ends that command alone, so a prompt can still be started
// afterwards. Typed at the prompt it ends the session, without a question as no program is
// resident.
TEST_F(ShellTest, ExitEndsThePromptButOnlyTheCommandInExecute) {
  machine.shell().Execute("exit");
  pc::scripted::ScriptedDriver& d = Start();
  EXPECT_FALSE(d.finished());
  d.TypeLine("exit");
  EXPECT_TRUE(d.finished());
}

}  // namespace
}  // namespace shell_test
