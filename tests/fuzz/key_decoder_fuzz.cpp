// The terminal's key decoder on any bytes: however the reads split them, the keys are those of
// one read; after a quiet gap nothing is held and the decoder starts afresh, so typed text comes
// out as typed and a terminal's learnt key sequences decode to their keys.
//
// Input: a byte choosing the terminfo entry whose keys are learnt, a byte seeding the sizes of
// the reads, two sequences to learn besides (each its length first, then a key byte), then what
// the terminal sends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/keyboard.h"
#include "pc/terminal/key_decoder.h"
#include "pc/terminal/terminal_entry.h"
#include "tests/fuzz/fuzz_support.h"

// Last, for setupterm(): its capability macros would clash with ordinary names.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace {

using pc::terminal::KeyDecoder;
using Keys = std::vector<std::string>;

struct Learnt {
  std::string bytes;
  std::string key;
};

// Terminal types whose entries teach the decoder something, and one that teaches nothing.
struct Entry {
  KeyDecoder decoder;
  std::vector<Learnt> learnt;
};

std::vector<Entry> MakeEntries() {
  std::vector<Entry> entries;
  for (const char* term : {"xterm-256color", "linux", "vt52", "sun"}) {
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != OK) {
      fuzz::Fault("no terminfo entry", term);
    }
    Entry entry;
    const std::vector<std::string> names = pc::terminal::LearnTerminalKeys(entry.decoder);
    for (const pc::terminal::KeyCapability& capability : pc::terminal::KeyCapabilities()) {
      if (std::find(names.begin(), names.end(), capability.name) == names.end()) continue;
      entry.learnt.push_back({tigetstr(capability.name), capability.key});
    }
    del_curterm(cur_term);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// A key the decoder can make: one character or an extended key.
std::string KeyOf(uint8_t byte) {
  if (byte & 0x80) return pc::keys::Extended(byte & 0x7F);
  return std::string(1, static_cast<char>(byte == 0 ? 'k' : byte));
}

Keys Taken(KeyDecoder& decoder, Keys keys = {}) {
  for (std::string& key : decoder.TakeKeys()) keys.push_back(std::move(key));
  return keys;
}

// `bytes` in reads of the sizes `next_size` gives, then a quiet gap.
template <class NextSize>
Keys FedInPieces(KeyDecoder decoder, std::string_view bytes, NextSize next_size) {
  Keys keys;
  while (!bytes.empty()) {
    const size_t size = std::min(next_size(), bytes.size());
    decoder.Feed(bytes.substr(0, size));
    bytes.remove_prefix(size);
    keys = Taken(decoder, std::move(keys));
  }
  decoder.QuietGap();
  if (decoder.Waiting()) fuzz::Fault("bytes are held after a quiet gap");
  return Taken(decoder, std::move(keys));
}

// Read sizes from a small generator: mostly short, sometimes longer than the longest sequence.
struct RandomSizes {
  uint32_t state;
  size_t operator()() {
    state = state * 1664525u + 1013904223u;
    return (state >> 24) < 200 ? 1 + (state >> 16) % 8 : 1 + (state >> 16) % 100;
  }
};

std::string Printable(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    if (c >= 0x20 && c < 0x7F) out += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<Entry> entries = MakeEntries();
  fuzz::ByteSource source(std::string_view(reinterpret_cast<const char*>(data), size));
  const Entry& entry = entries[static_cast<size_t>(source.Below(static_cast<int>(entries.size())))];
  const uint32_t seed = source.Byte() * 2654435761u;
  KeyDecoder decoder = entry.decoder;
  std::vector<Learnt> learnt = entry.learnt;
  for (int extra = 0; extra < 2; ++extra) {
    std::string bytes = source.Text(12);
    std::string key = KeyOf(source.Byte());
    if (decoder.Learn(bytes, key)) learnt.push_back({std::move(bytes), std::move(key)});
  }
  const std::string bytes(source.Rest());

  KeyDecoder at_once = decoder;
  at_once.Feed(bytes);
  at_once.QuietGap();
  const Keys keys = Taken(at_once);
  if (at_once.Waiting()) fuzz::Fault("bytes are held after a quiet gap", fuzz::Shown(bytes));
  if (FedInPieces(decoder, bytes, [] { return size_t{1}; }) != keys ||
      FedInPieces(decoder, bytes, RandomSizes{seed}) != keys) {
    fuzz::Fault("reads split otherwise make other keys", fuzz::Shown(bytes));
  }

  // After the gap the decoder starts afresh.
  const std::string text = Printable(bytes).substr(0, 64);
  at_once.Feed(text);
  if (at_once.Waiting()) fuzz::Fault("typed text is held", fuzz::Shown(text));
  Keys typed;
  for (const char c : text) typed.emplace_back(1, c);
  if (Taken(at_once) != typed) fuzz::Fault("typed text does not come out as typed", text);
  for (const Learnt& sequence : learnt) {
    at_once.Feed(sequence.bytes);
    at_once.QuietGap();
    if (Taken(at_once) != Keys{sequence.key}) {
      fuzz::Fault("a learnt sequence does not decode to its key", fuzz::Shown(sequence.bytes));
    }
  }
  return 0;
}
