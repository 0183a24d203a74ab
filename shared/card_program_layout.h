#pragma once
// Where the fields of a card program line stand. The card programmer composes every line in this
// layout and the card program interpreter reads the fields back at the same columns:
//
//   "2 .next:read  0302   ,c        .    0300    014 0301         12"
//    number . wait : command address , suffix  . count, the sub-line fields, template row
#include <string>
#include <string_view>

namespace shared {

// A field of a line: its first column (from 1) and its width.
struct LineField {
  int column;
  int width;
};

namespace card_line {

inline constexpr LineField kNumber{1, 2};    // the line's number, blank-filled: "1 ", "10"
inline constexpr LineField kWaitCode{4, 4};  // "    ", "loop", "data", "next", "set "
inline constexpr LineField kCommand{9, 5};   // "write", "read ", "loop ", "goto ", "gosub"
inline constexpr LineField kAddress{15, 7};  // a hexadecimal port text or a target word
inline constexpr LineField kSuffix{23, 8};   // the value written, a wait mask, or "c"
inline constexpr LineField kCount{33, 4};    // the loop count, or the combine formula's digit
// The first four characters of each of the two sub-lines' three fields, one behind the other;
// the first of them is the address that the ampgain line reads.
inline constexpr LineField kSubLineFields{37, 24};
inline constexpr int kSubLinePartWidth = 4;
// Behind them, to the line's end, the number text of the template row the line was made on.
inline constexpr int kTemplateRowColumn = 61;

}  // namespace card_line

// The characters of `field` in `line`; fewer near the line's end, none behind it.
std::string_view FieldAt(std::string_view line, LineField field);

// The texts of one line; each is cut or blank-filled to its field.
struct CardProgramLineFields {
  int number = 0;
  std::string_view wait_code;
  std::string_view command;
  std::string_view address;
  std::string_view suffix;
  std::string_view count;
  std::string_view sub_line_fields;
  int template_row = 0;
};

std::string ComposeCardProgramLine(const CardProgramLineFields& fields);

}  // namespace shared
