#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pc {

class Speaker {
 public:
  void Beep() {
    ++beeps_;
    if (on_beep_) on_beep_();
  }
  uint64_t beeps() const { return beeps_; }
  void SetOnBeep(std::function<void()> f) { on_beep_ = std::move(f); }

 private:
  uint64_t beeps_ = 0;
  std::function<void()> on_beep_;
};

// LPT1, written to a host file (appended); without a file the output goes nowhere.
class Printer {
 public:
  void SetHostFile(std::string path) { host_file_ = std::move(path); }
  void Print(std::string_view bytes);

 private:
  std::string host_file_;
};

}  // namespace pc
