// The vendor card files of the distribution are the card writer's output, written by
// write_dist_files from the definitions in tests/support. Every card the library offers is one
// the simulated hardware answers, given that card's options.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "installer/card_library.h"
#include "pc/cp437.h"
#include "pc/devices/card_setup.h"
#include "pc/machine.h"
#include "pc/sequential_text.h"
#include "shared/card_access.h"
#include "shared/card_description.h"
#include "shared/logger_state.h"
#include "tests/support/dist_files.h"
#include "tests/support/host_files.h"

namespace {

namespace fs = std::filesystem;

// ZEL_SOURCE_DIR has to be defined by the build. The tests read the files in the source tree
// itself, not copies of them.
const fs::path kDistDir = fs::path(ZEL_SOURCE_DIR) / "dist";

using testsupport::CardTitle;
using testsupport::ReadHostFile;
using testsupport::VendorFile;
using testsupport::VendorFiles;

fs::path PathOf(const VendorFile& file) { return kDistDir / testsupport::DistPathOf(file); }

// Compares byte for byte. A missing file ends the test at once, while differing ones are reported
// one by one. After a change to the card writer or to a definition, write_dist_files has to be run
// again before this passes.
TEST(VendorCardFiles, AreExactlyWhatTheCardWriterProduces) {
  for (const testsupport::DistFile& file : testsupport::DistVendorFiles()) {
    ASSERT_TRUE(fs::exists(kDistDir / file.path)) << file.path << " (write_dist_files writes it)";
    EXPECT_EQ(ReadHostFile(kDistDir / file.path), file.bytes) << file.path;
  }
}

// Card k of the library and vendor file k are paired by position, so both lists must keep the same
// order. The size is asserted first because the loop indexes one list by the length of the other.
TEST(VendorCardFiles, OneForEveryLineOfTheListWithTheTitleTheLibraryMakes) {
  const auto& cards = installer::VendorCards();
  ASSERT_EQ(VendorFiles().size(), cards.size());
  for (size_t k = 0; k < cards.size(); ++k) {
    const VendorFile& file = VendorFiles()[k];
    EXPECT_EQ(file.base_name, cards[k].base_name);
    // Converted to code page 437 first, where each character is one byte: position 0, the box
    // border, is skipped and the 19 cells of the name follow. In UTF-8 the border alone would take
    // three bytes and shift the cut.
    const std::string name_field = pc::Cp437(cards[k].list_line).substr(1, 19);
    // The title may take fewer cells than the list line shows: "PC-Labs PCL711/B" with a length of
    // 14 gives "PC-Labs PCL711".
    EXPECT_EQ(CardTitle(file.title_name),
              CardTitle(name_field.substr(0, static_cast<size_t>(cards[k].title_length))))
        << file.base_name;
  }
}

// Reading to the end shows that the reader takes as many values as the writer put there. The
// widths matter because the texts go straight into boxes on the screen: a title is two corners
// around 19 cells, a description field 5 cells.
TEST(VendorCardFiles, ReadBackWholeWithProgramsThatFitTheTable) {
  for (const VendorFile& file : VendorFiles()) {
    pc::SequentialReader in(ReadHostFile(PathOf(file)));
    const shared::CardDescriptionFile card = shared::ReadCardDescription(in);
    EXPECT_TRUE(in.AtEnd()) << file.base_name;
    EXPECT_LE(card.ProgramLineCount, 11) << file.base_name;
    EXPECT_EQ(card.CardTitle.size(), 21u) << file.base_name;
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(card.CardDescription[k].size(), 5u) << file.base_name;
    // The library's program view falls back to the installed card for an empty first entry.
    EXPECT_FALSE(card.CardProgram[1].empty()) << file.base_name;
    // CardProgram counts from 1, the definition's lines from 0. A line for row 10 or beyond is one
    // character longer than one for a row below it.
    for (size_t i = 1; i <= file.program.size(); ++i) {
      const std::string& line = card.CardProgram[i];
      EXPECT_EQ(line.size(), file.program[i - 1].row < 10 ? 62u : 63u) << file.base_name << i;
    }
  }
}

// Reads four channels of constant counts through the loggers' card access, as each logger
// would with the card installed, and checks the readings against the counts.
TEST(VendorCardFiles, EveryCardReadsTheSimulatedCardItIsMadeFor) {
  for (shared::Variant variant : {shared::Variant::kDataLogger, shared::Variant::kResidentLogger}) {
    for (const VendorFile& file : VendorFiles()) {
      // A resolution field of anything but "8" is taken as 12 bits.
      const int bits = std::string(file.fields[0]) == "8" ? 8 : 12;
      // A fifth of the range keeps the four counts apart, above zero and below full scale: 819,
      // 1638, 2457 and 3276 for 12 bits, 51, 102, 153 and 204 for 8. A reading from the wrong
      // channel therefore shows.
      const int step = (1 << bits) / 5;
      pc::devices::CardSetup setup;
      std::string error;
      for (const std::string& option : file.card_options) {
        ASSERT_TRUE(pc::devices::ParseCardOption(option, setup, error)) << error;
      }
      // The inputs go into the same setup as the card's own options, as in "ch0=const:819" for the
      // first channel of a 12-bit card.
      for (int ch = 0; ch < 4; ++ch) {
        const std::string option = "ch" + std::to_string(ch) + "=const:" + std::to_string(step * (ch + 1));
        ASSERT_TRUE(pc::devices::ParseCardOption(option, setup, error)) << error;
      }
      pc::Machine machine{pc::MachineProfile{}, pc::Clock::Mode::kVirtual};
      pc::devices::AttachCards(machine, setup);

      // Machine and state are made anew for each card and variant, so no port or setting of the
      // card before is carried over.
      shared::LoggerState state(variant);
      pc::SequentialReader in(ReadHostFile(PathOf(file)));
      state.card = shared::ReadCardDescription(in);
      state.config.global.ChannelCount = 4;
      // The configuration counts its channels from 1, whereas ScanChannel below counts from 0.
      for (int n = 1; n <= 16; ++n) state.config.channel[n].ChannelGain = 1;
      // These calls find the card and its configuration in the state, so both are filled in before
      // them.
      shared::SetCardPorts(state);
      shared::ParseGenericPorts(state);
      shared::PrepareCardForScan(state, machine);
      for (int16_t ch = 0; ch < 4; ++ch) {
        state.ScanChannel = ch;
        // The offset is the fixed difference between a card's reading and the raw count, taken
        // from its definition. Exact comparison is fine here: whole numbers of this size are held
        // exactly in a single.
        EXPECT_EQ(shared::ReadChannel(state, machine), static_cast<float>(step * (ch + 1) + file.reading_offset))
            << file.base_name << " channel " << ch << (variant == shared::Variant::kDataLogger ? "" : " resident");
      }
    }
  }
}

}  // namespace
