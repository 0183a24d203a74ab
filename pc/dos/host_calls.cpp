/*
 * Maps host failures to DOS error numbers and runs the write and listing loops. WriteAll hands
 * back the raw errno, so a caller can still try another way, while ForEachHostName throws the
 * mapped error.
 */
#include "pc/dos/host_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "pc/runtime_error.h"

namespace pc::dos {

int DosError(int err, int missing) {
  switch (err) {
    case ENOENT: return missing;
    case ENOTDIR: return kPathNotFound;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return kDiskFull;
    case EACCES: case EPERM: case EROFS: case ETXTBSY:
      return kPermissionDenied;
    case ENAMETOOLONG:
      return kBadFileName;
    case EIO: case ENXIO: case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return kDiskNotReady;
    default:
      return kPathFileAccessError;
  }
}

int WriteAll(int fd, std::string_view bytes, uint64_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may be partial: if 4096 of 10000 bytes go in at offset 100, the next round writes
    // 5904 at 4196.
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                         static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 sets no errno and could repeat forever, so it counts as a full disk.
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

void ForEachHostName(int dirfd, const std::function<void(const char*)>& each) {
  // closedir also closes its descriptor, so a duplicate keeps the caller's dirfd open.
  int copy = ::fcntl(dirfd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) throw RuntimeError(DosError(errno, kPathNotFound));
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    // Saved first, since close may change errno.
    int err = errno;
    ::close(copy);
    throw RuntimeError(DosError(err, kPathNotFound));
  }
  ::rewinddir(dir);  // the copy shares the offset of the original
  // `each` may throw, and the stream must still be closed.
  try {
    while (dirent* e = ::readdir(dir)) {
      std::string_view name = e->d_name;
      if (name == "." || name == "..") continue;
      each(e->d_name);
    }
  } catch (...) {
    ::closedir(dir);
    throw;
  }
  ::closedir(dir);
}

}  // namespace pc::dos
