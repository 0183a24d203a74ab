// Path resolution: clean DOS names, 8.3 cutting, refused names, case-insensitive host matching,
// and hostile paths that must stay inside the drive's host directory.
#include <gtest/gtest.h>

#include "tests/dos/dos_test_support.h"

namespace {

using dostest::ErrorOf;
using dostest::HardDisk;
using dostest::TempDir;

// Drive C: holds ZELVORA\DATA and is current, with \ZELVORA as its directory, so a bare name in
// these tests means C:\ZELVORA\name. Drive A: is empty and stays at its root.
class DosPathTest : public ::testing::Test {
 protected:
  DosPathTest() {
    c_.MakeDir("ZELVORA");
    c_.MakeDir("ZELVORA/DATA");
    dos_.MapDrive('C', HardDisk(c_.path()));
    dos_.MapDrive('A', HardDisk(a_.path()));
    dos_.SetCurrentDrive('C');
    dos_.ChangeDirectory("\\ZELVORA");
  }
  TempDir c_;
  TempDir a_;
  pc::dos::Dos dos_;
};

// FullPath works on the name and does not need the file: hardly any of these exist on the host.
TEST_F(DosPathTest, FullPathCleansNames) {
  struct Case {
    const char* path;
    const char* full;
  };
  const Case cases[] = {
      {"DEMO.CFG", "C:\\ZELVORA\\DEMO.CFG"},
      {"demo.cfg", "C:\\ZELVORA\\DEMO.CFG"},
      {"data/demo.cfg", "C:\\ZELVORA\\DATA\\DEMO.CFG"},
      {"\\ZELVORA\\.\\DATA\\..\\X.DAT", "C:\\ZELVORA\\X.DAT"},
      {"..", "C:\\"},
      {"..\\..\\..\\etc\\passwd", "C:\\ETC\\PASSWD"},
      {"C:\\..\\..", "C:\\"},
      {"C:\\..\\..\\ZELVORA", "C:\\ZELVORA"},
      {"/etc/passwd", "C:\\ETC\\PASSWD"},
      {"c:data", "C:\\ZELVORA\\DATA"},
      {"A:DEMO.CFG", "A:\\DEMO.CFG"},
      {"a:\\x\\..\\y", "A:\\Y"},
      {"C:\\", "C:\\"},
      {"C:", "C:\\ZELVORA"},
      {"\\\\ZELVORA\\\\DATA\\", "C:\\ZELVORA\\DATA"},
      // 8.3 as DOS takes it: the name cut to 8, the extension to 3.
      {"VERYLONGNAME.TEXT", "C:\\ZELVORA\\VERYLONG.TEX"},
      {"ZELVORANX.CFGX", "C:\\ZELVORA\\ZELVORAN.CFG"},
      {"\\LONGDIRECTORY\\A.B", "C:\\LONGDIRE\\A.B"},
      {"DEMO.", "C:\\ZELVORA\\DEMO"},
      {"DEMO    .CFG", "C:\\ZELVORA\\DEMO.CFG"},
      {"  DEMO.CFG   ", "C:\\ZELVORA\\DEMO.CFG"},
      {"*.*", "C:\\ZELVORA\\*.*"},
      {"$~!#%&'(.)-@", "C:\\ZELVORA\\$~!#%&'(.)-@"},
  };
  for (const Case& c : cases) {
    std::string full;
    // The error is checked apart from the text, so a refused name is reported as such and not just
    // as an empty path.
    EXPECT_EQ(ErrorOf([&] { full = dos_.FullPath(c.path); }), 0) << c.path;
    EXPECT_EQ(full, c.full) << c.path;
  }
}

TEST_F(DosPathTest, NamesDosRefusesAreError64) {
  // Held as std::string because the last name contains a zero byte: the length 8 counts ZEL, the
  // zero and VORA, where a plain C string would end after ZEL and pass as a good name.
  const std::string bad[] = {
      "",         "   ",        "A.B.C",     "A B.CFG",  ".CFG",        "...",
      "X\\...\\Y", "A|B",        "A<B",       "A>B",      "A\"B",         "A+B",
      "A,B",      "A;B",        "A=B",       "A[B]",     "C:\\A:B",     "1:\\X",
      "AB:X",     "CON",        "con.txt",   "LPT1",     "NUL.DAT",     "COM2",
      "A\x01",     "\xE9T\xE9",  "DATA\\*\\X", "?\\X",     std::string("ZEL\0VORA", 8),
  };
  for (const std::string& name : bad) {
    EXPECT_EQ(ErrorOf([&] { dos_.FullPath(name); }), pc::kBadFileName) << name;
    EXPECT_EQ(ErrorOf([&] { dos_.Open(name, pc::dos::OpenMode::kOutput); }), pc::kBadFileName)
        << name;
  }
  // Wildcards are names only where a pattern is taken.
  for (const char* name : {"*.CFG", "DEMO?.CFG", "*"}) {
    // FullPath accepts "*.*" in the test above; these calls need one definite name and refuse it.
    EXPECT_EQ(ErrorOf([&] { dos_.Open(name, pc::dos::OpenMode::kOutput); }), pc::kBadFileName)
        << name;
    EXPECT_EQ(ErrorOf([&] { dos_.MakeDirectory(name); }), pc::kBadFileName) << name;
    EXPECT_EQ(ErrorOf([&] { dos_.ChangeDirectory(name); }), pc::kBadFileName) << name;
  }
  // A refused Open must not leave a handle taken.
  EXPECT_EQ(dos_.OpenFileCount(), 0);
}

TEST_F(DosPathTest, HostNamesMatchWhateverTheirCase) {
  c_.Write("ZELVORA/demo.cfg", "lower");
  c_.MakeDir("ZELVORA/Data2");
  c_.Write("ZELVORA/Data2/Scan.Dat", "mixed");
  // Empty contents mark a name that must not be found. SCAN.DATX is cut to SCAN.DAT before the
  // host is searched, so it finds Scan.Dat.
  const std::pair<const char*, const char*> cases[] = {
      {"DEMO.CFG", "lower"},          {"demo.cfg", "lower"},
      {"Demo.Cfg", "lower"},          {"DATA2\\SCAN.DAT", "mixed"},
      {"data2/scan.dat", "mixed"},    {"C:\\ZELVORA\\DATA2\\SCAN.DATX", "mixed"},
      {"DEMOXXXX.CFG", ""},  // a different name
  };
  for (const auto& c : cases) {
    const char* path = c.first;
    const char* contents = c.second;
    std::string got;
    int error = ErrorOf([&] { got = dos_.ReadFile(path); });
    if (*contents == '\0') {
      EXPECT_EQ(error, pc::kFileNotFound) << path;
    } else {
      EXPECT_EQ(error, 0) << path;
      EXPECT_EQ(got, contents) << path;
    }
  }
  // Replacing a file keeps its host name; a new one gets the upper-case DOS name.
  dos_.WriteFile("Demo.CFG", "new");
  EXPECT_EQ(c_.Read("ZELVORA/demo.cfg"), "new");
  EXPECT_FALSE(c_.Exists("ZELVORA/DEMO.CFG"));
  // The directory part is matched to the host's Data2, while the new last part is made in upper
  // case.
  dos_.WriteFile("data2\\new.dat", "n");
  dos_.MakeDirectory("data2\\subdir");
  EXPECT_TRUE(c_.Exists("ZELVORA/Data2/NEW.DAT"));
  EXPECT_TRUE(c_.Exists("ZELVORA/Data2/SUBDIR"));
  EXPECT_EQ(dos_.HostPath("DATA2\\SCAN.DAT"), c_ / "ZELVORA/Data2/Scan.Dat");
  // For a file that is not there, HostPath gives the name it would be created under.
  EXPECT_EQ(dos_.HostPath("DATA2\\LATER.DAT"), c_ / "ZELVORA/Data2/LATER.DAT");
}

TEST_F(DosPathTest, NamesDifferingOnlyInCaseMeanTheFirstInByteOrder) {
  c_.Write("ZELVORA/readme.txt", "lower");
  c_.Write("ZELVORA/ReadMe.txt", "mixed");
  // The two names first differ at the second letter of "ReadMe" only after 'R' and 'r' have
  // settled it: 'R' (0x52) comes before 'r' (0x72).
  EXPECT_EQ(dos_.ReadFile("README.TXT"), "mixed");  // "ReadMe.txt" < "readme.txt"
  c_.Write("ZELVORA/README.TXT", "upper");
  EXPECT_EQ(dos_.ReadFile("readme.txt"), "upper");
  // Three host files now share one DOS name, and the listing shows it once.
  std::vector<pc::dos::DirEntry> list = dos_.List("README.*");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "README.TXT");
  EXPECT_EQ(list[0].size, 5u);
  // A link does not count, even when it would come first.
  ::unlink((c_ / "ZELVORA/README.TXT").c_str());
  // The link leads to readme.txt, so following it would read "lower"; "mixed" shows that it was
  // passed over for ReadMe.txt.
  c_.Link("readme.txt", "ZELVORA/README.TXT");
  EXPECT_EQ(dos_.ReadFile("readme.txt"), "mixed");
}

TEST_F(DosPathTest, HostNamesThatAreNot83AreNotSeen) {
  // Names given to DOS are cut to 8.3, but host names are not: a host file whose name would need
  // cutting is left out. "ninechars" has nine letters with no extension, and "toolong.text" has
  // four in its extension.
  for (const char* name : {"longfilename.txt", ".hidden", "a.b.c", "trail.", "with space",
                           "toolong.text", "ninechars"}) {
    c_.Write(std::string("ZELVORA/") + name, "x");
  }
  c_.Write("ZELVORA/OK.TXT", "x");
  std::vector<pc::dos::DirEntry> list = dos_.List("*.*");
  std::vector<std::string> names;
  for (const pc::dos::DirEntry& e : list) names.push_back(e.name);
  // DATA is the directory made by the fixture.
  EXPECT_EQ(names, (std::vector<std::string>{"DATA", "OK.TXT"}));
  // "TOOLONG.TEXT" is cut to "TOOLONG.TEX", which is not there.
  EXPECT_EQ(ErrorOf([&] { dos_.ReadFile("toolong.text"); }), pc::kFileNotFound);
}

TEST_F(DosPathTest, HostilePathsStayInsideTheDrive) {
  TempDir outside;
  outside.Write("passwd", "SECRET");
  outside.MakeDir("etc");
  outside.Write("etc/passwd", "SECRET");
  c_.MakeDir("ETC");
  // The file inside the drive and those outside hold different text, so the contents read tell
  // which one a path reached.
  c_.Write("ETC/PASSWD", "INSIDE");
  c_.Link(outside.path(), "ZELVORA/link");        // a directory link out of the drive
  c_.Link(outside / "passwd", "ZELVORA/linkf");    // a file link out of the drive
  c_.Link(outside.path(), "OUT");                 // exactly the upper-case DOS name
  c_.Link(c_ / "ETC", "ZELVORA/inlink");          // even a link within the drive is not followed

  const std::string hostile[] = {
      "..\\..\\..\\etc\\passwd", "../../../../etc/passwd", "C:\\..\\..\\etc\\passwd",
      "/etc/passwd",             "\\ETC\\PASSWD",          "C:..\\..\\ETC\\PASSWD",
  };
  for (const std::string& path : hostile) {
    EXPECT_EQ(dos_.ReadFile(path), "INSIDE") << path;
    std::string host = dos_.HostPath(path);
    EXPECT_EQ(host, c_ / "ETC/PASSWD") << path;
  }
  // The last path is the outside directory's own host path, which DOS must look up from the root
  // of the drive.
  const std::string through_links[] = {
      "LINK\\PASSWD", "link\\etc\\passwd", "\\OUT\\PASSWD", "INLINK\\PASSWD",
      ("\\" + outside.path() + "\\passwd"),
  };
  for (const std::string& path : through_links) {
    // A link in the directory part counts as a missing directory, hence path not found. A link as
    // the last part, such as LINKF below, gives file not found.
    EXPECT_EQ(ErrorOf([&] { dos_.ReadFile(path); }), pc::kPathNotFound) << path;
    EXPECT_EQ(ErrorOf([&] { dos_.WriteFile(path, "PWNED"); }), pc::kPathNotFound) << path;
    EXPECT_EQ(ErrorOf([&] { dos_.Delete(path); }), pc::kPathNotFound) << path;
    // HostPath has to refuse as well, since its caller would otherwise get a host path that leads
    // through the link.
    EXPECT_EQ(ErrorOf([&] { dos_.HostPath(path); }), pc::kPathNotFound) << path;
    EXPECT_FALSE(dos_.Exists(path)) << path;
  }
  for (const char* dir : {"LINK", "\\OUT", "INLINK"}) {
    EXPECT_EQ(ErrorOf([&] { dos_.ChangeDirectory(dir); }), pc::kPathNotFound) << dir;
    EXPECT_EQ(ErrorOf([&] { dos_.List(std::string(dir) + "\\*.*"); }), pc::kPathNotFound) << dir;
    EXPECT_EQ(ErrorOf([&] { dos_.MakeDirectory(std::string(dir) + "\\NEW"); }),
              pc::kPathNotFound)
        << dir;
    EXPECT_FALSE(dos_.IsDirectory(dir)) << dir;
  }
  // The file link is not a file DOS sees; writing the name makes a new file inside the drive.
  EXPECT_EQ(ErrorOf([&] { dos_.ReadFile("LINKF"); }), pc::kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { dos_.Delete("LINKF"); }), pc::kFileNotFound);
  // Opening for binary succeeds although no such file is seen: the host name LINKF differs from
  // the link's "linkf", so a file can be made beside it.
  EXPECT_EQ(ErrorOf([&] { dos_.Open("LINKF", pc::dos::OpenMode::kBinary); }), 0);
  // Closes the handle from the Open above, so that WriteFile meets no open file.
  dos_.CloseAll();
  dos_.WriteFile("LINKF", "PWNED");
  EXPECT_EQ(c_.Read("ZELVORA/LINKF"), "PWNED");
  // A link holding the exact name cannot be replaced through it: error 75, link left alone.
  EXPECT_EQ(ErrorOf([&] { dos_.WriteFile("\\OUT", "PWNED"); }), pc::kPathFileAccessError);
  // Unlike "linkf", the link OUT already has the very name a new entry would get, so nothing can
  // be made beside it.
  EXPECT_EQ(ErrorOf([&] { dos_.MakeDirectory("\\OUT"); }), pc::kPathFileAccessError);
  // Links are not listed.
  for (const pc::dos::DirEntry& e : dos_.List("C:\\ZELVORA\\*.*")) {
    EXPECT_NE(e.name, "LINK");
    EXPECT_NE(e.name, "INLINK");
  }
  for (const pc::dos::DirEntry& e : dos_.List("C:\\")) EXPECT_NE(e.name, "OUT");
  // Checked after all the writes and deletes above, to show that none reached the outside files.
  EXPECT_EQ(outside.Read("passwd"), "SECRET");
  EXPECT_EQ(outside.Read("etc/passwd"), "SECRET");
  // The current directory never leaves the root either.
  dos_.ChangeDirectory("..\\..\\..");
  // One step up from \ZELVORA is the root, and the two further steps stay there.
  EXPECT_EQ(dos_.CurrentDirectory(), "C:\\");
}

TEST_F(DosPathTest, DirectoryListingsFollowTheHost) {
  // Looked up before the file exists, so that a kept "not there" would be caught when the host
  // adds it.
  EXPECT_FALSE(dos_.Exists("LATER.TXT"));
  // A pattern that matches nothing gives an empty list, not an error.
  EXPECT_TRUE(dos_.List("LATER.*").empty());
  c_.Write("ZELVORA/later.txt", "x");
  EXPECT_TRUE(dos_.Exists("LATER.TXT"));
  EXPECT_EQ(dos_.List("LATER.*").size(), 1u);
  ::unlink((c_ / "ZELVORA/later.txt").c_str());
  EXPECT_FALSE(dos_.Exists("LATER.TXT"));
}

}  // namespace
