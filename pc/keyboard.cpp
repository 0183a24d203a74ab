#include "pc/keyboard.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "pc/machine.h"

namespace pc {
namespace keys {

std::string Extended(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}
std::string F(int n) { return Extended(58 + n); }
std::string Up() { return Extended(72); }
std::string Down() { return Extended(80); }
std::string Left() { return Extended(75); }
std::string Right() { return Extended(77); }

std::string Alt(char letter) {
  // Scan codes of the keyboard rows, which Alt combinations report.
  static const char* const kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int kRowStart[] = {16, 30, 44};
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  for (int r = 0; r < 3; ++r) {
    if (const char* p = std::strchr(kRows[r], c); p != nullptr && c != '\0') {
      return Extended(kRowStart[r] + static_cast<int>(p - kRows[r]));
    }
  }
  if (c >= '1' && c <= '9') return Extended(120 + (c - '1'));
  if (c == '0') return Extended(129);
  return {};
}

bool IsBreak(std::string_view key) { return key == kCtrlC || key == kCtrlBreak; }

std::optional<std::string> Named(std::string_view name) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
  };
  const std::string n = lower(name);
  if (n == "enter" || n == "return") return kEnter;
  if (n == "esc" || n == "escape") return kEsc;
  if (n == "backspace" || n == "bs") return kBackspace;
  if (n == "tab") return kTab;
  if (n == "space") return std::string(" ");
  if (n == "ctrl-c") return kCtrlC;
  if (n == "ctrl-break") return kCtrlBreak;
  if (n == "up") return Up();
  if (n == "down") return Down();
  if (n == "left") return Left();
  if (n == "right") return Right();
  if (n.size() >= 2 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1]))) {
    const int k = std::stoi(n.substr(1));
    if (k >= 1 && k <= 10) return F(k);
    return std::nullopt;
  }
  if (n.size() == 5 && n.rfind("alt-", 0) == 0) {
    std::string k = Alt(n[4]);
    if (!k.empty()) return k;
    return std::nullopt;
  }
  if (name.size() == 1) return std::string(name);
  return std::nullopt;
}

}  // namespace keys

Keyboard::Keyboard(Machine& machine) : machine_(machine) {}

std::string Keyboard::Read() { return ReadWithin(1); }

std::string Keyboard::ReadWithin(int polls) {
  Clock& clock = machine_.clock();
  const int64_t cost = machine_.profile().key_poll_micros;
  for (int made = 0; made < polls;) {
    // An idle program polling the keyboard is a moment when DOS may be called.
    if (buffer_.empty()) machine_.kernel().RunDueWakeUps();
    if (!buffer_.empty()) return Take();
    // The reads that find nothing until the next safe point where a wake-up falls due.
    const int64_t start = clock.PaceMicros();
    int64_t run = polls - made;
    const int64_t due = machine_.kernel().NextDueMicros();
    if (cost > 0 && due != kForever) {
      run = std::clamp<int64_t>((due - start + cost - 1) / cost, 1, run);
    }
    int64_t done = 1;
    if (run > 1 && cost > 0) {
      machine_.PollKeysUntil(start + run * cost);
      const int64_t waited = clock.NowMicros() - start;
      done = std::clamp<int64_t>((waited + cost - 1) / cost, 1, run);
    }
    clock.ConsumeFrom(start, done * cost);
    made += static_cast<int>(done);
    machine_.Poll();
    if (!buffer_.empty()) return Take();
  }
  return {};
}

std::string Keyboard::Wait() {
  for (;;) {
    machine_.kernel().RunDueWakeUps();
    if (!buffer_.empty()) return Take();
    machine_.Idle(machine_.kernel().NextDueMicros());
  }
}

std::string Keyboard::Take() {
  std::string key = std::move(buffer_.front());
  buffer_.pop_front();
  return key;
}

bool Keyboard::TakeBreak() {
  for (auto key = buffer_.begin(); key != buffer_.end(); ++key) {
    if (keys::IsBreak(*key)) {
      buffer_.erase(buffer_.begin(), key + 1);
      return true;
    }
  }
  return false;
}

void Keyboard::Push(std::string key) {
  if (!key.empty()) buffer_.push_back(std::move(key));
}

void Keyboard::PushText(std::string_view cp437) {
  for (char c : cp437) buffer_.emplace_back(1, c);
}

}  // namespace pc
