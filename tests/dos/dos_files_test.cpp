// Files and directories: error numbers, write protection, disk full, handles by byte position.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <ctime>
#include <functional>

#include "tests/dos/dos_test_support.h"

namespace {

using dostest::ErrorOf;
using dostest::HardDisk;
using dostest::TempDir;
using pc::dos::OpenMode;

class DosFilesTest : public ::testing::Test {
 protected:
  DosFilesTest() {
    c_.MakeDir("ZELVORA");
    c_.MakeDir("ZELVORA/DATA");
    c_.Write("ZELVORA/DEMO.CFG", "demo");
    dos_.MapDrive('C', HardDisk(c_.path()));
    dos_.ChangeDirectory("C:\\ZELVORA");
  }
  TempDir c_;
  pc::dos::Dos dos_;
};

TEST_F(DosFilesTest, ErrorNumbersOfMissingAndMisusedNames) {
  struct Case {
    const char* what;
    std::function<void(pc::dos::Dos&)> call;
    int error;
  };
  const Case cases[] = {
      {"open missing file", [](pc::dos::Dos& d) { d.Open("NONE.CFG", OpenMode::kInput); }, 53},
      {"read missing file", [](pc::dos::Dos& d) { d.ReadFile("NONE.CFG"); }, 53},
      {"open in missing dir", [](pc::dos::Dos& d) { d.Open("NODIR\\X.CFG", OpenMode::kInput); },
       76},
      {"create in missing dir", [](pc::dos::Dos& d) { d.WriteFile("NODIR\\X.CFG", "x"); }, 76},
      {"file as a dir", [](pc::dos::Dos& d) { d.Open("DEMO.CFG\\X", OpenMode::kInput); }, 76},
      {"open a directory", [](pc::dos::Dos& d) { d.Open("DATA", OpenMode::kInput); }, 75},
      {"replace a directory", [](pc::dos::Dos& d) { d.WriteFile("DATA", "x"); }, 75},
      {"open the root", [](pc::dos::Dos& d) { d.Open("C:\\", OpenMode::kBinary); }, 75},
      {"make existing dir", [](pc::dos::Dos& d) { d.MakeDirectory("DATA"); }, 75},
      {"make dir over a file", [](pc::dos::Dos& d) { d.MakeDirectory("demo.cfg"); }, 75},
      {"make the root", [](pc::dos::Dos& d) { d.MakeDirectory("C:\\"); }, 75},
      {"make dir, parent missing", [](pc::dos::Dos& d) { d.MakeDirectory("NODIR\\SUB"); }, 76},
      {"cd missing", [](pc::dos::Dos& d) { d.ChangeDirectory("NODIR"); }, 76},
      {"cd to a file", [](pc::dos::Dos& d) { d.ChangeDirectory("DEMO.CFG"); }, 76},
      {"delete missing", [](pc::dos::Dos& d) { d.Delete("NONE.CFG"); }, 53},
      {"delete no match", [](pc::dos::Dos& d) { d.Delete("*.XYZ"); }, 53},
      {"delete in missing dir", [](pc::dos::Dos& d) { d.Delete("NODIR\\X"); }, 76},
      {"delete a directory", [](pc::dos::Dos& d) { d.Delete("DATA"); }, 75},
      {"list missing dir", [](pc::dos::Dos& d) { d.List("NODIR\\*.*"); }, 76},
      {"host path in missing dir", [](pc::dos::Dos& d) { d.HostPath("NODIR\\X"); }, 76},
      {"unmapped drive", [](pc::dos::Dos& d) { d.ReadFile("Q:X.CFG"); }, 71},
      {"unmapped drive cd", [](pc::dos::Dos& d) { d.ChangeDirectory("Q:\\"); }, 71},
      {"unmapped drive free", [](pc::dos::Dos& d) { d.FreeSpace('Q'); }, 71},
      {"unmapped current drive", [](pc::dos::Dos& d) { d.SetCurrentDrive('Q'); }, 71},
      {"unmapped drive config", [](pc::dos::Dos& d) { d.Drive('Q'); }, 71},
      {"bad handle", [](pc::dos::Dos& d) { d.Read(99, 1); }, 52},
      {"close twice",
       [](pc::dos::Dos& d) {
         int h = d.Open("DEMO.CFG", OpenMode::kInput);
         d.Close(h);
         d.Close(h);
       },
       52},
      {"write to input file",
       [](pc::dos::Dos& d) { d.Write(d.Open("DEMO.CFG", OpenMode::kInput), "x"); }, 54},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { c.call(dos_); }), c.error) << c.what;
    dos_.CloseAll();
  }
  EXPECT_EQ(c_.Read("ZELVORA/DEMO.CFG"), "demo");
  EXPECT_TRUE(dos_.IsDirectory("DATA"));
}

TEST_F(DosFilesTest, NotReadyDriveIsError71Everywhere) {
  TempDir a;
  a.Write("X.TXT", "x");
  pc::dos::DriveConfig diskette = HardDisk(a.path());
  diskette.diskette = true;
  diskette.ready = false;
  dos_.MapDrive('A', diskette);
  const std::function<void()> calls[] = {
      [&] { dos_.ReadFile("A:X.TXT"); },       [&] { dos_.WriteFile("A:Y.TXT", "y"); },
      [&] { dos_.List("A:*.*"); },             [&] { dos_.Exists("A:X.TXT"); },
      [&] { dos_.ChangeDirectory("A:\\"); },   [&] { dos_.MakeDirectory("A:\\D"); },
      [&] { dos_.Delete("A:X.TXT"); },         [&] { dos_.FreeSpace('A'); },
      [&] { dos_.SetCurrentDrive('A'); },      [&] { dos_.HostPath("A:X.TXT"); },
  };
  for (const auto& call : calls) EXPECT_EQ(ErrorOf(call), pc::kDiskNotReady);
  EXPECT_EQ(dos_.CurrentDriveLetter(), 'C');
  // A drive whose host directory is gone is not ready either.
  dos_.MapDrive('B', HardDisk(a / "missing"));
  EXPECT_EQ(ErrorOf([&] { dos_.ReadFile("B:X.TXT"); }), pc::kDiskNotReady);
  // Inserting the diskette: ready again; taking it out under an open file.
  diskette.ready = true;
  dos_.MapDrive('A', diskette);
  int h = dos_.Open("A:X.TXT", OpenMode::kInput);
  diskette.ready = false;
  dos_.MapDrive('A', diskette);
  EXPECT_EQ(ErrorOf([&] { dos_.Read(h, 1); }), pc::kDiskNotReady);
  dos_.Close(h);
}

TEST_F(DosFilesTest, WriteProtectedDriveIsError70) {
  TempDir a;
  a.Write("DATA.DAT", "0123456789");
  a.MakeDir("SUB");
  pc::dos::DriveConfig diskette = HardDisk(a.path());
  diskette.diskette = true;
  diskette.write_protected = true;
  dos_.MapDrive('A', diskette);
  const std::function<void()> writes[] = {
      [&] { dos_.WriteFile("A:NEW.TXT", "x"); },
      [&] { dos_.WriteFile("A:DATA.DAT", "x"); },
      [&] { dos_.Open("A:DATA.DAT", OpenMode::kOutput); },
      [&] { dos_.Open("A:DATA.DAT", OpenMode::kAppend); },
      [&] { dos_.Open("A:NEW.DAT", OpenMode::kBinary); },
      [&] { dos_.Write(dos_.Open("A:DATA.DAT", OpenMode::kBinary), "x"); },
      [&] { dos_.Truncate(dos_.Open("A:DATA.DAT", OpenMode::kBinary), 2); },
      [&] { dos_.MakeDirectory("A:\\NEWDIR"); },
      [&] { dos_.Delete("A:DATA.DAT"); },
      [&] { dos_.Delete("A:*.*"); },
  };
  for (const auto& call : writes) {
    EXPECT_EQ(ErrorOf(call), pc::kPermissionDenied);
    dos_.CloseAll();
  }
  // Reading works, by stream or by byte position.
  EXPECT_EQ(dos_.ReadFile("A:DATA.DAT"), "0123456789");
  int h = dos_.Open("A:DATA.DAT", OpenMode::kBinary);
  dos_.Seek(h, 4);
  EXPECT_EQ(dos_.Read(h, 3), "456");
  dos_.Close(h);
  dos_.ChangeDirectory("A:SUB");
  EXPECT_EQ(dos_.CurrentDirectory('A'), "A:\\SUB");
  EXPECT_EQ(a.Read("DATA.DAT"), "0123456789");
  EXPECT_FALSE(a.Exists("NEW.TXT"));
  EXPECT_FALSE(a.Exists("NEWDIR"));
}

TEST_F(DosFilesTest, ReadOnlyHostFileOpensForBinaryReadingOnly) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
  c_.Write("ZELVORA/RO.DAT", "abc");
  ::chmod((c_ / "ZELVORA/RO.DAT").c_str(), 0444);
  EXPECT_EQ(ErrorOf([&] { dos_.WriteFile("RO.DAT", "x"); }), pc::kPermissionDenied);
  int h = dos_.Open("RO.DAT", OpenMode::kBinary);
  EXPECT_EQ(dos_.Read(h, 10), "abc");
  EXPECT_EQ(ErrorOf([&] { dos_.Write(h, "x"); }), pc::kPermissionDenied);
  dos_.Close(h);
}

TEST_F(DosFilesTest, SmallCapacityGivesDiskFull61) {
  TempDir a;
  a.Write("OLD.DAT", std::string(1000, 'o'));
  pc::dos::DriveConfig diskette = HardDisk(a.path());
  diskette.diskette = true;
  diskette.capacity = 1100;
  dos_.MapDrive('A', diskette);
  EXPECT_EQ(dos_.FreeSpace('A'), 100u);

  EXPECT_EQ(ErrorOf([&] { dos_.WriteFile("A:BIG.DAT", std::string(101, 'b')); }),
            pc::kDiskFull);
  EXPECT_FALSE(a.Exists("BIG.DAT"));  // no 0-byte leftover
  dos_.WriteFile("A:FITS.DAT", std::string(100, 'f'));
  EXPECT_EQ(dos_.FreeSpace('A'), 0u);
  // Replacing a file may use the space it held.
  dos_.WriteFile("A:OLD.DAT", std::string(1000, 'n'));
  EXPECT_EQ(ErrorOf([&] { dos_.WriteFile("A:OLD.DAT", std::string(1001, 'n')); }),
            pc::kDiskFull);
  EXPECT_EQ(a.Read("OLD.DAT"), std::string(1000, 'n'));  // refused before replacing

  dos_.Delete("A:FITS.DAT");
  EXPECT_EQ(dos_.FreeSpace('A'), 100u);
  int h = dos_.Open("A:SCAN.DAT", OpenMode::kBinary);
  dos_.Write(h, std::string(60, 's'));
  EXPECT_EQ(ErrorOf([&] { dos_.Write(h, std::string(41, 's')); }), pc::kDiskFull);
  EXPECT_EQ(dos_.Size(h), 60u);  // nothing of the refused write
  EXPECT_EQ(dos_.Position(h), 60u);
  // Overwriting in place needs no space; growing by the last 40 bytes fits exactly.
  dos_.Seek(h, 0);
  dos_.Write(h, std::string(100, 't'));
  EXPECT_EQ(dos_.Size(h), 100u);
  EXPECT_EQ(dos_.FreeSpace('A'), 0u);
  EXPECT_EQ(ErrorOf([&] { dos_.Write(h, "x"); }), pc::kDiskFull);
  EXPECT_EQ(ErrorOf([&] { dos_.Truncate(h, 101); }), pc::kDiskFull);
  dos_.Truncate(h, 10);
  EXPECT_EQ(dos_.FreeSpace('A'), 90u);
  dos_.Close(h);
  // Files in subdirectories count as used.
  dos_.MakeDirectory("A:\\SUB");
  dos_.WriteFile("A:\\SUB\\X.DAT", std::string(50, 'x'));
  EXPECT_EQ(dos_.FreeSpace('A'), 40u);
}

TEST_F(DosFilesTest, FreeSpaceIsTheHostsOrTheDiskettesCapacity) {
  struct statvfs vfs;
  ASSERT_EQ(::statvfs(c_.path().c_str(), &vfs), 0);
  uint64_t host_free = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  uint64_t free = dos_.FreeSpace('c');
  EXPECT_GT(free, 0u);
  EXPECT_LE(free, host_free + (64u << 20));
  EXPECT_GE(free + (64u << 20), host_free);

  TempDir a;
  a.Write("ZELVORA.EXE", std::string(4096, 'z'));
  pc::dos::DriveConfig diskette = HardDisk(a.path());
  diskette.diskette = true;
  diskette.capacity = 1457664;
  dos_.MapDrive('A', diskette);
  EXPECT_EQ(dos_.FreeSpace('A'), std::min<uint64_t>(1457664 - 4096, host_free));
}

TEST_F(DosFilesTest, BytePositionReadWriteAndEof) {
  int h = dos_.Open("SCAN.DAT", OpenMode::kBinary);
  EXPECT_EQ(dos_.Size(h), 0u);
  EXPECT_TRUE(dos_.Eof(h));
  dos_.Write(h, "ABCDEF");
  EXPECT_EQ(dos_.Position(h), 6u);
  EXPECT_TRUE(dos_.Eof(h));
  dos_.Seek(h, 2);
  EXPECT_FALSE(dos_.Eof(h));
  EXPECT_EQ(dos_.Read(h, 2), "CD");
  EXPECT_EQ(dos_.Position(h), 4u);
  EXPECT_EQ(dos_.Read(h, 10), "EF");  // shorter at the end
  EXPECT_TRUE(dos_.Eof(h));
  EXPECT_EQ(dos_.Read(h, 10), "");
  dos_.Seek(h, 1);
  dos_.Write(h, "xy");
  dos_.Seek(h, 10);  // past the end: a write there fills the gap with zeros
  EXPECT_TRUE(dos_.Eof(h));
  dos_.Write(h, "Z");
  EXPECT_EQ(dos_.Size(h), 11u);
  dos_.Seek(h, 0);
  EXPECT_EQ(dos_.Read(h, 100), std::string("AxyDEF\0\0\0\0Z", 11));
  dos_.Truncate(h, 3);
  EXPECT_EQ(dos_.Size(h), 3u);
  EXPECT_TRUE(dos_.Eof(h));
  dos_.Close(h);
  EXPECT_EQ(c_.Read("ZELVORA/SCAN.DAT"), "Axy");

  // Binary never shortens; output replaces; append writes at the end.
  h = dos_.Open("SCAN.DAT", OpenMode::kBinary);
  EXPECT_EQ(dos_.Size(h), 3u);
  EXPECT_EQ(dos_.Position(h), 0u);
  dos_.Close(h);
  h = dos_.Open("SCAN.DAT", OpenMode::kAppend);
  EXPECT_EQ(dos_.Position(h), 3u);
  dos_.Write(h, "12");
  dos_.Close(h);
  EXPECT_EQ(dos_.ReadFile("SCAN.DAT"), "Axy12");
  h = dos_.Open("NEW.TXT", OpenMode::kAppend);
  dos_.Write(h, "n");
  dos_.Close(h);
  EXPECT_EQ(c_.Read("ZELVORA/NEW.TXT"), "n");
  h = dos_.Open("SCAN.DAT", OpenMode::kOutput);
  EXPECT_EQ(dos_.Size(h), 0u);
  dos_.Write(h, "new");
  dos_.Close(h);
  EXPECT_EQ(dos_.ReadFile("SCAN.DAT"), "new");
  h = dos_.Open("SCAN.DAT", OpenMode::kInput);
  EXPECT_EQ(dos_.Read(h, 2), "ne");
  EXPECT_FALSE(dos_.Eof(h));
  EXPECT_EQ(dos_.Read(h, 2), "w");
  EXPECT_TRUE(dos_.Eof(h));
  dos_.Close(h);
}

TEST_F(DosFilesTest, CloseAllAndOpenFileCount) {
  EXPECT_EQ(dos_.OpenFileCount(), 0);
  int a = dos_.Open("DEMO.CFG", OpenMode::kInput);
  int b = dos_.Open("DEMO.CFG", OpenMode::kInput);
  int c = dos_.Open("OUT.TXT", OpenMode::kOutput);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(dos_.OpenFileCount(), 3);
  dos_.Close(b);
  EXPECT_EQ(dos_.OpenFileCount(), 2);
  EXPECT_EQ(ErrorOf([&] { dos_.Read(b, 1); }), 52);
  EXPECT_EQ(ErrorOf([&] { dos_.Delete("OUT.TXT"); }), pc::kPathFileAccessError);  // open
  dos_.CloseAll();
  EXPECT_EQ(dos_.OpenFileCount(), 0);
  for (int h : {a, c}) EXPECT_EQ(ErrorOf([&] { dos_.Eof(h); }), 52);
  dos_.Delete("OUT.TXT");
  EXPECT_FALSE(c_.Exists("ZELVORA/OUT.TXT"));
  // ReadFile and WriteFile leave nothing open, also when they fail.
  dos_.WriteFile("X.TXT", "x");
  dos_.ReadFile("X.TXT");
  ErrorOf([&] { dos_.ReadFile("NONE.TXT"); });
  EXPECT_EQ(dos_.OpenFileCount(), 0);
}

TEST_F(DosFilesTest, MakeDirectoryAndDeleteWithWildcards) {
  dos_.MakeDirectory("new");
  EXPECT_TRUE(c_.Exists("ZELVORA/NEW"));
  EXPECT_TRUE(dos_.IsDirectory("NEW"));
  dos_.MakeDirectory("C:\\ZELVORA\\NEW\\DEEPER");
  EXPECT_TRUE(dos_.IsDirectory("new\\deeper"));
  EXPECT_FALSE(dos_.IsDirectory("DEMO.CFG"));
  for (const char* name : {"A.BAK", "B.BAK", "C.TXT"}) dos_.WriteFile(name, name);
  c_.MakeDir("ZELVORA/D.BAK");
  dos_.Delete("*.bak");
  EXPECT_FALSE(dos_.Exists("A.BAK"));
  EXPECT_FALSE(dos_.Exists("B.BAK"));
  EXPECT_TRUE(dos_.Exists("C.TXT"));
  EXPECT_TRUE(dos_.IsDirectory("D.BAK"));  // directories are not deleted
  EXPECT_TRUE(dos_.Exists("*.TXT"));
  EXPECT_FALSE(dos_.Exists("*.BAK"));
}

}  // namespace

// Files take the machine's date, not the host's: only those created or written are restamped.
TEST_F(DosFilesTest, CreatedAndWrittenFilesTakeTheFileClock) {
  constexpr std::time_t kStamp = 900'000'000;
  dos_.SetFileClock([] { return kStamp; });
  c_.Write("ZELVORA/KEEP.TXT", "old");
  c_.Write("ZELVORA/GROW.TXT", "old");
  c_.Write("ZELVORA/CUT.TXT", "old");
  c_.Write("ZELVORA/REPLACED.TXT", "old");
  const auto stamp_of = [this](const std::string& name) {
    return dos_.List("C:\\ZELVORA\\" + name).at(0).modified;
  };
  const std::time_t host_time = stamp_of("KEEP.TXT");
  ASSERT_NE(host_time, kStamp);

  dos_.WriteFile("NEW.TXT", "new");
  dos_.WriteFile("REPLACED.TXT", "new");
  dos_.Close(dos_.Open("EMPTY.TXT", OpenMode::kOutput));
  int handle = dos_.Open("GROW.TXT", OpenMode::kAppend);
  dos_.Write(handle, "more");
  dos_.Close(handle);
  handle = dos_.Open("CUT.TXT", OpenMode::kBinary);
  dos_.Truncate(handle, 1);
  dos_.CloseAll();
  dos_.Close(dos_.Open("KEEP.TXT", OpenMode::kInput));
  dos_.Close(dos_.Open("KEEP.TXT", OpenMode::kBinary));
  dos_.Close(dos_.Open("KEEP.TXT", OpenMode::kAppend));

  for (const char* name : {"NEW.TXT", "REPLACED.TXT", "EMPTY.TXT", "GROW.TXT", "CUT.TXT"}) {
    EXPECT_EQ(stamp_of(name), kStamp) << name;
  }
  EXPECT_EQ(stamp_of("KEEP.TXT"), host_time);
}
