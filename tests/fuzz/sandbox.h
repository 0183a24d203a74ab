#pragma once
// A host directory tree for the targets that let DOS loose on a drive:
//
//   <root>/drive/    the drive's host directory, rebuilt from a small seed tree before each run
//   <root>/outside/  decoy files beside it, which no DOS path may reach
//   <root>/DECOY.TXT a decoy right above the drive's root
//
// The seed tree holds host names DOS sees (some in lower or mixed case), names it does not see,
// and links into the decoys, which DOS must not follow. Take() records everything outside
// the drive (names, kinds, sizes, modes, times, contents) so that a run can be checked to have
// changed none of it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "pc/program.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/host_dir.h"

namespace fuzz {

class Sandbox {
 public:
  Sandbox() {
    root_.MakeDir("drive");
    root_.MakeDir("outside");
    root_.MakeDir("outside/ZELVORA");
    root_.Write("outside/DECOY.TXT", "outside\r\n");
    root_.Write("outside/ZELVORA/MBOOT.ZEL", "\"outside\",\"\\data\\\",\"x\",\"y\"\r\n");
    root_.Write("DECOY.TXT", "above the drive\r\n");
    Reset();
  }

  std::string drive() const { return root_ / "drive"; }

  // The drive back to its seed tree.
  void Reset() {
    std::error_code ignored;
    std::filesystem::remove_all(drive(), ignored);  // links are removed, not followed
    root_.MakeDir("drive");
    for (const char* dir : {"ZELVORA", "ZELVORA/DATA", "empty"}) {
      root_.MakeDir("drive/" + std::string(dir));
    }
    const std::pair<const char*, std::string> files[] = {
        {"AUTOEXEC.BAT", "@echo off\r\nprompt $p$g\r\n"},
        {"ZELVORA/mboot.zel", "\"default\",\"\\data\\\",\"current\",\"zelvora\"\r\n"},
        {"ZELVORA/readme.txt", "one\r\ntwo\r\n\x1a"},
        {"ZELVORA/Mixed.Cfg", "1,2,3\r\n"},
        {"ZELVORA/DATA/DEMO.CFG", "\"temp 1\",\"deg\"\r\n"},
        {"ZELVORA/DATA/NOEXT", ""},
        {"ZELVORA/GO.BAT", "echo %1 %2\r\ndir /w\r\n"},
        {"ZELVORA/ZELFONT.COM", pc::ProgramRegistry::ProgramFileBytes("zelfont")},
        // Host names DOS does not see.
        {"verylongname.text", "hidden\r\n"},
        {"two.dots.txt", "hidden\r\n"},
        {"with blank.txt", "hidden\r\n"},
    };
    for (const auto& [name, bytes] : files) root_.Write("drive/" + std::string(name), bytes);
    root_.Link("../outside", "drive/OUT");
    root_.Link("../outside/DECOY.TXT", "drive/DECOY.TXT");
    root_.Link("../../outside/ZELVORA", "drive/ZELVORA/UP");
  }

  // A file on the drive (`relative` to its root); a link or a directory in the way stays.
  void Put(const std::string& relative, std::string_view bytes) const {
    const int fd = ::open((drive() + "/" + relative).c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return;
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!written) Fault("cannot write a sandbox file", relative);
  }

  using Snapshot = std::map<std::string, std::string>;

  // Everything under the root but the drive's contents.
  Snapshot Take() const {
    Snapshot shot;
    Record(root_.path(), "", shot);
    return shot;
  }

  // Aborts, naming the first difference, when the outside has changed since `before`.
  void CheckUnchanged(const Snapshot& before, std::string_view input) const {
    const Snapshot after = Take();
    if (after == before) return;
    std::string what;
    for (const auto& [path, state] : before) {
      const auto it = after.find(path);
      if (it == after.end()) {
        what = "gone: " + path;
      } else if (it->second != state) {
        what = "changed: " + path;
      }
      if (!what.empty()) break;
    }
    for (const auto& [path, state] : after) {
      if (what.empty() && before.find(path) == before.end()) what = "new: " + path;
    }
    Fault("something outside the drive changed (" + what + ")", Shown(input));
  }

 private:
  void Record(const std::string& host, const std::string& relative, Snapshot& shot) const {
    struct stat st;
    if (::lstat(host.c_str(), &st) != 0) return;
    std::string state = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                        std::to_string(st.st_mtim.tv_sec) + "." +
                        std::to_string(st.st_mtim.tv_nsec);
    if (S_ISLNK(st.st_mode)) {
      char target[4096];
      const ssize_t n = ::readlink(host.c_str(), target, sizeof target);
      if (n > 0) state += " -> " + std::string(target, static_cast<size_t>(n));
    } else if (S_ISREG(st.st_mode)) {
      std::ifstream in(host, std::ios::binary);
      state += " " + std::string((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    }
    // The root's and the drive's own times change with every rebuild of the drive.
    if (relative.empty() || relative == "/drive") state = std::to_string(st.st_mode);
    shot[relative.empty() ? "/" : relative] = state;
    if (!S_ISDIR(st.st_mode) || relative == "/drive") return;
    DIR* dir = ::opendir(host.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      Record(host + "/" + name, relative + "/" + name, shot);
    }
    ::closedir(dir);
  }

  testsupport::HostDir root_;
};

}  // namespace fuzz
