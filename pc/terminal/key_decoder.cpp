#include "pc/terminal/key_decoder.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

#include "pc/cp437.h"
#include "pc/keyboard.h"

namespace pc::terminal {
namespace {

constexpr char kEscByte = '\x1b';
// A sequence longer than this is noise (a stuck or foreign terminal); it is dropped, all of it.
constexpr size_t kLongestSequence = 64;
// Numbers in sequences stop growing here; no key has one as large, so a sequence with such a
// number is no key.
constexpr int kTooLarge = 100000;

// Scan codes of the extended keys.
enum Scan : int {
  kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
  kPageDown = 81, kInsert = 82, kDelete = 83, kF11 = 133, kF12 = 134, kShiftTab = 15,
};

// Terminals that report keys by number (CSI code ; modifier u) give Pause this code.
constexpr int kPauseKeyNumber = 57362;

// One step of decoding: how many bytes it took and the key they make (none for bytes that make
// no key), or "incomplete" when more bytes may still belong to it. A sequence cut off at the
// longest length leaves the rest of itself to be dropped as it comes.
struct Step {
  bool incomplete = false;
  size_t length = 0;
  std::string key;
  KeyDecoder::Overlong rest = KeyDecoder::Overlong::kNone;
};

Step Incomplete() { return Step{true, 0, {}, KeyDecoder::Overlong::kNone}; }
Step Took(size_t length, std::string key = {}) {
  return Step{false, length, std::move(key), KeyDecoder::Overlong::kNone};
}
Step Overlong(KeyDecoder::Overlong kind) { return Step{false, kLongestSequence, {}, kind}; }

// Whether `byte` goes on a sequence of `kind` (parameters and intermediates) or ends it (its
// final byte); anything else breaks it off and is read afresh.
bool GoesOn(KeyDecoder::Overlong kind, uint8_t byte) {
  if (kind == KeyDecoder::Overlong::kSs3) return (byte >= '0' && byte <= '9') || byte == ';';
  return byte >= 0x20 && byte <= 0x3F;
}
bool IsFinal(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

int ScanOf(const std::string& key) {
  return key.size() == 2 && key[0] == '\0' ? static_cast<uint8_t>(key[1]) : -1;
}

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
std::string WithModifier(const std::string& key, int parameter) {
  if (parameter < 2) return key;
  const int bits = parameter - 1;
  if (bits & (2 | 8)) return WithAlt(key);
  if (bits & 4) return WithCtrl(key);
  if (bits & 1) return WithShift(key);
  return key;
}

std::string FunctionKey(int n) {
  if (n <= 10) return keys::F(n);
  return keys::Extended(n == 11 ? kF11 : kF12);
}

// A character of the terminal that is not part of an Esc sequence.
Step Plain(std::string_view s, bool at_gap) {
  const auto b = static_cast<uint8_t>(s[0]);
  if (b == '\r' || b == '\n') return Took(1, keys::kEnter);
  if (b == 0x7F || b == '\b') return Took(1, keys::kBackspace);
  if (b == '\t') return Took(1, keys::kTab);
  if (b == 0) return Took(1);
  if (b < 0x80) return Took(1, std::string(1, static_cast<char>(b)));

  size_t length = 0;
  if (b >= 0xC2 && b <= 0xDF) length = 2;
  else if (b >= 0xE0 && b <= 0xEF) length = 3;
  else if (b >= 0xF0 && b <= 0xF4) length = 4;
  else return Took(1);  // not a UTF-8 lead byte
  for (size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return at_gap ? Took(s.size()) : Incomplete();
    if ((static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return Took(i);
  }
  const std::string_view utf8 = s.substr(0, length);
  std::string code = Cp437(utf8);
  // A character the code page lacks is no key at all (rather than a '?').
  if (code.size() != 1 || code == "?") return Took(length);
  return Took(length, std::move(code));
}

// One more digit of a number, which stops at kTooLarge.
int WithDigit(int number, char digit) {
  return number >= kTooLarge ? kTooLarge : std::min(number * 10 + (digit - '0'), kTooLarge);
}

// Numbers of a CSI parameter text "1;5": empty parts are 0; sub-parameters after ':' ignored.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> out(1, 0);
  bool in_sub = false;
  for (char c : text) {
    if (c == ';') {
      out.push_back(0);
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (!in_sub && c >= '0' && c <= '9') {
      out.back() = WithDigit(out.back(), c);
    }
  }
  return out;
}

// The final letters that CSI and SS3 sequences share: cursor keys, Home, End, F1-F4.
std::string SharedLetterKey(char final_byte) {
  switch (final_byte) {
    case 'A': return keys::Up();
    case 'B': return keys::Down();
    case 'C': return keys::Right();
    case 'D': return keys::Left();
    case 'H': return keys::Extended(kHome);
    case 'F': return keys::Extended(kEnd);
    case 'P': return keys::F(1);
    case 'Q': return keys::F(2);
    case 'R': return keys::F(3);
    case 'S': return keys::F(4);
    default: return {};
  }
}

std::string CsiKey(std::string_view parameters, char final_byte) {
  if (!parameters.empty() && (parameters[0] == '<' || parameters[0] == '=' ||
                              parameters[0] == '>' || parameters[0] == '?')) {
    return {};  // private reports (mouse, device attributes): not keys
  }
  const std::vector<int> p = Parameters(parameters);
  if (std::find(p.begin(), p.end(), kTooLarge) != p.end()) return {};
  const int first = p[0];
  const int modifier = p.size() > 1 ? p[1] : 1;
  std::string key = SharedLetterKey(final_byte);
  if (!key.empty()) return WithModifier(key, modifier);
  switch (final_byte) {
    case 'Z': return keys::Extended(kShiftTab);
    case 'u':
      // Pause with Ctrl is Break; Pause alone puts nothing in the BIOS buffer.
      if (first == kPauseKeyNumber && modifier >= 2 && ((modifier - 1) & 4)) {
        return keys::kCtrlBreak;
      }
      return {};
    case '~':
      switch (first) {
        case 1: case 7: key = keys::Extended(kHome); break;
        case 2: key = keys::Extended(kInsert); break;
        case 3: key = keys::Extended(kDelete); break;
        case 4: case 8: key = keys::Extended(kEnd); break;
        case 5: key = keys::Extended(kPageUp); break;
        case 6: key = keys::Extended(kPageDown); break;
        case 11: case 12: case 13: case 14: case 15: key = keys::F(first - 10); break;
        case 17: case 18: case 19: case 20: case 21: key = keys::F(first - 11); break;
        case 23: key = FunctionKey(11); break;
        case 24: key = FunctionKey(12); break;
        default: return {};
      }
      break;
    default: return {};
  }
  return WithModifier(key, modifier);
}

std::string Ss3Key(int modifier, char final_byte) {
  if (modifier >= kTooLarge) return {};
  std::string key = SharedLetterKey(final_byte);
  if (!key.empty()) return WithModifier(key, modifier);
  switch (final_byte) {
    case 'M': return keys::kEnter;  // keypad Enter
    // The keypad in application mode.
    case 'j': return "*";
    case 'k': return "+";
    case 'l': return ",";
    case 'm': return "-";
    case 'n': return ".";
    case 'o': return "/";
    case 'X': return "=";
    default:
      if (final_byte >= 'p' && final_byte <= 'y') {
        return std::string(1, static_cast<char>('0' + (final_byte - 'p')));
      }
      return {};
  }
  return WithModifier(key, modifier);
}

// `s` begins with Esc '['.
Step Csi(std::string_view s) {
  if (s.size() < 3) return Incomplete();
  if (s[2] == '[') {  // the Linux console's F1-F5: Esc [ [ A .. Esc [ [ E
    if (s.size() < 4) return Incomplete();
    if (s[3] >= 'A' && s[3] <= 'E') return Took(4, keys::F(s[3] - 'A' + 1));
    return Took(4);
  }
  size_t i = 2;
  while (i < s.size() && i < kLongestSequence) {
    const auto c = static_cast<uint8_t>(s[i]);
    if (c >= 0x40 && c <= 0x7E) {
      size_t parameters_end = 2;
      while (parameters_end < i && static_cast<uint8_t>(s[parameters_end]) >= 0x30) {
        ++parameters_end;
      }
      return Took(i + 1, CsiKey(s.substr(2, parameters_end - 2), static_cast<char>(c)));
    }
    if (c < 0x20 || c > 0x7E) return Took(i);  // broken off: drop what came
    ++i;
  }
  if (i >= kLongestSequence) return Overlong(KeyDecoder::Overlong::kCsi);
  return Incomplete();
}

// `s` begins with Esc 'O'.
Step Ss3(std::string_view s) {
  int modifier = 0;
  for (size_t i = 2; i < s.size() && i < kLongestSequence; ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      modifier = WithDigit(modifier, c);
      continue;
    }
    if (c == ';') continue;
    const auto u = static_cast<uint8_t>(c);
    if (IsFinal(u)) return Took(i + 1, Ss3Key(modifier, c));
    return Took(i);
  }
  if (s.size() >= kLongestSequence) return Overlong(KeyDecoder::Overlong::kSs3);
  return Incomplete();
}

Step AtEscape(std::string_view s, bool at_gap) {
  if (s.size() == 1) return at_gap ? Took(1, keys::kEsc) : Incomplete();
  const char next = s[1];
  if (next == '[' || next == 'O') {
    Step step = next == '[' ? Csi(s) : Ss3(s);
    if (!step.incomplete) return step;
    if (!at_gap) return step;
    // Nothing more came: Esc [ and Esc O were Alt with that character; a longer piece is noise.
    if (s.size() == 2) return Took(2, WithAlt(std::string(1, next == 'O' ? 'o' : '[')));
    return Took(s.size());
  }
  if (next == kEscByte) {
    // Esc before a whole sequence is Alt with that key; otherwise the first Esc was a key.
    if (s.size() >= 3 && (s[2] == '[' || s[2] == 'O')) {
      Step inner = s[2] == '[' ? Csi(s.substr(1)) : Ss3(s.substr(1));
      if (!inner.incomplete) {
        Step alt = Took(inner.length + 1, WithAlt(inner.key));
        alt.rest = inner.rest;
        return alt;
      }
      if (!at_gap) return inner;
    } else if (s.size() == 2 && !at_gap) {
      return Incomplete();
    }
    return Took(1, keys::kEsc);
  }
  Step key = Plain(s.substr(1), at_gap);
  if (key.incomplete) return key;
  return Took(key.length + 1, key.key.empty() ? std::string{} : WithAlt(key.key));
}

using LearntSequences = std::vector<std::pair<std::string, std::string>>;

// The longest learnt sequence at the start of `s`; incomplete while a longer one may still come,
// as when its bytes come in one piece; none when no learnt sequence is there or can still come.
std::optional<Step> LearntAtStart(const LearntSequences& learnt, std::string_view s, bool at_gap) {
  std::optional<Step> found;
  bool may_come = false;
  for (const auto& [bytes, key] : learnt) {
    if (s.starts_with(bytes)) {
      if (!found || found->length < bytes.size()) found = Took(bytes.size(), key);
    } else if (bytes.starts_with(s)) {
      may_come = true;
    }
  }
  if (may_come && !at_gap) return Incomplete();
  return found;
}

// A learnt sequence at the start of `s`, or one behind the Esc of Alt.
std::optional<Step> LearntStep(const LearntSequences& learnt, std::string_view s, bool at_gap) {
  if (std::optional<Step> step = LearntAtStart(learnt, s, at_gap)) return step;
  if (s.size() < 2 || s[0] != kEscByte || s[1] != kEscByte) return std::nullopt;
  std::optional<Step> step = LearntAtStart(learnt, s.substr(1), at_gap);
  if (!step || step->incomplete) return step;
  return Took(step->length + 1, WithAlt(step->key));
}

}  // namespace

const std::vector<KeyCapability>& KeyCapabilities() {
  static const std::vector<KeyCapability> capabilities = [] {
    std::vector<KeyCapability> out = {
        {"kcuu1", keys::Up()},
        {"kcud1", keys::Down()},
        {"kcub1", keys::Left()},
        {"kcuf1", keys::Right()},
        {"khome", keys::Extended(kHome)},
        {"kend", keys::Extended(kEnd)},
        {"kpp", keys::Extended(kPageUp)},
        {"knp", keys::Extended(kPageDown)},
        {"kich1", keys::Extended(kInsert)},
        {"kdch1", keys::Extended(kDelete)},
        {"kcbt", keys::Extended(kShiftTab)},
        {"kbs", keys::kBackspace},
        {"kent", keys::kEnter},
    };
    static const char* const kFunctionKeys[] = {"kf1", "kf2", "kf3", "kf4",  "kf5",  "kf6",
                                                "kf7", "kf8", "kf9", "kf10", "kf11", "kf12"};
    for (int n = 1; n <= 12; ++n) out.push_back({kFunctionKeys[n - 1], FunctionKey(n)});
    return out;
  }();
  return capabilities;
}

std::string WithAlt(const std::string& key) {
  if (key.size() == 1) {
    const char c = key[0];
    if (std::isalnum(static_cast<unsigned char>(c))) return keys::Alt(c);
    switch (c) {
      case '-': return keys::Extended(130);
      case '=': return keys::Extended(131);
      case '[': return keys::Extended(26);
      case ']': return keys::Extended(27);
      case ';': return keys::Extended(39);
      case '\'': return keys::Extended(40);
      case '`': return keys::Extended(41);
      case '\\': return keys::Extended(43);
      case ',': return keys::Extended(51);
      case '.': return keys::Extended(52);
      case '/': return keys::Extended(53);
      case '\r': return keys::Extended(28);
      case '\b': return keys::Extended(14);
      case '\t': return keys::Extended(165);
      case kEscByte: return keys::Extended(1);
      default: return key;
    }
  }
  const int scan = ScanOf(key);
  if (scan >= 59 && scan <= 68) return keys::Extended(scan + 45);
  switch (scan) {
    case kF11: return keys::Extended(139);
    case kF12: return keys::Extended(140);
    case kHome: return keys::Extended(151);
    case kUp: return keys::Extended(152);
    case kPageUp: return keys::Extended(153);
    case kLeft: return keys::Extended(155);
    case kRight: return keys::Extended(157);
    case kEnd: return keys::Extended(159);
    case kDown: return keys::Extended(160);
    case kPageDown: return keys::Extended(161);
    case kInsert: return keys::Extended(162);
    case kDelete: return keys::Extended(163);
    default: return key;
  }
}

std::string WithCtrl(const std::string& key) {
  const int scan = ScanOf(key);
  if (scan >= 59 && scan <= 68) return keys::Extended(scan + 35);
  switch (scan) {
    case kF11: return keys::Extended(137);
    case kF12: return keys::Extended(138);
    case kLeft: return keys::Extended(115);
    case kRight: return keys::Extended(116);
    case kEnd: return keys::Extended(117);
    case kPageDown: return keys::Extended(118);
    case kHome: return keys::Extended(119);
    case kPageUp: return keys::Extended(132);
    case kUp: return keys::Extended(141);
    case kDown: return keys::Extended(145);
    case kInsert: return keys::Extended(146);
    case kDelete: return keys::Extended(147);
    default: return key;
  }
}

std::string WithShift(const std::string& key) {
  const int scan = ScanOf(key);
  if (scan >= 59 && scan <= 68) return keys::Extended(scan + 25);
  if (scan == kF11) return keys::Extended(135);
  if (scan == kF12) return keys::Extended(136);
  return key;
}

void KeyDecoder::Feed(std::string_view bytes) {
  held_.append(bytes);
  Decode(false);
}

void KeyDecoder::QuietGap() {
  Decode(true);
  // What comes after a gap is typed anew, whatever a dropped sequence was.
  dropping_ = Overlong::kNone;
}

std::vector<std::string> KeyDecoder::TakeKeys() {
  std::vector<std::string> out;
  out.swap(keys_);
  return out;
}

bool KeyDecoder::Learn(std::string_view bytes, const std::string& key) {
  if (bytes.empty() || key.empty()) return false;
  const auto first = static_cast<uint8_t>(bytes[0]);
  if (first >= 0x20 && first != 0x7F) return false;
  for (const auto& learnt : learnt_) {
    if (learnt.first == bytes) return false;
  }
  if (DecodeKeys(bytes) == std::vector<std::string>{key}) return false;
  learnt_.emplace_back(bytes, key);
  return true;
}

void KeyDecoder::Decode(bool at_gap) {
  size_t at = 0;
  while (at < held_.size()) {
    if (dropping_ != Overlong::kNone) {
      const auto byte = static_cast<uint8_t>(held_[at]);
      if (GoesOn(dropping_, byte)) {
        ++at;
        continue;
      }
      dropping_ = Overlong::kNone;
      if (IsFinal(byte)) {
        ++at;
        continue;
      }
    }
    const std::string_view rest = std::string_view(held_).substr(at);
    std::optional<Step> learnt = LearntStep(learnt_, rest, at_gap);
    const Step step = learnt                ? *std::move(learnt)
                      : rest[0] == kEscByte ? AtEscape(rest, at_gap)
                                            : Plain(rest, at_gap);
    if (step.incomplete) break;
    if (!step.key.empty()) keys_.push_back(step.key);
    at += step.length;
    dropping_ = step.rest;
  }
  held_.erase(0, at);
}

std::vector<std::string> DecodeKeys(std::string_view bytes) {
  KeyDecoder decoder;
  decoder.Feed(bytes);
  decoder.QuietGap();
  return decoder.TakeKeys();
}

}  // namespace pc::terminal
