#pragma once
// The round trip of a file in the sequential text form: what was read, written and read again
// holds the same values. The writer gives distinct bytes for distinct values, so the check is
// that the second write repeats the first one's bytes, and that the bytes read to their end.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pc/runtime/sequential_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

// The form has no escape for a double quote, so a text holding one cannot come back.
inline bool AnyHasQuote(std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) {
    if (text.find('"') != std::string_view::npos) return true;
  }
  return false;
}

// What `read` makes of the bytes, or nothing when it raises one of the `allowed` errors.
template <class Read>
auto ReadOrRefuse(std::string_view bytes, Read read, std::initializer_list<int> allowed) {
  std::optional<decltype(read(std::declval<pc::runtime::SequentialReader&>()))> value;
  Completes(
      [&] {
        pc::runtime::SequentialReader in{std::string(bytes)};
        value = read(in);
      },
      allowed);
  return value;
}

template <class Value, class Read, class Write>
void CheckRoundTrip(const Value& value, Read read, Write write) {
  auto bytes_of = [&write](const Value& v) {
    pc::runtime::SequentialWriter out;
    MustComplete("writing values that were read", [&] { write(out, v); });
    return out.bytes();
  };
  const std::string first = bytes_of(value);
  Value again{};
  MustComplete("reading what was written", [&] {
    pc::runtime::SequentialReader in(first);
    again = read(in);
    if (!in.AtEnd()) Fault("what was written is not read to its end", Shown(first));
  });
  const std::string second = bytes_of(again);
  if (second != first) {
    Fault("a value changed on its way through the file",
          "first:  " + Shown(first) + "\n  second: " + Shown(second));
  }
}

}  // namespace fuzz
