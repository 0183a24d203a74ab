// The A/d menu over the installed card, its polarity item and help box, and the installer's
// reader and writer of the card description file.
#include <gtest/gtest.h>

#include <string>

#include "installer_session.h"
#include "pc/runtime_error.h"

namespace installer_test {
namespace {

using InstalledCardMenu = InstallerSession;

const char* const kShippedCardLines[] = {
    "│   resolution=12   │", "│     channels=16   │", "│diff/se input=se   │", "│  max.voltage=10   │",
    "│ max.sampling=10000│", "│  gain ranges=0    │", "│counter/timer=no   │", "│  ext.trigger=no   │",
    "│data transfer=prog │", "│ base address=0300 │", "│analog output=0    │", "│  digital i/o=0    │"};

// Builds a card file: count and title, twelve fields, the program lines and the kind line. The
// count is text and separate from the number of lines, so a test can write "11.6" or claim more
// lines than follow.
std::string CardBytes(const std::string& count, int lines, const std::string& title) {
  std::string bytes = count + ",\"" + title + "\"\r\n";
  for (int field = 1; field <= 12; ++field) bytes += "\"f" + std::to_string(field) + "   \"\r\n";
  for (int line = 1; line <= lines; ++line) bytes += "\"line " + std::to_string(line) + "\"\r\n";
  return bytes + "\"3\"\r\n";
}

TEST_F(InstalledCardMenu, ShowsTheInstalledCardWhateverCardWasInHand) {
  StartInstaller();
  installer::Installer& install = installer();
  // A library card looked at but not accepted.
  install.CardFileName = "AMPLPC27";
  install.Card.CardTitle = pc::Cp437("┌Amplicon PC27──────┐");
  install.Card.CardDescription[1] = "16   ";
  // Opening the menu has to load "current" again; the title and the second-hand field set above
  // would otherwise appear on screen.
  driver().Press("a");
  EXPECT_EQ(install.CardFileName, "current");
  EXPECT_EQ(Cells(2, 2, 21), "┌standard 12-bit────┐");
  for (int line = 1; line <= 12; ++line) {
    // Field n stands on row n + 2. The 22nd cell is the shadow, which the table leaves out.
    EXPECT_EQ(Cells(line + 2, 2, 22), std::string(kShippedCardLines[line - 1]) + "█") << line;
    EXPECT_TRUE(AttributesAre(line + 2, 2, 22, ColourPair(1, 6))) << line;
  }
  EXPECT_EQ(Cells(15, 2, 22), "│unipolar polarity  │█");
  EXPECT_EQ(Cells(16, 2, 21), "│continue set-up... │");
  EXPECT_TRUE(AttributesAre(16, 2, 21, ColourPair(4, 0)));  // the highlight starts here
  EXPECT_EQ(Cells(17, 2, 22), "└───────────────────┘█");
  EXPECT_EQ(Cells(18, 2, 22), " █████████████████████");
  EXPECT_TRUE(AttributesAre(1, 11, 6, ColourPair(4, 0)));  // " A/d  " on the bar
  EXPECT_EQ(Row(24), " A/d card currently installed" + Blanks(51));
  EXPECT_TRUE(AttributesAre(24, 1, 80, ColourPair(6, 3)));
  EXPECT_EQ(Row(25), "f1 help │" + Blanks(56) + "│9 polar│10 run");
  EXPECT_TRUE(AttributesAre(25, 1, 80, ColourPair(1, 6)));
  // Twelve fields, the polarity line as item 13 on row 15 and the continue line as item 14 on row
  // 16.
  EXPECT_EQ(install.MenuItemCount, 14);
  EXPECT_EQ(install.MenuItem, 14);
}

TEST_F(InstalledCardMenu, EnterWalksTheFieldsOntoThePolarityLineWhichToggles) {
  StartInstaller();
  installer::Installer& install = installer();
  driver().Press("a");
  driver().Press("Down");  // wraps to line 1
  // Enter on a field changes nothing in the card and only moves the highlight one line down.
  driver().Press("Enter");
  EXPECT_EQ(install.MenuItem, 2);
  EXPECT_TRUE(AttributesAre(4, 2, 21, ColourPair(4, 0)));
  EXPECT_TRUE(AttributesAre(3, 2, 21, ColourPair(1, 6)));
  for (int i = 0; i < 4; ++i) driver().Press("Up");  // line 12, by way of 14
  driver().Press("Enter");
  EXPECT_EQ(install.MenuItem, 13);
  EXPECT_EQ(install.Polarity(), 1);
  EXPECT_TRUE(AttributesAre(15, 2, 21, ColourPair(4, 0)));
  EXPECT_TRUE(AttributesAre(14, 2, 21, ColourPair(1, 6)));
  driver().Press("Enter");
  EXPECT_EQ(install.MenuItem, 13);
  EXPECT_EQ(install.Polarity(), 2);
  EXPECT_EQ(Cells(15, 2, 21), "│ bipolar polarity  │");
  EXPECT_TRUE(AttributesAre(15, 2, 21, ColourPair(4, 0)));
  // F9 from another line puts that line back in menu colours and the highlight on polarity.
  driver().Press("Up");
  driver().Press("Up");  // line 11
  driver().Press("F9");
  EXPECT_EQ(install.Polarity(), 1);
  EXPECT_EQ(install.MenuItem, 13);
  EXPECT_EQ(Cells(15, 2, 21), "│unipolar polarity  │");
  EXPECT_TRUE(AttributesAre(13, 2, 21, ColourPair(1, 6)));
  EXPECT_TRUE(AttributesAre(15, 2, 21, ColourPair(4, 0)));
  driver().Press("Down");
  EXPECT_EQ(install.MenuItem, 14);  // the key loop went on from the polarity line
}

TEST_F(InstalledCardMenu, F9SetsUnipolarFromAnyValueButOne) {
  struct {
    int16_t stored;
    int16_t after_one;
    int16_t after_two;
  } cases[] = {{1, 2, 1}, {2, 1, 2}, {0, 1, 2}, {7, 1, 2}};
  // Only a stored 1 becomes 2; any other value in the table becomes 1. So 7 goes to 1 at the first
  // F9 and to 2 at the second.
  for (const auto& c : cases) {
    Reset();
    // The configuration is edited before the installer starts, because the value under test is the
    // one it reads from there.
    EditConfig("default", [&](shared::ConfigurationFile& config) { config.global.Polarity = c.stored; });
    StartInstaller();
    driver().Press("a");
    driver().Press("F9");
    EXPECT_EQ(installer().Polarity(), c.after_one) << c.stored;
    EXPECT_EQ(Cells(15, 2, 21), c.after_one == 1 ? "│unipolar polarity  │" : "│ bipolar polarity  │") << c.stored;
    driver().Press("F9");
    EXPECT_EQ(installer().Polarity(), c.after_two) << c.stored;
    // The text is always eight characters, " bipolar" with a leading blank, so the menu line keeps
    // its width.
    EXPECT_EQ(installer().PolarityText, c.after_two == 1 ? "unipolar" : " bipolar") << c.stored;
  }
}

TEST_F(InstalledCardMenu, TheNewPolarityIsStoredOnlyByAProgramStart) {
  const std::string shipped = ReadHostFile(DataDir() / "default.cfg");
  StartInstaller();
  driver().Press("a");
  driver().Press("F9");
  // F9 changes the value in memory only; the file must still match byte for byte.
  EXPECT_EQ(ReadHostFile(DataDir() / "default.cfg"), shipped);
  driver().Press("Esc");  // the Run menu
  driver().Press("F9");   // the data logger
  const shared::ConfigurationFile written = ReadConfig("default");
  EXPECT_EQ(written.global.Polarity, 2);
  // The expected file is the shipped one read and written again with two values changed, so any
  // other field altered by the program start would show. The start stores the display type
  // together with the polarity.
  pc::runtime::SequentialReader in(shipped);
  shared::ConfigurationFile expected = shared::ReadConfiguration(in);
  expected.global.Polarity = 2;
  expected.global.DisplayType = 12;
  pc::runtime::SequentialWriter out;
  shared::WriteConfiguration(out, expected);
  EXPECT_EQ(ReadHostFile(DataDir() / "default.cfg"), out.bytes());
}

TEST_F(InstalledCardMenu, HelpBoxStaysBesideTheMenuEnteredAgain) {
  StartInstaller();
  installer::Installer& install = installer();
  driver().Press("a");
  driver().Press("Up");  // line 13
  driver().Press("F1");
  const char* const box[] = {"┌──────────card─help┐", "│This is the current│", "│card specification.│",
                             "│To alter, go to    │", "│<Libary> & select  │", "│A/d card library,  │",
                             "│or program a card. │", "│Otherwise,         │", "│f9=toggle polarity │",
                             "│f10=accept input,go│", "│escape to restart  │", "└───────────────────┘"};
  for (int row = 2; row <= 13; ++row) {
    EXPECT_EQ(Cells(row, 24, 21), box[row - 2]) << row;
    // Row 12, "escape to restart", has colours of its own; the shadow checked below begins one row
    // under the top border.
    const int colours = row == 12 ? ColourPair(4, 3) : ColourPair(3, 6);
    EXPECT_TRUE(AttributesAre(row, 24, 21, colours)) << row;
    if (row > 2) {
      EXPECT_EQ(Cells(row, 45, 1), "█") << row;
    }
  }
  EXPECT_EQ(Cells(14, 25, 21), "█████████████████████");
  EXPECT_EQ(install.InstallerMode, 1);
  // The menu from its start: highlight on "continue set-up...", its keys on again.
  EXPECT_EQ(install.MenuItem, 14);
  EXPECT_TRUE(AttributesAre(16, 2, 21, ColourPair(4, 0)));
  // Unlike in the Install menu, F1 does not switch the function keys off here, because the menu is
  // entered afresh after the help box is drawn.
  driver().Press("F9");
  EXPECT_EQ(install.Polarity(), 2);
  EXPECT_EQ(Cells(3, 24, 21), box[1]);
}

TEST_F(InstalledCardMenu, ContinueAtOnceLeadsOnToTheLibraryAndF10ToTheRunMenu) {
  StartInstaller();
  installer::Installer& install = installer();
  driver().Press("a");
  // The highlight starts on the continue line, so a single Enter is enough to go on.
  driver().Press("Enter");
  EXPECT_EQ(install.MenuTitle, 3);
  EXPECT_EQ(Cells(2, 2, 21), "┌─────────────libary┐");
  EXPECT_EQ(Row(23), pc::Cp437ToUtf8(installer::LogoPicture()[14]));
  driver().Press("a");
  driver().Press("F10");
  EXPECT_EQ(install.MenuTitle, 6);
  EXPECT_EQ(install.MenuItem, 2);
}

TEST_F(InstalledCardMenu, AnEmptyResolutionStillGivesThePolarityAndContinueLines) {
  // An empty first field must not be taken for a card without lines: the polarity and continue
  // lines have to be drawn all the same.
  EditCard("current.ad", [](shared::CardDescriptionFile& card) { card.CardDescription[1] = ""; });
  StartInstaller();
  installer::Installer& install = installer();
  // What a menu with more lines left behind.
  install.MenuLines[13] = pc::Cp437("│Flytech FPC-024    │");
  install.MenuLines[14] = pc::Cp437("│PC-Labs PCL711/B   │");
  driver().Press("a");
  // The line is 16 cells instead of 21, since an empty field is not padded.
  EXPECT_EQ(Cells(3, 2, 16), "│   resolution=│");  // the field as stored
  EXPECT_EQ(Cells(15, 2, 21), "│unipolar polarity  │");
  EXPECT_EQ(Cells(16, 2, 21), "│continue set-up... │");
  driver().Press("Up");
  driver().Press("Enter");
  EXPECT_EQ(install.Polarity(), 2);
  EXPECT_EQ(Cells(15, 2, 21), "│ bipolar polarity  │");
}

TEST_F(InstalledCardMenu, ACardFileRoundTripsByteForByte) {
  // No program lines: 14 lines, the kind line the one entry read. Read after a full table, the
  // short card leaves the entries behind its own as they were and writes none of them.
  const std::string shipped = ReadHostFile(ProductDir() / "current.ad");
  // Eleven program lines and the kind line fill entries 1 to 12, the largest card these tests load
  // successfully.
  WriteHostFile(ProductDir() / "ELEVEN.AD", CardBytes("11", 11, "eleven"));
  RunProcedure([](installer::Installer& install) {
    install.CardFileName = "eleven";
    install.LoadCardDescriptionFile();
    install.CardFileName = "copy11";
    install.SaveCardDescriptionFile();
    install.CardFileName = "current";
    install.LoadCardDescriptionFile();
    install.CardFileName = "copy";
    install.SaveCardDescriptionFile();
  });
  ASSERT_TRUE(driver().finished());
  EXPECT_EQ(ReadHostFile(ProductDir() / "COPY11.AD"), CardBytes("11", 11, "eleven"));
  EXPECT_EQ(ReadHostFile(ProductDir() / "COPY.AD"), shipped);
  const shared::CardDescriptionFile& card = installer().Card;
  // The one entry of current.ad replaces entry 1; entries 2 and 12 still hold the eleven-line
  // card's values.
  EXPECT_EQ(card.CardProgram[1], "1");
  EXPECT_EQ(card.CardProgram[2], "line 2");
  EXPECT_EQ(card.CardProgram[12], "3");
}

TEST_F(InstalledCardMenu, AFileTheTableCannotHoldOrThatEndsEarlyLeavesTheCardAsItWas) {
  struct {
    const char* name;
    std::string bytes;
    int error;
  } cases[] = {
      {"twelve lines", CardBytes("12", 12, "twelve"), pc::kFileNotFound},
      {"a count rounding to twelve", CardBytes("11.6", 12, "rounded"), pc::kFileNotFound},
      {"a negative count", CardBytes("-2", 0, "negative"), pc::kFileNotFound},
      {"a huge count", CardBytes("99999", 0, "huge"), pc::kFileNotFound},
      {"too few lines", CardBytes("4", 2, "short"), pc::kInputPastEnd},
  };
  // Twelve lines and a kind line would need a thirteenth entry, and 11.6 rounds to the same count.
  // The last case promises four lines and a kind line but holds three entries, so reading runs
  // past the end.
  for (const auto& c : cases) {
    Reset();
    WriteHostFile(ProductDir() / "BAD.AD", c.bytes);
    int error = 0;
    RunProcedure([&error](installer::Installer& install) {
      install.CardFileName = "current";
      install.LoadCardDescriptionFile();
      // A marker in an entry that current.ad does not use: a load that filled the table before
      // failing would overwrite it.
      install.Card.CardProgram[5] = "kept";
      install.CardFileName = "bad";
      // Caught inside the procedure so that the program ends normally and the card in memory can
      // be inspected. If nothing is thrown, error stays 0 and the comparison fails.
      try {
        install.LoadCardDescriptionFile();
      } catch (const pc::RuntimeError& e) {
        error = e.number();
      }
    });
    ASSERT_TRUE(driver().finished()) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    const shared::CardDescriptionFile& card = installer().Card;
    EXPECT_EQ(pc::Cp437ToUtf8(card.CardTitle), "┌standard 12-bit────┐") << c.name;
    EXPECT_EQ(card.ProgramLineCount, 0.0f) << c.name;
    EXPECT_EQ(card.CardDescription[1], "12   ") << c.name;
    EXPECT_EQ(card.CardProgram[1], "1") << c.name;
    EXPECT_EQ(card.CardProgram[5], "kept") << c.name;
  }
}

TEST_F(InstalledCardMenu, ACardFileTheTableCannotHoldIsShownAsNotAvailable) {
  WriteHostFile(ProductDir() / "BAD.AD", CardBytes("12", 12, "twelve"));
  StartInstaller();
  installer::Installer& install = installer();
  // F7 is bound to the load so that the error arises inside the running installer and reaches its
  // own error handling, not a catch in the test.
  install.BindKey(7, [&install] {
    install.CardFileName = "bad";
    install.LoadCardDescriptionFile();
  });
  driver().Press("F7");
  // A count that does not fit raises the same error number as a missing file, and so the user gets
  // the "not available" box.
  EXPECT_EQ(Cells(3, 24, 21), "│sorry,not available│");
  EXPECT_EQ(Cells(4, 24, 21), "│continue or hit ESC│");
}

}  // namespace
}  // namespace installer_test
