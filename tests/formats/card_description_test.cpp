/*
 * Checks the text form of a card description by turning cards into bytes and back. CardWithLines
 * builds a card with a chosen number of program lines, Written and Read convert it, and the tests
 * compare bytes, line counts and fields. A file holds one line with the count and the title,
 * twelve description lines, the program lines and last the kind line. The kind line shares a table
 * with the program lines and sits right after them, so its place moves with the count, and eleven
 * program lines are the most that fit.
 */
#include "shared/card_description.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"
#include "pc/runtime_error.h"
#include "tests/support/error_of.h"
#include "tests/support/format_files.h"

namespace {

// Pads to five characters, so 1 becomes "1" and four blanks. The blanks must survive the round
// trip, and they keep a field from looking like a kind line such as "1".
std::string Field(int number) { return (std::to_string(number) + "     ").substr(0, 5); }

// Takes 0 to 11 lines. The tables are filled from index 1, and kind goes into entry lines + 1,
// which is the twelfth and last for 11 lines.
shared::CardDescriptionFile CardWithLines(int lines, const std::string& kind) {
  shared::CardDescriptionFile card;
  card.ProgramLineCount = static_cast<float>(lines);
  card.CardTitle = pc::Cp437("┌test card──────────┐");
  for (int field = 1; field <= 12; ++field) card.CardDescription[field] = Field(field);
  for (int line = 1; line <= lines; ++line) {
    // The comma is there on purpose: it would split the item in two if the text were not quoted in
    // the file.
    card.CardProgram[line] = std::to_string(line) + (line < 10 ? " " : "") + ".    :write 0300, x";
  }
  card.CardProgram[lines + 1] = kind;
  return card;
}

const auto Written = testsupport::CardBytes;
const auto Read = testsupport::CardFromBytes;

using testsupport::ErrorOf;

int LineCount(const std::string& bytes) {
  int count = 0;
  // The search goes on two bytes later, past the line end just found. Text after the last line end
  // is not counted.
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
    ++count;
  }
  return count;
}

TEST(CardDescription, CardWithoutProgramLinesHasFourteenLines) {
  const std::string bytes = Written(CardWithLines(0, "3"));
  const std::string title = pc::Cp437("┌test card──────────┐");
  std::string expected = "0,\"" + title + "\"\r\n";
  for (int field = 1; field <= 12; ++field) expected += "\"" + Field(field) + "\"\r\n";
  expected += "\"3\"\r\n";
  EXPECT_EQ(bytes, expected);

  const shared::CardDescriptionFile back = Read(bytes);
  EXPECT_EQ(back.ProgramLineCount, 0);
  EXPECT_EQ(back.CardTitle, pc::Cp437("┌test card──────────┐"));
  EXPECT_EQ(back.CardDescription[12], "12   ");
  EXPECT_EQ(back.CardProgram[1], "3");
  EXPECT_EQ(back.CardKind, 3);
}

TEST(CardDescription, ElevenProgramLinesFillTheTable) {
  const shared::CardDescriptionFile card = CardWithLines(11, "5");
  const std::string bytes = Written(card);
  // One line for count and title, 12 fields, 11 program lines and the kind line make 25.
  EXPECT_EQ(LineCount(bytes), 25);
  EXPECT_EQ(bytes.substr(0, 3), "11,");

  const shared::CardDescriptionFile back = Read(bytes);
  EXPECT_EQ(back.CardProgram, card.CardProgram);
  EXPECT_EQ(back.CardProgram[11], "11.    :write 0300, x");  // the comma stays inside the text
  EXPECT_EQ(back.CardKind, 5);
  EXPECT_EQ(Written(back), bytes);
}

TEST(CardDescription, TwelveProgramLinesDoNotFitTheTable) {
  // A file with twelve program lines and the kind line, as some other program might write it.
  std::string bytes = Written(CardWithLines(11, "12.    :read  0301"));
  bytes.replace(0, 2, "12");
  bytes += "\"\"\r\n";
  EXPECT_EQ(ErrorOf([&] { Read(bytes); }), pc::kSubscriptOutOfRange);

  shared::CardDescriptionFile card = CardWithLines(11, "");
  card.ProgramLineCount = 12;
  EXPECT_EQ(ErrorOf([&] { Written(card); }), pc::kSubscriptOutOfRange);
}

TEST(CardDescription, KindLineGivesTheCardKind) {
  struct Case {
    std::string kind_line;
    int16_t kind;
  } cases[] = {{"", 0}, {"1", 1}, {"55", 55}, {"x", 0}};
  // CardKind is the number found in the kind line, and 0 when the line is empty or holds no
  // number. The text itself stays in the table, at entry 3 after two program lines.
  for (const Case& c : cases) {
    const shared::CardDescriptionFile back = Read(Written(CardWithLines(2, c.kind_line)));
    EXPECT_EQ(back.CardKind, c.kind) << '"' << c.kind_line << '"';
    EXPECT_EQ(back.CardProgram[3], c.kind_line);
  }
}

TEST(CardDescription, FractionalCountReadsTheNearestNumberOfLines) {
  // 1.6 + 1 is nearest 3: two program lines and the kind line.
  shared::CardDescriptionFile card = CardWithLines(2, "7");
  card.ProgramLineCount = 1.6f;
  const std::string bytes = Written(card);
  EXPECT_EQ(bytes.substr(0, 4), "1.6,");
  EXPECT_EQ(LineCount(bytes), 16);
  EXPECT_EQ(Read(bytes).CardKind, 7);
}

TEST(CardDescription, FileEndingBeforeTheKindLineIsInputPastEnd) {
  std::string bytes = Written(CardWithLines(3, "1"));
  // The description fields are padded, so the last "1" standing alone in quotes is the kind line.
  // Cutting there leaves a count of 3 with its three program lines but nothing after them.
  bytes.resize(bytes.rfind("\"1\"\r\n"));
  EXPECT_EQ(ErrorOf([&] { Read(bytes); }), pc::kInputPastEnd);
}

}  // namespace
