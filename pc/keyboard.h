#pragma once
// The BIOS key buffer. A key is one character, or character 0 followed by the scan code for
// extended keys (F1 0,59 .. F10 0,68; Up 0,72; Down 0,80; Left 0,75; Right 0,77; Alt-u 0,22).
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

class Machine;

namespace keys {
std::string Extended(int scan_code);
inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
inline const std::string kCtrlC = "\x03";                 // character 3 (scan 2Eh)
inline const std::string kCtrlBreak = std::string(2, '\0');  // the buffer word 0000h
// Ctrl-C or Ctrl-Break: what DOS takes as a break.
bool IsBreak(std::string_view key);
std::string F(int n);  // F1..F10
std::string Up();
std::string Down();
std::string Left();
std::string Right();
std::string Alt(char letter);  // Alt-a .. Alt-z, Alt-0 .. Alt-9
// "Enter", "Esc", "F1", "Up", "Alt-u", "Backspace", "Tab", "Space", "Ctrl-C", "Ctrl-Break" or a
// single character.
std::optional<std::string> Named(std::string_view name);
}  // namespace keys

class Keyboard {
 public:
  explicit Keyboard(Machine& machine);

  // A read without waiting: the key, or the empty text at once. Costs one poll's time.
  std::string Read();
  // Up to `polls` reads without waiting, as a program polling in a loop makes them: the first key
  // read, or the empty text when none came. Costs the time of the reads made, each a safe point
  // for wake-ups as a single read is; the host waits on its input meanwhile instead of
  // being asked at every read.
  std::string ReadWithin(int polls);
  // A waiting read: blocks until a key comes. A safe point for resident programs.
  std::string Wait();

  // The host side: keys typed on the terminal or by a script.
  void Push(std::string key);
  void PushText(std::string_view cp437);  // each byte one key ("\r" is Enter)
  bool HasKey() const { return !buffer_.empty(); }
  // DOS's break check: takes a Ctrl-C or Ctrl-Break waiting in the buffer together with the keys
  // typed before it, which the break cuts off; the keys typed after it stay. True when one was
  // there.
  bool TakeBreak();
  size_t Pending() const { return buffer_.size(); }
  void Flush() { buffer_.clear(); }

 private:
  std::string Take();

  Machine& machine_;
  std::deque<std::string> buffer_;
};

}  // namespace pc
