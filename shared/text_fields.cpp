#include "shared/text_fields.h"

namespace shared {

std::string FitField(std::string_view text, size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

std::string BlankFilled(std::string_view text, size_t width) {
  std::string field(text);
  if (field.size() < width) field.resize(width, ' ');
  return field;
}

std::string Blanks(int count) {
  return std::string(static_cast<size_t>(count > 0 ? count : 0), ' ');
}

}  // namespace shared
