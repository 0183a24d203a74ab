// The outside programs that the installer runs: the viewer, diskcopy and the font loader; and
// the program file bytes that name a program.
#include "shell_fixture.h"

namespace shell_test {
namespace {

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

std::vector<std::string> NumberedRows(int first, int last) {
  std::vector<std::string> rows;
  for (int i = first; i <= last; ++i) rows.push_back("line " + std::to_string(i));
  return rows;
}

TEST_F(ShellTest, ViewerShowsAPageAtATime) {
  a.Write("HELP.TXT", NumberedLines(30));
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("view help.txt");
  std::vector<std::string> page = NumberedRows(1, 24);
  page.push_back("-- more --");
  EXPECT_EQ(d.Screen(), ScreenOf(page));
  d.Press("Space");
  page = NumberedRows(25, 30);
  page.resize(24);
  page.push_back("-- end --");
  EXPECT_EQ(d.Screen(), ScreenOf(page));
  d.Press("Enter");
  EXPECT_EQ(d.Screen(), ScreenOf({"A:\\>"}));
}

TEST_F(ShellTest, ViewerEndsOnEscAndReportsAMissingFile) {
  a.Write("README.TXT", NumberedLines(60));
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("view readme.txt");
  d.Press("Esc");
  d.TypeLine("VIEW.EXE nope.txt");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>VIEW.EXE nope.txt",
                            "File not found - nope.txt",
                            "",
                            "A:\\>",
                        }));
}

TEST_F(ShellTest, DiskcopyOnOneDrivePromptsAndChangesNothing) {
  a.Write("ZELVORA.TXT", "kept");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("diskcopy A: A:");
  d.Press("Space");
  d.Press("Space");
  d.Type("y");
  d.Press("Space");
  d.Press("Space");
  d.Type("x");  // neither yes nor no
  d.Type("n");
  EXPECT_EQ(a.Read("ZELVORA.TXT"), "kept");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>diskcopy A: A:",
                            "",
                            "Insert SOURCE diskette in drive A:",
                            "",
                            "Press any key to continue . . .",
                            "",
                            "Insert TARGET diskette in drive A:",
                            "",
                            "Press any key to continue . . .",
                            "",
                            "Copy another diskette (Y/N)? Y",
                            "",
                            "Insert SOURCE diskette in drive A:",
                            "",
                            "Press any key to continue . . .",
                            "",
                            "Insert TARGET diskette in drive A:",
                            "",
                            "Press any key to continue . . .",
                            "",
                            "Copy another diskette (Y/N)? N",
                            "",
                            "A:\\>",
                        }));
}

TEST_F(ShellTest, DiskcopyRefusesAHardDisk) {
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("diskcopy c: c:");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>diskcopy c: c:",
                            "Invalid drive specification",
                            "Specified drive does not exist",
                            "or is non-removable",
                            "",
                            "A:\\>",
                        }));
}

TEST_F(ShellTest, DiskcopyOntoAnotherDriveCopiesEveryFile) {
  HostDir b;
  pc::dos::DriveConfig second;
  second.host_dir = b.path();
  second.diskette = true;
  machine.dos().MapDrive('B', second);
  a.MakeDir("ZELVORA");
  a.Write("ZELVORA/DEMO.EXE", "demo");
  a.Write("README", "read me");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("diskcopy a: b:");
  d.Press("Space");
  d.Press("Space");
  d.Type("n");
  EXPECT_EQ(b.Read("README"), "read me");
  EXPECT_EQ(b.Read("ZELVORA/DEMO.EXE"), "demo");
  driver.reset();  // before drive B's directory goes
}

TEST_F(ShellTest, FontLoaderRunsFromItsFileAndReturnsAtOnce) {
  WriteProgramFile(a, "ZELFONT.COM", "zelfont");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("zelfont.com");
  d.TypeLine("cd c:\\");
  d.TypeLine("c:zelfont");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\>zelfont.com",
                            "",
                            "A:\\>cd c:\\",
                            "",
                            "A:\\>c:zelfont",
                            "Bad command or file name",
                            "",
                            "A:\\>",
                        }));
}

TEST(ProgramFile, BytesCarryTheIdentity) {
  const std::string bytes = pc::ProgramRegistry::ProgramFileBytes("zeltsr");
  EXPECT_EQ(bytes.substr(0, 24), "MZZELPC-PROGRAM:zeltsr\r\n");
  EXPECT_EQ(pc::ProgramRegistry::IdentityOf(bytes), "zeltsr");
  for (const std::string& other : {std::string(), std::string("MZ"),
                                   std::string("MZZELPC-PROGRAM:\r\n"),
                                   std::string("MZZELPC-PROGRAM:zeltsr"),
                                   std::string("XXZELPC-PROGRAM:zeltsr\r\n"),
                                   std::string("MZZELPC-PROGRAM:zel tsr\r\n"),
                                   std::string("MZ\x90\x00\x03\x00ZELPC-PROGRAM:zeltsr\r\n", 28)}) {
    EXPECT_EQ(pc::ProgramRegistry::IdentityOf(other), std::nullopt) << other;
  }
}

TEST(ProgramFile, RegistryCreatesOnlyWhatIsRegistered) {
  pc::ProgramRegistry registry;
  pc::shell::RegisterStandInPrograms(registry);
  EXPECT_TRUE(registry.Has("zelfont"));
  EXPECT_NE(registry.Create("view"), nullptr);
  EXPECT_NE(registry.Create("diskcopy"), registry.Create("diskcopy"));  // a fresh program each time
  EXPECT_FALSE(registry.Has("zelvoran"));
  EXPECT_EQ(registry.Create("zelvoran"), nullptr);
}

}  // namespace
}  // namespace shell_test
