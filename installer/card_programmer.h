#pragma once
// What the card programmer's two files share: the template's layout, the left panel's boxes and
// entries (card_programmer.cpp), and the line composer with the sub-screens of the target rows
// (program_composer.cpp).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/installer.h"

namespace installer {

// The template of pseudo-code rows on the right of the screen: its rows, and the screen
// columns of the marks and entries on a row.
namespace template_layout {

inline constexpr int kFirstRow = 3;
inline constexpr int kLastRow = 24;
inline constexpr int kLeftColumn = 23;  // a template row from here to column 80
inline constexpr int kUseColumn = 24;   // " > " on the row worked on, or a stored line's number
inline constexpr int kWaitColumn = 28;
inline constexpr int kCommandColumn = 33;  // the command between two blanks
inline constexpr int kAddressColumn = 41;
inline constexpr int kSuffixColumn = 49;
inline constexpr int kSuffixWidth = 6;
inline constexpr int kInstructionColumn = 56;

}  // namespace template_layout

// The template, every row as the template gives it; the programmer's Esc restarts a row while
// it is shown.
void ShowPseudoCodeTemplate(Installer& install);
// Discards the pending line and goes back to the row loop on the same row.
[[noreturn]] void RestartTemplateRow(Installer& install);

// The left panel cleared, with its heading.
void ClearProgrammerPanel(Installer& install);
// The options box over MenuLines(1..MenuItemCount), drawn on a cleared panel.
void ShowOptionsBox(Installer& install);
// The sub-line box, 41 columns from row 2 at column 2: `rows` (its top line, `select_count`
// "select?" rows and its code-OK line), then the wrong-retry, start-again and bottom lines.
// Its items: the "│select?" labels, the code-OK, wrong-retry and start-again lines.
void DrawSubLineBox(Installer& install, const std::vector<std::string>& rows, int select_count);
// The key loop of a sub-line box drawn by `draw`, from its first item: `enter` takes the
// entries of a "select?" item and sets the item to go on at; the code-OK item returns, the
// wrong-retry item draws the box afresh, the start-again item restarts the row. The template
// with the stored program is shown again on the way out.
void RunSubLineBox(Installer& install, int select_count, const std::function<void()>& draw,
                   const std::function<void(int item)>& enter);
// "│code OK for " + FixedTarget and blanks: the sub-line boxes' code-OK line.
std::string CodeOkLine(const Installer& install);
// The three entries of a sub-line on box line `line`: "│" + kind + "│" + e1 + "│" ... "│".
std::string AskSubLineFields(Installer& install, int line, std::string_view kind_utf8);
// One entry at box line `line`, `column`, width 6, converted, blank-filled to 7, shown where
// typed; asked again while empty when `required`.
std::string AskSubLineField(Installer& install, int line, int column, bool required);

// Stores the pending line, if any (check and install list the program behind it).
void ComposeProgramLine(Installer& install);
// Check (install_program false) or install; true when the row loop goes on, false when the line
// menu stays open with its cursor set.
bool ListCardProgram(Installer& install, bool install_program);
// The sub-screens of the target rows: the ampgain line, the combine formula, the error lines.
void EditAmpGainSubLine(Installer& install);
void ChooseCombineFormula(Installer& install);
void EditErrorSubLines(Installer& install);

// A decimal entry in EntryText (first character 1-9) becomes "0" and its hexadecimal digits;
// others stay.
void ConvertDecimalEntry(Installer& install);
// Upper-case hexadecimal digits without leading zeros.
std::string UpperHexDigits(uint32_t value);
// The installer's form: HexText as a number with no 16-bit limit.
int32_t HexFieldValue(const Installer& install);

}  // namespace installer
