// Idle cost and wake-up timing of the platform itself: the virtual PC at its DOS prompt with a
// small resident probe that wakes every 182 ticks (10 s) and only notes the tick it woke at. It
// opens no window and reads no key, so it measures the host's waits and the timer schedule, not
// what the loggers cost (bench/logger_benchmark measures those on the real zelpc).
//
//  1. Real time: the machine as zelpc builds it, idling at the prompt for --real-seconds (60)
//     under a host that waits as the terminal front end does (poll() on a signal pipe and a
//     timer descriptor armed for the deadline) but without a terminal. Measures the process's
//     CPU time (goal: at most 0.1 % of one core), the host's waits, and how late each wake-up
//     came against its tick.
//  2. Virtual time: --virtual-seconds (600) at the prompt on the scripted driver. Measures the
//     wake-up ticks against the schedule (goal: within one tick, no drift).
//
//   idle_benchmark [--real-seconds N] [--virtual-seconds N] [--ticks N]
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "bench/scratch_dir.h"
#include "app/work_dir.h"
#include "pc/kernel.h"
#include "pc/machine.h"
#include "pc/program.h"
#include "pc/scripted/scripted_driver.h"
#include "pc/terminal/deadline_timer.h"
#include "pc/terminal/idle_timing.h"
#include "pc/terminal/signal_watch.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProbeIdentity = "bench-tick-probe";

struct WakeUp {
  uint64_t tick;
  int64_t micros;
};

class TickProbe : public pc::ResidentProgram {
 public:
  TickProbe(pc::Machine& machine, std::vector<WakeUp>& log) : machine_(machine), log_(log) {}
  After HandleWakeUp(pc::Registers&) override {
    log_.push_back({machine_.clock().Ticks(), machine_.clock().NowMicros()});
    return After::kSleep;
  }
  size_t ImageBytes() const override { return 2048; }

 private:
  pc::Machine& machine_;
  std::vector<WakeUp>& log_;
};

class TickProbeProgram : public pc::Program {
 public:
  TickProbeProgram(int32_t ticks, std::vector<WakeUp>& log) : ticks_(ticks), log_(log) {}
  pc::ProgramExit Run(pc::Machine& machine, std::string_view) override {
    machine.kernel().ArmTimer(ticks_);
    machine.kernel().FirstSleep(std::make_shared<TickProbe>(machine, log_), "C:\\PROBE.SWP",
                                pc::Registers{}, true);
    return {pc::ProgramExit::Kind::kResident, {}};
  }

 private:
  int32_t ticks_;
  std::vector<WakeUp>& log_;
};

// Waits as the terminal front end does when idle, without a terminal; switches the machine off
// at `stop_at` (machine microseconds) or on SIGINT, SIGTERM or SIGHUP.
class HeadlessRealTimeHost : public pc::Host {
 public:
  explicit HeadlessRealTimeHost(int64_t stop_at) : stop_at_(stop_at) {}

  void Idle(pc::Machine& machine, int64_t deadline) override {
    for (;;) {
      const int64_t now = machine.clock().NowMicros();
      if (now >= stop_at_) throw pc::PowerOff{};
      if (deadline != pc::kForever && now >= deadline) return;
      const int64_t until = std::min(deadline, stop_at_);
      int timeout = -1;
      if (timer_.available()) {
        timer_.ArmIn(until - now);
      } else {
        timeout = pc::terminal::PollTimeoutMillis(now, until);
      }
      pollfd fds[2] = {{signals_.fd(), POLLIN, 0}, {timer_.fd(), POLLIN, 0}};
      ++waits_;
      const int ready = poll(fds, 2, timeout);
      if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
        for (int s : signals_.Take()) {
          if (pc::terminal::SignalWatch::IsEnding(s)) throw pc::PowerOff{};
        }
      }
    }
  }
  void Poll(pc::Machine&) override { ++polls_; }

  uint64_t waits() const { return waits_; }
  uint64_t polls() const { return polls_; }

 private:
  pc::terminal::SignalWatch signals_;
  pc::terminal::DeadlineTimer timer_;
  int64_t stop_at_;
  uint64_t waits_ = 0;
  uint64_t polls_ = 0;
};

struct Options {
  double real_seconds = 60;
  double virtual_seconds = 600;
  int32_t ticks = 182;
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Schedule {
  size_t wake_ups = 0;
  int64_t worst_tick_error = 0;  // against first tick + k x interval
  int64_t first_interval = 0, last_interval = 0;
  int64_t min_interval = 0, max_interval = 0;
  double worst_lateness_ms = 0;  // time of the wake-up after the time of its tick
};

Schedule Measure(const std::vector<WakeUp>& log, int32_t ticks) {
  Schedule s;
  s.wake_ups = log.size();
  if (log.empty()) return s;
  s.min_interval = INT64_MAX;
  s.max_interval = INT64_MIN;
  for (size_t k = 0; k < log.size(); ++k) {
    const uint64_t expected = log[0].tick + k * static_cast<uint64_t>(ticks);
    const int64_t error = static_cast<int64_t>(log[k].tick) - static_cast<int64_t>(expected);
    s.worst_tick_error = std::max(s.worst_tick_error, error < 0 ? -error : error);
    const double late =
        static_cast<double>(log[k].micros - pc::Clock::MicrosOfTick(expected)) / 1000.0;
    s.worst_lateness_ms = std::max(s.worst_lateness_ms, late);
    if (k > 0) {
      const int64_t interval = static_cast<int64_t>(log[k].tick - log[k - 1].tick);
      if (k == 1) s.first_interval = interval;
      s.last_interval = interval;
      s.min_interval = std::min(s.min_interval, interval);
      s.max_interval = std::max(s.max_interval, interval);
    }
  }
  if (log.size() < 2) s.min_interval = s.max_interval = 0;
  return s;
}

void PrintSchedule(const Schedule& s, int32_t ticks) {
  std::printf("  wake-ups                 %zu\n", s.wake_ups);
  std::printf("  intervals (ticks)        min %lld, max %lld (armed %d)\n",
              static_cast<long long>(s.min_interval), static_cast<long long>(s.max_interval),
              ticks);
  std::printf("  worst tick error         %lld ticks against first + k x %d\n",
              static_cast<long long>(s.worst_tick_error), ticks);
  std::printf("  worst lateness           %.3f ms after the tick's time\n", s.worst_lateness_ms);
}

// The machine as zelpc builds it by default, with the probe's program file on drive C:.
std::unique_ptr<pc::Machine> MakeMachine(const fs::path& work_dir, pc::Clock::Mode mode,
                                         int32_t ticks, std::vector<WakeUp>& log) {
  app::SessionOptions options;
  options.work_dir = work_dir.string();
  options.clock = mode;
  // The lock goes at once: nothing else works on the benchmark's own directory.
  (void)app::PrepareDefaultDrives(options, app::DistributionDirectory());
  auto machine = app::CreateMachine(options);
  machine->programs().Register(std::string(kProbeIdentity), [ticks, &log] {
    return std::make_shared<TickProbeProgram>(ticks, log);
  });
  std::ofstream(work_dir / "C" / "PROBE.EXE", std::ios::binary)
      << pc::ProgramRegistry::ProgramFileBytes(kProbeIdentity);
  return machine;
}

bool RunRealTime(const Options& o, const fs::path& work_dir) {
  std::vector<WakeUp> log;
  auto machine = MakeMachine(work_dir / "real", pc::Clock::Mode::kReal, o.ticks, log);
  const int64_t start = machine->clock().NowMicros();
  HeadlessRealTimeHost host(start + static_cast<int64_t>(o.real_seconds * 1e6));
  machine->SetHost(&host);
  machine->shell().Execute("C:\\PROBE");
  if (machine->kernel().ResidentCount() != 1) {
    std::printf("the probe did not go resident\n");
    return false;
  }

  const double cpu_before = CpuSeconds();
  const int64_t real_before = machine->clock().NowMicros();
  try {
    machine->shell().RunPrompt();
  } catch (const pc::PowerOff&) {
  }
  const double cpu = CpuSeconds() - cpu_before;
  const double elapsed = static_cast<double>(machine->clock().NowMicros() - real_before) / 1e6;
  machine->SetHost(nullptr);

  const double share = elapsed > 0 ? 100.0 * cpu / elapsed : 0;
  const Schedule s = Measure(log, o.ticks);
  std::printf("Real time at the prompt, %.1f s:\n", elapsed);
  std::printf("  CPU time                 %.3f ms (%.4f %% of one core; goal at most 0.1 %%)\n",
              cpu * 1000, share);
  std::printf("  host waits               %llu (%.2f per second), polls %llu\n",
              static_cast<unsigned long long>(host.waits()),
              elapsed > 0 ? static_cast<double>(host.waits()) / elapsed : 0.0,
              static_cast<unsigned long long>(host.polls()));
  PrintSchedule(s, o.ticks);
  const bool ok = share <= 0.1 && s.worst_tick_error <= 1;
  std::printf("  %s\n", ok ? "goals met" : "GOAL MISSED");
  return ok;
}

bool RunVirtualTime(const Options& o, const fs::path& work_dir) {
  std::vector<WakeUp> log;
  auto machine = MakeMachine(work_dir / "virtual", pc::Clock::Mode::kVirtual, o.ticks, log);
  pc::scripted::ScriptedDriver driver(*machine);
  driver.Start();
  driver.TypeLine("C:\\PROBE");
  driver.Advance(o.virtual_seconds);
  const Schedule s = Measure(log, o.ticks);
  std::printf("Virtual time at the prompt, %.0f s:\n", o.virtual_seconds);
  PrintSchedule(s, o.ticks);
  const auto expected = static_cast<size_t>(o.virtual_seconds * 1193182.0 / 65536.0 / o.ticks);
  std::printf("  expected wake-ups        %zu or %zu\n", expected, expected + 1);
  const bool ok = s.worst_tick_error <= 1 && s.wake_ups + 1 >= expected;
  std::printf("  %s\n", ok ? "goals met" : "GOAL MISSED");
  return ok;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (i + 1 >= argc) return false;
    char* end = nullptr;
    const double value = std::strtod(argv[++i], &end);
    if (end == argv[i] || *end != '\0' || value < 0) return false;
    if (name == "--real-seconds") {
      o.real_seconds = value;
    } else if (name == "--virtual-seconds") {
      o.virtual_seconds = value;
    } else if (name == "--ticks" && value >= 1) {
      o.ticks = static_cast<int32_t>(value);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: idle_benchmark [--real-seconds N] [--virtual-seconds N] [--ticks N]\n");
    return 2;
  }
  fs::path work_dir;
  try {
    work_dir = bench::MakeScratchDir("zel-idle-benchmark");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "idle_benchmark: %s\n", e.what());
    return 1;
  }
  bool ok = true;
  try {
    if (options.real_seconds > 0) ok = RunRealTime(options, work_dir) && ok;
    if (options.virtual_seconds > 0) ok = RunVirtualTime(options, work_dir) && ok;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "idle_benchmark: %s\n", e.what());
    ok = false;
  }
  std::error_code ignored;
  fs::remove_all(work_dir, ignored);
  return ok ? 0 : 1;
}
