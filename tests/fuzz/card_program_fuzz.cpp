// The card program interpreter on any program lines, against the simulated programmed card
// (answering or dead): only the errors of an overflowing field or count and of a line outside
// the tables, a finite reading, and no more machine time than the scan's bound on waits. The
// 4-character hexadecimal fields of every line keep to their rule.
//
// Input: a flags byte (the variant, a dead card), the channel byte, then lines cut at LF: the
// program line count (as the file's number item), then the program lines 1 to 12.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/devices/card_setup.h"
#include "pc/machine.h"
#include "pc/runtime/number_text.h"
#include "shared/card_access.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool OverflowingFirstDigit(std::string_view hex_text) {
  if (hex_text.empty()) return false;
  const char c = hex_text.front();
  return (c >= '8' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The unbounded value lies in 0..FFFF, reads a short text as if zeros followed and a long one by
// its first 4 characters; the 16-bit form is the same value or overflows for a first digit of 8
// or more.
void CheckHexField(std::string_view hex_text) {
  const int32_t unbounded = shared::HexFieldValueUnbounded(hex_text);
  const std::string padded = std::string(hex_text.substr(0, 4)) + std::string(4, '0');
  const bool sound = unbounded >= 0 && unbounded <= 0xFFFF &&
                     unbounded == shared::HexFieldValueUnbounded(padded.substr(0, 4)) &&
                     unbounded == shared::HexFieldValueUnbounded(padded);
  if (!sound) fuzz::Fault("a hexadecimal field breaks its rule", fuzz::Shown(hex_text));
  int16_t bounded = 0;
  const bool fits = fuzz::Completes([&] { bounded = shared::HexFieldValue(hex_text); },
                                    {pc::kOverflow});
  if (fits == OverflowingFirstDigit(hex_text) || (fits && bounded != unbounded)) {
    fuzz::Fault("the 16-bit hexadecimal field differs from the unbounded one",
                fuzz::Shown(hex_text));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ByteSource in(std::string_view(reinterpret_cast<const char*>(data), size));
  const uint8_t flags = in.Byte();
  const int channel = in.Below(shared::kChannels);
  std::string_view rest = in.Rest();

  shared::LoggerState state((flags & 1) != 0 ? shared::Variant::kResidentLogger
                                              : shared::Variant::kDataLogger);
  state.ScanChannel = static_cast<int16_t>(channel);
  const size_t count_end = rest.find('\n');
  const std::string_view count_text = rest.substr(0, count_end);
  if (!fuzz::Completes([&] { state.card.ProgramLineCount = pc::runtime::SingleValue(count_text); },
                       {pc::kOverflow})) {
    return 0;
  }
  rest = count_end == std::string_view::npos ? std::string_view{} : rest.substr(count_end + 1);
  for (int line = 1; line < shared::kCardProgramEntries && !rest.empty(); ++line) {
    const size_t end = rest.find('\n');
    state.card.CardProgram[line] = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }

  for (const std::string& line : state.card.CardProgram) {
    for (size_t start = 0; start < line.size(); ++start) {
      CheckHexField(std::string_view(line).substr(start));
    }
  }

  pc::Machine machine(pc::MachineProfile{}, pc::Clock::Mode::kVirtual);
  pc::devices::CardSetup card;
  card.kind = 0;
  card.fault_dead = (flags & 2) != 0;
  pc::devices::AttachCards(machine, card);
  const int64_t started = machine.clock().NowMicros();
  float reading = 0;
  if (fuzz::Completes([&] { reading = shared::RunCardProgram(state, machine); },
                      {pc::kOverflow, pc::kSubscriptOutOfRange})) {
    if (!std::isfinite(reading)) fuzz::Fault("a card program reads a value that is not finite");
  }
  // One wait of the scan may run out its bound; after that every wait gives up at once. A wait
  // that succeeds does so within a few polls of either card, and a loop line spins at most 9
  // passes.
  constexpr int64_t kLineAllowance = 10'000;
  if (machine.clock().NowMicros() - started >
      shared::kCardWaitLimitMicros + (shared::kCardProgramEntries - 1) * kLineAllowance) {
    fuzz::Fault("a card program outlasts its bounded waits");
  }

  state.card.CardKind = 5;
  fuzz::Completes([&] { shared::ParseGenericPorts(state); },
                  {pc::kOverflow, pc::kSubscriptOutOfRange});
  return 0;
}
