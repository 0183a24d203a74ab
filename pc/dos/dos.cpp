// DOS drives and files on host directories.
//
// Second phase of path handling (the first, clean DOS names, is pc/dos/path.cpp): a clean name is
// walked part by part from a descriptor of the drive's host directory. Each part is matched
// case-insensitively against the directory's entries as they are at that moment: the spelling
// DOS gives a name is asked of the host with one fstatat, and its other host spellings come from
// the directory's names kept between lookups (pc/dos/directory_names.h), which are used only
// while the directory is seen unchanged and each of which is confirmed with fstatat, so the view
// is the host's own. Only regular files and directories are seen, never a symbolic link or a
// device, and every descriptor is opened with openat and O_NOFOLLOW, so no path can leave the
// drive's directory. When several host names differ only in case, the first in byte order
// ("DEMO.CFG" before "Demo.cfg" before "demo.cfg") is the one DOS sees; the others are invisible.
//
// A whole-file write over an existing file puts the new contents into a new host file beside it
// (a name DOS does not see), flushed, that is then renamed over the old one, so that a write the
// host refuses leaves the old file as it was; pc/dos/file_replace.h says when the file is written
// in place instead, its new size reserved first. A new file is written under its own name and
// removed again when the host refuses the write.
#include "pc/dos/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <set>
#include <utility>

#include "pc/dos/directory_names.h"
#include "pc/dos/file_replace.h"
#include "pc/dos/host_calls.h"
#include "pc/dos/path.h"
#include "pc/runtime_error.h"

namespace pc::dos {
namespace {

constexpr int kFirstHandle = 1;
constexpr int kMaxUsageDepth = 64;

[[noreturn]] void Fail(int number) { throw RuntimeError(number); }

struct HostEntry {
  std::string host;  // the host's own name
  std::string dos;   // as DOS shows it
  bool directory = false;
  uint64_t size = 0;
  std::time_t modified = 0;
  dev_t dev = 0;
  ino_t ino = 0;
};

HostEntry EntryOf(const std::string& host, const std::string& dos, const struct stat& st) {
  HostEntry entry;
  entry.host = host;
  entry.dos = dos;
  entry.directory = S_ISDIR(st.st_mode);
  entry.size = entry.directory ? 0 : static_cast<uint64_t>(st.st_size);
  entry.modified = st.st_mtime;
  entry.dev = st.st_dev;
  entry.ino = st.st_ino;
  return entry;
}

// The entries DOS sees in a directory whose DOS names satisfy `want`: one per DOS name (the first
// host name in byte order among the regular files and directories), sorted by DOS name.
std::vector<HostEntry> ReadEntries(int dirfd, const std::function<bool(const std::string&)>& want) {
  std::vector<std::pair<std::string, std::string>> candidates;  // host, dos
  ForEachHostName(dirfd, [&](const char* name) {
    std::optional<std::string> dos = path::DosNameOfHost(name);
    if (dos && want(*dos)) candidates.emplace_back(name, std::move(*dos));
  });
  std::sort(candidates.begin(), candidates.end());
  std::vector<HostEntry> out;
  std::set<std::string> taken;
  for (auto& [host, dos] : candidates) {
    if (taken.count(dos) != 0) continue;
    struct stat st;
    if (::fstatat(dirfd, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;  // links, devices, pipes
    taken.insert(dos);
    out.push_back(EntryOf(host, dos, st));
  }
  std::sort(out.begin(), out.end(),
            [](const HostEntry& a, const HostEntry& b) { return a.dos < b.dos; });
  return out;
}

// Bytes of all regular files under a directory, links not followed.
uint64_t Usage(int dirfd, int depth) {
  uint64_t total = 0;
  ForEachHostName(dirfd, [&](const char* name) {
    struct stat st;
    if (::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (S_ISREG(st.st_mode)) {
      total += static_cast<uint64_t>(st.st_size);
    } else if (S_ISDIR(st.st_mode) && depth < kMaxUsageDepth) {
      UniqueFd sub(::openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (sub.valid()) total += Usage(sub.get(), depth + 1);
    }
  });
  return total;
}

uint64_t FileSize(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) Fail(DosError(errno, kFileNotFound));
  return static_cast<uint64_t>(st.st_size);
}

// Opens an entry that was seen as a regular file; anything else there now is error 75.
UniqueFd OpenExisting(int dirfd, const std::string& host, int flags, int& err) {
  UniqueFd fd(::openat(dirfd, host.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    err = errno;
    return fd;
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    err = EISDIR;
    return UniqueFd();
  }
  err = 0;
  return fd;
}

UniqueFd OpenExistingOrFail(int dirfd, const std::string& host, int flags) {
  int err = 0;
  UniqueFd fd = OpenExisting(dirfd, host, flags, err);
  if (!fd.valid()) Fail(DosError(err, kFileNotFound));
  return fd;
}

// Creates a new file with its DOS name; a host entry of that very name that DOS does not see
// (a link, say) is error 75 and is left alone.
UniqueFd CreateFile(int dirfd, const std::string& dos_name) {
  UniqueFd fd(::openat(dirfd, dos_name.c_str(),
                       O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!fd.valid()) Fail(DosError(errno, kPathNotFound));
  return fd;
}

void AppendHost(std::string& host_path, const std::string& name) {
  if (host_path.empty() || host_path.back() != '/') host_path += '/';
  host_path += name;
}

struct DriveState {
  DriveConfig config;
  std::vector<std::string> cwd;  // clean DOS names from the root
};

struct OpenFile {
  UniqueFd fd;
  char drive = 'C';
  int write_error = 0;  // 0 when writable; else the error a write gives (54 input, 70 protected)
  bool changed = false;  // created or written: stamped with the file clock when closed
  uint64_t position = 0;
  dev_t dev = 0;
  ino_t ino = 0;
};

struct Located {
  char drive = 'C';
  path::CleanPath path;
};

char UpperLetter(char letter) {
  return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
}

}  // namespace

struct Dos::Impl {
  std::map<char, DriveState> drives;
  char current = 'C';
  bool current_chosen = false;  // SetCurrentDrive was called
  std::map<int, OpenFile> files;
  std::function<std::time_t()> file_clock;
  // Kept by lookups, which are const: what the host shows stays what every call sees.
  mutable DirectoryNames names;

  void Stamp(const OpenFile& file) const {
    if (file.changed && file.fd.valid()) StampFd(file.fd.get());
  }

  void StampFd(int fd) const {
    if (!file_clock) return;
    const timespec when{file_clock(), 0};
    const timespec times[2] = {when, when};
    ::futimens(fd, times);  // a host that refuses keeps its own time
  }

  void ChooseDefaultDrive() {
    if (current_chosen) return;
    for (const auto& [letter, state] : drives) {
      if (state.config.ready) {
        current = letter;
        return;
      }
    }
    current = drives.empty() ? 'C' : drives.begin()->first;
  }

  // First phase: the clean name, from the drive's current directory when relative.
  Located Locate(std::string_view path, bool wildcards_last) const {
    path::DrivePart split = path::SplitDrive(path);
    if (split.drive == 0 && split.rest.empty()) Fail(kBadFileName);
    Located out;
    out.drive = split.drive != 0 ? split.drive : current;
    static const std::vector<std::string> kRoot;
    auto it = drives.find(out.drive);
    out.path = path::Clean(split.rest, it != drives.end() ? it->second.cwd : kRoot,
                              wildcards_last);
    return out;
  }

  const DriveState& Ready(char letter) const {
    auto it = drives.find(UpperLetter(letter));
    if (it == drives.end() || !it->second.config.ready) Fail(kDiskNotReady);
    return it->second;
  }

  static UniqueFd OpenRoot(const DriveState& drive) {
    UniqueFd fd(::open(drive.config.host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) Fail(kDiskNotReady);
    return fd;
  }

  std::optional<HostEntry> Lookup(int dirfd, const std::string& dos_name) const {
    // Spelt as DOS spells it, a name comes first in byte order among those DOS sees as it (its
    // other spellings have lower-case letters): when that is a file or directory, it is the one.
    struct stat st;
    if (path::DosNameOfHost(dos_name) == dos_name &&
        ::fstatat(dirfd, dos_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
      return EntryOf(dos_name, dos_name, st);
    }
    for (int round = 0; round < 2; ++round) {
      bool vanished = false;
      for (const std::string& host : names.Spellings(dirfd, dos_name)) {
        if (::fstatat(dirfd, host.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
          // Gone since the names were read: they are read again. Once read afresh, a name
          // that goes meanwhile is passed over, as in a listing.
          vanished = errno == ENOENT && round == 0;
          if (vanished) break;
          continue;
        }
        if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return EntryOf(host, dos_name, st);
      }
      if (!vanished) break;
      names.Forget(dirfd);
    }
    return std::nullopt;
  }

  // A new file with its DOS name (see CreateFile).
  UniqueFd Create(int dirfd, const std::string& dos_name) const {
    const DirectoryNames::Change change = names.Before(dirfd);
    UniqueFd fd = CreateFile(dirfd, dos_name);
    names.After(change, dirfd, dos_name, {});
    return fd;
  }

  void Unlink(int dirfd, const std::string& host) const {
    const DirectoryNames::Change change = names.Before(dirfd);
    if (::unlinkat(dirfd, host.c_str(), 0) != 0) Fail(DosError(errno, kFileNotFound));
    names.After(change, dirfd, {}, host);
  }

  // A new file has nothing to lose: it is written under its own name, and goes again when the
  // host refuses the write, so that no partial file is left.
  void WriteNew(int dirfd, const std::string& dos_name, std::string_view bytes) const {
    UniqueFd fd = Create(dirfd, dos_name);
    if (int err = WriteAll(fd.get(), bytes, 0)) {
      struct stat mine, there;
      if (::fstat(fd.get(), &mine) == 0 &&
          ::fstatat(dirfd, dos_name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
          mine.st_dev == there.st_dev && mine.st_ino == there.st_ino) {
        try {
          Unlink(dirfd, dos_name);
        } catch (const RuntimeError&) {  // the error to give is the write's
        }
      }
      Fail(DosError(err, kFileNotFound));
    }
    StampFd(fd.get());
  }

  // The directory of the first `count` parts; an invalid descriptor when one is missing or not
  // a directory. Appends the host names to `host_path` when given.
  UniqueFd TryWalk(UniqueFd dir, const std::vector<std::string>& parts, size_t count,
                   std::string* host_path) const {
    for (size_t i = 0; i < count; ++i) {
      std::optional<HostEntry> entry = Lookup(dir.get(), parts[i]);
      if (!entry || !entry->directory) return UniqueFd();
      UniqueFd next(::openat(dir.get(), entry->host.c_str(),
                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!next.valid()) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR || err == ELOOP) return UniqueFd();
        Fail(DosError(err, kPathNotFound));
      }
      if (host_path != nullptr) AppendHost(*host_path, entry->host);
      dir = std::move(next);
    }
    return dir;
  }

  UniqueFd Walk(const DriveState& drive, const std::vector<std::string>& parts, size_t count,
                std::string* host_path = nullptr) const {
    UniqueFd dir = TryWalk(OpenRoot(drive), parts, count, host_path);
    if (!dir.valid()) Fail(kPathNotFound);
    return dir;
  }

  OpenFile& File(int handle) {
    auto it = files.find(handle);
    if (it == files.end()) Fail(kBadFileNumber);
    return it->second;
  }

  bool IsOpen(dev_t dev, ino_t ino) const {
    for (const auto& [handle, file] : files) {
      if (file.dev == dev && file.ino == ino) return true;
    }
    return false;
  }

  // What a write may still add to the drive: the capacity minus the bytes used (unlimited
  // without capacity; the host's own limit shows as ENOSPC).
  static uint64_t CapacityLeft(const DriveState& drive) {
    if (!drive.config.capacity) return UINT64_MAX;
    UniqueFd root = OpenRoot(drive);
    uint64_t used = Usage(root.get(), 0);
    return *drive.config.capacity > used ? *drive.config.capacity - used : 0;
  }

  static void WriteAt(OpenFile& file, const DriveState& drive, std::string_view bytes) {
    if (file.write_error != 0) Fail(file.write_error);
    if (drive.config.write_protected) Fail(kPermissionDenied);
    if (bytes.empty()) return;
    uint64_t size = FileSize(file.fd.get());
    uint64_t end = file.position + bytes.size();
    uint64_t grow = end > size ? end - size : 0;
    if (grow > 0 && grow > CapacityLeft(drive)) Fail(kDiskFull);
    if (int err = WriteAll(file.fd.get(), bytes, file.position)) {
      if (grow > 0) {
        [[maybe_unused]] int ignored = ::ftruncate(file.fd.get(), static_cast<off_t>(size));
      }
      Fail(DosError(err, kFileNotFound));
    }
    file.position = end;
  }

  int AddHandle(OpenFile file) {
    int handle = kFirstHandle;
    while (files.count(handle) != 0) ++handle;
    files.emplace(handle, std::move(file));
    return handle;
  }
};

Dos::Dos() : impl_(new Impl) {}

Dos::~Dos() { delete impl_; }

// ---- Drives

void Dos::MapDrive(char letter, DriveConfig config) {
  letter = UpperLetter(letter);
  if (letter < 'A' || letter > 'Z') Fail(kIllegalFunctionCall);
  auto it = impl_->drives.find(letter);
  if (it != impl_->drives.end()) {
    if (it->second.config.host_dir != config.host_dir) it->second.cwd.clear();
    it->second.config = std::move(config);
  } else {
    impl_->drives.emplace(letter, DriveState{std::move(config), {}});
  }
  impl_->ChooseDefaultDrive();
}

bool Dos::HasDrive(char letter) const {
  return impl_->drives.count(UpperLetter(letter)) != 0;
}

const DriveConfig& Dos::Drive(char letter) const {
  auto it = impl_->drives.find(UpperLetter(letter));
  if (it == impl_->drives.end()) Fail(kDiskNotReady);
  return it->second.config;
}

std::vector<char> Dos::DriveLetters() const {
  std::vector<char> out;
  for (const auto& [letter, state] : impl_->drives) out.push_back(letter);
  return out;
}

int Dos::CurrentDrive() const { return impl_->current - 'A'; }

char Dos::CurrentDriveLetter() const { return impl_->current; }

void Dos::SetCurrentDrive(char letter) {
  letter = UpperLetter(letter);
  impl_->Ready(letter);
  impl_->current = letter;
  impl_->current_chosen = true;
}

// ---- Directories

std::string Dos::CurrentDirectory() const { return CurrentDirectory(impl_->current); }

std::string Dos::CurrentDirectory(char letter) const {
  letter = UpperLetter(letter);
  auto it = impl_->drives.find(letter);
  if (it == impl_->drives.end()) Fail(kDiskNotReady);
  return path::JoinDos(letter, it->second.cwd);
}

void Dos::ChangeDirectory(std::string_view path) {
  Located loc = impl_->Locate(path, false);
  const DriveState& drive = impl_->Ready(loc.drive);
  const auto& parts = loc.path.parts;
  impl_->Walk(drive, parts, parts.size());
  impl_->drives.at(loc.drive).cwd = parts;
}

void Dos::MakeDirectory(std::string_view path) {
  Located loc = impl_->Locate(path, false);
  const DriveState& drive = impl_->Ready(loc.drive);
  const auto& parts = loc.path.parts;
  if (parts.empty()) Fail(kPathFileAccessError);  // the root exists
  UniqueFd dir = impl_->Walk(drive, parts, parts.size() - 1);
  if (impl_->Lookup(dir.get(), parts.back())) Fail(kPathFileAccessError);
  if (drive.config.write_protected) Fail(kPermissionDenied);
  const DirectoryNames::Change change = impl_->names.Before(dir.get());
  if (::mkdirat(dir.get(), parts.back().c_str(), 0777) != 0) {
    Fail(DosError(errno, kPathNotFound));  // EEXIST (an entry DOS does not see) is 75
  }
  impl_->names.After(change, dir.get(), parts.back(), {});
}

void Dos::Delete(std::string_view path) {
  Located loc = impl_->Locate(path, true);
  const DriveState& drive = impl_->Ready(loc.drive);
  const auto& parts = loc.path.parts;
  if (parts.empty() || loc.path.names_directory) Fail(kPathFileAccessError);
  UniqueFd dir = impl_->Walk(drive, parts, parts.size() - 1);
  const std::string& last = parts.back();
  std::vector<HostEntry> victims;
  if (path::HasWildcards(last)) {
    for (HostEntry& entry : ReadEntries(dir.get(), [&last](const std::string& dos) {
           return MatchesWildcard(last, dos);
         })) {
      if (!entry.directory) victims.push_back(std::move(entry));
    }
    if (victims.empty()) Fail(kFileNotFound);
  } else {
    std::optional<HostEntry> entry = impl_->Lookup(dir.get(), last);
    if (!entry) Fail(kFileNotFound);
    if (entry->directory) Fail(kPathFileAccessError);
    victims.push_back(std::move(*entry));
  }
  if (drive.config.write_protected) Fail(kPermissionDenied);
  for (const HostEntry& entry : victims) {
    if (impl_->IsOpen(entry.dev, entry.ino)) Fail(kPathFileAccessError);
  }
  for (const HostEntry& entry : victims) {
    impl_->Unlink(dir.get(), entry.host);
  }
}

uint64_t Dos::FreeSpace(char letter) const {
  const DriveState& drive = impl_->Ready(letter);
  UniqueFd root = Impl::OpenRoot(drive);
  struct statvfs vfs;
  if (::fstatvfs(root.get(), &vfs) != 0) Fail(DosError(errno, kDiskNotReady));
  uint64_t free = static_cast<uint64_t>(vfs.f_bavail) * static_cast<uint64_t>(vfs.f_frsize);
  return std::min(free, Impl::CapacityLeft(drive));
}

// ---- Names

std::string Dos::FullPath(std::string_view path) const {
  Located loc = impl_->Locate(path, true);
  return path::JoinDos(loc.drive, loc.path.parts);
}

bool Dos::Exists(std::string_view path) const {
  Located loc = impl_->Locate(path, true);
  const DriveState& drive = impl_->Ready(loc.drive);
  const auto& parts = loc.path.parts;
  if (parts.empty()) return true;
  if (loc.path.names_directory) return IsDirectory(path);
  UniqueFd dir = impl_->TryWalk(Impl::OpenRoot(drive), parts, parts.size() - 1, nullptr);
  if (!dir.valid()) return false;
  const std::string& last = parts.back();
  if (path::HasWildcards(last)) {
    for (const HostEntry& entry : ReadEntries(dir.get(), [&last](const std::string& dos) {
           return MatchesWildcard(last, dos);
         })) {
      if (!entry.directory) return true;
    }
    return false;
  }
  return impl_->Lookup(dir.get(), last).has_value();
}

bool Dos::IsDirectory(std::string_view path) const {
  Located loc = impl_->Locate(path, false);
  const DriveState& drive = impl_->Ready(loc.drive);
  const auto& parts = loc.path.parts;
  return impl_->TryWalk(Impl::OpenRoot(drive), parts, parts.size(), nullptr).valid();
}

std::vector<DirEntry> Dos::List(std::string_view pattern) const {
  path::DrivePart split = path::SplitDrive(pattern);
  Located loc;
  if (split.drive == 0 && split.rest.empty()) {
    loc = impl_->Locate(".", true);  // the current directory
  } else {
    loc = impl_->Locate(pattern, true);
  }
  const DriveState& drive = impl_->Ready(loc.drive);
  std::vector<std::string> dir_parts = loc.path.parts;
  std::string match = "*.*";
  UniqueFd dir;
  if (!loc.path.names_directory) {
    std::string last = dir_parts.back();
    dir_parts.pop_back();
    dir = impl_->Walk(drive, dir_parts, dir_parts.size());
    if (path::HasWildcards(last)) {
      match = last;
    } else {
      std::optional<HostEntry> entry = impl_->Lookup(dir.get(), last);
      if (!entry) return {};
      if (!entry->directory) {
        // A name without wildcards matches its file alone, the one the lookup found.
        return {DirEntry{std::move(entry->dos), false, entry->size, entry->modified}};
      }
      dir_parts.push_back(last);
      dir = impl_->Walk(drive, dir_parts, dir_parts.size());
    }
  } else {
    dir = impl_->Walk(drive, dir_parts, dir_parts.size());
  }
  std::vector<DirEntry> out;
  for (HostEntry& entry : ReadEntries(dir.get(), [&match](const std::string& dos) {
         return MatchesWildcard(match, dos);
       })) {
    out.push_back(DirEntry{std::move(entry.dos), entry.directory, entry.size, entry.modified});
  }
  return out;
}

std::string Dos::HostPath(std::string_view path) const {
  Located loc = impl_->Locate(path, false);
  const DriveState& drive = impl_->Ready(loc.drive);
  const auto& parts = loc.path.parts;
  std::string host = drive.config.host_dir;
  if (parts.empty()) return host;
  UniqueFd dir = impl_->Walk(drive, parts, parts.size() - 1, &host);
  std::optional<HostEntry> entry = impl_->Lookup(dir.get(), parts.back());
  AppendHost(host, entry ? entry->host : parts.back());
  return host;
}

std::optional<FileIdentity> Dos::IdentityOf(std::string_view path) const {
  Located loc = impl_->Locate(path, false);
  const DriveState& drive = impl_->Ready(loc.drive);
  const auto& parts = loc.path.parts;
  if (parts.empty()) return std::nullopt;  // the root directory
  UniqueFd dir = impl_->TryWalk(Impl::OpenRoot(drive), parts, parts.size() - 1, nullptr);
  if (!dir.valid()) return std::nullopt;
  std::optional<HostEntry> entry = impl_->Lookup(dir.get(), parts.back());
  if (!entry || entry->directory) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(entry->dev), static_cast<uint64_t>(entry->ino)};
}

// ---- Whole files

std::string Dos::ReadFile(std::string_view path) {
  int handle = Open(path, OpenMode::kInput);
  std::string out;
  try {
    out = Read(handle, static_cast<size_t>(Size(handle)));
    std::string more;
    while (!(more = Read(handle, 65536)).empty()) out += more;  // grown meanwhile
  } catch (...) {
    Close(handle);
    throw;
  }
  Close(handle);
  return out;
}

void Dos::WriteFile(std::string_view path, std::string_view bytes) {
  Located loc = impl_->Locate(path, false);
  const DriveState& drive = impl_->Ready(loc.drive);
  const auto& parts = loc.path.parts;
  if (parts.empty()) Fail(kPathFileAccessError);  // the root directory
  UniqueFd dir = impl_->Walk(drive, parts, parts.size() - 1);
  std::optional<HostEntry> entry = impl_->Lookup(dir.get(), parts.back());
  const bool protect = drive.config.write_protected;
  if (drive.config.capacity && !protect) {
    // Refused before anything is written when the contents cannot fit; the file they replace
    // gives its bytes back.
    const uint64_t old_size = entry && !entry->directory ? entry->size : 0;
    const uint64_t left = Impl::CapacityLeft(drive);
    if (bytes.size() > left && bytes.size() - left > old_size) Fail(kDiskFull);
  }
  if (entry && entry->directory) Fail(kPathFileAccessError);
  if (protect) Fail(kPermissionDenied);
  if (!entry) {
    impl_->WriteNew(dir.get(), parts.back(), bytes);
    return;
  }
  // Opened for writing first: a file the host does not let us write is error 70, as always.
  UniqueFd fd = OpenExistingOrFail(dir.get(), entry->host, O_RDWR);
  ReplacedFile file;
  file.dirfd = dir.get();
  file.host = entry->host;
  file.fd = fd.get();
  if (::fstat(fd.get(), &file.old) != 0) Fail(DosError(errno, kFileNotFound));
  // A handle open on the file goes on seeing what it holds.
  file.keep_inode = impl_->IsOpen(file.old.st_dev, file.old.st_ino);
  ReplaceFile(file, bytes, impl_->names, [this](int written) { impl_->StampFd(written); });
}

// ---- Handles

int Dos::Open(std::string_view path, OpenMode mode) {
  Located loc = impl_->Locate(path, false);
  const DriveState& drive = impl_->Ready(loc.drive);
  const auto& parts = loc.path.parts;
  if (parts.empty()) Fail(kPathFileAccessError);  // the root directory
  UniqueFd dir = impl_->Walk(drive, parts, parts.size() - 1);
  std::optional<HostEntry> entry = impl_->Lookup(dir.get(), parts.back());
  if (entry && entry->directory) Fail(kPathFileAccessError);
  bool protect = drive.config.write_protected;
  OpenFile file;
  file.drive = loc.drive;
  switch (mode) {
    case OpenMode::kInput:
      if (!entry) Fail(kFileNotFound);
      file.fd = OpenExistingOrFail(dir.get(), entry->host, O_RDONLY);
      file.write_error = kBadFileMode;
      break;
    case OpenMode::kOutput:
    case OpenMode::kAppend:
      if (protect) Fail(kPermissionDenied);
      if (entry) {
        file.fd = OpenExistingOrFail(dir.get(), entry->host, O_RDWR);
        if (mode == OpenMode::kOutput && ::ftruncate(file.fd.get(), 0) != 0) {
          Fail(DosError(errno, kFileNotFound));
        }
      } else {
        file.fd = impl_->Create(dir.get(), parts.back());
      }
      if (mode == OpenMode::kAppend) file.position = FileSize(file.fd.get());
      file.changed = mode == OpenMode::kOutput || !entry;
      break;
    case OpenMode::kBinary:
      if (entry) {
        int err = 0;
        if (!protect) file.fd = OpenExisting(dir.get(), entry->host, O_RDWR, err);
        if (protect || err == EACCES || err == EPERM || err == EROFS) {
          // Readable by position; a write is error 70, as on a write-protected diskette.
          file.fd = OpenExistingOrFail(dir.get(), entry->host, O_RDONLY);
          file.write_error = kPermissionDenied;
        } else if (!file.fd.valid()) {
          Fail(DosError(err, kFileNotFound));
        }
      } else {
        if (protect) Fail(kPermissionDenied);
        file.fd = impl_->Create(dir.get(), parts.back());
        file.changed = true;
      }
      break;
  }
  struct stat st;
  if (::fstat(file.fd.get(), &st) != 0) Fail(DosError(errno, kFileNotFound));
  file.dev = st.st_dev;
  file.ino = st.st_ino;
  return impl_->AddHandle(std::move(file));
}

void Dos::Close(int handle) {
  impl_->Stamp(impl_->File(handle));
  impl_->files.erase(handle);
}

void Dos::CloseAll() {
  for (const auto& [handle, file] : impl_->files) impl_->Stamp(file);
  impl_->files.clear();
}

void Dos::SetFileClock(std::function<std::time_t()> now) { impl_->file_clock = std::move(now); }

int Dos::OpenFileCount() const { return static_cast<int>(impl_->files.size()); }

void Dos::Seek(int handle, uint64_t position) { impl_->File(handle).position = position; }

uint64_t Dos::Position(int handle) const { return impl_->File(handle).position; }

std::string Dos::Read(int handle, size_t count) {
  OpenFile& file = impl_->File(handle);
  impl_->Ready(file.drive);
  uint64_t size = FileSize(file.fd.get());
  if (file.position >= size || count == 0) return {};
  size_t want = static_cast<size_t>(std::min<uint64_t>(count, size - file.position));
  std::string out(want, '\0');
  size_t done = 0;
  while (done < want) {
    ssize_t n = ::pread(file.fd.get(), out.data() + done, want - done,
                        static_cast<off_t>(file.position + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(DosError(errno, kFileNotFound));
    if (n == 0) break;  // shortened meanwhile
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  file.position += done;
  return out;
}

void Dos::Write(int handle, std::string_view bytes) {
  OpenFile& file = impl_->File(handle);
  const DriveState& drive = impl_->Ready(file.drive);
  Impl::WriteAt(file, drive, bytes);
  file.changed = true;
}

uint64_t Dos::Size(int handle) const {
  const OpenFile& file = impl_->File(handle);
  impl_->Ready(file.drive);
  return FileSize(file.fd.get());
}

void Dos::Truncate(int handle, uint64_t size) {
  OpenFile& file = impl_->File(handle);
  const DriveState& drive = impl_->Ready(file.drive);
  if (file.write_error != 0) Fail(file.write_error);
  if (drive.config.write_protected) Fail(kPermissionDenied);
  uint64_t old_size = FileSize(file.fd.get());
  if (size > old_size && size - old_size > Impl::CapacityLeft(drive)) Fail(kDiskFull);
  if (::ftruncate(file.fd.get(), static_cast<off_t>(size)) != 0) {
    Fail(DosError(errno, kFileNotFound));
  }
  file.changed = true;
}

bool Dos::Eof(int handle) const {
  const OpenFile& file = impl_->File(handle);
  impl_->Ready(file.drive);
  return file.position >= FileSize(file.fd.get());
}

}  // namespace pc::dos
