#include "app/work_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

namespace app {
namespace fs = std::filesystem;

namespace {

constexpr long long kDisketteBytes = 1'457'664;  // a 1.44 MB diskette

constexpr std::string_view kMarkerText =
    "This directory is zelpc's: A/ is drive A: of the virtual PC, made from the distribution\n"
    "disk when it is missing, and C/ is drive C:. zelpc keeps both and locks this directory while\n"
    "it runs. Remove A/ for a fresh copy of the distribution disk at the next start.\n";

// A copy in progress; renamed to A/ only once it is whole.
constexpr const char* kPartialCopy = "A.incomplete";

[[noreturn]] void Refuse(const std::string& message) { throw std::runtime_error(message); }

enum class Kind { kMissing, kOurs, kAdoptable, kForeign };

// What `work` is, read without writing anything.
Kind Classify(const fs::path& work) {
  std::error_code ec;
  const fs::file_status status = fs::status(work, ec);
  if (status.type() == fs::file_type::not_found) return Kind::kMissing;
  if (ec) Refuse("cannot read the working directory " + work.string() + ": " + ec.message());
  if (!fs::is_directory(status)) Refuse("the working directory " + work.string() + " is not a directory");
  std::set<std::string> names;
  for (fs::directory_iterator it(work, ec), end; !ec && it != end; it.increment(ec)) {
    names.insert(it->path().filename().string());
  }
  if (ec) Refuse("cannot read the working directory " + work.string() + ": " + ec.message());
  if (names.count(kWorkDirMarker) != 0) return Kind::kOurs;
  if (names.empty()) return Kind::kAdoptable;
  // An earlier zelpc made A/ (a copy of the distribution disk) and C/ and no marker.
  const bool earlier_layout = names == std::set<std::string>{"A", "C"} &&
                              fs::is_directory(work / "A" / "ZELVORA", ec) &&
                              fs::is_directory(work / "C", ec);
  return earlier_layout ? Kind::kAdoptable : Kind::kForeign;
}

// Every file of the disk must be readable before a copy is begun.
void CheckDistributionDisk(const fs::path& dist) {
  if (dist.empty()) Refuse("cannot find the distribution disk: zelpc's own path cannot be read");
  const std::string where = "the distribution disk " + dist.string();
  std::error_code ec;
  if (!fs::is_directory(dist / "ZELVORA", ec)) {
    Refuse(where + " is missing (expected its ZELVORA folder there; is zelpc installed whole?)");
  }
  for (fs::recursive_directory_iterator it(dist, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && !std::ifstream(it->path(), std::ios::binary)) {
      Refuse(where + " cannot be read: " + it->path().string());
    }
  }
  if (ec) Refuse(where + " cannot be read: " + ec.message());
}

std::error_code LastError() { return {errno, std::generic_category()}; }

// A descriptor closed when it goes.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

// On the directory itself, not on the marker: a lock on the marker would go with the file when it
// is removed or an editor saves a new one in its place.
std::unique_ptr<WorkDirLock> Lock(const fs::path& work) {
  const int fd = open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Refuse("cannot open the working directory " + work.string() + ": " + std::strerror(errno));
  }
  auto lock = std::make_unique<WorkDirLock>(fd);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      Refuse("the working directory " + work.string() +
             " is in use by another zelpc (give another --workdir)");
    }
    Refuse("cannot lock the working directory " + work.string() + ": " + std::strerror(errno));
  }
  return lock;
}

// Writes the marker's text when it is missing or empty. A link is not followed: its text would
// land outside the working directory.
void WriteMarker(const fs::path& work) {
  const fs::path marker = work / kWorkDirMarker;
  const Descriptor file{open(marker.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644)};
  if (file.fd < 0 && errno == ELOOP) {
    Refuse(marker.string() +
           " is a symbolic link; zelpc does not follow it (remove it or give another --workdir)");
  }
  if (file.fd < 0) Refuse("cannot write " + marker.string() + ": " + std::strerror(errno));
  struct stat info {};
  if (fstat(file.fd, &info) == 0 && info.st_size == 0) {
    const ssize_t written = write(file.fd, kMarkerText.data(), kMarkerText.size());
    if (written != static_cast<ssize_t>(kMarkerText.size())) {
      Refuse("cannot write " + marker.string() + ": " + std::strerror(errno));
    }
  }
}

// One file's bytes into a new file made with the ordinary mode (0666 under the umask).
std::error_code CopyFileBytes(const fs::path& from, const fs::path& to) {
  const Descriptor in{open(from.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) return LastError();
  Descriptor out{open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
  if (out.fd < 0) return LastError();
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(in.fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return LastError();
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(out.fd, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno != EINTR) return LastError();
      if (put > 0) done += put;
    }
  }
  if (close(std::exchange(out.fd, -1)) != 0) return LastError();
  return {};
}

// Copies what is in `from` into the directory `to` with the user's ordinary modes, not the
// source's: an installed disk may be read-only, and drive A: is written to. Links are followed.
void CopyTree(const fs::path& from, const fs::path& to, std::error_code& ec) {
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path target = to / it->path().filename();
    const fs::file_status status = it->status(ec);
    if (ec) return;
    if (fs::is_directory(status)) {
      if (fs::create_directory(target, ec); !ec) CopyTree(it->path(), target, ec);
    } else if (fs::is_regular_file(status)) {
      ec = CopyFileBytes(it->path(), target);
    } else {
      ec = std::make_error_code(std::errc::not_supported);  // a device or a pipe is no disk file
    }
    if (ec) return;
  }
}

// Copies the disk beside A/ and renames the whole copy, so that a copy cut short is never taken
// for drive A:.
void MakeDriveA(const fs::path& dist, const fs::path& work) {
  const fs::path partial = work / kPartialCopy;
  std::error_code ec;
  fs::remove_all(partial, ec);  // left by a zelpc that stopped while copying
  fs::create_directory(partial, ec);
  if (!ec) CopyTree(dist, partial, ec);
  if (!ec) fs::rename(partial, work / "A", ec);
  if (ec) {
    std::error_code ignored;
    fs::remove_all(partial, ignored);
    Refuse("cannot copy the distribution disk " + dist.string() + " to " + (work / "A").string() +
           ": " + ec.message());
  }
}

}  // namespace

WorkDirLock::~WorkDirLock() { close(fd_); }

std::unique_ptr<WorkDirLock> PrepareDefaultDrives(SessionOptions& options,
                                                  const std::string& dist_dir) {
  const fs::path work(options.work_dir);
  const fs::path a = work / "A";
  const fs::path c = work / "C";
  const Kind kind = Classify(work);
  if (kind == Kind::kForeign) {
    Refuse("the working directory " + work.string() +
           " holds files zelpc did not make; give --workdir a new or empty directory");
  }
  std::error_code ec;
  if (kind == Kind::kMissing || !fs::exists(a, ec)) CheckDistributionDisk(dist_dir);

  fs::create_directories(work, ec);
  if (ec) Refuse("cannot make the working directory " + work.string() + ": " + ec.message());
  auto lock = Lock(work);
  WriteMarker(work);
  // Looked at again under the lock: another zelpc may have made A/ in the meantime.
  if (!fs::exists(a, ec)) MakeDriveA(dist_dir, work);
  if (!fs::is_directory(a, ec)) Refuse("drive A:'s folder " + a.string() + " is not a directory");
  fs::create_directories(c, ec);
  if (ec) Refuse("cannot make drive C:'s folder " + c.string() + ": " + ec.message());

  options.drives.push_back(DriveMapping{'A', a.string(), true, false, kDisketteBytes});
  options.drives.push_back(DriveMapping{'C', c.string(), false, false, -1});
  return lock;
}

}  // namespace app
