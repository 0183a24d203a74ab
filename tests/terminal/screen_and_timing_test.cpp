#include <gtest/gtest.h>
#include <poll.h>

#include <cstdint>
#include <map>
#include <utility>

#include "pc/clock.h"
#include "pc/terminal/cell_look.h"
#include "pc/terminal/deadline_timer.h"
#include "pc/terminal/idle_timing.h"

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
