#include "pc/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "pc/runtime_error.h"
#include "tests/support/error_of.h"

namespace {

using testsupport::ErrorOf;

struct NumberCase {
  double value;
  const char* text;
};

TEST(NumberText, TableOfValues) {
  const NumberCase cases[] = {
      {0, " 0"},
      {-0.0, " 0"},
      {12345.6, " 12345.6"},
      {-0.25, "-.25"},
      {0.5, " .5"},
      {1234.567, " 1234.567"},
      {123456, " 123456"},
      {4.99755859375, " 4.997559"},
      {1, " 1"},
      {-1, "-1"},
      {10, " 10"},
      {-12, "-12"},
      {100.25, " 100.25"},
      {1.5, " 1.5"},
      {0.001, " .001"},
      {-0.00012345, "-.00012345"},
      {2.0 / 3.0, " .6666667"},
      {1234567.4, " 1234567"},
      {9999999, " 9999999"},
      {-9999999, "-9999999"},
      // Fixed down to 1E-07 ...
      {1E-07, " .0000001"},
      {1.5E-07, " .00000015"},
      {1.234567E-07, " .0000001234567"},
      // ... exponent form below it and from 1E+07 on (after rounding to 7 digits).
      {1E-08, " 1E-08"},
      {-2.5E-09, "-2.5E-09"},
      {10000000, " 1E+07"},
      {9999999.5, " 1E+07"},
      {12345678, " 1.234568E+07"},
      {-12345678, "-1.234568E+07"},
      {1E+20, " 1E+20"},
      {1.5E+38, " 1.5E+38"},
      {1E+100, " 1E+100"},
      {1E-100, " 1E-100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pc::NumberText(c.value), c.text) << c.value;
  }
}

TEST(NumberText, RoundingAcrossTheFixedLimitsUsesTheRoundedValue) {
  // 9.9999999E-08 rounds to 1.000000E-07, so it is printed in fixed form like 1E-07 itself.
  EXPECT_EQ(pc::NumberText(9.9999999E-08), " .0000001");
  // 9.9999994E-08 rounds to 9.999999E-08 and stays below it.
  EXPECT_EQ(pc::NumberText(9.9999994E-08), " 9.999999E-08");
  EXPECT_EQ(pc::NumberText(-9999999.4), "-9999999");
  EXPECT_EQ(pc::NumberText(-9999999.6), "-1E+07");
}

TEST(NumberText, SinglesPrintAtSevenDigitsOfTheirValue) {
  // The float nearest 0.1 is 0.100000001490116...; to 7 digits it is .1.
  EXPECT_EQ(pc::NumberText(0.1f), " .1");
  EXPECT_EQ(pc::NumberText(-0.1f), "-.1");
  EXPECT_EQ(pc::NumberText(0.3f), " .3");
  EXPECT_EQ(pc::NumberText(3.14159f), " 3.14159");
  EXPECT_EQ(pc::NumberText(1.1f), " 1.1");
  EXPECT_EQ(pc::NumberText(123.456f), " 123.456");
  EXPECT_EQ(pc::NumberText(1E+10f), " 1E+10");
  EXPECT_EQ(pc::NumberText(16777216.0f), " 1.677722E+07");
}

TEST(NumberText, NotFinite) {
  EXPECT_EQ(pc::NumberText(std::numeric_limits<double>::infinity()), " INF");
  EXPECT_EQ(pc::NumberText(-std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(pc::NumberText(std::nan("")), " NAN");
}

TEST(IntegerText, Forms) {
  EXPECT_EQ(pc::IntegerText(5), " 5");
  EXPECT_EQ(pc::IntegerText(-12), "-12");
  EXPECT_EQ(pc::IntegerText(0), " 0");
  EXPECT_EQ(pc::IntegerText(32767), " 32767");
  EXPECT_EQ(pc::IntegerText(-32768), "-32768");
  EXPECT_EQ(pc::IntegerText(2147483647L), " 2147483647");
}

struct ValueCase {
  const char* text;
  double value;
};

TEST(NumberValue, TableOfTexts) {
  const ValueCase cases[] = {
      {"  12.5abc", 12.5},
      {"abc", 0},
      {"", 0},
      {" -.5", -0.5},
      {"1E3", 1000},
      {"1e3", 1000},
      {"1D3", 1000},
      {"2.5d-1", 0.25},
      {"1E+2", 100},
      {"1E", 1},
      {"1E+", 1},
      {"E5", 0},
      {"-", 0},
      {".", 0},
      {"+7", 7},
      {"007", 7},
      {"12,34", 12},
      {"1 2", 12},
      {"- 5", -5},
      {"\t 42", 42},
      {"3.25.5", 3.25},
      {" .5", 0.5},
      {"-12", -12},
      {"12%", 12},
      {"1.5E-3x", 0.0015},
      {" 1.234568E+07", 12345680},
      {"1E-400", 0},
      {"0E999999999999", 0},
      {"0.000", 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(pc::NumberValue(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(NumberValue, OverflowIsError6) {
  EXPECT_EQ(ErrorOf([] { pc::NumberValue("1E400"); }), pc::kOverflow);
  EXPECT_DOUBLE_EQ(pc::NumberValue("1E300"), 1E300);
}

TEST(NumberValue, ReadsBackNumberText) {
  const double values[] = {0, 0.5, -0.25, 12345.6, 1234.567, 1E-08, -2.5E-09, 12345680, 1E+100};
  for (const double v : values) {
    EXPECT_DOUBLE_EQ(pc::NumberValue(pc::NumberText(v)), v) << v;
  }
}

TEST(SingleValue, ParsesDirectlyToSingle) {
  EXPECT_EQ(pc::SingleValue(".1"), 0.1f);
  EXPECT_EQ(pc::SingleValue("3.14159"), 3.14159f);
  EXPECT_EQ(pc::SingleValue("abc"), 0.0f);
  EXPECT_EQ(pc::SingleValue("3.4E+38"), 3.4E+38f);
  EXPECT_EQ(pc::SingleValue("1E-50"), 0.0f);
  EXPECT_EQ(ErrorOf([] { pc::SingleValue("1E+39"); }), pc::kOverflow);
}

}  // namespace
