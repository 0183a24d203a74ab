#pragma once
// Turns the bytes a terminal sends into BIOS key codes (see pc/keyboard.h): printable characters
// as code page 437, control keys, cursor and function keys from their SS3 and CSI sequences, and
// Alt by the Esc prefix. It works on byte strings only, so it needs no terminal.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pc::terminal {

class KeyDecoder {
 public:
  // Bytes as read from the terminal, in any pieces.
  void Feed(std::string_view bytes);
  // Held bytes may still begin a longer sequence (a lone Esc, half a sequence or character), or
  // an overlong sequence being dropped may still go on: the caller waits a short quiet gap for
  // more before calling QuietGap().
  bool Waiting() const { return !held_.empty() || dropping_ != Overlong::kNone; }
  // Nothing more came: what is held is taken as typed (a lone Esc is Esc, Esc O is Alt-o).
  void QuietGap();
  // The keys decoded so far, oldest first.
  std::vector<std::string> TakeKeys();

  // Takes `bytes` as `key` (a terminal's own sequence for it) where the built-in decoding makes
  // something else of them; true when it did. Sequences that do not begin with a control
  // character are refused, so that typed text never turns into a key, and so is a sequence
  // already learnt.
  bool Learn(std::string_view bytes, const std::string& key);

  // The kind of sequence whose overlong rest is being dropped.
  enum class Overlong { kNone, kCsi, kSs3 };

 private:
  void Decode(bool at_gap);
  std::string held_;
  Overlong dropping_ = Overlong::kNone;
  std::vector<std::string> keys_;
  std::vector<std::pair<std::string, std::string>> learnt_;  // bytes, key
};

// The terminfo capabilities of the keys the decoder knows, with the BIOS code of each.
struct KeyCapability {
  const char* name;  // "kcuu1", "kf1", ...
  std::string key;
};
const std::vector<KeyCapability>& KeyCapabilities();

// All of `bytes` followed by a quiet gap.
std::vector<std::string> DecodeKeys(std::string_view bytes);

// BIOS codes of a key held with a modifier; a key without such a code comes back unchanged.
std::string WithAlt(const std::string& key);
std::string WithCtrl(const std::string& key);
std::string WithShift(const std::string& key);

}  // namespace pc::terminal
