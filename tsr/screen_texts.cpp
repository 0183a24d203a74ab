#include "tsr/screen_texts.h"

#include "pc/cp437.h"
#include "pc/runtime/number_text.h"
#include "shared/scan_data_file.h"

namespace tsr {
namespace {

std::string Blocks(int count) { return std::string(static_cast<size_t>(count), '\xDB'); }

// A 21-column box with its shadow at column 56, as the banners stand.
ScreenBox BannerBox(const std::vector<std::string>& lines) {
  ScreenBox box;
  int row = 2;
  box.push_back({row++, 56, pc::Cp437("┌─────────────────────┐")});
  for (const std::string& line : lines) {
    box.push_back({row++, 56, pc::Cp437("│") + line + pc::Cp437("│█")});
  }
  box.push_back({row++, 56, pc::Cp437("└─────────────────────┘█")});
  box.push_back({row, 57, Blocks(23)});
  return box;
}

}  // namespace

void Draw(pc::Video& video, const ScreenBox& box) {
  for (const PlacedText& line : box) video.PrintAt(line.row, line.column, line.text);
}

ScreenBox InstalledBanner() {
  return BannerBox({"ZelvoranTSR is now   ", "installed, use       ", "<Alt-u> to uninstall."});
}

ScreenBox IntervalBanner(float interval_value, std::string_view RateUnit) {
  std::string number = pc::runtime::NumberText(interval_value);
  if (number.size() < 4) number.resize(4, ' ');
  return BannerBox({"ZelvoranTSR will scan",
                    "every " + number + std::string(RateUnit) + "(s)     ",
                    "returning to DOS.... "});
}

ScreenBox DemoBanner() {
  return BannerBox({"ZelvoranTSR installed", "This demo will return", "you to DOS and then  ",
                    "scan every 10 seconds", "ending after 5 scans.", "<Alt-u> to uninstall "});
}

ScreenBox AlreadyInstalledBox() {
  return {{2, 59, pc::Cp437("┌──────────────────┐")},
          {3, 59, pc::Cp437("│Already installed!│█")},
          {4, 59, pc::Cp437("└──────────────────┘█")},
          {5, 60, Blocks(20)}};
}

ScreenBox WriteFailedBox() { return BannerBox({"cannot write the file"}); }

std::string WindowTopLine(int ScanCount, int ScansPerRun) {
  const std::string count = pc::runtime::IntegerText(ScanCount);
  const std::string total = pc::runtime::IntegerText(ScansPerRun);
  const int filler = 10 - static_cast<int>(total.size() + count.size());
  std::string line = pc::Cp437("┌zelvoran─") + count.substr(1) + "/" + total.substr(1);
  if (filler > 0) line += std::string(static_cast<size_t>(filler), '\xC4');
  return line + pc::Cp437("┐");
}

std::string WindowChannelLine(std::string_view name, float value, std::string_view unit) {
  return pc::Cp437("│ ") + shared::FitField(name, 7) + " " + shared::ValueCell(value) + " " +
         shared::FitField(unit, 3) + pc::Cp437("│█");
}

std::string WindowBottomLine() { return pc::Cp437("└──────────────────┘█"); }

std::string WindowShadowRow() { return Blocks(20); }

}  // namespace tsr
