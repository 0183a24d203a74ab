// Function-key actions: registered per screen, switched on and off per key, and run by the key
// waits between their reads, in the program's one thread.
#include <utility>

#include "installer/installer.h"

namespace installer {
namespace {

// Marks an action as running for as long as it runs, also when it leaves by a transfer.
class RunningMark {
 public:
  explicit RunningMark(bool& running) : running_(running) { running_ = true; }
  ~RunningMark() { running_ = false; }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;

 private:
  bool& running_;
};

// 1..10 for F1..F10 (0, scan codes 59..68), 0 for other keys.
int FunctionKeyNumber(std::string_view key) {
  if (key.size() != 2 || key[0] != '\0') return 0;
  const int scan = static_cast<unsigned char>(key[1]);
  return scan >= 59 && scan <= 68 ? scan - 58 : 0;
}

}  // namespace

void Installer::SetKeyAction(int key, std::function<void()> action) {
  FunctionKeys.at(static_cast<size_t>(key)).action = std::move(action);
}

void Installer::SwitchKey(int key, bool on) { FunctionKeys.at(static_cast<size_t>(key)).on = on; }

void Installer::BindKey(int key, std::function<void()> action) {
  SetKeyAction(key, std::move(action));
  SwitchKey(key, true);
}

void Installer::SwitchAllKeysOff() {
  for (int key = 1; key <= 10; ++key) SwitchKey(key, false);
}

void Installer::DisableInstallerKeys() {
  for (int key = 1; key <= 9; ++key) SwitchKey(key, false);
}

std::string Installer::WaitRawKey() {
  for (;;) {
    std::string key = machine().keyboard().Wait();
    if (!key.empty()) return key;
  }
}

std::string Installer::WaitKey() {
  for (;;) {
    std::string key = WaitRawKey();
    const int number = FunctionKeyNumber(key);
    if (number == 0) return key;
    KeyTrap& trap = FunctionKeys[static_cast<size_t>(number)];
    if (!trap.on || !trap.action) return key;
    if (trap.running) continue;  // its own action is under way: the key is taken and dropped
    // A copy: the action may register another one for its own key.
    const std::function<void()> action = trap.action;
    RunningMark mark(trap.running);
    action();
  }
}

}  // namespace installer
