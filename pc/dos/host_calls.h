#pragma once
// Internal to the DOS layer: what its parts share of the host's calls. A descriptor that closes
// itself, the DOS error for a host failure, writing all of some bytes, and the names a host
// directory lists.
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace pc::dos {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Reset(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// The DOS error for the host's errno `err`; `missing` is the number for ENOENT (53 file, 76
// path).
int DosError(int err, int missing);

// Writes all of `bytes` from byte `offset` on: 0, or the host's errno (ENOSPC for a write that
// makes no progress).
int WriteAll(int fd, std::string_view bytes, uint64_t offset);

// Calls `each` for every name in the directory but "." and "..", in the host's order; a
// directory that cannot be read fails with its DOS error.
void ForEachHostName(int dirfd, const std::function<void(const char*)>& each);

}  // namespace pc::dos
