#pragma once
// zelpc's working directory: the default drives A: and C: in A/ and C/, and a marker file that
// names the directory as zelpc's; the directory is locked while a zelpc runs on it. zelpc writes
// only into a directory that it made (or that was empty) and deletes nothing the user could have
// made.
#include <memory>
#include <string>

#include "app/session.h"

namespace app {

// The file in the working directory that marks it as zelpc's.
inline constexpr const char* kWorkDirMarker = "zelpc-workdir.txt";

// Holds the working directory's lock; a second zelpc on the directory is refused while it lives.
class WorkDirLock {
 public:
  explicit WorkDirLock(int fd) : fd_(fd) {}
  ~WorkDirLock();
  WorkDirLock(const WorkDirLock&) = delete;
  WorkDirLock& operator=(const WorkDirLock&) = delete;

 private:
  int fd_;
};

// Locks `options.work_dir` (made when it does not exist) and maps drive A: to its A/, copied from
// the distribution disk `dist_dir` when it does not exist yet and kept from then on, and drive C:
// to its C/. Accepted: a new or empty directory, one with the marker, and one an earlier zelpc
// made (only A/ holding ZELVORA and C/). Throws std::runtime_error with a message for the user,
// before anything is written when the directory is not zelpc's or the disk cannot be read.
[[nodiscard]] std::unique_ptr<WorkDirLock> PrepareDefaultDrives(SessionOptions& options,
                                                                const std::string& dist_dir);

}  // namespace app
