#pragma once
// What a running process has cost the host so far, read from /proc, for the benchmarks that run
// the real zelpc.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

struct ProcessFigures {
  uint64_t cpu_nanos = 0;           // time on a CPU (schedstat)
  uint64_t voluntary_switches = 0;  // times it blocked and was woken again
};

inline std::optional<uint64_t> StatusField(const std::filesystem::path& status,
                                           std::string_view field) {
  std::ifstream in(status);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field, 0) == 0 && line.size() > field.size() && line[field.size()] == ':') {
      return std::stoull(line.substr(field.size() + 1));
    }
  }
  return std::nullopt;
}

// Summed over the process's threads.
inline ProcessFigures ReadFigures(pid_t pid) {
  namespace fs = std::filesystem;
  ProcessFigures f;
  const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
  for (const auto& task : fs::directory_iterator(tasks)) {
    uint64_t on_cpu = 0;
    std::ifstream(task.path() / "schedstat") >> on_cpu;
    f.cpu_nanos += on_cpu;
    f.voluntary_switches +=
        StatusField(task.path() / "status", "voluntary_ctxt_switches").value_or(0);
  }
  return f;
}

}  // namespace bench
