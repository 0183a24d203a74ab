#include "pc/terminal/size_notice.h"

#include <string_view>

#include "pc/video.h"

namespace pc::terminal {
namespace {

void AppendWrapped(std::string_view text, size_t width, std::vector<std::string>& lines) {
  while (text.size() > width) {
    size_t cut = text.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = width;  // a word wider than the screen
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    if (!text.empty() && text[0] == ' ') text.remove_prefix(1);
  }
  lines.emplace_back(text);
}

}  // namespace

std::vector<std::string> TooSmallNotice(int columns, int rows) {
  const std::string sentences[] = {
      "The terminal must be at least " + std::to_string(Video::kColumns) + " x " +
          std::to_string(Video::kRows) + "; it is " + std::to_string(columns) + " x " +
          std::to_string(rows) + ".",
      "Keys typed are dropped until it is larger.",
      "Ctrl-\\ switches the virtual PC off.",
  };
  const size_t width = columns > 0 ? static_cast<size_t>(columns) : 1;
  std::vector<std::string> lines;
  for (const std::string& sentence : sentences) AppendWrapped(sentence, width, lines);
  // Lines below the bottom would overwrite it or scroll the first ones away.
  const size_t height = rows > 0 ? static_cast<size_t>(rows) : 1;
  if (lines.size() > height) lines.resize(height);
  return lines;
}

}  // namespace pc::terminal
