#include "pc/sequential_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "pc/runtime_error.h"
#include "tests/support/error_of.h"

namespace {

using testsupport::ErrorOf;

struct SingleCase {
  float value;
  const char* text;
};

TEST(SingleItemText, TableOfValues) {
  const SingleCase cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {0.5f, ".5"},
      {-0.5f, "-.5"},
      {10.0f, "10"},
      {1.5f, "1.5"},
      {-1.5f, "-1.5"},
      {1.0f, "1"},
      {-3.0f, "-3"},
      {100.0f, "100"},
      {999.0f, "999"},
      {0.25f, ".25"},
      {0.001f, ".001"},
      {12345.67f, "12345.67"},
      {-1234.5f, "-1234.5"},
      {5.0f, "5"},
      // Shortest digits that read back as the same single, not its exact value's noise.
      {0.1f, ".1"},
      {-0.1f, "-.1"},
      {0.3f, ".3"},
      {1.1f, "1.1"},
      {3.14159f, "3.14159"},
      {2.0f / 3.0f, ".6666667"},
      {1.0f / 3.0f, ".33333334"},
      {16777216.0f, "16777216"},
      {123456789.0f, "123456790"},  // the single 123456792; 123456790 is its shortest form
      // Up to 15 digits before the point in fixed form, exponent form beyond.
      {1E+14f, "100000000000000"},
      {1E+15f, "1E+15"},
      {1E+16f, "1E+16"},
      {1.5E+20f, "1.5E+20"},
      {-2.5E+30f, "-2.5E+30"},
      {FLT_MAX, "3.4028235E+38"},
      // Up to 15 places behind the point in fixed form, exponent form beyond.
      {1E-15f, ".000000000000001"},
      {-1E-15f, "-.000000000000001"},
      {1.5E-14f, ".000000000000015"},
      {1.5E-15f, "1.5E-15"},
      {1E-16f, "1E-16"},
      {1.5E-16f, "1.5E-16"},
      {FLT_MIN, "1.1754944E-38"},
      {1E-45f, "1E-45"},  // the smallest subnormal single
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc::SingleItemText(c.value), c.text) << c.value;
  }
}

TEST(SingleItemText, EveryTextReadsBackAsTheSameSingle) {
  // A sweep over many exponents and mantissas.
  for (float v = 1E-40f; v < 1E+38f; v *= 1.37f) {
    for (const float x : {v, -v, std::nextafter(v, 0.0f), std::nextafter(v, 1E+38f)}) {
      const std::string text = pc::SingleItemText(x);
      pc::SequentialReader reader(text);
      EXPECT_EQ(reader.ReadSingle(), x) << text;
      EXPECT_EQ(text.find(' '), std::string::npos);
      EXPECT_NE(text.substr(0, 2), "0.");
      EXPECT_NE(text.substr(0, 3), "-0.");
    }
  }
}

TEST(SingleItemText, NotFiniteIsOverflow) {
  EXPECT_EQ(ErrorOf([] { pc::SingleItemText(std::numeric_limits<float>::infinity()); }),
            pc::kOverflow);
  EXPECT_EQ(ErrorOf([] { pc::SingleItemText(std::nanf("")); }), pc::kOverflow);
}

TEST(SequentialWriter, ItemsCommasAndLineEnds) {
  pc::SequentialWriter w;
  w.WriteText("abc");
  w.WriteInteger(12);
  w.WriteInteger(-3);
  w.WriteSingle(0.5f);
  w.WriteSingle(-0.5f);
  w.WriteText("");
  w.EndLine();
  w.WriteSingle(0.0f);
  w.EndLine();
  w.EndLine();
  w.WriteText("a, b ");
  w.EndLine();
  EXPECT_EQ(w.bytes(), "\"abc\",12,-3,.5,-.5,\"\"\r\n0\r\n\r\n\"a, b \"\r\n");
}

TEST(SequentialWriter, DoubleQuoteInATextIsWrittenAsItIs) {
  pc::SequentialWriter w;
  w.WriteText("say \"hi\"");
  w.WriteInteger(1);
  EXPECT_EQ(w.bytes(), "\"say \"hi\"\",1");
  // The form cannot carry it: reading back ends the text at the inner quote.
  pc::SequentialReader r(w.bytes());
  EXPECT_EQ(r.ReadText(), "say ");
}

TEST(SequentialReader, ItemsAsOneStreamWhateverTheLines) {
  pc::SequentialReader r("1,2\r\n3\r\n\r\n  4 , 5\n6 7\r\"x\",8");
  EXPECT_EQ(r.ReadNumber(), 1);
  EXPECT_EQ(r.ReadNumber(), 2);
  EXPECT_EQ(r.ReadNumber(), 3);
  EXPECT_EQ(r.ReadNumber(), 4);
  EXPECT_EQ(r.ReadNumber(), 5);
  EXPECT_EQ(r.ReadNumber(), 6);
  EXPECT_EQ(r.ReadNumber(), 7);
  EXPECT_EQ(r.ReadText(), "x");
  EXPECT_FALSE(r.AtEnd());
  EXPECT_EQ(r.ReadNumber(), 8);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(ErrorOf([&] { r.ReadNumber(); }), pc::kInputPastEnd);
}

TEST(SequentialReader, QuotedTexts) {
  pc::SequentialReader r("\"a, b  c\",\"\" , \"  lead\"  ,\"x\"\r\n\"\"\r\n\"open");
  EXPECT_EQ(r.ReadText(), "a, b  c");
  EXPECT_EQ(r.ReadText(), "");
  EXPECT_EQ(r.ReadText(), "  lead");
  EXPECT_EQ(r.ReadText(), "x");
  EXPECT_EQ(r.ReadText(), "");
  EXPECT_EQ(r.ReadText(), "open");  // no closing quote: to the end
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(ErrorOf([&] { r.ReadText(); }), pc::kInputPastEnd);
}

TEST(SequentialReader, UnquotedTexts) {
  pc::SequentialReader r("  abc def  ,x\r\nline end  \r\n,next\nlf,12 34");
  EXPECT_EQ(r.ReadText(), "abc def");  // leading blanks dropped, trailing blanks stripped
  EXPECT_EQ(r.ReadText(), "x");
  EXPECT_EQ(r.ReadText(), "line end");
  EXPECT_EQ(r.ReadText(), "");  // an empty item before the comma
  EXPECT_EQ(r.ReadText(), "next");
  EXPECT_EQ(r.ReadText(), "lf");
  EXPECT_EQ(r.ReadText(), "12 34");
  EXPECT_EQ(ErrorOf([&] { r.ReadText(); }), pc::kInputPastEnd);
}

TEST(SequentialReader, NumberItems) {
  pc::SequentialReader r("12abc,  -.5  ,1E3,\"12.5\",\"abc\",,7,2.5D-1\r\n.1");
  EXPECT_EQ(r.ReadNumber(), 12);       // the leading number of the item
  EXPECT_EQ(r.ReadNumber(), -0.5);
  EXPECT_EQ(r.ReadNumber(), 1000);
  EXPECT_EQ(r.ReadNumber(), 12.5);     // a quoted text: its leading number
  EXPECT_EQ(r.ReadNumber(), 0);        // none: 0
  EXPECT_EQ(r.ReadNumber(), 0);        // an empty item
  EXPECT_EQ(r.ReadNumber(), 7);
  EXPECT_EQ(r.ReadNumber(), 0.25);
  EXPECT_EQ(r.ReadSingle(), 0.1f);
  EXPECT_TRUE(r.AtEnd());
}

TEST(SequentialReader, IntegersAreTakenToTheNearestWholeNumber) {
  pc::SequentialReader r("2.5,3.5,-2.5,2.4999,-7.6,32767,-32768,32767.5");
  EXPECT_EQ(r.ReadInteger(), 2);
  EXPECT_EQ(r.ReadInteger(), 4);
  EXPECT_EQ(r.ReadInteger(), -2);
  EXPECT_EQ(r.ReadInteger(), 2);
  EXPECT_EQ(r.ReadInteger(), -8);
  EXPECT_EQ(r.ReadInteger(), 32767);
  EXPECT_EQ(r.ReadInteger(), -32768);
  EXPECT_EQ(ErrorOf([&] { r.ReadInteger(); }), pc::kOverflow);
}

TEST(SequentialReader, SingleBeyondItsRangeIsOverflow) {
  pc::SequentialReader r("1E+39");
  EXPECT_EQ(ErrorOf([&] { r.ReadSingle(); }), pc::kOverflow);
}

TEST(SequentialReader, CtrlZEndsTheFile) {
  pc::SequentialReader r("1,\"a\x1A b\"\r\n2\x1A\r\n3");
  EXPECT_EQ(r.ReadNumber(), 1);
  EXPECT_EQ(r.ReadText(), "a");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(ErrorOf([&] { r.ReadNumber(); }), pc::kInputPastEnd);

  pc::SequentialReader trailing("5\r\n\x1A");
  EXPECT_EQ(trailing.ReadInteger(), 5);
  EXPECT_TRUE(trailing.AtEnd());
  EXPECT_EQ(ErrorOf([&] { trailing.ReadInteger(); }), pc::kInputPastEnd);
}

TEST(SequentialReader, EmptyAndBlankStreams) {
  EXPECT_TRUE(pc::SequentialReader("").AtEnd());
  EXPECT_TRUE(pc::SequentialReader("  \r\n \n").AtEnd());
  pc::SequentialReader r(" \r\n ");
  EXPECT_EQ(ErrorOf([&] { r.ReadText(); }), pc::kInputPastEnd);
  EXPECT_EQ(ErrorOf([&] { r.ReadSingle(); }), pc::kInputPastEnd);
  EXPECT_EQ(ErrorOf([&] { r.ReadInteger(); }), pc::kInputPastEnd);
}

// A stream laid out like the configuration file: 16 blocks of a 20-item channel line and 11
// one-value lines, then a global line of 20 numbers and 13 texts.
enum class Kind { kText, kInteger, kSingle };
struct Item {
  Kind kind;
  std::string text;
  long integer = 0;
  float single = 0;
  bool operator==(const Item&) const = default;
};
Item TextItem(std::string text) { return {Kind::kText, std::move(text), 0, 0}; }
Item IntegerItem(long value) { return {Kind::kInteger, "", value, 0}; }
Item SingleItem(float value) { return {Kind::kSingle, "", 0, value}; }

const Kind kChannelKinds[20] = {
    Kind::kText,    Kind::kText,    Kind::kInteger, Kind::kInteger, Kind::kSingle,
    Kind::kSingle,  Kind::kSingle,  Kind::kText,    Kind::kInteger, Kind::kInteger,
    Kind::kInteger, Kind::kInteger, Kind::kInteger, Kind::kSingle,  Kind::kSingle,
    Kind::kSingle,  Kind::kSingle,  Kind::kSingle,  Kind::kInteger, Kind::kInteger};

std::vector<std::vector<Item>> ConfigurationLines() {
  std::vector<std::vector<Item>> lines;
  const float singles[] = {0.5f, 1.0f, -0.25f, 0.1f, 1E-16f, 1.5E+20f, 999.0f, 3.14159f, 0.0f};
  for (int n = 1; n <= 16; ++n) {
    std::vector<Item> line;
    for (int i = 0; i < 20; ++i) {
      switch (kChannelKinds[i]) {
        case Kind::kText:
          line.push_back(
              TextItem(i == 0 ? "chan " + std::to_string(n) : i == 1 ? "V, " : "dig,  x"));
          break;
        case Kind::kInteger:
          line.push_back(IntegerItem((n * 37 + i * 11) % 2000 - 1000));
          break;
        case Kind::kSingle:
          line.push_back(SingleItem(singles[(n + i) % 9] * static_cast<float>(n)));
          break;
      }
    }
    lines.push_back(line);
    for (int p = 0; p < 11; ++p) {
      lines.push_back({SingleItem(static_cast<float>(p) * 0.1f * static_cast<float>(n))});
    }
  }
  std::vector<Item> global;
  for (int i = 0; i < 20; ++i) {
    global.push_back(i % 2 == 0 ? IntegerItem(i * 100 - 300)
                                : SingleItem(static_cast<float>(i) / 8.0f));
  }
  const char* texts[13] = {"colour", "10", "\\data\\", ", save & run ", "y", "", "n",
                           "  lead", "trail  ", "a,b,c", "1E+5", "-.5", "x"};
  for (const char* t : texts) global.push_back(TextItem(t));
  lines.push_back(global);
  return lines;
}

std::string Write(const std::vector<std::vector<Item>>& lines) {
  pc::SequentialWriter w;
  for (const auto& line : lines) {
    for (const auto& item : line) {
      switch (item.kind) {
        case Kind::kText: w.WriteText(item.text); break;
        case Kind::kInteger: w.WriteInteger(item.integer); break;
        case Kind::kSingle: w.WriteSingle(item.single); break;
      }
    }
    w.EndLine();
  }
  return w.bytes();
}

TEST(SequentialText, ConfigurationLikeStreamRoundTrips) {
  const auto lines = ConfigurationLines();
  const std::string bytes = Write(lines);

  size_t line_ends = 0;
  for (size_t i = 0; i + 1 < bytes.size(); ++i) line_ends += bytes.compare(i, 2, "\r\n") == 0;
  EXPECT_EQ(line_ends, 193u);
  size_t items = 0;
  for (const auto& line : lines) items += line.size();
  EXPECT_EQ(items, 529u);

  pc::SequentialReader r(bytes);
  std::vector<std::vector<Item>> read;
  for (const auto& line : lines) {
    std::vector<Item> got;
    for (const auto& item : line) {
      switch (item.kind) {
        case Kind::kText: got.push_back(TextItem(r.ReadText())); break;
        case Kind::kInteger: got.push_back(IntegerItem(r.ReadInteger())); break;
        case Kind::kSingle: got.push_back(SingleItem(r.ReadSingle())); break;
      }
    }
    read.push_back(got);
  }
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(ErrorOf([&] { r.ReadText(); }), pc::kInputPastEnd);
  EXPECT_EQ(read, lines);
  EXPECT_EQ(Write(read), bytes);
}

TEST(SequentialText, FixedBytesOfASmallStream) {
  pc::SequentialWriter w;
  w.WriteText("chan 1 ");
  w.WriteText("V  ");
  w.WriteInteger(100);
  w.WriteInteger(-5);
  w.WriteSingle(1.0f);
  w.WriteSingle(0.5f);
  w.WriteSingle(1E+16f);
  w.WriteSingle(-1.5E-16f);
  w.EndLine();
  w.WriteSingle(0.1f);
  w.EndLine();
  EXPECT_EQ(w.bytes(), "\"chan 1 \",\"V  \",100,-5,1,.5,1E+16,-1.5E-16\r\n.1\r\n");
  pc::SequentialReader r(w.bytes());
  EXPECT_EQ(r.ReadText(), "chan 1 ");
  EXPECT_EQ(r.ReadText(), "V  ");
  EXPECT_EQ(r.ReadInteger(), 100);
  EXPECT_EQ(r.ReadInteger(), -5);
  EXPECT_EQ(r.ReadSingle(), 1.0f);
  EXPECT_EQ(r.ReadSingle(), 0.5f);
  EXPECT_EQ(r.ReadSingle(), 1E+16f);
  EXPECT_EQ(r.ReadSingle(), -1.5E-16f);
  EXPECT_EQ(r.ReadSingle(), 0.1f);
  EXPECT_TRUE(r.AtEnd());
}

}  // namespace
