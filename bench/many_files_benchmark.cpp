// What a directory of many files costs the real zelpc on a pseudo-terminal (80 x 25,
// TERM=xterm-256color), drive C: mapped to a scratch folder:
//  - copy: `copy c:\src\*.* c:\dst` of N files of 512 bytes into an empty directory, in seconds
//    from the typed line to the "N file(s) copied" line;
//  - loop: the share of one core that a batch file costs which starts itself and whose lines
//    name a command that is not there, beside N other files in its directory, from the CPU time
//    in /proc over --loop-seconds after a settling time.
// The scratch folders are made under $TMPDIR (else /tmp) and removed at the end.
//
//   many_files_benchmark [--copy N,N...] [--loop N,N...] [--loop-seconds S] [--zelpc PATH]
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/process_figures.h"
#include "bench/scratch_dir.h"
#include "tests/support/pty_session.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PtySession;
using testsupport::Visible;

constexpr auto kCopyPatience = std::chrono::minutes(20);
// The batch file runs this long before its CPU time is counted: the files beside it are new,
// and a directory changed within the last seconds is listed again at each lookup.
constexpr auto kLoopSettling = std::chrono::seconds(5);
constexpr size_t kFileBytes = 512;

// A scratch folder under $TMPDIR (else /tmp), removed with everything in it.
class Scratch {
 public:
  Scratch() : path_(bench::MakeScratchDir("zel-many-files")) {}
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void MakeFiles(const fs::path& dir, int count) {
  fs::create_directories(dir);
  const std::string bytes(kFileBytes, 'x');
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%07d.DAT", i);
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
}

// zelpc with drive C: on `scratch/C`, its prompt in `start`.
class Zelpc {
 public:
  Zelpc(const std::string& zelpc, const Scratch& scratch, const std::string& start)
      : session_(zelpc, 25, 80,
                 {"--workdir", (scratch.path() / "work").string(), "--drive",
                  "C=" + (scratch.path() / "C").string(), "--start", start}) {
    if (!session_.started()) throw std::runtime_error("cannot start " + zelpc);
    if (!session_.WaitFor(start + ">")) throw std::runtime_error("no prompt came");
  }
  ~Zelpc() {
    kill(session_.pid(), SIGTERM);
    session_.WaitExit();
  }
  Zelpc(const Zelpc&) = delete;
  Zelpc& operator=(const Zelpc&) = delete;

  PtySession& session() { return session_; }

  // Reads until `text` shows in the last screenfuls of output; false when it did not in time.
  bool WaitForRecent(std::string_view text, std::chrono::seconds patience) {
    const auto until = PtySession::Clock::now() + patience;
    for (;;) {
      const std::string& out = session_.output();
      const size_t tail = std::min<size_t>(out.size(), 64 * 1024);
      if (Visible(std::string_view(out).substr(out.size() - tail)).find(text) !=
          std::string::npos) {
        return true;
      }
      if (PtySession::Clock::now() >= until) return false;
      session_.ReadSome(std::min(until, PtySession::Clock::now() + std::chrono::seconds(1)));
    }
  }

 private:
  PtySession session_;
};

double CopySeconds(const std::string& zelpc, int files) {
  Scratch scratch;
  MakeFiles(scratch.path() / "C" / "SRC", files);
  fs::create_directories(scratch.path() / "C" / "DST");
  Zelpc run(zelpc, scratch, "C:\\");
  // Without the blanks in front: the painter skips cells that were blank already.
  const std::string done = std::to_string(files) + " file(s) copied";
  const auto start = PtySession::Clock::now();
  run.session().Type("copy c:\\src\\*.* c:\\dst\r");
  if (!run.WaitForRecent(done, std::chrono::duration_cast<std::chrono::seconds>(kCopyPatience))) {
    throw std::runtime_error("the copy did not end");
  }
  const double seconds =
      std::chrono::duration<double>(PtySession::Clock::now() - start).count();
  size_t copied = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(scratch.path() / "C" / "DST")) {
    ++copied;
  }
  if (copied != static_cast<size_t>(files)) throw std::runtime_error("files are missing");
  return seconds;
}

struct LoopFigures {
  double seconds = 0;
  double cpu_ms = 0;
};

LoopFigures LoopCost(const std::string& zelpc, int files, double seconds) {
  Scratch scratch;
  const fs::path dir = scratch.path() / "C" / "LOOP";
  MakeFiles(dir, files);
  // Each round looks for GQ.COM, GQ.EXE and GQ.BAT, then GO.COM and GO.EXE before GO.BAT.
  std::ofstream(dir / "GO.BAT", std::ios::binary) << "@echo off\r\ngq\r\ngo\r\n";
  Zelpc run(zelpc, scratch, "C:\\LOOP");
  PtySession& session = run.session();
  session.Type("go\r");
  session.ReadFor(kLoopSettling);
  const bench::ProcessFigures before = bench::ReadFigures(session.pid());
  const auto start = PtySession::Clock::now();
  session.ReadFor(std::chrono::duration_cast<PtySession::Clock::duration>(
      std::chrono::duration<double>(seconds)));
  const bench::ProcessFigures after = bench::ReadFigures(session.pid());
  LoopFigures figures;
  figures.seconds = std::chrono::duration<double>(PtySession::Clock::now() - start).count();
  figures.cpu_ms = static_cast<double>(after.cpu_nanos - before.cpu_nanos) / 1e6;
  // Once the screen is full of its lines, a round changes nothing there: no output.
  if (Visible(session.output()).find("Bad command") == std::string::npos) {
    throw std::runtime_error("the batch file did not run");
  }
  return figures;
}

std::vector<int> Counts(const std::string& list) {
  std::vector<int> out;
  size_t at = 0;
  while (at <= list.size()) {
    const size_t comma = std::min(list.find(',', at), list.size());
    out.push_back(std::atoi(list.substr(at, comma - at).c_str()));
    if (out.back() < 0) throw std::invalid_argument(list);
    at = comma + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string zelpc = ZEL_ZELPC_BINARY;
  std::vector<int> copies = {1000, 10000};
  std::vector<int> loops = {0, 3000};
  double loop_seconds = 20;
  bool usage = false;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string name = argv[i];
      if (i + 1 >= argc) {
        usage = true;
      } else if (name == "--copy") {
        copies = Counts(argv[++i]);
      } else if (name == "--loop") {
        loops = Counts(argv[++i]);
      } else if (name == "--loop-seconds") {
        loop_seconds = std::atof(argv[++i]);
        usage = usage || loop_seconds <= 0;
      } else if (name == "--zelpc") {
        zelpc = argv[++i];
      } else {
        usage = true;
      }
    }
  } catch (const std::invalid_argument&) {
    usage = true;
  }
  if (usage) {
    std::fprintf(stderr,
                 "usage: many_files_benchmark [--copy N,N...] [--loop N,N...] "
                 "[--loop-seconds S] [--zelpc PATH]\n");
    return 2;
  }
  try {
    for (int files : copies) {
      std::printf("copy of %d files: %.2f s\n", files, CopySeconds(zelpc, files));
      std::fflush(stdout);
    }
    for (int files : loops) {
      const LoopFigures f = LoopCost(zelpc, files, loop_seconds);
      std::printf("batch loop beside %d files: %.1f ms CPU in %.1f s, %.2f %% of one core\n",
                  files, f.cpu_ms, f.seconds, 100.0 * f.cpu_ms / 1000.0 / f.seconds);
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "many_files_benchmark: %s\n", e.what());
    return 1;
  }
  return 0;
}
