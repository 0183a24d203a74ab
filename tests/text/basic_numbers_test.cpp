#include "pc/basic_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pc/runtime_error.h"
#include "tests/support/error_of.h"

namespace {

using testsupport::ErrorOf;

struct IntegerCase {
  double value;
  int16_t integer;
};

TEST(ToInteger, NearestWholeNumberHalfToEven) {
  const IntegerCase cases[] = {
      {0.0, 0},        {0.4, 0},        {0.5, 0},         {0.6, 1},       {1.5, 2},
      {2.5, 2},        {3.5, 4},        {-0.5, 0},        {-1.5, -2},     {-2.5, -2},
      {-2.6, -3},      {2.4999, 2},     {7.0, 7},         {-7.0, -7},     {32767.0, 32767},
      {32767.4, 32767}, {-32768.0, -32768}, {-32768.5, -32768}, {-32767.5, -32768},
      {32766.5, 32766}, {1E-300, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(pc::ToInteger(c.value), c.integer) << c.value;
}

TEST(ToInteger, OutsideTheRangeIsOverflow) {
  const double cases[] = {32767.5, 32768.0, -32768.6, -32769.0, 1E10, -1E10,
                          std::numeric_limits<double>::infinity(), std::nan("")};
  for (const double v : cases) EXPECT_EQ(ErrorOf([v] { pc::ToInteger(v); }), pc::kOverflow) << v;
}

TEST(ToLong, NearestWholeNumberAndRange) {
  EXPECT_EQ(pc::ToLong(2.5), 2);
  EXPECT_EQ(pc::ToLong(3.5), 4);
  EXPECT_EQ(pc::ToLong(-2.5), -2);
  EXPECT_EQ(pc::ToLong(100000.4), 100000);
  EXPECT_EQ(pc::ToLong(2147483647.0), 2147483647);
  EXPECT_EQ(pc::ToLong(-2147483648.0), -2147483647 - 1);
  EXPECT_EQ(ErrorOf([] { pc::ToLong(2147483647.5); }), pc::kOverflow);
  EXPECT_EQ(ErrorOf([] { pc::ToLong(-2147483648.6); }), pc::kOverflow);
  EXPECT_EQ(ErrorOf([] { pc::ToLong(std::nan("")); }), pc::kOverflow);
}

TEST(ToSingle, RoundsToSinglePrecision) {
  EXPECT_EQ(pc::ToSingle(0.1), 0.1f);
  EXPECT_EQ(pc::ToSingle(16777217.0), 16777216.0f);
  EXPECT_EQ(pc::ToSingle(1.0 / 3.0), 1.0f / 3.0f);
}

TEST(DivideSingle, QuotientsAndErrors) {
  EXPECT_EQ(pc::DivideSingle(1, 4), 0.25f);
  EXPECT_EQ(pc::DivideSingle(1, 3), 1.0f / 3.0f);
  EXPECT_EQ(pc::DivideSingle(-6, 3), -2.0f);
  EXPECT_EQ(pc::DivideSingle(0, 5), 0.0f);
  EXPECT_EQ(ErrorOf([] { pc::DivideSingle(1, 0); }), pc::kDivisionByZero);
  EXPECT_EQ(ErrorOf([] { pc::DivideSingle(0, 0); }), pc::kDivisionByZero);
  EXPECT_EQ(ErrorOf([] { pc::DivideSingle(1E38, 1E-38); }), pc::kOverflow);
}

TEST(PowerOfTwoInteger, FitsIn16Bits) {
  EXPECT_EQ(pc::PowerOfTwoInteger(0), 1);
  EXPECT_EQ(pc::PowerOfTwoInteger(1), 2);
  EXPECT_EQ(pc::PowerOfTwoInteger(12), 4096);
  EXPECT_EQ(pc::PowerOfTwoInteger(14), 16384);
  EXPECT_EQ(pc::PowerOfTwoInteger(-1), 0);  // .5 to even
  EXPECT_EQ(pc::PowerOfTwoInteger(-2), 0);
  EXPECT_EQ(ErrorOf([] { pc::PowerOfTwoInteger(15); }), pc::kOverflow);
  EXPECT_EQ(ErrorOf([] { pc::PowerOfTwoInteger(16); }), pc::kOverflow);
}

TEST(RuntimeError, CarriesItsNumberAndMessage) {
  const pc::RuntimeError e(pc::kInputPastEnd);
  EXPECT_EQ(e.number(), 62);
  EXPECT_STREQ(e.what(), "Run-time error 62: Input past end of file");
  EXPECT_EQ(pc::ErrorDescription(6), "Overflow");
  EXPECT_EQ(pc::ErrorDescription(999), "Unprintable error");
}

}  // namespace
