#pragma once
// The card description file <card>.ad: count and title, 12 description fields, the card program
// lines and the card-kind line; c + 14 lines for c program lines. The program lines are laid out
// as card_program_layout.h gives.
#include <array>
#include <cstdint>
#include <string>

#include "pc/sequential_text.h"

namespace shared {

inline constexpr int kCardProgramEntries = 13;  // entries 0..12: at most 11 lines and the kind line

struct CardDescriptionFile {
  float ProgramLineCount = 0;
  std::string CardTitle;
  std::array<std::string, 13> CardDescription{};  // fields 1..12
  std::array<std::string, kCardProgramEntries> CardProgram{};  // lines 1..count, then the kind line
  int16_t CardKind = 0;
};

// Reads count, title, the 12 fields, then count + 1 (nearest) texts into CardProgram(1..);
// CardKind from the last of them (empty: 0). A count whose lines do not fit the table is
// run-time error 9 (subscript out of range), as in the programs that read it.
CardDescriptionFile ReadCardDescription(pc::SequentialReader& in);
// The same into a card held already: only the count, the title, the fields, CardKind and the
// entries read are replaced; CardProgram entries behind them keep their earlier text.
void ReadCardDescription(pc::SequentialReader& in, CardDescriptionFile& card);
void WriteCardDescription(pc::SequentialWriter& out, const CardDescriptionFile& card);

}  // namespace shared
