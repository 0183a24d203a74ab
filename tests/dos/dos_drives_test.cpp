// Drives, the current drive and the current directory of each drive.
#include <gtest/gtest.h>

#include "tests/dos/dos_test_support.h"

namespace {

using dostest::ErrorOf;
using dostest::HardDisk;
using dostest::TempDir;

TEST(DosDrivesTest, CurrentDriveIsTheFirstReadyMappedDriveUntilSet) {
  TempDir a, c, d;
  pc::dos::Dos dos;
  EXPECT_EQ(dos.CurrentDriveLetter(), 'C');
  EXPECT_TRUE(dos.DriveLetters().empty());
  dos.MapDrive('d', HardDisk(d.path()));
  EXPECT_EQ(dos.CurrentDriveLetter(), 'D');
  dos.MapDrive('C', HardDisk(c.path()));
  EXPECT_EQ(dos.CurrentDriveLetter(), 'C');
  EXPECT_EQ(dos.CurrentDrive(), 2);
  pc::dos::DriveConfig no_diskette = HardDisk(a.path());
  no_diskette.diskette = true;
  no_diskette.ready = false;
  dos.MapDrive('A', no_diskette);
  EXPECT_EQ(dos.CurrentDriveLetter(), 'C');  // A has no diskette
  pc::dos::DriveConfig diskette = no_diskette;
  diskette.ready = true;
  dos.MapDrive('A', diskette);
  EXPECT_EQ(dos.CurrentDriveLetter(), 'A');
  EXPECT_EQ(dos.CurrentDrive(), 0);
  EXPECT_EQ(dos.DriveLetters(), (std::vector<char>{'A', 'C', 'D'}));
  EXPECT_TRUE(dos.HasDrive('a'));
  EXPECT_FALSE(dos.HasDrive('B'));
  EXPECT_TRUE(dos.Drive('A').diskette);
  EXPECT_EQ(dos.Drive('c').host_dir, c.path());

  dos.SetCurrentDrive('d');
  EXPECT_EQ(dos.CurrentDriveLetter(), 'D');
  dos.MapDrive('B', HardDisk(a.path()));  // once set, mapping changes nothing
  EXPECT_EQ(dos.CurrentDriveLetter(), 'D');
  EXPECT_EQ(ErrorOf([&] { dos.SetCurrentDrive('Q'); }), pc::kDiskNotReady);
  EXPECT_EQ(dos.CurrentDriveLetter(), 'D');
}

TEST(DosDrivesTest, CurrentDirectoryForms) {
  TempDir a, c;
  c.MakeDir("ZELVORA");
  c.MakeDir("ZELVORA/DATA");
  a.MakeDir("DATA");
  pc::dos::Dos dos;
  dos.MapDrive('A', HardDisk(a.path()));
  dos.MapDrive('C', HardDisk(c.path()));
  EXPECT_EQ(dos.CurrentDirectory(), "A:\\");
  EXPECT_EQ(dos.CurrentDirectory('c'), "C:\\");
  EXPECT_EQ(ErrorOf([&] { dos.CurrentDirectory('Q'); }), pc::kDiskNotReady);

  struct Step {
    const char* cd;  // nullptr: change the current drive to `drive`
    char drive;
    const char* current;  // CurrentDirectory() afterwards
    const char* a;        // CurrentDirectory('A')
    const char* c;        // CurrentDirectory('C')
  };
  const Step steps[] = {
      {nullptr, 'C', "C:\\", "A:\\", "C:\\"},
      {"zelvora", 'C', "C:\\ZELVORA", "A:\\", "C:\\ZELVORA"},
      {"A:\\DATA", 'C', "C:\\ZELVORA", "A:\\DATA", "C:\\ZELVORA"},  // only A's directory
      {"DATA", 'C', "C:\\ZELVORA\\DATA", "A:\\DATA", "C:\\ZELVORA\\DATA"},
      {"..", 'C', "C:\\ZELVORA", "A:\\DATA", "C:\\ZELVORA"},
      {"A:..", 'C', "C:\\ZELVORA", "A:\\", "C:\\ZELVORA"},
      {"a:data", 'C', "C:\\ZELVORA", "A:\\DATA", "C:\\ZELVORA"},
      {nullptr, 'A', "A:\\DATA", "A:\\DATA", "C:\\ZELVORA"},
      {"C:DATA", 'A', "A:\\DATA", "A:\\DATA", "C:\\ZELVORA\\DATA"},  // relative to C's own
      {"\\", 'A', "A:\\", "A:\\", "C:\\ZELVORA\\DATA"},
      {"C:", 'A', "A:\\", "A:\\", "C:\\ZELVORA\\DATA"},
      {"C:/zelvora/", 'A', "A:\\", "A:\\", "C:\\ZELVORA"},
      {"C:\\..\\..\\..", 'A', "A:\\", "A:\\", "C:\\"},
  };
  for (const Step& s : steps) {
    if (s.cd == nullptr) {
      dos.SetCurrentDrive(s.drive);
    } else {
      dos.ChangeDirectory(s.cd);
    }
    std::string what = s.cd != nullptr ? s.cd : std::string(1, s.drive);
    EXPECT_EQ(dos.CurrentDriveLetter(), s.drive) << what;
    EXPECT_EQ(dos.CurrentDirectory(), s.current) << what;
    EXPECT_EQ(dos.CurrentDirectory('A'), s.a) << what;
    EXPECT_EQ(dos.CurrentDirectory('C'), s.c) << what;
  }
  // A failed change leaves the directory as it was.
  EXPECT_EQ(ErrorOf([&] { dos.ChangeDirectory("C:\\ZELVORA\\NONE"); }), pc::kPathNotFound);
  EXPECT_EQ(dos.CurrentDirectory('C'), "C:\\");
}

TEST(DosDrivesTest, RelativePathsUseTheirDrivesDirectory) {
  TempDir a, c;
  c.MakeDir("ZELVORA");
  c.Write("ZELVORA/DEMO.CFG", "c");
  a.MakeDir("DATA");
  a.Write("DATA/DEMO.CFG", "a");
  pc::dos::Dos dos;
  dos.MapDrive('A', HardDisk(a.path()));
  dos.MapDrive('C', HardDisk(c.path()));
  dos.SetCurrentDrive('C');
  dos.ChangeDirectory("ZELVORA");
  dos.ChangeDirectory("A:DATA");
  EXPECT_EQ(dos.ReadFile("DEMO.CFG"), "c");
  EXPECT_EQ(dos.ReadFile("A:DEMO.CFG"), "a");
  EXPECT_EQ(dos.FullPath("A:DEMO.CFG"), "A:\\DATA\\DEMO.CFG");
  EXPECT_EQ(dos.HostPath("A:DEMO.CFG"), a / "DATA/DEMO.CFG");
  EXPECT_EQ(dos.HostPath("C:\\"), c.path());
  // Mapping another directory to a drive starts it at its root.
  TempDir other;
  dos.MapDrive('A', HardDisk(other.path()));
  EXPECT_EQ(dos.CurrentDirectory('A'), "A:\\");
}

}  // namespace
