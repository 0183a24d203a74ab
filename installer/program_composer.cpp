// The card programmer's line composer: the pending line becomes one fixed-column card program
// line, the program is listed and installed as current.ad, and the program view shows the
// stored lines on the template. Also the sub-screens of the ampgain, convert and error rows and
// the conversion of decimal entries to the programmer's hexadecimal texts.
#include <cstdint>
#include <string>

#include "installer/card_programmer.h"
#include "installer/installer.h"
#include "pc/basic_numbers.h"
#include "pc/number_text.h"
#include "pc/runtime_error.h"
#include "shared/card_access.h"
#include "shared/card_program_layout.h"
#include "shared/text_fields.h"

namespace installer {
namespace {

using namespace template_layout;

// The lines a card program holds: the table's last entry is the card-kind line's.
constexpr int kMaxProgramLines = 11;

// A sub-line is "│", its kind word and "│", then three fields of 7 characters each closed by
// "│"; the first four characters of each field go into the program line.
constexpr size_t kSubLineFieldColumns[] = {10, 18, 26};

std::string Mid(const std::string& text, size_t first_column, size_t count) {
  if (first_column - 1 >= text.size()) return "";
  return text.substr(first_column - 1, count);
}

std::string SubLineParts(const std::string& sub_line) {
  constexpr size_t kPartWidth = shared::card_line::kSubLinePartWidth;
  if (sub_line.empty()) return std::string(3 * kPartWidth, ' ');
  std::string parts;
  for (const size_t column : kSubLineFieldColumns) {
    parts += shared::FitField(Mid(sub_line, column, kPartWidth), kPartWidth);
  }
  return parts;
}

constexpr const char* kSubLineTop = "┌option │command│address│suffix1│suffix2┐";

constexpr const char* kFormulas[] = {
    "256*begining data+end data", "end data*256+begining data-2048", "begin-16*INTbegin/16*256+end",
    "end data*16+begining data/16"};

std::string FormulaText(int n) {
  return Cp437("│") + shared::FitField(kFormulas[n - 1], 31) + Cp437("│");
}

// The stored line's number and its marks at the line's row of the template.
void ShowStoredLine(Installer& install, const std::string& line, int row) {
  using namespace shared::card_line;
  auto field = [&line](shared::LineField at) { return std::string(shared::FieldAt(line, at)); };
  install.Put(row, kUseColumn, " " + field(kNumber));
  install.Put(row, kWaitColumn, field(kWaitCode));
  install.Put(row, kCommandColumn, " " + field(kCommand) + " ");
  install.Put(row, kAddressColumn, field(kAddress));
  // As much of the suffix as the template's column holds.
  install.Put(row, kSuffixColumn, field({kSuffix.column, kSuffixWidth}));
}

}  // namespace

void ComposeProgramLine(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  shared::CardDescriptionFile& card = install.Card;
  ClearProgrammerPanel(install);
  if (programmer.PendingWaitCode.empty()) return;
  const size_t kind = static_cast<size_t>(programmer.WaitKind);
  const int stored = pc::ToInteger(card.ProgramLineCount);
  if (stored >= kMaxProgramLines) {
    // The table holds no twelfth line: the line is dropped and the row shows as it was.
    programmer.PendingWaitCode.clear();
    programmer.PendingSuffix.clear();
    programmer.PendingCount.clear();
    programmer.FirstSubLine.at(kind).clear();
    programmer.SecondSubLine.at(kind).clear();
    install.ShowCardProgram();
    return;
  }
  const int count = stored + 1;
  card.ProgramLineCount = static_cast<float>(count);
  programmer.LineNumberText = std::to_string(count);
  if (count < 10) programmer.LineNumberText += " ";
  if (programmer.PendingSuffix.empty()) programmer.PendingSuffix = std::string(8, ' ');

  install.SetColourPair(colours::kTemplateMark);
  install.Put(programmer.TemplateRow, kUseColumn, " " + programmer.LineNumberText);
  programmer.TemplateRowUsed.at(static_cast<size_t>(programmer.TemplateRow)) = 1;

  const std::string sub_line_fields = SubLineParts(programmer.FirstSubLine.at(kind)) +
                                      SubLineParts(programmer.SecondSubLine.at(kind));
  card.CardProgram.at(static_cast<size_t>(count)) = shared::ComposeCardProgramLine({
      .number = count,
      .wait_code = programmer.PendingWaitCode,
      .command = programmer.PendingCommand,
      .address = programmer.PendingAddress,
      .suffix = programmer.PendingSuffix,
      .count = programmer.PendingCount,
      .sub_line_fields = sub_line_fields,
      .template_row = programmer.TemplateRow,
  });

  programmer.TemplateRow = static_cast<int16_t>(programmer.TemplateRow + 1);
  programmer.PendingCount.clear();
  programmer.FirstSubLine.at(kind).clear();
  programmer.SecondSubLine.at(kind).clear();
  programmer.PendingSuffix.clear();
  programmer.PendingWaitCode.clear();
}

bool ListCardProgram(Installer& install, bool install_program) {
  ProgrammerValues& programmer = install.programmer;
  if (install_program) programmer.InstallRequested = 1;
  if (programmer.LineStored == 0) {
    programmer.LineStored = 1;
    ComposeProgramLine(install);
  }
  install.SetColourPair(colours::kTemplateMark);
  install.Put(2, kInstructionColumn, "your program");
  const int count = pc::ToInteger(install.Card.ProgramLineCount);
  for (int i = 1; i <= count; ++i) {
    install.Put(2 + i, kInstructionColumn - 1,
                Cp437("│") + install.Card.CardProgram.at(static_cast<size_t>(i)).substr(0, 25));
  }
  if (install_program) {
    ShowOptionsBox(install);
    install.CardFileName = "current";
    install.SaveCardDescriptionFile();
    programmer.InstallRequested = 0;
    install.MenuItem = 6;
    return false;
  }
  if (programmer.TemplateRow > kLastRow) {
    ShowOptionsBox(install);
    install.MenuItem = 5;
    return false;
  }
  return true;
}

void Installer::ShowCardProgram() {
  ShowPseudoCodeTemplate(*this);
  SetColourPair(colours::kTemplateMark);
  for (int i = 1; i <= 12; ++i) {
    const std::string& line = Card.CardProgram.at(static_cast<size_t>(i));
    // The number as it reads with the "." behind it.
    constexpr shared::LineField kNumbered{shared::card_line::kNumber.column,
                                          shared::card_line::kNumber.width + 1};
    if (pc::NumberValue(shared::FieldAt(line, kNumbered)) != i) continue;
    const std::string last_two = line.size() > 2 ? line.substr(line.size() - 2) : line;
    const int row = pc::ToInteger(pc::NumberValue(last_two));
    // The row is a screen position: outside the screen is an illegal function call.
    if (row < 1 || row > 25) throw pc::RuntimeError(pc::kIllegalFunctionCall);
    // A kind line of "1" in entry 1 (every card of kind 1) names row 1: the menu bar and the
    // key legend are not the template's to draw on.
    if (row < kFirstRow || row > kLastRow) continue;
    ShowStoredLine(*this, line, row);
  }
  // Only on a template row: once row 24 is stored, TemplateRow is past the template.
  const int current = programmer.TemplateRow;
  if (MarksCurrentTemplateRow() && current >= kFirstRow && current <= kLastRow) {
    Put(current, kUseColumn, " > ");
  }
}

void Installer::ShowProgramView() {
  // Left set when the view fails part-way, as the trap then finds it.
  InstallerMode = kModeProgramView;
  ShowCardProgram();
  InstallerMode = kModeNone;
}

void EditAmpGainSubLine(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  auto draw = [&install, &programmer] {
    DrawSubLineBox(install,
                   {Cp437(kSubLineTop), Cp437("│select?│write  │base+  │#      │#      │"),
                    CodeOkLine(install)},
                   1);
    if (!programmer.FirstSubLine.at(static_cast<size_t>(programmer.WaitKind)).empty()) {
      install.Put(2, 3, programmer.PendingWaitCode);
    }
  };
  RunSubLineBox(install, 1, draw, [&install, &programmer](int) {
    programmer.FirstSubLine.at(static_cast<size_t>(programmer.WaitKind)) =
        AskSubLineFields(install, 1, "write  ");
    install.MenuItem = 2;
  });
}

void ChooseCombineFormula(Installer& install) {
  constexpr int kFormulaCount = 4;
  auto draw = [&install] {
    DrawSubLineBox(
        install,
        {Cp437("┌options────────────────────────────────┐"), Cp437("│select?") + FormulaText(1),
         Cp437("│select?") + FormulaText(2), Cp437("│select?") + FormulaText(3),
         Cp437("│select?") + FormulaText(4), CodeOkLine(install)},
        kFormulaCount);
  };
  // A formula chosen is marked, and the cursor goes to the code-OK line.
  RunSubLineBox(install, kFormulaCount, draw, [&install](int item) {
    install.SetColourPair(colours::kHighlight);
    install.Put(item + 2, 10, FormulaText(item));
    install.programmer.PendingCount = std::to_string(item) + "  ";
    install.MenuItem = kFormulaCount + 1;
  });
}

void EditErrorSubLines(Installer& install) {
  ProgrammerValues& programmer = install.programmer;
  auto draw = [&install, &programmer] {
    DrawSubLineBox(install,
                   {Cp437(kSubLineTop), Cp437("│select?│read   │base+  │#      │#      │"),
                    Cp437("│select?│       │error# │       │       │"), CodeOkLine(install)},
                   2);
    if (!programmer.FirstSubLine.at(static_cast<size_t>(programmer.WaitKind)).empty()) {
      install.Put(2, 3, programmer.PendingWaitCode);
    }
  };
  RunSubLineBox(install, 2, draw, [&install, &programmer](int item) {
    const size_t kind = static_cast<size_t>(programmer.WaitKind);
    if (item == 1) {
      programmer.FirstSubLine.at(kind) = AskSubLineFields(install, 1, "read   ");
    } else {
      // The error number goes into the line as the second sub-line's first field.
      const std::string bar = Cp437("│");
      const std::string blank_field(7, ' ');
      programmer.SecondSubLine.at(kind) = bar + blank_field + bar +
                                          AskSubLineField(install, 2, 19, true) + bar +
                                          blank_field + bar + blank_field + bar;
    }
    install.MenuItem = static_cast<int16_t>(item + 1);
  });
}

void ConvertDecimalEntry(Installer& install) {
  std::string& entry = install.EntryText;
  if (entry.empty() || entry[0] < '1' || entry[0] > '9') return;
  const double value = pc::NumberValue(entry);
  // A number that no 32-bit integer holds stays as typed.
  if (!(value < 2147483647.5)) return;
  entry = "0" + UpperHexDigits(static_cast<uint32_t>(pc::ToLong(value)));
}

std::string UpperHexDigits(uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  return out;
}

int32_t HexFieldValue(const Installer& install) {
  // A text of one to three characters gets its zeros in front here.
  std::string text = install.programmer.HexText;
  if (!text.empty() && text.size() < 4) text.insert(0, 4 - text.size(), '0');
  return shared::HexFieldValueUnbounded(text);
}

}  // namespace installer
