// The card description reader on any bytes: only the errors of a short file, an overflowing
// count or one whose lines do not fit the table. Reading into a card held already replaces just
// what the file holds, and what is read is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pc/runtime/basic_numbers.h"
#include "shared/card_description.h"
#include "tests/fuzz/round_trip.h"

namespace {

constexpr const char* kHeldText = "held";

shared::CardDescriptionFile Read(pc::runtime::SequentialReader& in) {
  return shared::ReadCardDescription(in);
}

bool HasQuotedText(const shared::CardDescriptionFile& card, int entries) {
  if (fuzz::AnyHasQuote({card.CardTitle})) return true;
  for (const std::string& field : card.CardDescription) {
    if (fuzz::AnyHasQuote({field})) return true;
  }
  for (int entry = 1; entry <= entries; ++entry) {
    if (fuzz::AnyHasQuote({card.CardProgram[entry]})) return true;
  }
  return false;
}

void CheckHeldCardRead(const std::string& bytes, const shared::CardDescriptionFile& fresh,
                       int entries) {
  shared::CardDescriptionFile held;
  held.CardProgram.fill(kHeldText);
  fuzz::MustComplete("reading into a held card what reads into a fresh one", [&] {
    pc::runtime::SequentialReader in(bytes);
    shared::ReadCardDescription(in, held);
  });
  bool same = held.ProgramLineCount == fresh.ProgramLineCount &&
              held.CardTitle == fresh.CardTitle && held.CardDescription == fresh.CardDescription;
  for (int entry = 1; entry < shared::kCardProgramEntries; ++entry) {
    same = same && held.CardProgram[entry] ==
                       (entry <= entries ? fresh.CardProgram[entry] : std::string(kHeldText));
  }
  // With no entries read, the kind comes from the entry before the table's first line, which
  // the file never fills.
  if (entries >= 1) same = same && held.CardKind == fresh.CardKind;
  if (!same) fuzz::Fault("reading into a held card differs from reading a fresh one",
                         fuzz::Shown(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  const auto card = fuzz::ReadOrRefuse(
      bytes, Read, {pc::kOverflow, pc::kSubscriptOutOfRange, pc::kInputPastEnd});
  if (!card) return 0;
  const int entries = pc::runtime::ToInteger(static_cast<double>(card->ProgramLineCount) + 1);
  CheckHeldCardRead(bytes, *card, entries);
  if (!HasQuotedText(*card, entries)) {
    fuzz::CheckRoundTrip(*card, Read, shared::WriteCardDescription);
  }
  return 0;
}
