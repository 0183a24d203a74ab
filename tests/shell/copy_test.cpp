// COPY as the installation copy and the data logger use it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "pc/shell/impl.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// Host names of the regular files directly in a directory, sorted.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class CopyTest : public ShellTest {
 protected:
  CopyTest() {
    a.MakeDir("ZELVORA");
    a.MakeDir("ZELVORA/DATA");
    for (const char* name : {"ZELVORAN.EXE", "ZELTSR.EXE", "ZELTITLE.TXT", "ZELFONT.COM",
                             "ZFT.EXE", "INSTALL.EXE", "CURRENT.AD", "DEFAULT.AD", "ADX100.AD",
                             "DAS16.AD", "DEMO.EXE", "SHOWBG.EXE", "README", "HELP.TXT"}) {
      a.Write(std::string("ZELVORA/") + name, std::string("bytes of ") + name);
    }
    a.Write("ZELVORA/DATA/DEMO.CFG", "configuration");
    a.Write("ZELVORA/DATA/RUN1.DAT", std::string("\x00\x01\x1a\x02", 4));
    a.Write("ZELVORA/DATA/NOTES", "no extension");
    a.Touch("ZELVORA/ZELVORAN.EXE", 1998, 7, 3, 14, 5);
  }

  void Run(const std::string& line) { machine.shell().Execute(line); }
};

TEST_F(CopyTest, WorkingCopyOfTheInstaller) {
  Run("md C:\\zelvora");
  Run("md C:\\zelvora\\data");
  Run("A:");
  Run("cd \\zelvora");
  for (const char* line :
       {"copy ZE*.* C:\\zelvora", "copy ZF*.* C:\\zelvora", "copy current.ad C:\\zelvora",
        "copy I*.* C:\\zelvora", "copy demo.exe C:\\zelvora", "copy showbg.exe C:\\zelvora",
        "copy default.ad C:\\zelvora"}) {
    Run(line);
  }
  Run("cd \\zelvora\\data");
  Run("copy *.* C:\\zelvora\\data");

  EXPECT_EQ(FilesIn(c / "ZELVORA"),
            (std::vector<std::string>{"CURRENT.AD", "DEFAULT.AD", "DEMO.EXE", "INSTALL.EXE",
                                      "SHOWBG.EXE", "ZELFONT.COM", "ZELTITLE.TXT", "ZELTSR.EXE",
                                      "ZELVORAN.EXE", "ZFT.EXE"}));
  EXPECT_EQ(FilesIn(c / "ZELVORA/DATA"),
            (std::vector<std::string>{"DEMO.CFG", "NOTES", "RUN1.DAT"}));
  EXPECT_EQ(c.Read("ZELVORA/ZELTSR.EXE"), "bytes of ZELTSR.EXE");
  EXPECT_EQ(c.Read("ZELVORA/DATA/RUN1.DAT"), std::string("\x00\x01\x1a\x02", 4));
  struct stat source, copy;
  ASSERT_EQ(::stat((a / "ZELVORA/ZELVORAN.EXE").c_str(), &source), 0);
  ASSERT_EQ(::stat((c / "ZELVORA/ZELVORAN.EXE").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mtime, source.st_mtime);
}

TEST_F(CopyTest, CopyOntoAFileReplacesItUnderItsHostNameWithTheSourcesTime) {
  c.MakeDir("ZELVORA");
  c.Write("ZELVORA/zelvoran.exe", "an older copy, longer than the new one");
  Run("copy A:\\ZELVORA\\ZELVORAN.EXE C:\\ZELVORA");
  EXPECT_EQ(FilesIn(c / "ZELVORA"), std::vector<std::string>{"zelvoran.exe"});
  EXPECT_EQ(c.Read("ZELVORA/zelvoran.exe"), "bytes of ZELVORAN.EXE");
  struct stat source, copy;
  ASSERT_EQ(::stat((a / "ZELVORA/ZELVORAN.EXE").c_str(), &source), 0);
  ASSERT_EQ(::stat((c / "ZELVORA/zelvoran.exe").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mtime, source.st_mtime);
}

TEST_F(CopyTest, BackupCopyTakesEveryCardFileAndTheDFiles) {
  Run("md C:\\zelvora");
  Run("cd \\zelvora");
  Run("copy *.ad C:\\zelvora");
  Run("copy D*.* C:\\zelvora");
  EXPECT_EQ(FilesIn(c / "ZELVORA"),
            (std::vector<std::string>{"ADX100.AD", "CURRENT.AD", "DAS16.AD", "DEFAULT.AD",
                                      "DEMO.EXE"}));
}

TEST_F(CopyTest, WildcardCopyNamesEachFileAndCountsThem) {
  machine.dos().ChangeDirectory("\\ZELVORA");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("copy ZE*.* C:\\");
  d.TypeLine("copy current.ad c:");
  d.TypeLine("copy NOTHING.* C:\\");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\ZELVORA>copy ZE*.* C:\\",
                            "ZELFONT.COM",
                            "ZELTITLE.TXT",
                            "ZELTSR.EXE",
                            "ZELVORAN.EXE",
                            "        4 file(s) copied",
                            "",
                            "A:\\ZELVORA>copy current.ad c:",
                            "        1 file(s) copied",
                            "",
                            "A:\\ZELVORA>copy NOTHING.* C:\\",
                            "File not found",
                            "        0 file(s) copied",
                            "",
                            "A:\\ZELVORA>",
                        }));
}

TEST_F(CopyTest, DestinationForms) {
  Run("md C:\\zelvora");
  Run("C:");
  Run("cd \\zelvora");
  Run("A:");
  struct Case {
    const char* command;
    const char* host_file;  // under C
    const char* content;
  } cases[] = {
      {"copy \\zelvora\\help.txt C:", "ZELVORA/HELP.TXT", "bytes of HELP.TXT"},
      {"copy \\zelvora\\demo.exe C:\\", "DEMO.EXE", "bytes of DEMO.EXE"},
      {"copy \\zelvora\\install.exe C:\\zelvora\\", "ZELVORA/INSTALL.EXE", "bytes of INSTALL.EXE"},
      {"copy \\zelvora\\zft.exe C:\\zelvora\\transfer.exe", "ZELVORA/TRANSFER.EXE",
       "bytes of ZFT.EXE"},
      {"copy \\zelvora\\ze*.exe C:\\*.bak", "ZELTSR.BAK", "bytes of ZELTSR.EXE"},
      {"copy \\zelvora\\readme C:\\*.*", "README", "bytes of README"},
      {"copy \\zelvora\\default.ad C:\\zelvora\\n?w.*", "ZELVORA/NEW.AD", "bytes of DEFAULT.AD"},
      {"copy a:\\zelvora\\data C:\\", "DEMO.CFG", "configuration"},
  };
  for (const Case& test : cases) {
    Run(test.command);
    EXPECT_EQ(c.Read(test.host_file), test.content) << test.command;
  }
  EXPECT_EQ(c.Read("ZELVORAN.BAK"), "bytes of ZELVORAN.EXE");
}

TEST_F(CopyTest, SeveralFilesOntoOneNameAreJoined) {
  machine.dos().ChangeDirectory("\\ZELVORA\\DATA");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("copy *.* C:\\DATA");
  EXPECT_EQ(c.Read("DATA"), std::string("configurationno extension\x00\x01\x1a\x02", 29));
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\ZELVORA\\DATA>copy *.* C:\\DATA",
                            "DEMO.CFG",
                            "NOTES",
                            "RUN1.DAT",
                            "        1 file(s) copied",
                            "",
                            "A:\\ZELVORA\\DATA>",
                        }));
}

TEST_F(CopyTest, FilesJoinedOntoOneOfThemKeepItsBytesAtItsPlace) {
  const std::string one = "1\r\n", two = "22\x1a", six = "six";
  struct Case {
    const char* command;
    const char* host_file;  // under C
    std::string joined;
    std::vector<std::string> names;  // as COPY shows them
  } cases[] = {
      {"copy one.txt+two.txt+six.txt one.txt", "ONE.TXT", one + two + six,
       {"ONE.TXT", "TWO.TXT", "SIX.TXT"}},
      {"copy one.txt + two.txt + six.txt two.txt", "TWO.TXT", one + two + six,
       {"ONE.TXT", "TWO.TXT", "SIX.TXT"}},
      {"copy six.txt+ one.txt +two.txt two.txt", "TWO.TXT", six + one + two,
       {"SIX.TXT", "ONE.TXT", "TWO.TXT"}},
      {"copy *.txt one.txt", "ONE.TXT", one + six + two, {"ONE.TXT", "SIX.TXT", "TWO.TXT"}},
      {"copy *.txt six.txt", "SIX.TXT", one + six + two, {"ONE.TXT", "SIX.TXT", "TWO.TXT"}},
      {"copy *.txt two.txt", "TWO.TXT", one + six + two, {"ONE.TXT", "SIX.TXT", "TWO.TXT"}},
      // No destination, or a directory: the first source's name there.
      {"copy two.txt+one.txt", "TWO.TXT", two + one, {"TWO.TXT", "ONE.TXT"}},
      {"copy six.txt+t*.txt sub", "SUB/SIX.TXT", six + two, {"SIX.TXT", "TWO.TXT"}},
      // A name that matches nothing adds nothing.
      {"copy six.txt+none.txt+one.txt all.dat", "ALL.DAT", six + one, {"SIX.TXT", "ONE.TXT"}},
  };
  Run("md C:\\sub");
  Run("C:");
  pc::scripted::ScriptedDriver& d = Start();
  for (const Case& test : cases) {
    c.Write("ONE.TXT", one);
    c.Write("TWO.TXT", two);
    c.Write("SIX.TXT", six);
    d.TypeLine("cls");
    d.TypeLine(test.command);
    EXPECT_EQ(c.Read(test.host_file), test.joined) << test.command;
    std::vector<std::string> rows = {std::string("C:\\>") + test.command};
    rows.insert(rows.end(), test.names.begin(), test.names.end());
    rows.insert(rows.end(), {"        1 file(s) copied", "", "C:\\>"});
    EXPECT_EQ(d.Screen(), ScreenOf(rows)) << test.command;
  }
}

TEST_F(CopyTest, CopyOntoItselfIsRefused) {
  machine.dos().ChangeDirectory("\\ZELVORA");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("copy help.txt");
  d.TypeLine("copy help.txt a:\\zelvora\\HELP.TXT");
  d.TypeLine("copy h*.* .");
  EXPECT_EQ(a.Read("ZELVORA/HELP.TXT"), "bytes of HELP.TXT");
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\ZELVORA>copy help.txt",
                            "File cannot be copied onto itself",
                            "        0 file(s) copied",
                            "",
                            "A:\\ZELVORA>copy help.txt a:\\zelvora\\HELP.TXT",
                            "File cannot be copied onto itself",
                            "        0 file(s) copied",
                            "",
                            "A:\\ZELVORA>copy h*.* .",
                            "HELP.TXT",
                            "File cannot be copied onto itself",
                            "        0 file(s) copied",
                            "",
                            "A:\\ZELVORA>",
                        }));
}

TEST_F(CopyTest, CopyOntoTheSameHostFileByAnotherNameIsRefused) {
  // D: is A:'s host directory reached through a link to it; H.TXT is a hard link of HELP.TXT.
  HostDir links;
  ASSERT_EQ(::symlink(a.path().c_str(), (links / "A").c_str()), 0);
  pc::dos::DriveConfig same;
  same.host_dir = links / "A";
  machine.dos().MapDrive('D', same);
  ASSERT_EQ(::link((a / "ZELVORA/HELP.TXT").c_str(), (a / "ZELVORA/H.TXT").c_str()), 0);
  machine.dos().ChangeDirectory("\\ZELVORA");
  machine.dos().ChangeDirectory("D:\\ZELVORA");
  pc::scripted::ScriptedDriver& d = Start();
  std::vector<std::string> rows;
  for (const std::string line :
       {"copy help.txt d:", "copy a:\\zelvora\\help.txt d:.\\Help.Txt", "copy help.txt h.txt"}) {
    d.TypeLine(line);
    rows.insert(rows.end(), {"A:\\ZELVORA>" + line, "File cannot be copied onto itself",
                             "        0 file(s) copied", ""});
  }
  rows.push_back("A:\\ZELVORA>");
  EXPECT_EQ(d.Screen(), ScreenOf(rows));
  EXPECT_EQ(a.Read("ZELVORA/HELP.TXT"), "bytes of HELP.TXT");
}

TEST_F(CopyTest, FullOrProtectedDiskLeavesNoPartialFile) {
  a.Write("ZELVORA/BIG.DAT", std::string(500, 'b'));
  pc::dos::DriveConfig disk;
  disk.host_dir = c.path();
  disk.capacity = 100;
  machine.dos().MapDrive('C', disk);
  HostDir b;
  pc::dos::DriveConfig protected_disk;
  protected_disk.host_dir = b.path();
  protected_disk.diskette = true;
  protected_disk.write_protected = true;
  machine.dos().MapDrive('B', protected_disk);
  machine.dos().ChangeDirectory("\\ZELVORA");
  pc::scripted::ScriptedDriver& d = Start();
  d.TypeLine("copy big.dat c:\\");
  d.TypeLine("copy b*.* c:\\");
  d.TypeLine("copy help.txt b:");
  EXPECT_TRUE(FilesIn(c.path()).empty());
  EXPECT_TRUE(FilesIn(b.path()).empty());
  EXPECT_EQ(d.Screen(), ScreenOf({
                            "A:\\ZELVORA>copy big.dat c:\\",
                            "Insufficient disk space",
                            "        0 file(s) copied",
                            "",
                            "A:\\ZELVORA>copy b*.* c:\\",
                            "BIG.DAT",
                            "Insufficient disk space",
                            "        0 file(s) copied",
                            "",
                            "A:\\ZELVORA>copy help.txt b:",
                            "Write protect error",
                            "        0 file(s) copied",
                            "",
                            "A:\\ZELVORA>",
                        }));
  driver.reset();  // before drive B's directory goes
}

TEST(CopyTemplate, FillsNameAndExtensionApart) {
  struct Case {
    const char* name_template;
    const char* source;
    const char* result;
  } cases[] = {
      {"*.BAK", "ZELVORAN.EXE", "ZELVORAN.BAK"}, {"*.*", "README", "README"},
      {"*.*", "DEMO.CFG", "DEMO.CFG"},           {"?A*.*", "ZELTSR.EXE", "ZALTSR.EXE"},
      {"*", "DEMO.CFG", "DEMO"},                 {"NEW.*", "DEMO.CFG", "NEW.CFG"},
      {"*.?X", "RUN1.DAT", "RUN1.DX"},           {"ABCDEFGHIJ.*", "A.B", "ABCDEFGH.B"},
      {"*.TXT", "README", "README.TXT"},         {"???.*", "AB", "AB"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(pc::shell::ApplyNameTemplate(test.name_template, test.source), test.result)
        << test.name_template << " " << test.source;
  }
}

}  // namespace
}  // namespace shell_test
