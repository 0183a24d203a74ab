#pragma once
// The card access layer: the card program interpreter, the built-in readers of the card kinds
// the loggers know, the card's port table and the values derived from the card description.
// Every service works on a LoggerState and talks to the card through the machine's port bus.
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/machine.h"
#include "shared/logger_state.h"

namespace shared {

// Everything in which the resident logger's card access, digital i/o and output control differ
// from the data logger's, in one place. The services read these traits and nothing else about
// the variant.
struct VariantTraits {
  uint16_t kind8_base;        // the kind-8 card's first port
  bool kind8_prepared;        // OUT base+3, 83h; OUT base+2, FFh before every scan
  bool kind3_count_times_16;  // kind 3's 302h value: 16 x ChannelCount + 1 (else ChannelCount - 16)
  uint8_t low_trace_mark;     // DigitalHistory mark of a low input (code page 437)
  bool counts_events;         // EventCounts kept per digital input
  // The resident logger must not end (and lose its run) on a fault of its own arithmetic:
  // a gain code of 0 counts as 1 in its D/A codes, IntegralSum and the D/A codes are held to
  // -32768..32767 (see ControlStore), and an 8255 output line whose weight does not fit an
  // output byte's sum is left off (see ScanDigitalIo).
  bool mends_control_faults;
};

inline constexpr VariantTraits kDataLoggerTraits{0x330, true, false, 196, true, false};
inline constexpr VariantTraits kResidentLoggerTraits{0x300, false, true, '_', false, true};

inline const VariantTraits& TraitsOf(Variant variant) {
  return variant == Variant::kResidentLogger ? kResidentLoggerTraits : kDataLoggerTraits;
}

inline constexpr uint8_t kHighTraceMark = 220;  // "▄"

// Card waits (status polls and card program wait lines) are bounded: every poll costs
// kCardPollMicros of machine time and a wait gives up after kCardWaitLimitMicros (or as many
// polls as fit in that time, should the clock not move). Once one wait of a scan has given up,
// the scan's later waits read their port once and give up at once, so a card that never answers
// costs about a second per scan, whatever the channel and reading counts, instead of freezing
// the PC; the readings go on with the port values read at that moment, so the run keeps all its
// scans. The bound is per scan in both variants (in the data logger also per sample), as both
// prepare the card before each.
inline constexpr int64_t kCardPollMicros = 2;
inline constexpr int64_t kCardWaitLimitMicros = 1'000'000;

// Table access as the programs' arrays have it: an index outside the table is run-time error 9.
ChannelLine& ChannelAt(LoggerState& state, long index);  // config.channel, 0..16
float& ScanValueAt(LoggerState& state, long index);      // ScanValues, 0..16381

// The 4-character hexadecimal field of a card program line: digits "1"-"9" and "A"-"F" count,
// anything else (a blank, "0", lower case) counts 0; a text shorter than 4 characters reads as
// if zeros followed it, a longer one by its first 4. The 16-bit form overflows (run-time error
// 6) for a first digit of 8 or more; the installer's form has no such limit.
int16_t HexFieldValue(std::string_view hex_text);
int32_t HexFieldValueUnbounded(std::string_view hex_text);

// The 4 characters of a card program line from 1-based `column` (fewer near the line's end).
std::string_view HexFieldAt(std::string_view line, int column);

// The reading of channel state.ScanChannel by the card program (card kind 0).
float RunCardProgram(LoggerState& state, pc::Machine& machine);
// The built-in reader of card kinds 1 to 8 (kind 8 per the variant); other kinds read 0.
float ReadBuiltInCard(LoggerState& state, pc::Machine& machine, int kind);
// The raw reading of channel state.ScanChannel by card.CardKind.
float ReadChannel(LoggerState& state, pc::Machine& machine);

// Kinds 5 and 55: the generic card's ports from card program lines 2 to 7.
void ParseGenericPorts(LoggerState& state);
// Before every scan (and sample): also gives the scan's card waits their full bound again.
// Kind 3's read-back of 70h is run-time error 101.
void PrepareCardForScan(LoggerState& state, pc::Machine& machine);
// The port table of the card kind, once at start-up. The event-counter card (kind 10) has
// no port table here.
void SetCardPorts(LoggerState& state);
// FullScale, channel count limits and the digital and analogue output counts from the card.
void DeriveCardLimits(LoggerState& state);
// MaxVoltage from the card, and gain code 1 for every channel of a card without gain ranges.
void ApplyCardDescription(LoggerState& state);

}  // namespace shared
