#pragma once
// A virtual PC whose every port is a recorder, and the logger state the card services use.
#include <memory>
#include <string>
#include <string_view>

#include "pc/machine.h"
#include "pc/ports.h"
#include "pc/runtime_error.h"
#include "shared/card_program_layout.h"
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

// A card program line as the card programmer composes it, made on template row 3.
inline std::string ProgramLine(int number, std::string_view wait, std::string_view command,
                               std::string_view address, std::string_view suffix = "",
                               std::string_view count = "", std::string_view sub_lines = "") {
  return shared::ComposeCardProgramLine({.number = number,
                                         .wait_code = wait,
                                         .command = command,
                                         .address = address,
                                         .suffix = suffix,
                                         .count = count,
                                         .sub_line_fields = sub_lines,
                                         .template_row = 3});
}

using testsupport::ErrorOf;

}  // namespace card_test
