#include <gtest/gtest.h>
#include <poll.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/clock.h"
#include "pc/cp437.h"
#include "pc/terminal/cell_glyph.h"
#include "pc/terminal/cell_look.h"
#include "pc/terminal/deadline_timer.h"
#include "pc/terminal/idle_timing.h"
#include "pc/terminal/size_notice.h"

namespace pc::terminal {
namespace {

TEST(CellLookTest, BiosColoursSwapRedAndBlueAgainstTheTerminal) {
  // BIOS: black blue green cyan red magenta brown grey, then the bright ones.
  const int kTerminal[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int bios = 0; bios < 16; ++bios) EXPECT_EQ(TerminalColour(bios), kTerminal[bios]) << bios;
}

TEST(CellLookTest, AttributesOnEachKindOfTerminal) {
  struct Case {
    uint8_t attribute;
    bool monochrome;
    ColourDepth depth;
    CellLook look;
  };
  using D = ColourDepth;
  const Case cases[] = {
      // foreground, background, bold, underline, reverse
      {0x1F, false, D::kSixteenOnSixteen, {15, 4, false, false, false}},   // white on blue
      {0x4E, false, D::kSixteenOnSixteen, {11, 1, false, false, false}},   // yellow on red
      {0x9E, false, D::kSixteenOnSixteen, {11, 12, false, false, false}},  // bit 7: bright blue
      {0x9E, false, D::kSixteen, {11, 4, false, false, false}},            // no bright backgrounds
      {0x0E, false, D::kEight, {3, 0, true, false, false}},                // yellow is bold brown
      {0x71, false, D::kEight, {4, 7, false, false, false}},
      {0x70, false, D::kNone, {7, 0, false, false, true}},
      // Colours that would show alike: the text takes grey on a dark background, black on a
      // light one; the same colour twice stays so.
      {0x08, false, D::kEight, {7, 0, false, false, false}},  // dark grey on black
      {0x19, false, D::kEight, {7, 4, false, false, false}},  // bright blue on blue
      {0x2A, false, D::kEight, {0, 2, false, false, false}},  // bright green on green
      {0xA2, false, D::kEight, {0, 2, false, false, false}},  // green on bright green
      {0xA2, false, D::kSixteen, {0, 2, false, false, false}},
      {0x08, false, D::kSixteen, {8, 0, false, false, false}},  // 16 colours show dark grey
      {0x77, false, D::kEight, {7, 7, false, false, false}},
      {0xAA, false, D::kEight, {2, 2, true, false, false}},
      {0x0F, false, D::kNone, {7, 0, true, false, false}},
      // The monochrome adapter: normal, bright, underline, reverse, hidden.
      {0x07, true, D::kSixteenOnSixteen, {7, 0, false, false, false}},
      {0x0F, true, D::kSixteenOnSixteen, {15, 0, false, false, false}},
      {0x01, true, D::kSixteenOnSixteen, {7, 0, false, true, false}},
      {0x09, true, D::kEight, {7, 0, true, true, false}},
      {0x70, true, D::kSixteenOnSixteen, {0, 7, false, false, false}},
      {0x00, true, D::kSixteenOnSixteen, {0, 0, false, false, false}},
      {0x1E, true, D::kSixteenOnSixteen, {15, 0, false, false, false}},
  };
  for (const Case& c : cases) {
    const CellLook got = LookOf(c.attribute, c.monochrome, c.depth);
    EXPECT_EQ(got, c.look) << std::hex << int{c.attribute} << " mono " << c.monochrome << " depth "
                           << static_cast<int>(c.depth) << ": got " << std::dec << got.foreground
                           << " on " << got.background;
  }
}

TEST(CellLookTest, DifferentColoursStayVisibleWithoutBoldShownBright) {
  for (const ColourDepth depth : {ColourDepth::kEight, ColourDepth::kSixteen}) {
    for (int attribute = 0; attribute < 256; ++attribute) {
      const int foreground = attribute & 0x0F;
      const int background = attribute >> 4;  // bit 7 is a bright background
      if (foreground == background) continue;
      const CellLook look = LookOf(static_cast<uint8_t>(attribute), false, depth);
      EXPECT_NE(look.foreground, look.background)
          << std::hex << attribute << " depth " << static_cast<int>(depth);
    }
  }
}

TEST(CellLookTest, EveryColourCombinationHasAPairOfItsOwnShowingItsColours) {
  const ColourScheme schemes[] = {
      {ColourDepth::kEight, false},
      {ColourDepth::kEight, true},
      {ColourDepth::kSixteen, false},
      {ColourDepth::kSixteenOnSixteen, false},
      {ColourDepth::kSixteenOnSixteen, true},
  };
  for (const ColourScheme& scheme : schemes) {
    SCOPED_TRACE(static_cast<int>(scheme.depth) * 2 + scheme.default_pair_is_grey_on_black);
    std::map<int, std::pair<int, int>> colours_of_pair;
    for (int attribute = 0; attribute < 256; ++attribute) {
      const CellLook look = LookOf(static_cast<uint8_t>(attribute), false, scheme.depth);
      const int pair = PairOf(look, scheme);
      const std::pair<int, int> colours{look.foreground, look.background};
      auto [at, fresh] = colours_of_pair.emplace(pair, colours);
      EXPECT_EQ(at->second, colours) << "pair " << pair << " is shared";
      if (pair == 0) {
        EXPECT_TRUE(scheme.default_pair_is_grey_on_black);
        EXPECT_EQ(colours, (std::pair<int, int>{7, 0}));
        continue;
      }
      EXPECT_LT(pair, PairsUsed(scheme));
      const PairColours set_up = ColoursOfPair(pair, scheme);
      EXPECT_EQ((std::pair<int, int>{set_up.foreground, set_up.background}), colours);
    }
  }
}

TEST(CellLookTest, SchemeFollowsWhatTheTerminalOffers) {
  struct Case {
    bool has_colours;
    int colours, pairs;
    ColourDepth depth;
    bool default_pair;
  };
  const Case cases[] = {
      {false, 256, 65536, ColourDepth::kNone, false},
      {true, 8, 32, ColourDepth::kNone, false},
      {true, 8, 64, ColourDepth::kEight, true},     // pair 0 has to serve
      {true, 16, 256, ColourDepth::kSixteenOnSixteen, true},
      {true, 16, 200, ColourDepth::kSixteen, false},
      {true, 256, 65536, ColourDepth::kSixteenOnSixteen, false},
  };
  for (const Case& c : cases) {
    const ColourScheme scheme = SchemeFor(c.has_colours, c.colours, c.pairs);
    EXPECT_EQ(scheme.depth, c.depth) << c.colours << " colours, " << c.pairs << " pairs";
    EXPECT_EQ(scheme.default_pair_is_grey_on_black, c.default_pair) << c.colours << ", " << c.pairs;
  }
}

TEST(CellGlyphTest, WithoutUnicodeBoxesUseLineDrawingAndTheRestAscii) {
  struct Case {
    uint8_t code;
    CellGlyph glyph;
  };
  const Case cases[] = {
      {0x00, {U' ', false}},  // an empty cell
      {'A', {U'A', false}},
      {'~', {U'~', false}},
      {0xDA, {U'l', true}},  // single corners ...
      {0xBF, {U'k', true}},
      {0xC9, {U'l', true}},  // ... and double ones alike
      {0xBC, {U'j', true}},
      {0xC4, {U'q', true}},
      {0xCD, {U'q', true}},
      {0xBA, {U'x', true}},
      {0xB5, {U'u', true}},  // a tee of mixed lines
      {0xD1, {U'w', true}},
      {0xCE, {U'n', true}},
      {0xB0, {U'a', true}},  // shades
      {0xB2, {U'a', true}},
      {0xDB, {U'0', true}},  // blocks
      {0xDF, {U'0', true}},
      {0x82, {U'e', false}},  // accented letters lose the accent
      {0x8E, {U'A', false}},
      {0xA5, {U'N', false}},
      {0xE1, {U'B', false}},
      {0x01, {U'@', false}},
      {0x10, {U'>', false}},
      {0x18, {U'^', false}},
      {0x7F, {U'^', false}},
      {0xF1, {U'+', false}},
      {0xF8, {U'o', false}},
      {0xFF, {U' ', false}},  // no-break space
  };
  for (const Case& c : cases) {
    const CellGlyph got = GlyphOf(c.code, false);
    EXPECT_EQ(got, c.glyph) << std::hex << int{c.code} << ": got "
                            << static_cast<char>(got.character) << " " << got.line_drawing;
  }
}

TEST(CellGlyphTest, WithoutUnicodeEveryCodeIsAsciiAndOnlyPiecesAreLineDrawing) {
  for (int code = 0; code < 256; ++code) {
    const CellGlyph glyph = GlyphOf(static_cast<uint8_t>(code), false);
    const char32_t unicode = Cp437ToUnicode(static_cast<uint8_t>(code));
    // Box drawing, block elements and the black square.
    const bool piece = unicode >= 0x2500 && unicode <= 0x25A0;
    EXPECT_EQ(glyph.line_drawing, piece) << std::hex << code;
    if (piece) {
      EXPECT_NE(std::u32string_view(U"lkmjtuvwqxna0").find(glyph.character),
                std::u32string_view::npos)
          << std::hex << code;
    } else {
      EXPECT_TRUE(glyph.character >= 0x20 && glyph.character < 0x7F) << std::hex << code;
    }
  }
}

TEST(SizeNoticeTest, SaysTheSizesAndHowToLeaveWrappedToTheTerminal) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(TooSmallNotice(80, 24), (Lines{
                                        "The terminal must be at least 80 x 25; it is 80 x 24.",
                                        "Keys typed are dropped until it is larger.",
                                        "Ctrl-\\ switches the virtual PC off.",
                                    }));
  EXPECT_EQ(TooSmallNotice(30, 10), (Lines{
                                        "The terminal must be at least",
                                        "80 x 25; it is 30 x 10.",
                                        "Keys typed are dropped until",
                                        "it is larger.",
                                        "Ctrl-\\ switches the virtual PC",
                                        "off.",
                                    }));
  EXPECT_EQ(TooSmallNotice(40, 10), (Lines{
                                        "The terminal must be at least 80 x 25;",
                                        "it is 40 x 10.",
                                        "Keys typed are dropped until it is",
                                        "larger.",
                                        "Ctrl-\\ switches the virtual PC off.",
                                    }));
  // What does not fit in the rows is left out, the last lines first.
  EXPECT_EQ(TooSmallNotice(20, 4), (Lines{
                                       "The terminal must be",
                                       "at least 80 x 25; it",
                                       "is 20 x 4.",
                                       "Keys typed are",
                                   }));
  Lines one_column;
  for (const char c : std::string_view("Theterminalmustbeatleast8")) one_column.emplace_back(1, c);
  EXPECT_EQ(TooSmallNotice(1, 25), one_column);
  EXPECT_EQ(TooSmallNotice(0, 0), Lines{"T"});
  // Narrower than a word: the word is cut, and with rows enough nothing is lost.
  const Lines narrow = TooSmallNotice(4, 100);
  std::string kept;
  for (const std::string& line : narrow) {
    EXPECT_LE(line.size(), 4u) << line;
    EXPECT_FALSE(line.empty());
    for (const char c : line) {
      if (c != ' ') kept += c;
    }
  }
  EXPECT_EQ(kept,
            "Theterminalmustbeatleast80x25;itis4x100."
            "Keystypedaredroppeduntilitislarger."
            "Ctrl-\\switchesthevirtualPCoff.");
}

// A wait never ends before the deadline by its own rounding, and a long one ends a little
// early so that the kernel's lateness on long timeouts does not show.
TEST(IdleTimingTest, PollTimeoutMillisForDeadlines) {
  struct Case {
    int64_t now, deadline;
    int millis;
  };
  const Case cases[] = {
      {0, kForever, -1},
      {5000, 5000, 0},
      {5000, 4000, 0},
      {0, 1, 1},
      {0, 1000, 1},
      {0, 1001, 2},
      {0, 999'001, 998},  // 1000 ms, ended 2 ms early
      {0, 998'000, 998},
      {123'456, 10'123'456, 10'000 - 20},
      {0, kForever - 1, 3'600'000 - 7'200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PollTimeoutMillis(c.now, c.deadline), c.millis) << c.now << " -> " << c.deadline;
  }
}

}  // namespace
}  // namespace pc::terminal

namespace pc::terminal {
namespace {

bool Readable(const DeadlineTimer& timer, int wait_millis) {
  pollfd fd{timer.fd(), POLLIN, 0};
  return poll(&fd, 1, wait_millis) == 1;
}

// The timer wakes a wait at its time and only then: an expiry not taken stays readable (poll()
// would return at once for ever) until the timer is armed again or disarmed.
TEST(IdleTimingTest, DeadlineTimerIsReadableFromItsTimeUntilArmedAgain) {
  DeadlineTimer timer;
  ASSERT_TRUE(timer.available());
  EXPECT_FALSE(Readable(timer, 0));
  timer.ArmIn(0);
  EXPECT_TRUE(Readable(timer, 1000));
  EXPECT_TRUE(Readable(timer, 0));
  timer.ArmIn(3'600'000'000);
  EXPECT_FALSE(Readable(timer, 0));
  timer.ArmIn(1000);
  EXPECT_TRUE(Readable(timer, 1000));
  timer.Disarm();
  EXPECT_FALSE(Readable(timer, 0));
}

}  // namespace
}  // namespace pc::terminal
