// The command interpreter and its batch files on a drive in a sandbox: whatever is typed and
// whatever the batch files hold, nothing outside the drive's host directory changes, no error
// escapes the prompt, the cursor stays on the screen, and a prompt left by `exit` leaves no
// file open.
//
// Input: the keys typed at the prompt (a byte a key, LF as Enter, 00h and a byte as an extended
// key), then files for the drive's root, each behind a line "##NAME" (an 8.3 name):
//
//   dir
//   go one two
//   ##GO.BAT
//   echo %1
//   pause
//
// The machine runs on virtual time. A command that waits for a key gets the next one typed, or
// Enter once they are used up; after a few of those, or a bounded number of host turns or of
// machine time (so that a batch file that loops ends), the host switches the machine off.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/dos/path.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/shell/standins.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/sandbox.h"

namespace {

constexpr int kMaxHostTurns = 2'000;
constexpr int64_t kMaxMachineMicros = 600'000'000;  // 10 minutes
constexpr int kSpareEnters = 4;
constexpr int kPollsPerKey = 64;  // a program polling the keyboard gets a key this often
// A looping batch file may copy files into ever larger ones: the drive fills up instead of the
// host's memory, and the copies meet a full disk.
constexpr uint64_t kDriveCapacity = 1 << 20;

struct Input {
  std::vector<std::string> keys;
  std::vector<std::pair<std::string, std::string>> files;  // host name, contents
};

Input Parse(std::string_view bytes) {
  Input input;
  const std::string_view marker = "\n##";
  size_t at = bytes.rfind("##", 0) == 0 ? 0 : bytes.find(marker);
  const std::string_view typed = bytes.substr(0, at);
  for (size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == '\0' && i + 1 < typed.size()) {
      input.keys.push_back(std::string{'\0', typed[++i]});
    } else {
      input.keys.emplace_back(1, typed[i] == '\n' ? '\r' : typed[i]);
    }
  }
  if (at != 0 && at != std::string_view::npos) ++at;  // to the "##"
  while (at != std::string_view::npos) {
    const size_t next = bytes.find(marker, at + 2);
    const std::string_view block = bytes.substr(at + 2, next == std::string_view::npos
                                                            ? std::string_view::npos
                                                            : next - at - 2);
    const size_t line_end = block.find('\n');
    const std::string_view name = block.substr(0, line_end);
    const std::string_view contents =
        line_end == std::string_view::npos ? std::string_view{} : block.substr(line_end + 1);
    // Only names DOS can see go onto the drive, so no name from the input reaches the host.
    if (pc::dos::path::DosNameOfHost(name)) input.files.emplace_back(name, contents);
    at = next == std::string_view::npos ? next : next + 1;
  }
  return input;
}

class KeyHost : public pc::Host {
 public:
  explicit KeyHost(std::vector<std::string> keys) : keys_(std::move(keys)) {}

  void Idle(pc::Machine& machine, int64_t deadline) override {
    Turn(machine);
    if (deadline == pc::kForever || deadline > kMaxMachineMicros) {
      Feed(machine);
    } else {
      machine.clock().AdvanceTo(deadline);
    }
  }
  void Poll(pc::Machine& machine) override {
    Turn(machine);
    if (!machine.keyboard().Pending() && ++polls_ % kPollsPerKey == 0) Feed(machine);
  }

 private:
  void Turn(pc::Machine& machine) {
    if (++turns_ > kMaxHostTurns || machine.clock().NowMicros() > kMaxMachineMicros) {
      throw pc::PowerOff{};
    }
  }
  void Feed(pc::Machine& machine) {
    if (next_ < keys_.size()) {
      machine.keyboard().Push(keys_[next_++]);
    } else if (enters_++ < kSpareEnters) {
      machine.keyboard().Push(pc::keys::kEnter);
    } else {
      throw pc::PowerOff{};
    }
  }

  std::vector<std::string> keys_;
  size_t next_ = 0;
  int enters_ = 0;
  int turns_ = 0;
  long polls_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::Sandbox sandbox;
  static const fuzz::Sandbox::Snapshot outside = sandbox.Take();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Input input = Parse(bytes);

  sandbox.Reset();
  for (const auto& [name, contents] : input.files) sandbox.Put(name, contents);

  bool exited = false;
  {
    pc::Machine machine(pc::MachineProfile{}, pc::Clock::Mode::kVirtual);
    pc::dos::DriveConfig drive;
    drive.host_dir = sandbox.drive();
    drive.capacity = kDriveCapacity;
    machine.dos().MapDrive('C', drive);
    machine.dos().SetCurrentDrive('C');
    pc::shell::RegisterStandInPrograms(machine.programs());
    KeyHost host(input.keys);
    machine.SetHost(&host);
    try {
      machine.shell().RunPrompt();
      exited = true;
    } catch (const pc::PowerOff&) {
    }
    const pc::Video& video = machine.video();
    if (video.CursorRow() < 1 || video.CursorRow() > pc::Video::kRows ||
        video.CursorColumn() < 1 || video.CursorColumn() > pc::Video::kColumns) {
      fuzz::Fault("the cursor left the screen", fuzz::Shown(bytes));
    }
    if (exited && machine.dos().OpenFileCount() != 0) {
      fuzz::Fault("files stay open at the prompt's exit", fuzz::Shown(bytes));
    }
    machine.SetHost(nullptr);
  }
  sandbox.CheckUnchanged(outside, bytes);
  return 0;
}
