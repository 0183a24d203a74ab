// The names DOS keeps of a directory between lookups: after changes on the host, and after its
// own, DOS sees what it would see if it listed the directory afresh.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

#include "tests/dos/dos_test_support.h"

namespace {

using dostest::ErrorOf;
using dostest::HardDisk;
using dostest::TempDir;

// Sets a directory's times a minute back, so that a listing of it is kept for later lookups.
void Age(const std::string& dir) {
  const timespec old{std::time(nullptr) - 60, 0};
  const timespec times[2] = {old, old};
  // ASSERT_EQ leaves only this helper when it fails; the calling test is marked failed but carries
  // on.
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), times, 0), 0);
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st;
}

bool Same(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What DOS reads under each name: the contents, or "error N".
std::string Seen(pc::dos::Dos& dos, std::initializer_list<const char*> names) {
  // Each name adds "NAME=result " with a space after it, the last one too, so expected strings end
  // in a space: "DEMO.CFG=error 53 ".
  std::string out;
  for (const char* name : names) {
    std::string contents;
    const int error = ErrorOf([&] { contents = dos.ReadFile(name); });
    out += std::string(name) + "=" + (error == 0 ? contents : "error " + std::to_string(error)) +
           " ";
  }
  return out;
}

// Drive C: on a fresh host directory, DOS in its C:\DIR.
struct Disk {
  Disk() {
    host.MakeDir("DIR");
    dos.MapDrive('C', HardDisk(host.path()));
    dos.ChangeDirectory("C:\\DIR");
  }
  // Members are destroyed in reverse order, so `dos` goes before the host directory it maps.
  TempDir host;
  pc::dos::Dos dos;
};

TEST(DosNamesKeptTest, ChangesOnTheHostAfterALookupAreSeen) {
  struct Case {
    // `before` sets up the host files, `change` alters them once DOS has looked both names up, and
    // `seen` is what the next lookup must give.
    const char* what;
    std::function<void(const TempDir&)> before, change;
    const char* seen;
  };
  const Case cases[] = {
      {"a lower-case twin made for a name that was not there", [](const TempDir&) {},
       [](const TempDir& c) { c.Write("DIR/later.txt", "twin"); },
       "LATER.TXT=twin DEMO.CFG=error 53 "},
      {"a spelling that comes first in byte order",
       [](const TempDir& c) { c.Write("DIR/demo.cfg", "lower"); },
       [](const TempDir& c) { c.Write("DIR/Demo.cfg", "mixed"); },
       "LATER.TXT=error 53 DEMO.CFG=mixed "},
      {"a file removed", [](const TempDir& c) { c.Write("DIR/demo.cfg", "lower"); },
       [](const TempDir& c) { ::unlink((c / "DIR/demo.cfg").c_str()); },
       "LATER.TXT=error 53 DEMO.CFG=error 53 "},
      {"a file renamed", [](const TempDir& c) { c.Write("DIR/demo.cfg", "lower"); },
       [](const TempDir& c) {
         ::rename((c / "DIR/demo.cfg").c_str(), (c / "DIR/later.TXT").c_str());
       },
       "LATER.TXT=lower DEMO.CFG=error 53 "},
      {"the first spelling made a link",
       [](const TempDir& c) {
         // "Demo.cfg" sorts before "demo.cfg" because 'D' (0x44) is less than 'd' (0x64), so
         // "mixed" is what DOS sees until the change.
         c.Write("DIR/Demo.cfg", "mixed");
         c.Write("DIR/demo.cfg", "lower");
       },
       [](const TempDir& c) {
         ::unlink((c / "DIR/Demo.cfg").c_str());
         // The link points at demo.cfg, so "mixed" is gone from the directory and must no longer
         // be read.
         c.Link(c / "DIR/demo.cfg", "DIR/Demo.cfg");
       },
       "LATER.TXT=error 53 DEMO.CFG=lower "},
      {"a twin made and the directory's time put back", [](const TempDir&) {},
       [](const TempDir& c) {
         // Making the file moves the directory's modification time. Putting that back leaves the
         // change time as the sign that something happened, since utimensat cannot set it and
         // itself moves it to the present.
         const struct stat before = StatOf(c / "DIR");
         c.Write("DIR/later.txt", "twin");
         const timespec times[2] = {before.st_atim, before.st_mtim};
         // A host whose change times are coarse may need a moment to tell this change apart.
         for (int i = 0; i < 100; ++i) {
           ::utimensat(AT_FDCWD, (c / "DIR").c_str(), times, 0);
           if (!Same(StatOf(c / "DIR").st_ctim, before.st_ctim)) break;
           std::this_thread::sleep_for(std::chrono::milliseconds(5));
         }
         // Shows that the time really went back; otherwise the case would pass on the modification
         // time alone.
         EXPECT_TRUE(Same(StatOf(c / "DIR").st_mtim, before.st_mtim));
       },
       "LATER.TXT=twin DEMO.CFG=error 53 "},
  };
  for (const Case& c : cases) {
    // A new disk for each case, so no files or kept names carry over.
    Disk d;
    c.before(d.host);
    // Ageing has to follow `before`, as making files in the directory brings its time up to now.
    Age(d.host / "DIR");
    // Looked up twice before the change, so that names already kept can be used, including the
    // answer that LATER.TXT is not there. The results are not checked.
    Seen(d.dos, {"LATER.TXT", "DEMO.CFG"});
    Seen(d.dos, {"LATER.TXT", "DEMO.CFG"});
    c.change(d.host);
    EXPECT_EQ(Seen(d.dos, {"LATER.TXT", "DEMO.CFG"}), c.seen) << c.what;
  }
}

TEST(DosNamesKeptTest, ItsOwnChangesAreSeenAndSoAreTheHostsBetweenThem) {
  Disk d;
  d.host.Write("DIR/Demo.cfg", "mixed");
  d.host.Write("DIR/demo.cfg", "lower");
  Age(d.host / "DIR");
  EXPECT_EQ(Seen(d.dos, {"DEMO.CFG"}), "DEMO.CFG=mixed ");
  d.dos.Delete("DEMO.CFG");  // the first spelling goes: the next is seen
  EXPECT_EQ(Seen(d.dos, {"DEMO.CFG"}), "DEMO.CFG=lower ");
  d.dos.Delete("demo.cfg");
  EXPECT_FALSE(d.dos.Exists("DEMO.CFG"));

  d.dos.WriteFile("A.TXT", "a");
  // If DOS took the directory's new time as the work of its own writes alone, this file would be
  // missed.
  d.host.Write("DIR/later.txt", "host");  // between two changes of its own
  d.dos.WriteFile("A.TXT", "a again");
  d.dos.MakeDirectory("SUB");
  EXPECT_EQ(Seen(d.dos, {"A.TXT", "LATER.TXT"}), "A.TXT=a again LATER.TXT=host ");
  EXPECT_TRUE(d.dos.IsDirectory("SUB"));
  // The same again, with a delete as DOS's next change instead of a write.
  d.host.Write("DIR/b.txt", "host b");
  d.dos.Delete("A.TXT");
  EXPECT_EQ(Seen(d.dos, {"A.TXT", "B.TXT"}), "A.TXT=error 53 B.TXT=host b ");
}

TEST(DosNamesKeptTest, MoreDirectoriesThanAreKeptStayRight) {
  Disk d;
  // Has to exceed the number of directories whose names DOS keeps at once, or the test no longer
  // reaches the case it is named for.
  constexpr int kDirectories = 12;
  for (int i = 0; i < kDirectories; ++i) {
    const std::string dir = "DIR/D" + std::to_string(i);
    d.host.MakeDir(dir);
    // Contents differ by directory, so names taken from the wrong one show up as a wrong number.
    d.host.Write(dir + "/name.txt", "in " + std::to_string(i));
    Age(d.host / dir);
  }
  // The second round comes back to each directory after the eleven others have been visited.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kDirectories; ++i) {
      const std::string name = "D" + std::to_string(i) + "\\NAME.TXT";
      EXPECT_EQ(d.dos.ReadFile(name), "in " + std::to_string(i)) << name;
    }
  }
  for (int i = 0; i < kDirectories; i += 2) {
    ::unlink((d.host / ("DIR/D" + std::to_string(i) + "/name.txt")).c_str());
  }
  for (int i = 0; i < kDirectories; ++i) {
    const std::string name = "D" + std::to_string(i) + "\\NAME.TXT";
    // The even directories lost their file and the odd ones kept it: D0\NAME.TXT is gone,
    // D1\NAME.TXT is there.
    EXPECT_EQ(d.dos.Exists(name), i % 2 == 1) << name;
  }
}

}  // namespace
