#pragma once
// A virtual PC whose every port is a recorder, and the logger state the card services use.
#include <memory>
#include <string>
#include <string_view>

#include "pc/machine.h"
#include "pc/ports.h"
#include "pc/runtime_error.h"
#include "shared/logger_state.h"
#include "tests/support/error_of.h"

namespace card_test {

struct RecordedCard {
  explicit RecordedCard(shared::Variant variant = shared::Variant::kDataLogger) : state(variant) {
    machine.ports().Attach(0, 0xFFFF, recorder);
  }
  pc::Machine machine{pc::MachineProfile{}, pc::Clock::Mode::kVirtual};
  std::shared_ptr<pc::RecordingPortDevice> recorder = std::make_shared<pc::RecordingPortDevice>();
  shared::LoggerState state;
};

// A card program line in the card programmer's fixed columns: number (1-2), ".", wait code
// (4-7), ":", command (9-13), a blank, address (15-21), ",", suffix (23-30), " .", count or
// formula (33-36), the sub-line fields (37-60) and the template row.
inline std::string ProgramLine(int number, std::string_view wait, std::string_view command,
                               std::string_view address, std::string_view suffix = "",
                               std::string_view count = "", std::string_view sub_lines = "") {
  auto field = [](std::string_view text, size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
  };
  const std::string no = number < 10 ? std::to_string(number) + " " : std::to_string(number);
  return no + "." + field(wait, 4) + ":" + field(command, 5) + " " + field(address, 7) + "," +
         field(suffix, 8) + " ." + field(count, 4) + field(sub_lines, 24) + " 3";
}

using testsupport::ErrorOf;

}  // namespace card_test
