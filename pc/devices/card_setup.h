#pragma once
// The simulated A/D card of a virtual PC, as the host program's options set it.
//
// Options, one "key=value" each (numbers decimal, or hexadecimal as 0x300 or 300h):
//   kind=N        card kind 0 (a card for card programs), 1-8; default 1. Kind 8 attaches both
//                 kind-8 cards: the data logger's at 330h-333h and the resident logger's at
//                 300h-303h.
//   channels=N    channels on the card, 1-16; default 16 (others convert to 0).
//   bits=N        resolution, 1-16; default 8 for kind 4, 12 for the others.
//   chN=SIGNAL    the signal on channel N (0-15), in counts, as a function of machine time:
//                   const:C                      always C
//                   ramp:FROM:TO:PERIOD          FROM rising to TO in PERIOD seconds, repeated
//                   sine:OFFSET:AMPLITUDE:PERIOD a sine of PERIOD seconds
//                   list:A,B,C                   A, B, C, A, ... one per conversion
//                 e.g. "ch2=sine:2048:1000:10", "ch0=const:1234", "ch1=ramp:0:4095:60",
//                 "ch3=list:1,2,3". Unset channels get slow sines and ramps within range.
//   din=N         the 16 digital input lines (bit 0 = line 1), e.g. "din=0x0F"; default 0.
//   busy=N        status reads that show a conversion still running; default 2.
//   fault=F       "kind3": the kind-3 card's check register 309h reads back 70h;
//                 "dead": conversions never finish (status polls stay busy); "none".
//   ports=CH,LOW,HIGH[,STATUS[,MASK]]
//                 kinds 0 and 5: OUT CH selects the channel and converts, LOW and HIGH read the
//                 data bytes, STATUS ("none" for no status port; kind 5 has none) reads MASK
//                 when the conversion is done; default 300h,300h,301h,302h,80h.
//   layout=right|left
//                 kinds 0 and 5: right-justified bytes (high = bits 8-11) or left-justified
//                 (high = bits 4-11, low = bits 0-3 in its upper nibble); default right.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/devices/ad_cards.h"
#include "pc/devices/channel_signal.h"
#include "pc/devices/dac_latches.h"
#include "pc/devices/digital_io_8255.h"
#include "pc/machine.h"

namespace pc::devices {

struct CardSetup {
  int kind = 1;
  int channels = kSimulatedChannels;
  int bits = 0;  // 0: the kind's own resolution
  std::array<std::optional<ChannelSignal>, kSimulatedChannels> signals{};
  uint16_t digital_inputs = 0;
  int busy_polls = 2;
  bool fault_kind3 = false;
  bool fault_dead = false;
  ProgrammedPorts ports{};  // kinds 0 and 5

  int Bits() const { return bits != 0 ? bits : kind == 4 ? 8 : 12; }
};

// Applies one option to `setup`; on failure returns false and sets `error` to what is wrong with
// it (the caller names the option).
bool ParseCardOption(std::string_view option, CardSetup& setup, std::string& error);

// The devices of an attached card, for whoever wants to look at them or set their inputs.
struct AttachedCards {
  std::shared_ptr<DigitalIo8255> digital;  // none where the card kind has no digital i/o
  std::shared_ptr<DacLatches> dac;         // none where the card kind has no D/A outputs
};

// Attaches the simulated card (with its digital i/o and D/A latches where the kind has them)
// to the machine's port bus.
AttachedCards AttachCardDevices(Machine& machine, const CardSetup& setup);
void AttachCards(Machine& machine, const CardSetup& setup);

}  // namespace pc::devices
