#include "pc/scripted/scripted_driver.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "pc/cp437.h"

namespace pc::scripted {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A script's stretch of time: a finite number of seconds from 0 to a billion (some 31 years,
// far inside the microsecond clock's range), and nothing else on the line.
double ParseSeconds(const std::string& text) {
  constexpr double kMostSeconds = 1e9;
  size_t used = 0;
  const double seconds = std::stod(text, &used);
  if (text.find_first_not_of(' ', used) != std::string::npos || !std::isfinite(seconds) ||
      seconds < 0 || seconds > kMostSeconds) {
    throw std::invalid_argument("not a number of seconds: " + text);
  }
  return seconds;
}

// A count of wake-ups: a whole number from 1 up in decimal digits, and nothing else on the line.
int ParseWakeUpCount(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  const std::string digits =
      first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') + 1 - first);
  const bool all_digits = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
  int count = 0;
  if (!all_digits ||
      std::from_chars(digits.data(), digits.data() + digits.size(), count).ec != std::errc() ||
      count < 1) {
    throw std::invalid_argument("not a count of wake-ups: " + text);
  }
  return count;
}

}  // namespace

ScriptedDriver::ScriptedDriver(Machine& machine) : machine_(machine) {
  if (!machine.clock().is_virtual()) {
    throw std::logic_error("the scripted driver needs a machine on virtual time");
  }
  machine_.SetHost(this);
}

ScriptedDriver::~ScriptedDriver() {
  if (started_) {
    {
      std::unique_lock lock(mutex_);
      power_off_ = true;
      machine_turn_ = true;
      cv_.notify_all();
      cv_.wait(lock, [&] { return finished_; });
    }
    thread_.join();
  }
  machine_.SetHost(nullptr);
}

void ScriptedDriver::Start(std::function<void(Machine&)> body) {
  if (started_) throw std::logic_error("the machine is already running");
  started_ = true;
  target_ = machine_.clock().NowMicros();
  thread_ = std::thread([this, body = std::move(body)] {
    {
      std::unique_lock lock(mutex_);
      cv_.wait(lock, [&] { return machine_turn_; });
    }
    try {
      if (!power_off_) {
        if (body) {
          body(machine_);
        } else {
          machine_.shell().RunPrompt();
        }
      }
    } catch (const PowerOff&) {
    } catch (...) {
      error_ = std::current_exception();
    }
    std::unique_lock lock(mutex_);
    finished_ = true;
    machine_turn_ = false;
    cv_.notify_all();
  });
  GiveTurnAndWait();
}

void ScriptedDriver::GiveTurnAndWait() {
  {
    std::unique_lock lock(mutex_);
    if (finished_) return;
    machine_turn_ = true;
    cv_.notify_all();
    cv_.wait(lock, [&] { return !machine_turn_; });
  }
  RethrowMachineError();
}

void ScriptedDriver::RethrowMachineError() {
  if (error_) {
    std::exception_ptr e = error_;
    error_ = nullptr;
    std::rethrow_exception(e);
  }
}

void ScriptedDriver::YieldToDriver() {
  std::unique_lock lock(mutex_);
  machine_turn_ = false;
  cv_.notify_all();
  cv_.wait(lock, [&] { return machine_turn_; });
  if (power_off_) throw PowerOff{};
}

void ScriptedDriver::Idle(Machine& machine, int64_t deadline) {
  if (power_off_) throw PowerOff{};
  const int64_t now = machine.clock().NowMicros();
  if (now < target_) {
    machine.clock().AdvanceTo(std::min(deadline, target_));
    return;
  }
  handed_back_at_deadline_ = deadline;
  YieldToDriver();
}

void ScriptedDriver::Poll(Machine& machine) {
  if (power_off_) throw PowerOff{};
  const int64_t run_deadline = std::exchange(poll_run_deadline_, kComputing);
  if (machine.clock().NowMicros() < target_) return;
  handed_back_at_deadline_ = run_deadline;
  YieldToDriver();
}

void ScriptedDriver::PollKeysUntil(Machine& machine, int64_t deadline) {
  if (power_off_) throw PowerOff{};
  // The reads go on until the turn's end; the poll that follows hands the turn back there, as
  // the reads one by one would.
  const int64_t now = machine.clock().NowMicros();
  if (now < target_) machine.clock().AdvanceTo(std::min(deadline, target_));
  poll_run_deadline_ = deadline;
}

bool ScriptedDriver::finished() const {
  std::unique_lock lock(mutex_);
  return finished_;
}

void ScriptedDriver::Settle() {
  target_ = std::max(target_, machine_.clock().NowMicros());
  GiveTurnAndWait();
}

void ScriptedDriver::Type(std::string_view utf8) {
  machine_.keyboard().PushText(Cp437(utf8));
  Settle();
}

void ScriptedDriver::TypeLine(std::string_view utf8) {
  machine_.keyboard().PushText(Cp437(utf8));
  machine_.keyboard().Push(keys::kEnter);
  Settle();
}

void ScriptedDriver::Press(std::string_view key_name) {
  auto key = keys::Named(key_name);
  if (!key) throw std::invalid_argument("unknown key name: " + std::string(key_name));
  machine_.keyboard().Push(*key);
  Settle();
}

void ScriptedDriver::Advance(double seconds) {
  AdvanceMicros(static_cast<int64_t>(seconds * kMicrosPerSecond));
}

void ScriptedDriver::AdvanceMicros(int64_t micros) {
  const int64_t goal = machine_.clock().NowMicros() + std::max<int64_t>(micros, 0);
  if (finished()) {
    machine_.clock().AdvanceTo(goal);
    return;
  }
  target_ = goal;
  // The machine may hand its turn back early (a poll at the goal); keep going until it idles
  // there or has finished.
  GiveTurnAndWait();
  if (!finished() && machine_.clock().NowMicros() < goal) machine_.clock().AdvanceTo(goal);
}

bool ScriptedDriver::WaitForWakeUps(int count) {
  PopupKernel& kernel = machine_.kernel();
  const uint64_t goal = kernel.wake_ups() + static_cast<uint64_t>(std::max(count, 0));
  while (kernel.wake_ups() < goal) {
    if (finished()) return false;
    const int64_t waiting_for = handed_back_at_deadline_;
    // Waiting for a key with nothing due: only typing could change anything.
    if (waiting_for == kForever) return false;
    const int64_t now = machine_.clock().NowMicros();
    // Inside a wake-up nothing is due; a wake-up already due waits for the safe point the
    // machine is heading to.
    int64_t next = kernel.NextDueMicros();
    if (next <= now) next = kForever;
    if (waiting_for > now) next = std::min(next, waiting_for);
    // Busy without a deadline: a tick's time at a go, so that each wake-up that begins is seen.
    if (next == kForever) next = now + Clock::MicrosOfTick(1);
    target_ = next;
    GiveTurnAndWait();
  }
  return true;
}

std::string ScriptedDriver::Row(int row) const { return Cp437ToUtf8(machine_.video().RowText(row)); }

std::string ScriptedDriver::Screen() const {
  std::string out;
  for (int r = 1; r <= Video::kRows; ++r) {
    if (r > 1) out += '\n';
    out += TrimRight(Row(r));
  }
  return out;
}

std::string ScriptedDriver::Attributes() const {
  std::string out;
  char buf[4];
  for (int r = 1; r <= Video::kRows; ++r) {
    for (int c = 1; c <= Video::kColumns; ++c) {
      std::snprintf(buf, sizeof buf, "%02X", machine_.video().AttributeAt(r, c));
      out += buf;
    }
    out += '\n';
  }
  return out;
}

bool ScriptedDriver::RunScript(std::istream& script, std::ostream& out, std::ostream& errors) {
  std::string line;
  int number = 0;
  if (!started_) Start();
  while (std::getline(script, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line[start] == '#') continue;
    const size_t space = line.find(' ', start);
    const std::string verb = line.substr(start, space == std::string::npos ? space : space - start);
    const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
    try {
      if (verb == "type") {
        Type(arg);
      } else if (verb == "line") {
        TypeLine(arg);
      } else if (verb == "key") {
        Press(arg);
      } else if (verb == "advance") {
        Advance(ParseSeconds(arg));
      } else if (verb == "wakeups") {
        if (!WaitForWakeUps(ParseWakeUpCount(arg))) {
          errors << "script line " << number << ": wakeups " << arg
                 << ": no more wake-ups can come\n";
          return false;
        }
      } else if (verb == "screen" || verb == "attrs") {
        out << (verb == "screen" ? Screen() + "\n" : Attributes());
        // Each dump is written out at once: a script whose output cannot be written stops at
        // its first dump rather than running on with nothing to show for it.
        errno = 0;
        if (!out.flush()) {
          const int error = errno;
          errors << "script line " << number << ": cannot write the dump"
                 << (error != 0 ? std::string(": ") + std::strerror(error) : "") << "\n";
          return false;
        }
      } else {
        errors << "script line " << number << ": unknown command \"" << verb << "\"\n";
        return false;
      }
    } catch (const std::logic_error&) {
      errors << "script line " << number << ": bad argument \"" << arg << "\"\n";
      return false;
    }
    if (finished()) break;
  }
  return true;
}

}  // namespace pc::scripted
