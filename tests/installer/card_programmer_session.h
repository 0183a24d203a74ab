#pragma once
// The installer with its card programmer started, and the keys an operator uses in it.
#include <string>
#include <string_view>
#include <vector>

#include "installer_session.h"

namespace installer_test {

inline const std::vector<std::string> kSpecification = {"12", "8", "se", "10", "100", "0",
                                                        "no", "no", "prog", "0300", "0", "0"};

class ProgrammerSession : public InstallerSession {
 protected:
  // The programmer started by the library menu's F4.
  void OpenProgrammer() {
    StartInstaller();
    driver().Press("l");
    driver().Press("F4");
  }

  // The programmer at the prompt of row 3, the card named and specified.
  void OpenProgrammerWithCard(std::string_view name = "Lab-card") {
    OpenProgrammer();
    Enter(name);
    for (const std::string& field : kSpecification) Enter(field);
  }

  void Enter(std::string_view text) {
    driver().Type(text);
    driver().Press("Enter");
  }

  // Moves the open menu's cursor to `item` and chooses it.
  void Choose(int item) {
    while (installer().MenuItem != item) driver().Press(installer().MenuItem < item ? "Down" : "Up");
    driver().Press("Enter");
  }

  // Moves the row prompt to `row` and selects the row.
  void SelectRow(int row) {
    const int16_t& current = installer().programmer.TemplateRow;
    while (current != row) driver().Press(current < row ? "Down" : "Up");
    driver().Press("Enter");
  }
};

}  // namespace installer_test
