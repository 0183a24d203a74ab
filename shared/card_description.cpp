#include "shared/card_description.h"

#include <cmath>

#include "pc/runtime/basic_numbers.h"
#include "pc/runtime/number_text.h"
#include "pc/runtime_error.h"

namespace shared {
namespace {

// Entries 1..n hold the program lines and the kind line behind them.
int ProgramEntryCount(float program_line_count) {
  return pc::runtime::ToInteger(static_cast<double>(program_line_count) + 1);
}

void CheckEntry(int entry) {
  if (entry < 0 || entry >= kCardProgramEntries) throw pc::RuntimeError(pc::kSubscriptOutOfRange);
}

}  // namespace

CardDescriptionFile ReadCardDescription(pc::runtime::SequentialReader& in) {
  CardDescriptionFile card;
  ReadCardDescription(in, card);
  return card;
}

void ReadCardDescription(pc::runtime::SequentialReader& in, CardDescriptionFile& card) {
  card.ProgramLineCount = in.ReadSingle();
  card.CardTitle = in.ReadText();
  for (int field = 1; field <= 12; ++field) card.CardDescription[field] = in.ReadText();
  const int entries = ProgramEntryCount(card.ProgramLineCount);
  for (int entry = 1; entry <= entries; ++entry) {
    CheckEntry(entry);
    card.CardProgram[entry] = in.ReadText();
  }
  // The kind is the last entry read; a count below -1 names an entry before the table.
  CheckEntry(entries);
  card.CardKind = pc::runtime::ToInteger(pc::runtime::NumberValue(card.CardProgram[entries]));
}

void WriteCardDescription(pc::runtime::SequentialWriter& out, const CardDescriptionFile& card) {
  const float count = card.ProgramLineCount;
  if (count == std::trunc(count) && std::fabs(count) < 1e9f) {
    out.WriteInteger(static_cast<long>(count));
  } else {
    out.WriteSingle(count);
  }
  out.WriteText(card.CardTitle);
  out.EndLine();
  for (int field = 1; field <= 12; ++field) {
    out.WriteText(card.CardDescription[field]);
    out.EndLine();
  }
  const int entries = ProgramEntryCount(count);
  for (int entry = 1; entry <= entries; ++entry) {
    CheckEntry(entry);
    out.WriteText(card.CardProgram[entry]);
    out.EndLine();
  }
}

}  // namespace shared
