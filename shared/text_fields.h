#pragma once
// Texts of a fixed width, as the screens and the files lay them out. Each name has one meaning:
// FitField always gives the width, BlankFilled never cuts, Blanks is blanks only.
#include <cstddef>
#include <string>
#include <string_view>

namespace shared {

// `text` cut to `width` characters or blank-filled on the right up to it.
std::string FitField(std::string_view text, size_t width);
// `text` blank-filled on the right up to `width`; a longer text stays whole.
std::string BlankFilled(std::string_view text, size_t width);
// `count` blanks; none for a count of 0 or less.
std::string Blanks(int count);

}  // namespace shared
