#pragma once
// A small resident program and a machine on virtual time with drive C: on a host directory.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/runtime_error.h"
#include "tests/support/machine_session.h"

namespace kernel_test {

inline constexpr uint16_t kQueryAx = 0x4C10, kQueryDx = 0x5A52;
inline constexpr uint16_t kAnswerAx = 0x4C11, kAnswerDx = 0x5A53;

// Arms its timer and the install pair, makes the install check and goes resident; records every
// wake-up and answers install checks like the loggers do.
class TestResident : public pc::Program, public pc::ResidentProgram {
 public:
  struct WakeUp {
    uint64_t start_tick = 0;
    int64_t start_micros = 0;
    uint64_t end_tick = 0;
    pc::Registers handed;
    bool release_allowed = false;
  };
  using Handler = std::function<After(pc::Machine&, pc::Registers&)>;

  int32_t ticks = 182;
  bool multiplex = true;
  uint16_t query_ax = kQueryAx, query_dx = kQueryDx;
  std::string swap_name = "TEST.SWP";
  bool allow_expanded_memory = true;
  size_t image_bytes = 6000;
  Handler on_timed;  // default: sleep
  std::vector<std::string>* events = nullptr;  // "<name>+" at a wake-up's start, "<name>-" at its end
  std::string name = "A";

  std::vector<WakeUp> wake_ups;
  bool found_copy = false;
  std::string swap_path;
  uint64_t sleep_tick = 0;

  pc::ProgramExit Run(pc::Machine& machine, std::string_view) override {
    machine_ = &machine;
    pc::PopupKernel& kernel = machine.kernel();
    kernel.ArmTimer(ticks);
    if (multiplex) kernel.ArmMultiplex(query_ax, query_dx);
    pc::Registers query;
    query.ax = query_ax;
    query.dx = query_dx;
    if (kernel.Int2F(query).ax != query_ax) {
      found_copy = true;
      return {};
    }
    const std::string dir = machine.dos().CurrentDirectory();
    swap_path = dir + (dir.back() == '\\' ? "" : "\\") + swap_name;
    pc::Registers answer;
    answer.ax = kAnswerAx;
    answer.dx = kAnswerDx;
    kernel.FirstSleep(std::shared_ptr<pc::ResidentProgram>(shared_from_this(), this), swap_path,
                      answer, allow_expanded_memory);
    sleep_tick = machine.clock().Ticks();
    return {pc::ProgramExit::Kind::kResident, {}};
  }

  After HandleWakeUp(pc::Registers& registers) override {
    pc::Machine& machine = *machine_;
    WakeUp w;
    w.start_tick = machine.clock().Ticks();
    w.start_micros = machine.clock().NowMicros();
    w.handed = registers;
    w.release_allowed = machine.kernel().ReleaseAllowed();
    wake_ups.push_back(w);
    if (events != nullptr) events->push_back(name + "+");
    After after = After::kSleep;
    if (registers.ax == query_ax && registers.dx == query_dx) {
      registers.ax = kAnswerAx;
      registers.dx = kAnswerDx;
    } else if (on_timed) {
      after = on_timed(machine, registers);
    }
    if (events != nullptr) events->push_back(name + "-");
    wake_ups.back().end_tick = machine.clock().Ticks();
    return after;
  }

  size_t ImageBytes() const override { return image_bytes; }

  size_t TimedCount() const {
    size_t n = 0;
    for (const WakeUp& w : wake_ups) n += w.handed.ax == kAnswerAx ? 1 : 0;
    return n;
  }

 private:
  pc::Machine* machine_ = nullptr;
};

// A machine with drive C: on an empty host directory; the tests run programs on their own
// thread, as the command interpreter would, so no driver is started.
class KernelTest : public testsupport::MachineSession {
 protected:
  void SetUp() override {
    MachineSession::SetUp();
    AddEmptyDrive('C', false);
    options_.start_directory = "C:\\";
    Boot(pc::MachineProfile{});
  }

  // A new machine on the same drive.
  void Boot(const pc::MachineProfile& profile) {
    options_.profile = profile;
    NewMachine();
    // Start a little way into a tick, so that nothing lines up with tick boundaries by chance.
    machine().clock().AdvanceTo(1'234'567);
  }

  pc::PopupKernel& kernel() { return machine().kernel(); }

  std::shared_ptr<TestResident> NewResident() { return std::make_shared<TestResident>(); }

  // As the command interpreter runs a program.
  void Start(pc::Program& program) {
    kernel().ForegroundStarted();
    try {
      program.Run(machine(), "");
    } catch (...) {
      kernel().ForegroundEnded();
      throw;
    }
    kernel().ForegroundEnded();
  }

  // Lets virtual time pass at a safe point.
  void WaitTicks(uint64_t ticks) {
    machine().WaitUntil(pc::Clock::MicrosOfTick(machine().clock().Ticks() + ticks));
  }

  bool SwapFileExists(const std::string& dos_path) { return machine().dos().Exists(dos_path); }
  uint64_t SwapFileSize(const std::string& dos_path) {
    return machine().dos().ReadFile(dos_path).size();
  }
};

}  // namespace kernel_test
