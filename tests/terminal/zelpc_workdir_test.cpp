// zelpc's working directory: the user's files are never deleted or overwritten, drive A: keeps
// what was written to it, and one zelpc at a time works on a directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/host_dir.h"
#include "tests/support/host_files.h"
#include "tests/support/zelpc_run.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadHostFile;
using testsupport::RunZelpc;
using testsupport::WriteHostFile;
using Outcome = testsupport::ZelpcOutcome;

constexpr const char* kMarker = "zelpc-workdir.txt";

// Every file and folder under `root` with its bytes ("/" for a folder).
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    tree[name] = entry.is_directory() ? "/" : ReadHostFile(entry.path());
  }
  return tree;
}

// Files as "path" -> bytes; a path ending in '/' is a folder.
void MakeTree(const fs::path& root, const std::map<std::string, std::string>& files) {
  fs::create_directories(root);
  for (const auto& [name, bytes] : files) {
    if (name.back() == '/') {
      fs::create_directories(root / name);
    } else {
      fs::create_directories((root / name).parent_path());
      WriteHostFile(root / name, bytes);
    }
  }
}

// zelpc placed as an installed tree would hold it (bin/zelpc, share/zelvora/dist), so that the
// distribution disk can be taken away or spoilt.
std::string PlaceProgram(const fs::path& root) {
  fs::create_directories(root / "bin");
  const fs::path program = root / "bin" / "zelpc";
  std::error_code ec;
  fs::create_hard_link(ZEL_ZELPC_BINARY, program, ec);
  if (ec) fs::copy_file(ZEL_ZELPC_BINARY, program);
  return program.string();
}

// Gives every folder at and under `root` the mode `folders` and every file `files`.
void SetModes(const fs::path& root, fs::perms folders, fs::perms files) {
  fs::permissions(root, folders);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    fs::permissions(entry.path(), entry.is_directory() ? folders : files);
  }
}

// The distribution disk of this build in an installed tree under `root` (see PlaceProgram).
fs::path PlaceDistributionDisk(const fs::path& root) {
  const fs::path dist = root / "share" / "zelvora" / "dist";
  fs::create_directories(dist.parent_path());
  fs::copy(fs::path(ZEL_SOURCE_DIR) / "dist", dist, fs::copy_options::recursive);
  return dist;
}

class ZelpcWorkDirTest : public ::testing::Test {
 protected:
  std::string Script(const std::string& text) {
    const std::string path = dir_ / "script.txt";
    WriteHostFile(path, text);
    return path;
  }
  Outcome Start(const fs::path& work, const std::string& script,
                const std::string& program = ZEL_ZELPC_BINARY) {
    return RunZelpc({"--workdir", work.string(), "--script", Script(script)}, program);
  }

  testsupport::HostDir dir_;
  const fs::path work_ = dir_ / "work";
};

TEST_F(ZelpcWorkDirTest, ADirectoryZelpcDidNotMakeIsRefusedAndKeptByteForByte) {
  const std::vector<std::map<std::string, std::string>> layouts = {
      {{"A/KEEP.TXT", "mine\r\n"}},
      {{"A/ZELVORA/KEEP.TXT", "mine"}, {"C/", ""}, {"notes.txt", "a user's notes\n"}},
      {{"C/KEEP.TXT", "mine"}},
      {{"A/", ""}, {"C/", ""}},  // no ZELVORA in A: not a disk an earlier zelpc made
  };
  for (const auto& layout : layouts) {
    fs::remove_all(work_);
    MakeTree(work_, layout);
    const auto before = Tree(work_);
    const Outcome run = Start(work_, "screen\n");
    EXPECT_EQ(run.status, 1) << layout.begin()->first;
    EXPECT_NE(run.err.find("holds files zelpc did not make"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Tree(work_), before) << layout.begin()->first;
  }
}

TEST_F(ZelpcWorkDirTest, AnEmptyDirectoryOrAnEarlierZelpcsIsTakenOverWithItsFiles) {
  const std::vector<std::map<std::string, std::string>> layouts = {
      {},
      {{"A/ZELVORA/DATA/05140307.DAT", "an earlier scan"}, {"C/MINE.TXT", "mine"}},
  };
  for (const auto& layout : layouts) {
    fs::remove_all(work_);
    MakeTree(work_, layout);
    const Outcome run = Start(work_, "line dir c:\nscreen\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("A:\\ZELVORA>dir c:"), std::string::npos) << run.out;
    const auto after = Tree(work_);
    for (const auto& [name, bytes] : layout) EXPECT_EQ(after.at(name), bytes.empty() ? "/" : bytes);
    EXPECT_TRUE(fs::exists(work_ / kMarker));
    // A whole distribution disk in the empty directory; an earlier A: kept as it was.
    EXPECT_EQ(fs::is_regular_file(work_ / "A" / "ZELVORA" / "ZELTSR.EXE"), layout.empty());
  }
}

TEST_F(ZelpcWorkDirTest, ABackgroundRunsScanDataFileIsKeptAtTheNextStart) {
  // zeltsr logs every 5 seconds; after its 6 scans it writes the scan data file.
  Outcome run = Start(work_, "line zeltsr\nadvance 40\nline copy \\zelvora\\readme.txt c:\\\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path data = work_ / "A" / "ZELVORA" / "DATA";
  std::vector<fs::path> scans;
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.path().extension() == ".DAT") scans.push_back(entry.path());
  }
  ASSERT_EQ(scans.size(), 1u) << "no scan data file in " << data;
  const std::string scan_bytes = ReadHostFile(scans[0]);
  const auto before = Tree(work_);

  run = Start(work_, "line dir data\nscreen\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(scans[0].stem().string() + " DAT"), std::string::npos) << run.out;
  EXPECT_EQ(ReadHostFile(scans[0]), scan_bytes);
  EXPECT_EQ(Tree(work_), before) << "A: and C: as the first run left them";
}

TEST_F(ZelpcWorkDirTest, ASecondZelpcOnTheDirectoryIsRefusedWhileTheFirstRuns) {
  // However the marker is treated meanwhile: the lock is the directory's.
  struct Treatment {
    const char* name;
    std::function<void(const fs::path&)> treat;
    const char* added;  // to the marker's text once the third zelpc has started
  };
  const std::vector<Treatment> treatments = {
      {"kept", [](const fs::path&) {}, ""},
      {"removed", [](const fs::path& marker) { fs::remove(marker); }, ""},
      {"saved anew",
       [](const fs::path& marker) {
         const fs::path saved = marker.string() + ".new";
         WriteHostFile(saved, ReadHostFile(marker) + "edited\n");
         fs::rename(saved, marker);
       },
       "edited\n"},
  };
  for (const auto& [treatment, treat, added] : treatments) {
    fs::remove_all(work_);
    testsupport::RunningZelpc first({"--workdir", work_.string(), "--script", "-"});
    first.Feed("line echo first is up\nscreen\n");
    ASSERT_TRUE(first.WaitForOutput("\nfirst is up")) << treatment;
    const std::string text = ReadHostFile(work_ / kMarker);
    treat(work_ / kMarker);

    const Outcome second = Start(work_, "line echo second\nscreen\n");
    EXPECT_EQ(second.status, 1) << treatment;
    EXPECT_NE(second.err.find("the working directory " + work_.string() +
                              " is in use by another zelpc (give another --workdir)"),
              std::string::npos)
        << treatment << ": " << second.err;
    EXPECT_EQ(second.out, "") << treatment;

    first.EndInput();
    EXPECT_EQ(first.Finish().status, 0) << treatment;
    const Outcome third = Start(work_, "line echo third\nscreen\n");
    EXPECT_EQ(third.status, 0) << treatment << ": the lock goes with the first zelpc: " << third.err;
    EXPECT_EQ(ReadHostFile(work_ / kMarker), text + added) << treatment;
  }
}

TEST_F(ZelpcWorkDirTest, AMarkerThatIsALinkIsRefusedAndWhatItNamesIsLeftAlone) {
  const fs::path outside = dir_ / "outside.txt";
  for (const bool target_exists : {true, false}) {
    fs::remove_all(work_);
    fs::remove(outside);
    if (target_exists) WriteHostFile(outside, "");  // an empty marker would be written
    fs::create_directories(work_);
    fs::create_symlink(outside, work_ / kMarker);

    const Outcome run = Start(work_, "screen\n");
    EXPECT_EQ(run.status, 1) << target_exists;
    EXPECT_NE(run.err.find((work_ / kMarker).string() + " is a symbolic link"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(fs::exists(outside) ? "a file of " + ReadHostFile(outside) : "nothing",
              target_exists ? "a file of " : "nothing");
    EXPECT_TRUE(fs::is_symlink(work_ / kMarker));
    EXPECT_FALSE(fs::exists(work_ / "A"));
  }
}

TEST_F(ZelpcWorkDirTest, AMissingDistributionDiskIsReportedBeforeAnythingIsWritten) {
  const std::string program = PlaceProgram(dir_ / "moved");
  Outcome run = Start(work_, "screen\n", program);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the distribution disk " + (dir_ / "moved/share/zelvora/dist") +
                         " is missing"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(work_));

  // A directory of zelpc's whose A: was removed for a fresh copy: still nothing is written.
  ASSERT_EQ(Start(work_, "screen\n").status, 0);
  fs::remove_all(work_ / "A");
  const auto before = Tree(work_);
  run = Start(work_, "screen\n", program);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("is missing"), std::string::npos) << run.err;
  EXPECT_EQ(Tree(work_), before);
}

TEST_F(ZelpcWorkDirTest, ACopyCutShortLeavesNoDriveA) {
  const std::string program = PlaceProgram(dir_ / "tree");
  const fs::path dist = PlaceDistributionDisk(dir_ / "tree");
  const fs::path fifo = dist / "ZELVORA" / "DATA" / "PIPE";  // a file that cannot be copied
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);

  Outcome run = Start(work_, "screen\n", program);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot copy the distribution disk"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(work_ / "A"));
  EXPECT_FALSE(fs::exists(work_ / "A.incomplete"));

  fs::remove(fifo);
  run = Start(work_, "line dir\nscreen\n", program);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("ZELTSR   EXE"), std::string::npos) << run.out;
}

TEST_F(ZelpcWorkDirTest, AReadOnlyInstalledDiskGivesDriveATheUsersOwnModes) {
  const std::string program = PlaceProgram(dir_ / "tree");
  const fs::path dist = PlaceDistributionDisk(dir_ / "tree");
  SetModes(dist, fs::perms(0555), fs::perms(0444));  // as a package store installs it
  const mode_t user_mask = umask(027);
  Outcome run = Start(work_, "screen\n", program);
  umask(user_mask);
  SetModes(dist, fs::perms(0755), fs::perms(0644));  // so that the test can remove it
  ASSERT_EQ(run.status, 0) << run.err;

  // Root ignores mode bits, so the bits themselves tell whether the user could write.
  const fs::path a = work_ / "A";
  const auto octal = [](const fs::path& path) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(fs::status(path).permissions()));
    return std::string(text);
  };
  EXPECT_EQ(octal(a), "0750");
  for (const auto& entry : fs::recursive_directory_iterator(a)) {
    EXPECT_EQ(octal(entry.path()), entry.is_directory() ? "0750" : "0640") << entry.path();
  }

  // Onto a file of the disk and into a folder of it (as a user who is not root, the real proof).
  run = Start(work_,
              "line copy readme.txt+help.txt readme.txt\n"
              "line copy help.txt data\\new.txt\n"
              "screen\n",
              program);
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path zelvora = dist / "ZELVORA";
  EXPECT_EQ(ReadHostFile(a / "ZELVORA" / "readme.txt"),
            ReadHostFile(zelvora / "readme.txt") + ReadHostFile(zelvora / "help.txt"));
  EXPECT_EQ(ReadHostFile(a / "ZELVORA" / "DATA" / "NEW.TXT"), ReadHostFile(zelvora / "help.txt"));
}

}  // namespace
