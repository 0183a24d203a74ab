#pragma once
// The terminal type's terminfo entry, read before the screen starts.
#include <string>
#include <string_view>
#include <vector>

namespace pc::terminal {

// Throws std::runtime_error with a message for the user when TERM names no terminal the
// screen can work on: one not in the terminfo database, or one that cannot move the cursor.
// `fd` is the terminal's file descriptor.
void RequireUsableTerminal(int fd);

class KeyDecoder;

// Teaches `decoder` the key sequences of the current terminfo entry (once the screen or
// setupterm() has read it) that its built-in table reads otherwise; the capabilities learnt.
std::vector<std::string> LearnTerminalKeys(KeyDecoder& decoder);

// The message for a terminal type that cannot be used, with the reason when there is one.
std::string CannotUseTerminalType(std::string_view reason = {});

}  // namespace pc::terminal
