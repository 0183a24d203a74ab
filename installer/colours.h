#pragma once
// The installer's colour pairs, named by what they draw. Each pair is two numbers of the screen
// type's colour set (ScreenColours 1..7), foreground on background, 0 being black.

namespace installer {

struct ColourPair {
  int foreground;
  int background;
};

namespace colours {

inline constexpr ColourPair kMenuBar{1, 5};    // the titles and the blank rest of row 1
inline constexpr ColourPair kHotLetter{7, 5};  // a title's hot letter
// Pull-down lines and box top lines; also a help box's bottom line away from column 24.
inline constexpr ColourPair kMenuBox{1, 6};
inline constexpr ColourPair kShadow{1, 6};      // every "█" shadow
inline constexpr ColourPair kKeyLegend{1, 6};   // row 25
inline constexpr ColourPair kHighlight{4, 0};   // the current item and title, a field being typed
inline constexpr ColourPair kHelpBox{3, 6};     // help boxes, the progress box, the message panel
inline constexpr ColourPair kEscapeLine{4, 3};  // a help box's "escape to restart" line
inline constexpr ColourPair kHintLine{6, 3};    // row 24
inline constexpr ColourPair kLogo{2, 3};
inline constexpr ColourPair kTemplate{1, 4};      // the programmer's template rows and panel
inline constexpr ColourPair kTemplateMark{4, 3};  // its header, prompt and the entries made on it

}  // namespace colours
}  // namespace installer
