#include "pc/terminal/terminfo_controls.h"

#include <string>

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
// The description's capabilities by their long names are not used here.
#undef bell

namespace pc::terminal {
namespace {

std::string* expanding = nullptr;

int Append(int c) {
  expanding->push_back(static_cast<char>(c));
  return c;
}

// A string as the terminal is to get it: padding that the terminal's flow control makes
// needless (or that no terminal of today needs) left out.
std::string Expand(const char* text) {
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return {};
  std::string out;
  expanding = &out;
  tputs(text, 1, Append);
  expanding = nullptr;
  return out;
}

std::string Text(const char* name) { return Expand(tigetstr(name)); }

bool Has(const char* name) {
  const char* text = tigetstr(name);
  return text != nullptr && text != reinterpret_cast<const char*>(-1);
}

}  // namespace

TerminalControls ControlsFromTerminfo() {
  TerminalControls controls;
  const std::string cup = Has("cup") ? tigetstr("cup") : "";
  controls.move = [cup](int row, int column) { return Expand(tiparm(cup.c_str(), row, column)); };
  // The older colour capabilities number the colours in the PC's order, red and blue swapped.
  const bool ansi = Has("setaf") && Has("setab");
  const std::string setf = Has(ansi ? "setaf" : "setf") ? tigetstr(ansi ? "setaf" : "setf") : "";
  const std::string setb = Has(ansi ? "setab" : "setb") ? tigetstr(ansi ? "setab" : "setb") : "";
  controls.foreground = [setf, ansi](int colour) {
    return Expand(tiparm(setf.c_str(), ansi ? colour : TerminalColour(colour)));
  };
  controls.background = [setb, ansi](int colour) {
    return Expand(tiparm(setb.c_str(), ansi ? colour : TerminalColour(colour)));
  };
  controls.clear = Text("clear");
  controls.normal = Text("sgr0");
  controls.bold = Text("bold");
  controls.underline = Text("smul");
  controls.reverse = Text("rev");
  controls.hide_cursor = Text("civis");
  controls.show_cursor = Text("cnorm");
  controls.bell = Text("bel");
  controls.last_cell_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  controls.margins_off = Text("rmam");
  controls.margins_on = Text("smam");
  controls.line_drawing_on = Text("smacs");
  controls.line_drawing_off = Text("rmacs");
  if (Has("acsc")) controls.line_drawing_characters = tigetstr("acsc");
  return controls;
}

}  // namespace pc::terminal
