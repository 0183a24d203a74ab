// Whole-file writes: a write the host refuses (a full disk, a file-size limit) leaves the old file
// byte for byte and nothing else; links, modes, owners and open handles stay as they were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dos/dos_test_support.h"

namespace {

using dostest::ErrorOf;
using dostest::HardDisk;
using dostest::TempDir;

// Runs `body` in a forked child and gives back what it returned; "child failed" when it did not
// end well. The child never returns into the test.
std::string InChild(const std::function<std::string()>& body) {
  int out[2];
  if (::pipe(out) != 0) return "child failed: pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    std::string report;
    try {
      report = body();
    } catch (...) {
      report = "child failed: exception";
    }
    for (size_t done = 0; done < report.size();) {
      const ssize_t n = ::write(out[1], report.data() + done, report.size() - done);
      if (n <= 0) ::_exit(1);
      done += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(out[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
    report.append(buffer, static_cast<size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return "child failed: " + report;
  }
  return report;
}

bool WriteText(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// In a child: a user and mount namespace of its own (as `unshare -Urm` makes), and a tmpfs of
// `size` on `dir`. Empty when done, else why not.
std::string MountSmallTmpfs(const std::string& dir, const char* size) {
  const uid_t uid = ::getuid();
  const gid_t gid = ::getgid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
    return std::string("no user and mount namespace: ") + std::strerror(errno);
  }
  if (!WriteText("/proc/self/setgroups", "deny") ||
      !WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
    return "no identity map in the user namespace";
  }
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("zel-test", dir.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0) {
    return std::string("no tmpfs: ") + std::strerror(errno);
  }
  return {};
}

// Fills the file system of `path` to the last byte.
void FillUp(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  const std::string chunk(4096, 'f');
  for (size_t left = chunk.size(); left > 0;) {
    const ssize_t n = ::write(fd, chunk.data(), left);
    if (n > 0) continue;
    left /= 2;  // the last blocks, as far as they go
  }
  ::close(fd);
}

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteHost(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every entry of a directory but `except`, sorted, a line each: its name, its number of links
// and its bytes, quoted, or "COUNT*BYTE" when it is one byte many times over (exact, and short to
// compare).
std::string Listing(const std::string& dir, const std::string& except = "") {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename() != except) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& name : names) {
    struct stat st;
    if (::lstat((dir + "/" + name).c_str(), &st) != 0) continue;
    const std::string bytes = ReadHost(dir + "/" + name);
    out += name + " " + std::to_string(st.st_nlink) + " ";
    if (bytes.size() > 16 && bytes.find_first_not_of(bytes[0]) == std::string::npos) {
      out += std::to_string(bytes.size()) + "*" + bytes[0];
    } else {
      out += "\"" + bytes + "\"";
    }
    out += "\n";
  }
  return out;
}

// The drive's files before the writes that the host refuses: OLD.TXT, and LINKED.TXT with a
// second hard link.
void MakeOldFiles(const std::string& dir) {
  WriteHost(dir + "/OLD.TXT", std::string(16384, 'o'));
  WriteHost(dir + "/LINKED.TXT", std::string(16384, 'l'));
  ::link((dir + "/LINKED.TXT").c_str(), (dir + "/LINK2.TXT").c_str());
}

struct Write {
  const char* name;
  size_t size;
  char fill;
  int error;
};

// Runs the writes on drive C: at `dir`; "NAME ERROR" a line.
std::string Writes(const std::string& dir, const std::vector<Write>& writes) {
  pc::dos::Dos dos;
  dos.MapDrive('C', HardDisk(dir));
  std::string out;
  for (const Write& w : writes) {
    const int error = ErrorOf([&] { dos.WriteFile(w.name, std::string(w.size, w.fill)); });
    out += std::string(w.name) + " " + std::to_string(error) + "\n";
  }
  return out;
}

std::string Expected(const std::vector<Write>& writes) {
  std::string out;
  for (const Write& w : writes) out += std::string(w.name) + " " + std::to_string(w.error) + "\n";
  return out;
}

// Refused: a file replaced, a new file, a hard-linked file (written in place).
const std::vector<Write> kRefused = {
    {"OLD.TXT", 65536, 'N', pc::kDiskFull},
    {"NEW.TXT", 65536, 'N', pc::kDiskFull},
    {"LINKED.TXT", 65536, 'N', pc::kDiskFull},
};
const char kOldFiles[] =
    "LINK2.TXT 2 16384*l\n"
    "LINKED.TXT 2 16384*l\n"
    "OLD.TXT 1 16384*o\n";
// Smaller than the file it replaces: it fits once the old contents are gone.
const std::vector<Write> kFitting = {{"OLD.TXT", 8192, 'n', 0}};
const char kAfterFitting[] =
    "LINK2.TXT 2 16384*l\n"
    "LINKED.TXT 2 16384*l\n"
    "OLD.TXT 1 8192*n\n";
const std::string kExpected =
    Expected(kRefused) + kOldFiles + Expected(kFitting) + kAfterFitting;

std::string WritesAndListings(const std::string& dir, const std::string& except = "") {
  std::string out = Writes(dir, kRefused);
  out += Listing(dir, except);
  out += Writes(dir, kFitting);
  out += Listing(dir, except);
  return out;
}

TEST(DosWholeFileTest, AFullHostDiskLeavesTheOldFileByteForByteAndNothingElse) {
  TempDir mount_point;
  const std::string report = InChild([&]() -> std::string {
    const std::string why = MountSmallTmpfs(mount_point.path(), "256k");
    if (!why.empty()) return "skip " + why;
    MakeOldFiles(mount_point.path());
    FillUp(mount_point / "FILLER");
    return WritesAndListings(mount_point.path(), "FILLER");
  });
  if (report.rfind("skip ", 0) == 0) GTEST_SKIP() << report;
  EXPECT_EQ(report, kExpected);
}

TEST(DosWholeFileTest, AFileSizeLimitLeavesTheOldFileByteForByteAndNothingElse) {
  TempDir c;
  MakeOldFiles(c.path());
  const std::string report = InChild([&]() -> std::string {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
    const rlimit limit{32768, 32768};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "skip no file-size limit";
    return WritesAndListings(c.path());
  });
  if (report.rfind("skip ", 0) == 0) GTEST_SKIP() << report;
  EXPECT_EQ(report, kExpected);
}

class DosReplaceTest : public ::testing::Test {
 protected:
  DosReplaceTest() { dos_.MapDrive('C', HardDisk(c_.path())); }

  ino_t InodeOf(const std::string& rel) const {
    struct stat st;
    return ::lstat((c_ / rel).c_str(), &st) == 0 ? st.st_ino : 0;
  }

  TempDir c_;
  pc::dos::Dos dos_;
};

TEST_F(DosReplaceTest, AHardLinkedFileIsWrittenInPlaceAndKeepsItsLinks) {
  c_.Write("A.TXT", "the old contents, longer");
  ASSERT_EQ(::link((c_ / "A.TXT").c_str(), (c_ / "B.TXT").c_str()), 0);
  const ino_t inode = InodeOf("A.TXT");
  for (const std::string contents : {"new", "and now longer than it ever was", ""}) {
    dos_.WriteFile("A.TXT", contents);
    const std::string quoted = "\"" + contents + "\"\n";
    EXPECT_EQ(Listing(c_.path()), "A.TXT 2 " + quoted + "B.TXT 2 " + quoted);
    EXPECT_EQ(InodeOf("A.TXT"), inode);
  }
}

TEST_F(DosReplaceTest, AReplacedFileKeepsItsModeAndOwnerAndItsHostName) {
  const bool root = ::geteuid() == 0;
  for (const mode_t mode : {0600, 0640, 0751, 04755}) {
    c_.Write("mixed.Txt", "old");
    if (root) {
      ASSERT_EQ(::chown((c_ / "mixed.Txt").c_str(), 4321, 4322), 0);
    }
    ::chmod((c_ / "mixed.Txt").c_str(), mode);  // after the owner, which clears set-user-id
    dos_.WriteFile("MIXED.TXT", "new contents");
    struct stat st;
    ASSERT_EQ(::lstat((c_ / "mixed.Txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    if (root) {
      EXPECT_EQ(st.st_uid, 4321u);
      EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(Listing(c_.path()), "mixed.Txt 1 \"new contents\"\n");
    ::unlink((c_ / "mixed.Txt").c_str());
  }
}

TEST_F(DosReplaceTest, AFileOpenThroughAHandleSeesItsNewContents) {
  c_.Write("SCAN.DAT", "old contents");
  const int handle = dos_.Open("SCAN.DAT", pc::dos::OpenMode::kBinary);
  dos_.WriteFile("SCAN.DAT", "new");
  EXPECT_EQ(dos_.Size(handle), 3u);
  EXPECT_EQ(dos_.Read(handle, 100), "new");
  dos_.Close(handle);
  EXPECT_EQ(Listing(c_.path()), "SCAN.DAT 1 \"new\"\n");
}

TEST_F(DosReplaceTest, AFileInADirectoryThatTakesNoNewFilesIsWrittenInPlace) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores the directory's permissions";
  c_.MakeDir("RO");
  c_.Write("RO/A.TXT", "old");
  ::chmod((c_ / "RO").c_str(), 0555);
  dos_.WriteFile("RO\\A.TXT", "new, and longer");
  EXPECT_EQ(ErrorOf([&] { dos_.WriteFile("RO\\B.TXT", "x"); }), pc::kPermissionDenied);
  ::chmod((c_ / "RO").c_str(), 0755);
  EXPECT_EQ(Listing(c_ / "RO"), "A.TXT 1 \"new, and longer\"\n");
}

}  // namespace
