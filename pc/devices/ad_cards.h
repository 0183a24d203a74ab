#pragma once
// Simulated A/D converter cards, one model for each port protocol the loggers' readers speak.
// A conversion samples the channel's signal at the machine time it starts, rounds it and holds
// it within 0 .. 2^bits - 1; a status port then reads busy for `busy_polls` reads (for ever on
// a dead card) before it reports the conversion done.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "pc/clock.h"
#include "pc/devices/card_board.h"
#include "pc/devices/channel_signal.h"

namespace pc::devices {

inline constexpr int kSimulatedChannels = 16;

struct ConverterSettings {
  std::array<ChannelSignal, kSimulatedChannels> signals{};
  int bits = 12;
  int channels = kSimulatedChannels;  // the card's channels; others convert to 0
  int busy_polls = 2;
  bool dead = false;  // the status never reports a conversion done
};

class AdConverter : public CardPart {
 public:
  AdConverter(const Clock& clock, ConverterSettings settings);

  bool Drives(uint16_t port) const override { return drives_.contains(port); }
  bool Listens(uint16_t port) const override { return listens_.contains(port); }

  // The channel and count of the last conversion.
  int last_channel() const { return channel_; }
  int count() const { return count_; }
  const ConverterSettings& settings() const { return settings_; }

 protected:
  void Claim(std::initializer_list<uint16_t> drives, std::initializer_list<uint16_t> listens);
  // Starts a conversion of `channel` (taken modulo 16).
  void Convert(int channel);
  // One read of the status: true while the conversion runs.
  bool Busy();
  uint8_t Low() const { return static_cast<uint8_t>(count_ & 0xFF); }
  uint8_t High() const { return static_cast<uint8_t>((count_ >> 8) & 0xFF); }

 private:
  const Clock& clock_;
  ConverterSettings settings_;
  std::set<uint16_t> drives_, listens_;
  std::array<uint64_t, kSimulatedChannels> conversions_{};
  int channel_ = 0;
  int count_ = 0;
  int busy_left_ = 0;
};

// Kind 1 at base..base+3: OUT base+3 selects the channel and converts; base reads the low byte,
// base+1 bits 8-11 with the channel number in its upper nibble (which the reader masks off).
class Kind1Card : public AdConverter {
 public:
  Kind1Card(const Clock& clock, ConverterSettings settings, uint16_t base = 0x300);
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  uint16_t base_;
};

// Kind 2 at 300h-303h: OUT 302h = 32 x gain + channel; OUT 303h converts; 301h reads the high
// byte with bit 5 set while busy; 300h the low byte.
class Kind2Card : public AdConverter {
 public:
  Kind2Card(const Clock& clock, ConverterSettings settings);
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  int selected_ = 0;
};

// Kind 3 at 300h-30Fh, a scanning card: OUT 302h (the scan register) restarts the scan at
// channel 0; each OUT 300h converts the next channel, wrapping at the card's channel count;
// 308h reads 0 while busy, 1 when done; 301h reads bits 4-11, 300h bits 0-3 in its upper
// nibble. 309h is a check register that reads 0, or, with the fault set, back what was
// written (so the preparation's 70h test fails).
class Kind3Card : public AdConverter {
 public:
  Kind3Card(const Clock& clock, ConverterSettings settings, bool check_register_fault);
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  bool fault_;
  int next_channel_ = 0;
  uint8_t check_register_ = 0;
};

// Kind 4 at 170h-171h, 8-bit: OUT 170h selects the channel and converts; 171h reads the count.
class Kind4Card : public AdConverter {
 public:
  Kind4Card(const Clock& clock, ConverterSettings settings);
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;
};

// Kind 6 at 220h-22Fh: OUT 22Ah selects the channel, 229h the gain, 22Ch converts; 225h reads
// 80h while busy, then bits 8-11; 224h the low byte. The reader subtracts 2048 (bipolar).
class Kind6Card : public AdConverter {
 public:
  Kind6Card(const Clock& clock, ConverterSettings settings);
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  int selected_ = 0;
};

// Kind 7 at 700h-703h, an 8255-fronted converter: port C (702h) carries the channel in its upper
// nibble; bit 1 falling starts the conversion; 700h and 701h read low and high bytes.
class Kind7Card : public AdConverter {
 public:
  Kind7Card(const Clock& clock, ConverterSettings settings);
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  uint8_t port_c_ = 0;
};

// Kind 8 at base..base+3 (330h for the data logger, 300h for the resident logger): every OUT
// base selects that channel and converts; base reads the low byte, base+2 bits 8-11; base+3
// (mode) and writes to base+2 are taken and ignored.
class Kind8Card : public AdConverter {
 public:
  Kind8Card(const Clock& clock, ConverterSettings settings, uint16_t base);
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  uint16_t base_;
};

// A card at ports of one's choosing: for the generic kind-5 reader and for card programs.
// OUT channel_port selects that channel and converts; the status port (if any) reads ready_mask
// once the conversion is done and 0 while it runs; the data bytes are right-justified (high = bits
// 8-11, low = bits 0-7) or left-justified (high = bits 4-11, low = bits 0-3 in its upper nibble).
// With `channel_in_high_nibble` a right-justified high byte carries the channel number in its upper
// nibble (the kind-5 reader masks it off).
struct ProgrammedPorts {
  uint16_t channel_port = 0x300;
  uint16_t low_port = 0x300;
  uint16_t high_port = 0x301;
  std::optional<uint16_t> status_port = 0x302;  // none: the data is ready at once
  uint8_t ready_mask = 0x80;
  bool left_justified = false;
  bool channel_in_high_nibble = false;
};

class ProgrammedCard : public AdConverter {
 public:
  ProgrammedCard(const Clock& clock, ConverterSettings settings, ProgrammedPorts ports);
  uint8_t In(uint16_t port) override;
  void Out(uint16_t port, uint8_t value) override;

 private:
  ProgrammedPorts ports_;
};

}  // namespace pc::devices
