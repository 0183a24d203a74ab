// Sequential text files on DOS drives.
#include "pc/runtime/text_file.h"

#include <gtest/gtest.h>

#include "tests/dos/dos_test_support.h"

namespace {

using dostest::ErrorOf;
using dostest::HardDisk;
using dostest::TempDir;

// The writer gathers its items in memory and WriteSequentialFile puts them on the drive in one
// step, so the file must equal writer.bytes().
TEST(TextFileTest, WritesWhatTheWriterHoldsAndReadsItBack) {
  TempDir c;
  pc::dos::Dos dos;
  dos.MapDrive('C', HardDisk(c.path()));
  pc::runtime::SequentialWriter writer;
  writer.WriteText("DEMO");
  writer.WriteInteger(12);
  writer.WriteSingle(0.5f);
  writer.EndLine();
  pc::runtime::WriteSequentialFile(dos, "demo.cfg", writer);
  EXPECT_EQ(c.Read("DEMO.CFG"), writer.bytes());
  EXPECT_EQ(dos.OpenFileCount(), 0);

  pc::runtime::SequentialReader reader = pc::runtime::ReadSequentialFile(dos, "C:\\DEMO.CFG");
  // The file is already closed before the first item is read, so the reader works from contents it
  // has taken in and holds no DOS file open.
  EXPECT_EQ(dos.OpenFileCount(), 0);
  EXPECT_EQ(reader.ReadText(), "DEMO");
  EXPECT_EQ(reader.ReadInteger(), 12);
  EXPECT_EQ(reader.ReadSingle(), 0.5f);
  EXPECT_TRUE(reader.AtEnd());

  // Replacing writes the new contents only.
  pc::runtime::SequentialWriter shorter;
  // One integer takes fewer bytes than the three items before it, so any old bytes left at the end
  // would show in the comparison.
  shorter.WriteInteger(1);
  pc::runtime::WriteSequentialFile(dos, "DEMO.CFG", shorter);
  EXPECT_EQ(c.Read("DEMO.CFG"), shorter.bytes());
}

TEST(TextFileTest, ErrorsAreTheDosOnes) {
  TempDir c;
  pc::dos::Dos dos;
  dos.MapDrive('C', HardDisk(c.path()));
  EXPECT_EQ(ErrorOf([&] { pc::runtime::ReadSequentialFile(dos, "NONE.CFG"); }), pc::kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { pc::runtime::ReadSequentialFile(dos, "NODIR\\A.CFG"); }),
            pc::kPathNotFound);
  pc::runtime::SequentialWriter writer;
  writer.WriteText("x");
  EXPECT_EQ(ErrorOf([&] { pc::runtime::WriteSequentialFile(dos, "A|B", writer); }),
            pc::kBadFileName);
  // A is mapped to the same host directory as C, with only the protection added. The refusal thus
  // comes from the drive's setting and not from the rights on the host directory.
  pc::dos::DriveConfig protect = HardDisk(c.path());
  protect.write_protected = true;
  dos.MapDrive('A', protect);
  EXPECT_EQ(ErrorOf([&] { pc::runtime::WriteSequentialFile(dos, "A:X.CFG", writer); }),
            pc::kPermissionDenied);
  // None of the failed reads and writes above may leave a file open.
  EXPECT_EQ(dos.OpenFileCount(), 0);
}

}  // namespace
