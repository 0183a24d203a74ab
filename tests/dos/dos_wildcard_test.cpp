// Wildcard matching of 8.3 names, and listing directories by pattern.
#include <gtest/gtest.h>

#include "tests/dos/dos_test_support.h"

namespace {

using dostest::ErrorOf;
using dostest::HardDisk;
using dostest::TempDir;

TEST(MatchesWildcardTest, MatchesNameAndExtensionSeparately) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.*", "DEMO.CFG", true},
      {"*.*", "DEMO", true},  // also names without extension
      {"*.*", "A", true},
      {"ZE*.*", "ZELVORAN.EXE", true},
      {"ZE*.*", "ZELTSR", true},
      {"ZE*.*", "SHOWBG.EXE", false},
      {"*.ad", "DEFAULT.AD", true},
      {"*.AD", "current.ad", true},
      {"*.AD", "DEFAULT.ADX", false},
      {"*.AD", "AD", false},
      {"*.AD", "DEFAULT", false},
      {"*", "DEMO", true},  // no extension in the pattern: only names without one
      {"*", "DEMO.CFG", false},
      {"*.", "DEMO", true},
      {"*.", "DEMO.CFG", false},
      {"DEMO", "DEMO", true},
      {"DEMO", "DEMO.CFG", false},
      {"DEMO.CFG", "demo.cfg", true},
      {"DEMO?.CFG", "DEMO1.CFG", true},
      {"DEMO?.CFG", "DEMO.CFG", true},  // "?" also takes the blank end of a part, as on DOS
      {"DEMO?.CFG", "DEMO12.CFG", false},
      {"?.*", "A.TXT", true},
      {"?.*", "AB.TXT", false},
      {"????????.???", "ZELVORAN.EXE", true},
      {"D?MO.C?G", "DEMO.CFG", true},
      {"D?MO.C?G", "DAMO.CXG", true},
      {"D?MO.C?G", "DEMO.CF", false},
      {"*A.TXT", "XYZ.TXT", true},  // what follows "*" in a part does not count
      {"S*.DAT", "SCAN.DAT", true},
      {"S*.DAT", "SCAN.AMD", false},
      {"*.D*", "SCAN.DAT", true},
      {"*.D*", "SCAN", false},
      {"VERYLONGNAME.TEXT", "VERYLONG.TEX", true},  // the pattern is cut to 8.3 as well
      {"", "DEMO", false},
      {"*.*", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::dos::MatchesWildcard(c.pattern, c.name), c.match)
        << '"' << c.pattern << "\" against \"" << c.name << '"';
  }
}

// The host names mix upper and lower case, and each file holds its own name as its contents, so
// its size is known from the name. No drive is selected: the tests rely on C being current from
// the start.
class DosListTest : public ::testing::Test {
 protected:
  DosListTest() {
    c_.MakeDir("ZELVORA");
    c_.MakeDir("ZELVORA/data");
    for (const char* name : {"zelvoran.exe", "ZELTSR.EXE", "DEFAULT.AD", "current.ad", "DEMO.CFG",
                             "README", "data/SCAN.DAT"}) {
      c_.Write(std::string("ZELVORA/") + name, name);
    }
    dos_.MapDrive('C', HardDisk(c_.path()));
    dos_.ChangeDirectory("ZELVORA");
  }
  // The names are returned in the order List gives them, without sorting, so the tests that
  // compare them check the order too.
  std::vector<std::string> Names(const std::string& pattern) {
    std::vector<std::string> out;
    for (const pc::dos::DirEntry& e : dos_.List(pattern)) out.push_back(e.name);
    return out;
  }
  TempDir c_;
  pc::dos::Dos dos_;
};

TEST_F(DosListTest, ListsWhatThePatternMatches) {
  using V = std::vector<std::string>;
  struct Case {
    const char* pattern;
    V names;
  };
  // The expected order is that of the upper-case DOS names: CURRENT.AD comes first although
  // "current.ad" sorts after "DEFAULT.AD" on the host. An empty pattern and a bare "C:" list the
  // whole current directory, as "*.*" does. "*" finds DATA and README, the two names without an
  // extension. "..\*.*" gives the root, whose only entry is ZELVORA.
  const Case cases[] = {
      {"*.*", V{"CURRENT.AD", "DATA", "DEFAULT.AD", "DEMO.CFG", "README", "ZELTSR.EXE",
                "ZELVORAN.EXE"}},
      {"", V{"CURRENT.AD", "DATA", "DEFAULT.AD", "DEMO.CFG", "README", "ZELTSR.EXE",
             "ZELVORAN.EXE"}},
      {"C:\\ZELVORA\\*.AD", V{"CURRENT.AD", "DEFAULT.AD"}},
      {"ze*.*", V{"ZELTSR.EXE", "ZELVORAN.EXE"}},
      {"*", V{"DATA", "README"}},
      {"DEMO.CFG", V{"DEMO.CFG"}},
      {"demo.cfgx", V{"DEMO.CFG"}},
      {"NONE.CFG", V{}},
      {"*.XYZ", V{}},
      {"DATA", V{"SCAN.DAT"}},  // a directory lists its entries
      {"data\\", V{"SCAN.DAT"}},
      {"C:DATA\\*.DAT", V{"SCAN.DAT"}},
      {"..\\*.*", V{"ZELVORA"}},
      {"C:\\", V{"ZELVORA"}},
      {"C:", V{"CURRENT.AD", "DATA", "DEFAULT.AD", "DEMO.CFG", "README", "ZELTSR.EXE",
               "ZELVORAN.EXE"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.pattern), c.names) << c.pattern;
  // A pattern without matches gives an empty list, as NONE.CFG does above, but a missing directory
  // is an error. A wildcard in the directory part is refused as a bad name before it can match
  // anything.
  EXPECT_EQ(ErrorOf([&] { dos_.List("NODIR\\*.*"); }), pc::kPathNotFound);
  EXPECT_EQ(ErrorOf([&] { dos_.List("*\\*.*"); }), pc::kBadFileName);
}

TEST_F(DosListTest, EntriesCarrySizeKindAndTime) {
  std::vector<pc::dos::DirEntry> list = dos_.List("*.*");
  // Six files and the directory DATA make seven entries. The check is an ASSERT because the lines
  // below index the list.
  ASSERT_EQ(list.size(), 7u);
  for (const pc::dos::DirEntry& e : list) {
    EXPECT_EQ(e.directory, e.name == "DATA") << e.name;
    EXPECT_GT(e.modified, 0) << e.name;
  }
  EXPECT_EQ(list[0].name, "CURRENT.AD");
  EXPECT_EQ(list[0].size, std::string("current.ad").size());
  // The second entry is DATA, and a directory has size 0.
  EXPECT_EQ(list[1].size, 0u);
}

}  // namespace
