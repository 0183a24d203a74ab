#pragma once
// Runs a machine headless on virtual time, for scenario tests and scripts: the machine runs on a
// thread of its own and the driver hands it turns, so only one side runs at a time.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <istream>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include "pc/host.h"
#include "pc/machine.h"

namespace pc::scripted {

class ScriptedDriver : public Host {
 public:
  explicit ScriptedDriver(Machine& machine);  // the machine must run on virtual time
  ~ScriptedDriver() override;                 // switches the machine off

  // Starts the machine's work (by default the command prompt) and runs it until it idles.
  void Start(std::function<void(Machine&)> body = {});

  void Type(std::string_view utf8);      // each character one key, then run until idle
  void TypeLine(std::string_view utf8);  // the text and Enter
  void Press(std::string_view key_name); // "Enter", "Esc", "F1", "Up", "Alt-u", ...
  void Advance(double seconds);          // let virtual time pass
  void AdvanceMicros(int64_t micros);
  // Lets time pass until `count` more wake-ups have begun, however long that takes; false as
  // soon as no more can come (nothing resident with a timer while the machine waits for a key,
  // or the machine's work has returned).
  bool WaitForWakeUps(int count);
  void Settle();  // run the machine until it idles at the current time

  bool finished() const;  // the machine's work has returned
  Machine& machine() { return machine_; }

  // Screen dumps: rows as UTF-8 with trailing blanks cut, joined by '\n'.
  std::string Screen() const;
  std::string Row(int row) const;  // 1-based, 80 characters, not cut
  // Attribute bytes as two hex digits per cell, a row per line.
  std::string Attributes() const;

  // Runs a script (see the README): type, line, key, advance, wakeups, screen, attrs.
  // Dumps go to `out`, each flushed as it is made. Returns false and writes a message to
  // `errors` on a bad line, when wake-ups waited for cannot come, or when a dump cannot be
  // written.
  bool RunScript(std::istream& script, std::ostream& out, std::ostream& errors);

  // Host
  void Idle(Machine& machine, int64_t deadline) override;
  void Poll(Machine& machine) override;
  void PollKeysUntil(Machine& machine, int64_t deadline) override;

 private:
  void GiveTurnAndWait();  // driver side
  void YieldToDriver();    // machine side
  void RethrowMachineError();

  Machine& machine_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool machine_turn_ = false;
  bool started_ = false;
  bool finished_ = false;
  bool power_off_ = false;
  int64_t target_ = 0;
  // What the machine waits for when it hands its turn back: the deadline of its wait or run of
  // keyboard polls, kForever for a key, kComputing when it is busy without one.
  static constexpr int64_t kComputing = -1;
  int64_t handed_back_at_deadline_ = kComputing;
  int64_t poll_run_deadline_ = kComputing;
  std::exception_ptr error_;
};

}  // namespace pc::scripted
