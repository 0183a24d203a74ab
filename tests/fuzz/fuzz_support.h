#pragma once
// What the fuzz targets share: a fault is an abort with a message; a run-time error is a fault
// unless it is one of those the code under test is allowed to raise.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "pc/runtime_error.h"

namespace fuzz {

inline std::string Bytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The bytes with everything outside printable ASCII as \xHH, for messages.
inline std::string Shown(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  return out;
}

// Takes values off the front of an input; past its end every value is 0 or empty.
class ByteSource {
 public:
  explicit ByteSource(std::string_view bytes) : bytes_(bytes) {}
  uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const auto b = static_cast<uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return b;
  }
  int Below(int limit) { return limit > 0 ? Byte() % limit : 0; }
  bool Flag() { return (Byte() & 1) != 0; }
  // A text of up to `max` bytes, its length first.
  std::string Text(size_t max) {
    const size_t length = std::min<size_t>({Byte(), max, bytes_.size()});
    std::string out(bytes_.substr(0, length));
    bytes_.remove_prefix(length);
    return out;
  }
  std::string_view Rest() const { return bytes_; }

 private:
  std::string_view bytes_;
};

[[noreturn]] inline void Fault(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "FAULT: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) {
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
  }
  std::abort();
}

// Runs `step`: true when it completes, false when it raises one of the `allowed` run-time
// errors; any other error is a fault.
template <class Step>
bool Completes(Step&& step, std::initializer_list<int> allowed) {
  try {
    step();
    return true;
  } catch (const pc::RuntimeError& error) {
    for (const int number : allowed) {
      if (error.number() == number) return false;
    }
    Fault("unexpected run-time error", std::to_string(error.number()));
  }
}

// Runs `step`, which must complete: any run-time error is a fault.
template <class Step>
void MustComplete(std::string_view what, Step&& step) {
  try {
    step();
  } catch (const pc::RuntimeError& error) {
    Fault(what, "run-time error " + std::to_string(error.number()));
  }
}

}  // namespace fuzz
