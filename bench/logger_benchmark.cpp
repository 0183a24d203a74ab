// What the resident loggers cost the host, measured on the real zelpc binary on a pseudo-terminal
// (80 x 25, TERM=xterm-256color), each program on a working directory of its own:
//  - zeltsr resident at the distribution's 5 s interval, with a long run (a total of 1000 scans
//    written into the configuration before it starts);
//  - showbg resident, started again whenever its demonstration has ended;
//  - zeltsr as above while a batch file loops at the prompt (zeltsr-batch): its lines are paced
//    by the machine, so the goal for the host's wake-ups is that of the pacing.
// Over --seconds (60) from the end of the first wake-up it measures, from /proc, the CPU time
// (schedstat), the host's wake-ups (voluntary context switches) and the peak resident memory
// (VmHWM); and from the output stream each pop-up window's time on the screen, how soon a key
// typed into every third window takes it down, and the wake-up times against the 18.2 Hz tick
// grid. It prints the figures and exits with status 1 when a goal is missed.
//
//   logger_benchmark [--seconds N] [--program zeltsr|showbg|zeltsr-batch] [--zelpc PATH]
#include <dirent.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/process_figures.h"
#include "bench/scratch_dir.h"
#include "tests/support/pty_session.h"

namespace {

namespace fs = std::filesystem;
using bench::ProcessFigures;
using bench::ReadFigures;
using bench::StatusField;
using testsupport::PtySession;
using testsupport::Visible;

constexpr double kTickMicros = 65536.0 * 1e6 / 1193182.0;
// Output chunks closer than this belong to one frame of the screen.
constexpr int64_t kBurstGapMicros = 20'000;
// A sleep this close after a tick of the fitted grid cannot be told from one just before it
// (the grid is fitted to the first output of each wake-up, which comes after its scan).
constexpr double kSleepTickMarginMicros = 3'000;

struct Goals {
  double cpu_share_percent = 0.02;
  double wake_ups_per_second = 2;
  double window_tolerance_seconds = 0.050;
  double key_seconds = 0.030;
  double mean_lateness_ms = 1;
  double drift_ms = 1;
};

struct Program {
  std::string label;
  std::string name;
  int32_t popup_ticks;    // ticks from a sleep to the next wake-up
  double window_seconds;  // a window's time on the screen when no key is typed
  double key_after;       // seconds after the window shows when a key is typed into it
  int windows_per_life;   // 0: it stays resident
  bool batch_loop;        // a batch file loops at the prompt meanwhile
};

const Program kZeltsr{"zeltsr", "zeltsr", 41, 2.0, 0.5, 0, false};  // 5 s x 18.2 - 50 ticks
const Program kShowbg{"showbg", "showbg", 132, 3.0, 1.5, 4, false};  // 1 s pause, then polls
const Program kZeltsrUnderBatch{"zeltsr-batch", "zeltsr", 41, 2.0, 0.5, 0, true};

// A batch file that starts itself, one silent line a round: the machine paces its lines.
constexpr std::string_view kLoopingBatchFile = "@loop\r\n";

Goals GoalsFor(const Program& program) {
  Goals goals;
  if (program.batch_loop) {
    goals.cpu_share_percent = 2;
    goals.wake_ups_per_second = 40;
  }
  return goals;
}

int64_t NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             PtySession::Clock::now().time_since_epoch())
      .count();
}

PtySession::Clock::time_point TimePoint(int64_t micros) {
  return PtySession::Clock::time_point(std::chrono::microseconds(micros));
}

// A frame of output: chunks that came close together.
struct Burst {
  int64_t start = 0, end = 0;
  std::string raw;
  bool window = false;  // holds a pop-up window's top line
};

// The program on its terminal, its output cut into bursts as it comes.
class Watched {
 public:
  Watched(const std::string& zelpc, const fs::path& work_dir)
      : session_(zelpc, 25, 80, {"--workdir", work_dir.string()}) {
    if (!session_.started()) throw std::runtime_error("cannot start " + zelpc);
  }

  PtySession& session() { return session_; }
  const std::vector<Burst>& bursts() const { return bursts_; }
  // Bursts before this one are over: nothing came for the gap after their end.
  size_t SettledCount() const {
    if (bursts_.empty()) return 0;
    return NowMicros() - bursts_.back().end > kBurstGapMicros ? bursts_.size() : bursts_.size() - 1;
  }

  void WaitForText(std::string_view text) {
    if (!session_.WaitFor(text, seen_visible_)) {
      throw std::runtime_error("\"" + std::string(text) + "\" did not show");
    }
    seen_visible_ = session_.VisibleSize();
    seen_ = session_.output().size();
  }

  // Reads until `until` (steady microseconds), cutting what comes into bursts.
  void Pump(int64_t until) {
    for (;;) {
      if (NowMicros() >= until) return;
      if (!session_.ReadSome(TimePoint(until))) {
        // The wait is in whole milliseconds: less than one left is a time-out, more an end.
        if (NowMicros() < until - 1000) throw std::runtime_error("zelpc ended");
        return;
      }
      const int64_t at = NowMicros();
      const std::string& out = session_.output();
      if (bursts_.empty() || at - bursts_.back().end > kBurstGapMicros) {
        bursts_.push_back({at, at, {}, false});
      }
      Burst& b = bursts_.back();
      b.end = at;
      b.raw.append(out, seen_, std::string::npos);
      seen_ = out.size();
      b.window = Visible(b.raw).find("zelvoran") != std::string::npos;
    }
  }

 private:
  PtySession session_;
  size_t seen_ = 0;
  size_t seen_visible_ = 0;
  std::vector<Burst> bursts_;
};

// The distribution's configuration with another total of scans (item 19 of its last line).
void SetTotal(const fs::path& config, int total) {
  std::ifstream in(config, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string bytes = text.str();
  const size_t end = bytes.rfind("\r\n", bytes.size() - 3);
  if (end == std::string::npos) throw std::runtime_error("no global line in " + config.string());
  size_t field = end + 2;
  for (int comma = 0; comma < 18; ++comma) {
    field = bytes.find(',', field);
    if (field == std::string::npos) throw std::runtime_error("short global line");
    ++field;
  }
  const size_t field_end = bytes.find(',', field);
  bytes.replace(field, field_end - field, std::to_string(total));
  std::ofstream(config, std::ios::binary | std::ios::trunc) << bytes;
}

struct Window {
  int64_t shown = 0;     // first output of the wake-up
  int64_t polling = 0;   // its last output before the window waits
  int64_t restored = 0;  // the restore's output (0: not seen)
  int64_t key_at = 0;    // when a key was typed into it (0: none)
  int life = 0;
};

struct Result {
  double seconds = 0;
  ProcessFigures figures;
  uint64_t peak_kib = 0;
  std::vector<Window> windows;
};

Result Run(const std::string& zelpc, const Program& program, double seconds) {
  const fs::path work_dir = bench::MakeScratchDir("zel-logger-benchmark");
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  } cleanup{work_dir};

  Watched zelpc_run(zelpc, work_dir);
  PtySession& session = zelpc_run.session();
  zelpc_run.WaitForText("A:\\ZELVORA>");
  if (program.name == "zeltsr") SetTotal(work_dir / "A" / "ZELVORA" / "DATA" / "default.cfg", 1000);
  session.Type(program.name + "\r");

  Result result;
  int life = 0;
  int life_windows = 0;
  size_t handled = 0;
  bool measuring = false;
  int64_t start = 0, stop = 0;
  int64_t key_due = 0;
  ProcessFigures before;
  const int64_t give_up = NowMicros() + 60'000'000;  // for the first window
  for (;;) {
    const int64_t now = NowMicros();
    if (measuring && now >= stop) break;
    if (!measuring && now >= give_up) throw std::runtime_error("no window came");
    if (key_due != 0 && now >= key_due) {
      session.Type("x");
      result.windows.back().key_at = NowMicros();
      key_due = 0;
    }
    int64_t until = now + 50'000;
    if (measuring) until = std::min(until, stop);
    if (key_due != 0) until = std::min(until, key_due);
    zelpc_run.Pump(until);

    const std::vector<Burst>& bursts = zelpc_run.bursts();
    for (const size_t settled = zelpc_run.SettledCount(); handled < settled; ++handled) {
      const Burst& b = bursts[handled];
      const bool after_window = !result.windows.empty() && result.windows.back().restored == 0;
      if (b.window) {
        if (after_window) throw std::runtime_error("a window came before the last was restored");
        result.windows.push_back({b.start, b.end, 0, 0, life});
        ++life_windows;
        if (measuring && result.windows.size() % 3 == 0) {
          key_due = b.end + static_cast<int64_t>(program.key_after * 1e6);
        }
      } else if (after_window) {
        result.windows.back().restored = b.start;
        if (!measuring) {
          // The first wake-up is over (it read the configuration and the card): from here on.
          measuring = true;
          start = NowMicros();
          stop = start + static_cast<int64_t>(seconds * 1e6);
          if (program.batch_loop) {
            std::ofstream(work_dir / "C" / "LOOP.BAT", std::ios::binary) << kLoopingBatchFile;
            session.Type("c:\rloop\r");
          }
          before = ReadFigures(session.pid());
          result.windows.clear();
        }
      } else if (program.windows_per_life != 0 && life_windows == program.windows_per_life) {
        // The wake-up after the last scan ends the demonstration, which went back to A:\ at its
        // start: go again.
        session.Type("cd \\ZELVORA\r" + program.name + "\r");
        ++life;
        life_windows = 0;
      }
    }
  }
  const ProcessFigures after = ReadFigures(session.pid());
  result.seconds = static_cast<double>(NowMicros() - start) / 1e6;
  result.figures.cpu_nanos = after.cpu_nanos - before.cpu_nanos;
  result.figures.voluntary_switches = after.voluntary_switches - before.voluntary_switches;
  const fs::path status = fs::path("/proc") / std::to_string(session.pid()) / "status";
  result.peak_kib = StatusField(status, "VmHWM").value_or(0);
  kill(session.pid(), SIGTERM);
  session.WaitExit();
  // A window still up at the end has no duration.
  if (!result.windows.empty() && result.windows.back().restored == 0) result.windows.pop_back();
  return result;
}

struct Timing {
  double mean_late_ms = 0, worst_late_ms = 0, drift_ms = 0;
  int64_t worst_interval_error = 0;
  size_t intervals = 0;
};

// Wake-ups come on ticks, so the first output of each falls at one phase of the tick grid plus
// its lateness (and the constant time of its scan). The grid's phase is taken as that of the
// earliest wake-up: lateness is measured above it.
Timing TimeAgainstTicks(const std::vector<Window>& windows, int32_t popup_ticks) {
  Timing t;
  if (windows.empty()) return t;
  std::vector<double> phases;
  for (const Window& w : windows)
    phases.push_back(std::fmod(static_cast<double>(w.shown), kTickMicros));
  std::vector<double> sorted = phases;
  std::sort(sorted.begin(), sorted.end());
  double grid = sorted.front();
  double widest = sorted.front() + kTickMicros - sorted.back();
  for (size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i] - sorted[i - 1] > widest) {
      widest = sorted[i] - sorted[i - 1];
      grid = sorted[i];
    }
  }
  std::vector<double> late;
  for (double p : phases) late.push_back(std::fmod(p - grid + kTickMicros, kTickMicros) / 1000);
  for (double l : late) {
    t.mean_late_ms += l / static_cast<double>(late.size());
    t.worst_late_ms = std::max(t.worst_late_ms, l);
  }
  const size_t half = late.size() / 2;
  if (half > 0) {
    double first = 0, second = 0;
    for (size_t i = 0; i < half; ++i) first += late[i] / static_cast<double>(half);
    for (size_t i = late.size() - half; i < late.size(); ++i)
      second += late[i] / static_cast<double>(half);
    t.drift_ms = second - first;
  }
  auto tick_of = [&](double micros) {
    return static_cast<int64_t>(std::floor((micros - grid) / kTickMicros));
  };
  for (size_t i = 0; i + 1 < windows.size(); ++i) {
    if (windows[i + 1].life != windows[i].life) continue;
    const int64_t woke = tick_of(static_cast<double>(windows[i + 1].shown));
    const double slept = static_cast<double>(windows[i].restored);
    int64_t best = INT64_MAX;  // the error of the nearer sleep tick
    for (double margin : {0.0, kSleepTickMarginMicros}) {
      const int64_t error = woke - (tick_of(slept + margin) + popup_ticks);
      if (std::abs(error) < std::abs(best)) best = error;
    }
    t.worst_interval_error = std::max(t.worst_interval_error, std::abs(best));
    ++t.intervals;
  }
  return t;
}

bool Report(const Program& program, const Result& r, const Goals& goals) {
  bool ok = true;
  auto verdict = [&ok](bool met) {
    ok = ok && met;
    return met ? "" : "  GOAL MISSED";
  };
  const double cpu_ms = static_cast<double>(r.figures.cpu_nanos) / 1e6;
  const double share = 100.0 * cpu_ms / 1000.0 / r.seconds;
  const double wake_ups = static_cast<double>(r.figures.voluntary_switches) / r.seconds;
  std::printf("%s resident%s, %.1f s:\n", program.name.c_str(),
              program.batch_loop ? " under a looping batch file" : "", r.seconds);
  std::printf("  CPU time          %.2f ms, %.4f %% of one core (goal at most %.2f %%)%s\n", cpu_ms,
              share, goals.cpu_share_percent, verdict(share <= goals.cpu_share_percent));
  std::printf("  host wake-ups     %llu, %.2f a second (goal at most %.0f)%s\n",
              static_cast<unsigned long long>(r.figures.voluntary_switches), wake_ups,
              goals.wake_ups_per_second, verdict(wake_ups <= goals.wake_ups_per_second));
  std::printf("  peak RSS          %.2f MiB (aim: 5 MiB or less)\n",
              static_cast<double>(r.peak_kib) / 1024.0);

  double shortest = 1e9, longest = 0, slowest_key = 0;
  size_t timed = 0, keyed = 0;
  for (const Window& w : r.windows) {
    const double on_screen = static_cast<double>(w.restored - w.polling) / 1e6;
    if (w.key_at != 0) {
      slowest_key = std::max(slowest_key, static_cast<double>(w.restored - w.key_at) / 1e6);
      ++keyed;
    } else {
      shortest = std::min(shortest, on_screen);
      longest = std::max(longest, on_screen);
      ++timed;
    }
  }
  const bool windows_ok = timed > 0 &&
                          shortest >= program.window_seconds - goals.window_tolerance_seconds &&
                          longest <= program.window_seconds + goals.window_tolerance_seconds;
  std::printf(
      "  windows           %zu without a key: %.3f .. %.3f s (goal %.3f s within %.0f ms)%s\n",
      timed, timed > 0 ? shortest : 0.0, longest, program.window_seconds,
      goals.window_tolerance_seconds * 1000, verdict(windows_ok));
  std::printf("  key to restore    %zu keys: at most %.2f ms (goal at most %.0f ms)%s\n", keyed,
              slowest_key * 1000, goals.key_seconds * 1000,
              verdict(keyed > 0 && slowest_key <= goals.key_seconds));

  const Timing t = TimeAgainstTicks(r.windows, program.popup_ticks);
  std::printf(
      "  wake-up lateness  mean %.3f ms, worst %.3f ms, drift %.3f ms (goal mean at most "
      "%.0f ms, drift under %.0f ms)%s\n",
      t.mean_late_ms, t.worst_late_ms, t.drift_ms, goals.mean_lateness_ms, goals.drift_ms,
      verdict(t.mean_late_ms <= goals.mean_lateness_ms && std::fabs(t.drift_ms) < goals.drift_ms));
  std::printf(
      "  interval error    worst %lld ticks over %zu intervals of %d ticks after a sleep "
      "(goal 0)%s\n",
      static_cast<long long>(t.worst_interval_error), t.intervals, program.popup_ticks,
      verdict(t.intervals > 0 && t.worst_interval_error == 0));
  std::printf("  %s\n", ok ? "goals met" : "GOAL MISSED");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 60;
  std::string zelpc = ZEL_ZELPC_BINARY;
  std::vector<Program> programs = {kZeltsr, kShowbg, kZeltsrUnderBatch};
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    const bool has_value = i + 1 < argc;
    if (name == "--seconds" && has_value) {
      seconds = std::atof(argv[++i]);
    } else if (name == "--zelpc" && has_value) {
      zelpc = argv[++i];
    } else if (name == "--program" && has_value) {
      const std::string which = argv[++i];
      programs.clear();
      for (const Program& program : {kZeltsr, kShowbg, kZeltsrUnderBatch}) {
        if (which == program.label) programs.push_back(program);
      }
      if (programs.empty()) seconds = -1;
    } else {
      seconds = -1;
    }
  }
  if (seconds <= 0) {
    std::fprintf(
        stderr,
        "usage: logger_benchmark [--seconds N] [--program zeltsr|showbg|zeltsr-batch] "
        "[--zelpc PATH]\n");
    return 2;
  }
  bool ok = true;
  for (const Program& program : programs) {
    try {
      ok = Report(program, Run(zelpc, program, seconds), GoalsFor(program)) && ok;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "logger_benchmark: %s: %s\n", program.label.c_str(), e.what());
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
