// The card programmer's line composer: the pending line becomes one fixed-column card program
// line, the program is listed and installed as current.ad, and the program view shows the
// stored lines on the template. Also the sub-screens of the ampgain, convert and error rows and
// the conversion of decimal entries to the programmer's hexadecimal texts.
#include <cstdint>
#include <string>

#include "installer/installer.h"
#include "pc/basic_numbers.h"
#include "pc/number_text.h"
#include "pc/runtime_error.h"
#include "shared/card_access.h"
#include "shared/card_program_layout.h"

namespace installer {
namespace {

// The lines a card program holds: the table's last entry is the card-kind line's.
constexpr int kMaxProgramLines = 11;

std::string Mid(const std::string& text, size_t first_column, size_t count) {
  if (first_column - 1 >= text.size()) return "";
  return text.substr(first_column - 1, count);
}

// Characters 10-13, 18-21 and 26-29 of a sub-line: the first four of each field.
std::string SubLineParts(const std::string& sub_line) {
  if (sub_line.empty()) return std::string(12, ' ');
  std::string parts;
  for (const size_t column : {10, 18, 26}) parts += Installer::FitText(Mid(sub_line, column, 4), 4);
  return parts;
}

constexpr const char* kSubLineTop = "┌option │command│address│suffix1│suffix2┐";

constexpr const char* kFormulas[] = {"256*begining data+end data", "end data*256+begining data-2048",
                                     "begin-16*INTbegin/16*256+end", "end data*16+begining data/16"};

std::string FormulaText(int n) {
  return Cp437("│") + Installer::FitText(kFormulas[n - 1], 31) + Cp437("│");
}

}  // namespace

void Installer::ComposeProgramLine() {
  ClearProgrammerPanel();
  if (PendingWaitCode.empty()) return;
  const int stored = pc::ToInteger(Card.ProgramLineCount);
  if (stored >= kMaxProgramLines) {
    // The table holds no twelfth line: the line is dropped and the row shows as it was.
    PendingWaitCode.clear();
    PendingSuffix.clear();
    PendingCount.clear();
    FirstSubLine.at(static_cast<size_t>(WaitKind)).clear();
    SecondSubLine.at(static_cast<size_t>(WaitKind)).clear();
    ShowCardProgram();
    return;
  }
  const int count = stored + 1;
  Card.ProgramLineCount = static_cast<float>(count);
  LineNumberText = std::to_string(count);
  if (count < 10) LineNumberText += " ";
  if (PendingSuffix.empty()) PendingSuffix = std::string(8, ' ');

  SetColourPair(4, 3);
  Put(TemplateRow, 24, " " + LineNumberText);
  TemplateRowUsed.at(static_cast<size_t>(TemplateRow)) = 1;

  const size_t kind = static_cast<size_t>(WaitKind);
  const std::string sub_line_fields =
      SubLineParts(FirstSubLine.at(kind)) + SubLineParts(SecondSubLine.at(kind));
  Card.CardProgram.at(static_cast<size_t>(count)) = shared::ComposeCardProgramLine({
      .number = count,
      .wait_code = PendingWaitCode,
      .command = PendingCommand,
      .address = PendingAddress,
      .suffix = PendingSuffix,
      .count = PendingCount,
      .sub_line_fields = sub_line_fields,
      .template_row = TemplateRow,
  });

  TemplateRow = static_cast<int16_t>(TemplateRow + 1);
  PendingCount.clear();
  FirstSubLine.at(kind).clear();
  SecondSubLine.at(kind).clear();
  PendingSuffix.clear();
  PendingWaitCode.clear();
}

bool Installer::ListCardProgram(bool install) {
  if (install) InstallRequested = 1;
  if (LineStored == 0) {
    LineStored = 1;
    ComposeProgramLine();
  }
  SetColourPair(4, 3);
  Put(2, 56, "your program");
  const int count = pc::ToInteger(Card.ProgramLineCount);
  for (int i = 1; i <= count; ++i) {
    Put(2 + i, 55, Cp437("│") + Card.CardProgram.at(static_cast<size_t>(i)).substr(0, 25));
  }
  if (install) {
    ShowOptionsBox();
    CardFileName = "current";
    SaveCardDescriptionFile();
    InstallRequested = 0;
    MenuItem = 6;
    return false;
  }
  if (TemplateRow >= 25) {
    ShowOptionsBox();
    MenuItem = 5;
    return false;
  }
  return true;
}

void Installer::ShowCardProgram() {
  ShowPseudoCodeTemplate();
  SetColourPair(4, 3);
  for (int i = 1; i <= 12; ++i) {
    const std::string& line = Card.CardProgram.at(static_cast<size_t>(i));
    // The number as it reads with the "." behind it.
    const shared::LineField numbered{shared::card_line::kNumber.column, shared::card_line::kNumber.width + 1};
    if (pc::NumberValue(shared::FieldAt(line, numbered)) != i) continue;
    const std::string last_two = line.size() > 2 ? line.substr(line.size() - 2) : line;
    const int row = pc::ToInteger(pc::NumberValue(last_two));
    // The row is a screen position: outside the screen is an illegal function call.
    if (row < 1 || row > 25) throw pc::RuntimeError(pc::kIllegalFunctionCall);
    // A kind line of "1" in entry 1 (every card of kind 1) names row 1: the menu bar and the
    // key legend are not the template's to draw on.
    if (row < 3 || row > 24) continue;
    using namespace shared::card_line;
    Put(row, 24, " " + std::string(shared::FieldAt(line, kNumber)));
    Put(row, 28, std::string(shared::FieldAt(line, kWaitCode)));
    Put(row, 33, " " + std::string(shared::FieldAt(line, kCommand)) + " ");
    Put(row, 41, std::string(shared::FieldAt(line, kAddress)));
    // As much of the suffix as the template's column holds.
    Put(row, 49, std::string(shared::FieldAt(line, {kSuffix.column, 6})));
  }
  // Only on a template row: once row 24 is stored, TemplateRow is past the template.
  if (InstallerMode < 6 && TemplateRow >= 3 && TemplateRow <= 24) Put(TemplateRow, 24, " > ");
}

void Installer::EditAmpGainSubLine() {
  auto draw = [this] {
    DrawSubLineBox({Cp437(kSubLineTop), Cp437("│select?│write  │base+  │#      │#      │"), CodeOkLine()}, 1);
    if (!FirstSubLine.at(static_cast<size_t>(WaitKind)).empty()) Put(2, 3, PendingWaitCode);
  };
  draw();
  MenuItem = 1;
  for (;;) {
    RunMenuNavigation();
    switch (MenuItem) {
      case 1:
        FirstSubLine.at(static_cast<size_t>(WaitKind)) = AskSubLineFields(1, "write  ");
        MenuItem = 2;
        break;
      case 2: ShowCardProgram(); return;
      case 3:
        draw();
        MenuItem = 1;
        break;
      default: ShowCardProgram(); RestartTemplateRow();
    }
  }
}

void Installer::ChooseCombineFormula() {
  auto draw = [this] {
    DrawSubLineBox({Cp437("┌options────────────────────────────────┐"), Cp437("│select?") + FormulaText(1),
                    Cp437("│select?") + FormulaText(2), Cp437("│select?") + FormulaText(3),
                    Cp437("│select?") + FormulaText(4), CodeOkLine()},
                   4);
  };
  draw();
  MenuItem = 1;
  for (;;) {
    RunMenuNavigation();
    const int item = MenuItem;
    if (item <= 4) {
      SetColourPair(4, 0);
      Put(item + 2, 10, FormulaText(item));
      PendingCount = std::to_string(item) + "  ";
      MenuItem = 5;
    } else if (item == 5) {
      ShowCardProgram();
      return;
    } else if (item == 6) {
      draw();
      MenuItem = 1;
    } else {
      ShowCardProgram();
      RestartTemplateRow();
    }
  }
}

void Installer::EditErrorSubLines() {
  auto draw = [this] {
    DrawSubLineBox({Cp437(kSubLineTop), Cp437("│select?│read   │base+  │#      │#      │"),
                    Cp437("│select?│       │error# │       │       │"), CodeOkLine()},
                   2);
    if (!FirstSubLine.at(static_cast<size_t>(WaitKind)).empty()) Put(2, 3, PendingWaitCode);
  };
  draw();
  MenuItem = 1;
  for (;;) {
    RunMenuNavigation();
    const size_t kind = static_cast<size_t>(WaitKind);
    switch (MenuItem) {
      case 1:
        FirstSubLine.at(kind) = AskSubLineFields(1, "read   ");
        MenuItem = 2;
        break;
      case 2: {
        // The error number goes into the line as the second sub-line's first field.
        const std::string bar = Cp437("│");
        const std::string blank_field(7, ' ');
        SecondSubLine.at(kind) = bar + blank_field + bar + AskSubLineField(2, 19, true) + bar +
                                 blank_field + bar + blank_field + bar;
        MenuItem = 3;
        break;
      }
      case 3: ShowCardProgram(); return;
      case 4:
        draw();
        MenuItem = 1;
        break;
      default: ShowCardProgram(); RestartTemplateRow();
    }
  }
}

void Installer::ConvertDecimalEntry() {
  if (EntryText.empty() || EntryText[0] < '1' || EntryText[0] > '9') return;
  const double value = pc::NumberValue(EntryText);
  // A number that no 32-bit integer holds stays as typed.
  if (!(value < 2147483647.5)) return;
  EntryText = "0" + UpperHexDigits(static_cast<uint32_t>(pc::ToLong(value)));
}

std::string Installer::UpperHexDigits(uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  return out;
}

int32_t Installer::HexFieldValue() const {
  // A text of one to three characters gets its zeros in front here.
  std::string text = HexText;
  if (!text.empty() && text.size() < 4) text.insert(0, 4 - text.size(), '0');
  return shared::HexFieldValueUnbounded(text);
}

}  // namespace installer
