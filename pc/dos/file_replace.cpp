#include "pc/dos/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "pc/dos/host_calls.h"
#include "pc/runtime_error.h"

namespace pc::dos {
namespace {

constexpr int kNameAttempts = 100;

[[noreturn]] void FailWith(int err) { throw RuntimeError(DosError(err, kFileNotFound)); }

bool NoRoom(int err) {
#ifdef EDQUOT
  if (err == EDQUOT) return true;
#endif
  return err == ENOSPC;
}

// A new file in the directory under a name DOS does not see; invalid when none can be made.
UniqueFd CreateHidden(int dirfd, std::string& name, DirectoryNames& names) {
  static uint64_t made = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = ".zel-" + std::to_string(::getpid()) + "-" + std::to_string(++made) + ".new";
    const DirectoryNames::Change change = names.Before(dirfd);
    UniqueFd fd(::openat(dirfd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         0600));
    if (fd.valid()) {
      names.After(change, dirfd, name, {});
      return fd;
    }
    if (errno != EEXIST) break;
  }
  return UniqueFd();
}

void RemoveHidden(int dirfd, const std::string& name, DirectoryNames& names) {
  const DirectoryNames::Change change = names.Before(dirfd);
  if (::unlinkat(dirfd, name.c_str(), 0) == 0) names.After(change, dirfd, {}, name);
}

// Gives the new file the old one's owner and group; false when the host does not allow it.
bool TakeOwner(int fd, const struct stat& old) {
  struct stat mine;
  if (::fstat(fd, &mine) != 0) return false;
  return (mine.st_uid == old.st_uid && mine.st_gid == old.st_gid) ||
         ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// False when the file is to be written in place instead; nothing is left behind either way.
bool ReplaceByRename(const ReplacedFile& file, std::string_view bytes, DirectoryNames& names,
                     const std::function<void(int fd)>& stamp) {
  std::string name;
  UniqueFd fd = CreateHidden(file.dirfd, name, names);
  if (!fd.valid()) return false;
  if (!TakeOwner(fd.get(), file.old)) {
    RemoveHidden(file.dirfd, name, names);
    return false;
  }
  int err = WriteAll(fd.get(), bytes, 0);
  // The mode once written: a write takes set-user-id and set-group-id away.
  if (err == 0 && ::fchmod(fd.get(), file.old.st_mode & 07777) != 0) {
    RemoveHidden(file.dirfd, name, names);
    return false;
  }
  // The old contents go with the rename: the new ones must be on the disk before it.
  if (err == 0 && ::fdatasync(fd.get()) != 0 && errno != EINVAL) err = errno;
  if (err != 0) {
    RemoveHidden(file.dirfd, name, names);
    if (!NoRoom(err)) FailWith(err);
    // The disk may hold the new contents once the old ones are gone: in place, its
    // reservation tells.
    return false;
  }
  stamp(fd.get());
  const DirectoryNames::Change change = names.Before(file.dirfd);
  if (::renameat(file.dirfd, name.c_str(), file.dirfd, file.host.c_str()) == 0) {
    names.After(change, file.dirfd, {}, name);
    return true;
  }
  err = errno;
  RemoveHidden(file.dirfd, name, names);
  if (err == EACCES || err == EPERM) return false;  // a sticky directory, say
  FailWith(err);
}

void WriteInPlace(const ReplacedFile& file, std::string_view bytes,
                  const std::function<void(int fd)>& stamp) {
  if (!bytes.empty()) {
    int err = 0;
    do {
      err = ::posix_fallocate(file.fd, 0, static_cast<off_t>(bytes.size()));
    } while (err == EINTR);
    // A host that cannot reserve space is written all the same.
    if (err != 0 && err != EOPNOTSUPP && err != EINVAL) {
      // Nothing of the file has changed; what the reservation added goes again.
      [[maybe_unused]] int ignored = ::ftruncate(file.fd, file.old.st_size);
      FailWith(err);
    }
    // With the space reserved, only an I/O error fails here.
    err = WriteAll(file.fd, bytes, 0);
    if (err != 0) FailWith(err);
  }
  if (::ftruncate(file.fd, static_cast<off_t>(bytes.size())) != 0) FailWith(errno);
  stamp(file.fd);
}

}  // namespace

void ReplaceFile(const ReplacedFile& file, std::string_view bytes, DirectoryNames& names,
                 const std::function<void(int fd)>& stamp) {
  const bool in_place = file.keep_inode || file.old.st_nlink > 1;
  if (in_place || !ReplaceByRename(file, bytes, names, stamp)) WriteInPlace(file, bytes, stamp);
}

}  // namespace pc::dos
