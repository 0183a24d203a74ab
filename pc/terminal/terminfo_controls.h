#pragma once
// The painter's controls from the description of the terminal the curses library has set up.
#include "pc/terminal/screen_painter.h"

namespace pc::terminal {

TerminalControls ControlsFromTerminfo();

}  // namespace pc::terminal
