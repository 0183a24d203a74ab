#include "pc/terminal/terminal_entry.h"

#include <cstdlib>
#include <stdexcept>

#include "pc/terminal/key_decoder.h"

// Last: its capability macros (lines, columns, ...) would clash with ordinary names.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace pc::terminal {
namespace {

bool IsString(const char* value) {
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

std::string CannotUseTerminalType(std::string_view reason) {
  const char* term = std::getenv("TERM");
  std::string message = std::string("cannot use the terminal type \"") +
                        (term != nullptr ? term : "") + "\"";
  if (!reason.empty()) message.append(": ").append(reason);
  return message;
}

void RequireUsableTerminal(int fd) {
  int error = 0;
  if (setupterm(nullptr, fd, &error) != OK) throw std::runtime_error(CannotUseTerminalType());
  const bool addressable = IsString(tigetstr("cup"));
  del_curterm(cur_term);
  if (!addressable) throw std::runtime_error(CannotUseTerminalType("it cannot move the cursor"));
}

std::vector<std::string> LearnTerminalKeys(KeyDecoder& decoder) {
  std::vector<std::string> learnt;
  for (const KeyCapability& capability : KeyCapabilities()) {
    const char* bytes = tigetstr(capability.name);
    if (IsString(bytes) && decoder.Learn(bytes, capability.key)) learnt.emplace_back(capability.name);
  }
  return learnt;
}

}  // namespace pc::terminal
