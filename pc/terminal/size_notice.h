#pragma once
// What the screen says while the terminal is smaller than the machine's text screen.
#include <string>
#include <vector>

namespace pc::terminal {

// The notice for a terminal of `columns` x `rows`, each sentence on a line of its own and
// wrapped at spaces to the terminal's width; the lines that do not fit in its rows are left out,
// the last ones first.
std::vector<std::string> TooSmallNotice(int columns, int rows);

}  // namespace pc::terminal
