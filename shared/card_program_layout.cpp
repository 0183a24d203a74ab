#include "shared/card_program_layout.h"

#include "pc/number_text.h"
#include "shared/text_fields.h"

namespace shared {
namespace {

using namespace card_line;

// The marks between the fields: "." ":" " " "," and " .".
static_assert(kWaitCode.column == kNumber.column + kNumber.width + 1);
static_assert(kCommand.column == kWaitCode.column + kWaitCode.width + 1);
static_assert(kAddress.column == kCommand.column + kCommand.width + 1);
static_assert(kSuffix.column == kAddress.column + kAddress.width + 1);
static_assert(kCount.column == kSuffix.column + kSuffix.width + 2);
static_assert(kSubLineFields.column == kCount.column + kCount.width);
static_assert(kTemplateRowColumn == kSubLineFields.column + kSubLineFields.width);

std::string Fit(std::string_view text, LineField field) {
  return FitField(text, static_cast<size_t>(field.width));
}

}  // namespace

std::string_view FieldAt(std::string_view line, LineField field) {
  const size_t start = static_cast<size_t>(field.column - 1);
  if (start >= line.size()) return {};
  return line.substr(start, static_cast<size_t>(field.width));
}

std::string ComposeCardProgramLine(const CardProgramLineFields& fields) {
  return Fit(std::to_string(fields.number), kNumber) + "." + Fit(fields.wait_code, kWaitCode) +
         ":" + Fit(fields.command, kCommand) + " " + Fit(fields.address, kAddress) + "," +
         Fit(fields.suffix, kSuffix) + " ." + Fit(fields.count, kCount) +
         Fit(fields.sub_line_fields, kSubLineFields) + pc::IntegerText(fields.template_row);
}

}  // namespace shared
