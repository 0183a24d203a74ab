#include "pc/devices/card_setup.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

#include "pc/devices/card_board.h"

namespace pc::devices {

namespace {

// Decimal, or hexadecimal as 0x300 or 300h.
bool ParseNumber(std::string_view text, long& value) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  } else if (text.size() > 1 && (text.back() == 'h' || text.back() == 'H')) {
    text.remove_suffix(1);
    base = 16;
  }
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
  return ec == std::errc() && ptr == end;
}

bool ParseInRange(std::string_view text, long low, long high, long& value) {
  return ParseNumber(text, value) && value >= low && value <= high;
}

std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(',', start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool ParsePorts(std::string_view text, ProgrammedPorts& ports, std::string& error) {
  const std::vector<std::string_view> parts = SplitCommas(text);
  if (parts.size() < 3 || parts.size() > 5) {
    error = "ports takes CH,LOW,HIGH[,STATUS[,MASK]]";
    return false;
  }
  ProgrammedPorts result = ports;
  long values[3];
  for (size_t i = 0; i < 3; ++i) {
    if (!ParseInRange(parts[i], 0, 0xFFFF, values[i])) {
      error = "bad port \"" + std::string(parts[i]) + "\"";
      return false;
    }
  }
  result.channel_port = static_cast<uint16_t>(values[0]);
  result.low_port = static_cast<uint16_t>(values[1]);
  result.high_port = static_cast<uint16_t>(values[2]);
  if (parts.size() >= 4) {
    long status;
    if (parts[3] == "none") {
      result.status_port.reset();
    } else if (ParseInRange(parts[3], 0, 0xFFFF, status)) {
      result.status_port = static_cast<uint16_t>(status);
    } else {
      error = "bad status port \"" + std::string(parts[3]) + "\"";
      return false;
    }
  }
  if (parts.size() == 5) {
    long mask;
    if (!ParseInRange(parts[4], 1, 0xFF, mask)) {
      error = "bad ready mask \"" + std::string(parts[4]) + "\"";
      return false;
    }
    result.ready_mask = static_cast<uint8_t>(mask);
  }
  ports = result;
  return true;
}

uint16_t P(long port) { return static_cast<uint16_t>(port & 0xFFFF); }

struct BoardParts {
  std::shared_ptr<AdConverter> converter;
  std::shared_ptr<DigitalIo8255> digital;
  std::shared_ptr<DacLatches> dac;
  uint16_t first, last;
};

void Attach(Machine& machine, const BoardParts& parts, AttachedCards& attached) {
  auto board = std::make_shared<CardBoard>();
  board->Add(parts.converter);
  if (parts.digital) {
    board->Add(parts.digital);
    attached.digital = parts.digital;
  }
  if (parts.dac) {
    board->Add(parts.dac);
    attached.dac = parts.dac;
  }
  machine.ports().Attach(parts.first, parts.last, board);
}

}  // namespace

bool ParseCardOption(std::string_view option, CardSetup& setup, std::string& error) {
  const size_t equals = option.find('=');
  if (equals == std::string_view::npos) {
    error = "not key=value";
    return false;
  }
  const std::string_view key = option.substr(0, equals);
  const std::string_view value = option.substr(equals + 1);
  long number = 0;
  auto bad = [&error](const char* what) {
    error = what;
    return false;
  };
  if (key == "kind") {
    if (!ParseInRange(value, 0, 8, number)) return bad("kind is 0 to 8");
    setup.kind = static_cast<int>(number);
  } else if (key == "channels") {
    if (!ParseInRange(value, 1, kSimulatedChannels, number)) return bad("channels are 1 to 16");
    setup.channels = static_cast<int>(number);
  } else if (key == "bits") {
    if (!ParseInRange(value, 1, 16, number)) return bad("bits are 1 to 16");
    setup.bits = static_cast<int>(number);
  } else if (key.size() >= 3 && key.substr(0, 2) == "ch") {
    if (!ParseInRange(key.substr(2), 0, kSimulatedChannels - 1, number)) {
      return bad("channels are ch0 to ch15");
    }
    ChannelSignal signal;
    std::string signal_error;
    if (!ParseChannelSignal(value, signal, signal_error)) return bad(signal_error.c_str());
    setup.signals[static_cast<size_t>(number)] = std::move(signal);
  } else if (key == "din") {
    if (!ParseInRange(value, 0, 0xFFFF, number)) return bad("din is 0 to 0xFFFF");
    setup.digital_inputs = static_cast<uint16_t>(number);
  } else if (key == "busy") {
    if (!ParseInRange(value, 0, 1000000, number)) return bad("busy is 0 to 1000000");
    setup.busy_polls = static_cast<int>(number);
  } else if (key == "fault") {
    if (value == "kind3") {
      setup.fault_kind3 = true;
    } else if (value == "dead") {
      setup.fault_dead = true;
    } else if (value == "none") {
      setup.fault_kind3 = setup.fault_dead = false;
    } else {
      return bad("fault is kind3, dead or none");
    }
  } else if (key == "ports") {
    std::string ports_error;
    if (!ParsePorts(value, setup.ports, ports_error)) return bad(ports_error.c_str());
  } else if (key == "layout") {
    if (value != "right" && value != "left") return bad("layout is right or left");
    setup.ports.left_justified = value == "left";
  } else {
    return bad("unknown key");
  }
  return true;
}

AttachedCards AttachCardDevices(Machine& machine, const CardSetup& setup) {
  ConverterSettings settings;
  settings.bits = setup.Bits();
  settings.channels = setup.channels;
  settings.busy_polls = setup.busy_polls;
  settings.dead = setup.fault_dead;
  for (int ch = 0; ch < kSimulatedChannels; ++ch) {
    const auto& configured = setup.signals[static_cast<size_t>(ch)];
    settings.signals[static_cast<size_t>(ch)] =
        configured ? *configured : DefaultChannelSignal(ch, settings.bits);
  }
  const Clock& clock = machine.clock();
  auto dac12 = [](std::initializer_list<long> low_ports) {
    std::vector<DacOutputPorts> outputs;
    for (long port : low_ports) outputs.push_back({P(port), true});
    return std::make_shared<DacLatches>(std::move(outputs));
  };

  AttachedCards attached;
  switch (setup.kind) {
    case 0:
    case 5: {
      ProgrammedPorts ports = setup.ports;
      std::shared_ptr<DacLatches> dac;
      std::vector<uint16_t> used{ports.channel_port, ports.low_port, ports.high_port};
      if (setup.kind == 5) {
        // The generic card: its base is the channel port, D/A outputs 1 and 2 at base+6, +4.
        ports.status_port.reset();
        ports.channel_in_high_nibble = true;
        dac = dac12({ports.channel_port + 6L, ports.channel_port + 4L});
        used.push_back(P(ports.channel_port + 7L));
      } else if (ports.status_port) {
        used.push_back(*ports.status_port);
      }
      const auto [first, last] = std::minmax_element(used.begin(), used.end());
      Attach(
          machine,
          {std::make_shared<ProgrammedCard>(clock, settings, ports), nullptr, dac, *first, *last},
          attached);
      break;
    }
    case 1:
      Attach(machine,
             {std::make_shared<Kind1Card>(clock, settings), nullptr, nullptr, 0x300, 0x303},
             attached);
      break;
    case 2:
      Attach(machine,
             {std::make_shared<Kind2Card>(clock, settings), nullptr, nullptr, 0x300, 0x303},
             attached);
      break;
    case 3:
      Attach(machine,
             {std::make_shared<Kind3Card>(clock, settings, setup.fault_kind3),
              std::make_shared<DigitalIo8255>(std::nullopt, 0x303, 0x303), dac12({0x304, 0x306}),
              0x300, 0x30F},
             attached);
      break;
    case 4:
      Attach(machine,
             {std::make_shared<Kind4Card>(clock, settings),
              std::make_shared<DigitalIo8255>(0x17B, 0x17C, 0x17D),
              std::make_shared<DacLatches>(
                  std::vector<DacOutputPorts>{{0x172, false}, {0x173, false}}),
              0x170, 0x17E},
             attached);
      break;
    case 6:
      Attach(machine,
             {std::make_shared<Kind6Card>(clock, settings),
              std::make_shared<DigitalIo8255>(std::nullopt, 0x226, 0x22D), dac12({0x224, 0x226}),
              0x220, 0x22F},
             attached);
      break;
    case 7:
      Attach(machine,
             {std::make_shared<Kind7Card>(clock, settings),
              std::make_shared<DigitalIo8255>(0x70D, 0x70A, 0x70B), dac12({0x70E, 0x712}), 0x700,
              0x713},
             attached);
      break;
    case 8:
      Attach(machine,
             {std::make_shared<Kind8Card>(clock, settings, 0x330), nullptr, nullptr, 0x330, 0x333},
             attached);
      Attach(machine,
             {std::make_shared<Kind8Card>(clock, settings, 0x300), nullptr, nullptr, 0x300, 0x303},
             attached);
      break;
    default:
      break;
  }
  if (attached.digital) attached.digital->SetInputs(setup.digital_inputs);
  return attached;
}

void AttachCards(Machine& machine, const CardSetup& setup) { AttachCardDevices(machine, setup); }

}  // namespace pc::devices
