// The painter's bytes, with readable stand-ins for the terminal's controls.
#include "pc/terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace pc::terminal {
namespace {

TerminalControls Controls() {
  TerminalControls c;
  c.move = [](int row, int column) {
    return "<" + std::to_string(row) + "," + std::to_string(column) + ">";
  };
  c.foreground = [](int colour) { return "<f" + std::to_string(colour) + ">"; };
  c.background = [](int colour) { return "<b" + std::to_string(colour) + ">"; };
  c.clear = "<clear>";
  c.normal = "<0>";
  c.bold = "<B>";
  c.underline = "<U>";
  c.reverse = "<R>";
  c.hide_cursor = "<hide>";
  c.show_cursor = "<show>";
  c.bell = "<bell>";
  c.margins_off = "<am off>";
  c.margins_on = "<am on>";
  return c;
}

// Video memory: blanks in grey on black.
struct Screen {
  std::array<uint8_t, 4000> cells;
  Screen() {
    for (size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
  }
  void Put(int row, int column, std::string_view text, uint8_t attribute = 0x07) {
    for (char c : text) {
      const size_t at = static_cast<size_t>(((row - 1) * 80 + column - 1) * 2);
      cells[at] = static_cast<uint8_t>(c);
      cells[at + 1] = attribute;
      ++column;
    }
  }
};

const ColourScheme kSixteenColours{ColourDepth::kSixteenOnSixteen, false};
const ColourScheme kEightColours{ColourDepth::kEight, false};

TEST(ScreenPainterTest, TheFirstFrameWritesEveryCellAndLaterOnesOnlyTheChanges) {
  ScreenPainter painter(Controls(), kSixteenColours);
  Screen screen;
  screen.Put(1, 1, "A:\\>");
  const std::string first = painter.Frame(screen.cells.data(), false, 1, 5, false);
  const std::string blanks(76, ' ');
  EXPECT_EQ(first.substr(0, 100), "<0><clear><0><f7><b0>A:\\>" + blanks.substr(0, 75));
  // Every row in one piece, a move at the start of each after the first.
  EXPECT_NE(first.find("<1,0>" + std::string(80, ' ') + "<2,0>"), std::string::npos);
  EXPECT_TRUE(first.ends_with("<0,4><show>")) << first.substr(first.size() - 40);

  EXPECT_EQ(painter.Frame(screen.cells.data(), false, 1, 5, false), "");
  EXPECT_EQ(painter.Frame(screen.cells.data(), false, 1, 5, true), "<bell>");

  // A changed run, a short gap written again so the text stays whole, a long gap jumped; the
  // glyphs in UTF-8.
  screen.Put(3, 10, "ab");
  screen.Put(3, 15, "c");
  screen.Put(3, 40, std::string("d\xC4\x01\0", 4));
  EXPECT_EQ(painter.Frame(screen.cells.data(), false, 1, 5, false),
            "<2,9>ab   c<2,39>d\u2500\u263A <0,4>");
  // The cursor off the screen is hidden, and shown again when it comes back.
  EXPECT_EQ(painter.Frame(screen.cells.data(), false, 0, 0, false), "<hide>");
  EXPECT_EQ(painter.Frame(screen.cells.data(), false, 2, 1, false), "<1,0><show>");
}

TEST(ScreenPainterTest, StylesAndColoursChangeOnlyWhereTheLookDoes) {
  struct Case {
    const char* what;
    ColourScheme scheme;
    bool monochrome;
    std::array<uint8_t, 4> attributes;
    std::string expected;
  } cases[] = {
      {"16 colours", kSixteenColours, false, {0x07, 0x0F, 0x1F, 0x1F}, "a<f15>b<b4>cd"},
      {"back", kSixteenColours, false, {0x1F, 0x17, 0x07, 0x70}, "<f15><b4>a<f7>b<b0>c<f0><b7>d"},
      {"8 colours", kEightColours, false, {0x07, 0x0F, 0x0E, 0x07}, "a<B>b<f3>c<0><f7><b0>d"},
      {"no colours", {}, false, {0x07, 0x0F, 0x70, 0x07}, "a<B>b<0><R>c<0>d"},
      {"monochrome", kSixteenColours, true, {0x07, 0x01, 0x09, 0x07}, "a<U>b<f15>c<0><f7><b0>d"},
  };
  for (const Case& c : cases) {
    ScreenPainter painter(Controls(), c.scheme);
    Screen screen;
    screen.Put(1, 1, "x", c.attributes[0]);
    painter.Frame(screen.cells.data(), c.monochrome, 1, 1, false);
    for (int i = 0; i < 4; ++i) screen.Put(5, 1 + i, std::string(1, "abcd"[i]), c.attributes[i]);
    const std::string frame = painter.Frame(screen.cells.data(), c.monochrome, 1, 1, false);
    EXPECT_EQ(frame, "<4,0>" + c.expected + "<0,0>") << c.what;
  }
}

TEST(ScreenPainterTest, TheBottomRightCellDoesNotScrollTheScreen) {
  struct Case {
    bool scrolls;
    std::string margins_off;
    std::string expected;
  } cases[] = {
      {false, "<am off>", "<24,79>z"},
      {true, "<am off>", "<24,79><am off>z<am on>"},
      {true, "", "<24,79>"},  // left as it is
  };
  for (const Case& c : cases) {
    TerminalControls controls = Controls();
    controls.last_cell_scrolls = c.scrolls;
    controls.margins_off = c.margins_off;
    ScreenPainter painter(controls, kSixteenColours);
    Screen screen;
    painter.Frame(screen.cells.data(), false, 0, 0, false);
    screen.Put(25, 80, "z");
    // The cursor's place after the last column is not known: it is moved there again.
    EXPECT_EQ(painter.Frame(screen.cells.data(), false, 25, 80, false),
              c.expected + "<24,79><show>")
        << c.expected;
  }
}

TEST(ScreenPainterTest, AfterAMessageOrWhenForgottenEveryCellIsWrittenAgain) {
  ScreenPainter painter(Controls(), kSixteenColours);
  Screen screen;
  painter.Frame(screen.cells.data(), false, 1, 1, false);
  EXPECT_EQ(painter.Message({"too small;", "grow it"}), "<0><clear>too small;<1,0>grow it<hide>");
  const std::string after_message = painter.Frame(screen.cells.data(), false, 1, 1, false);
  EXPECT_TRUE(after_message.starts_with("<0><clear><0><f7><b0>" + std::string(80, ' ')));
  EXPECT_TRUE(after_message.ends_with("<0,0><show>"));
  painter.Forget();
  EXPECT_EQ(painter.Frame(screen.cells.data(), false, 1, 1, false), after_message);
  // A switch between the adapters' memories writes every cell too.
  EXPECT_TRUE(painter.Frame(screen.cells.data(), true, 1, 1, false)
                  .starts_with(std::string(80, ' ') + "<1,0>"));
  EXPECT_EQ(painter.Release(), "<0><show>");
}

// Without UTF-8 the box pieces go out in the line-drawing set, each as the terminal's character
// for its letter, or in ASCII where the terminal has no such piece; other glyphs in ASCII.
TEST(ScreenPainterTest, WithoutUnicodeBoxesComeFromTheLineDrawingSet) {
  TerminalControls c = Controls();
  c.line_drawing_on = "<acs>";
  c.line_drawing_off = "<ascii>";
  c.line_drawing_characters = "lLqQkK";  // no vertical line
  ScreenPainter painter(c, kSixteenColours, false);
  Screen screen;
  painter.Frame(screen.cells.data(), false, 0, 0, false);
  screen.Put(2, 1, "\xDA\xC4\xBF\xB3\x82");  // ┌─┐│é
  EXPECT_EQ(painter.Frame(screen.cells.data(), false, 0, 0, false),
            "<1,0><acs>LQK<ascii>|e");
  // A reset of the styles leaves the line-drawing set first.
  screen.Put(3, 1, "\xC4");
  screen.Put(3, 2, "x", 0x70);
  EXPECT_EQ(painter.Frame(screen.cells.data(), false, 0, 0, false),
            "<2,0><acs>Q<f0><b7><ascii>x");
  screen.Put(4, 1, "\xC4", 0x0F);
  EXPECT_EQ(painter.Frame(screen.cells.data(), false, 0, 0, false), "<3,0><f15><b0><acs>Q");
  EXPECT_EQ(painter.Release(), "<ascii><0><show>");
}

}  // namespace
}  // namespace pc::terminal
