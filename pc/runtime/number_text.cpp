#include "pc/runtime/number_text.h"

#include "pc/runtime/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "pc/runtime_error.h"

namespace pc::runtime {
namespace {

// The significant digits (trailing zeros dropped) and decimal exponent of |value| rounded to
// `digits` significant digits. value must be finite and not 0.
void Decompose(double value, int digits, std::string& mantissa, int& exponent) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, digits - 1);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = text.find('e');
  mantissa.clear();
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') mantissa.push_back(text[i]);
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  size_t pos = e + 1;
  if (text[pos] == '+') ++pos;
  exponent = 0;
  std::from_chars(text.data() + pos, text.data() + text.size(), exponent);
}

bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading number of text in a form std::from_chars reads ("-12.5e3"), with a magnitude
// estimate (the decimal exponent of its first significant digit, roughly) to tell an overflow
// from an underflow. Empty when the text holds no number.
struct ScannedNumber {
  std::string canonical;
  long magnitude = 0;
};

ScannedNumber ScanNumber(std::string_view text) {
  ScannedNumber out;
  size_t pos = 0;
  const auto skip = [&] {
    while (pos < text.size() && IsSkipped(text[pos])) ++pos;
  };
  const auto peek = [&]() -> char {
    skip();
    return pos < text.size() ? text[pos] : '\0';
  };
  std::string number;
  if (const char sign = peek(); sign == '-' || sign == '+') {
    if (sign == '-') number.push_back('-');
    ++pos;
  }
  bool any_digit = false;
  bool seen_significant = false;
  long integer_digits = 0;   // significant digits before the point
  long leading_zeros = 0;    // zeros behind the point before the first significant digit
  while (IsDigit(peek())) {
    if (text[pos] != '0') seen_significant = true;
    if (seen_significant) ++integer_digits;
    number.push_back(text[pos++]);
    any_digit = true;
  }
  if (peek() == '.') {
    number.push_back(text[pos++]);
    while (IsDigit(peek())) {
      if (text[pos] != '0') seen_significant = true;
      if (!seen_significant) ++leading_zeros;
      number.push_back(text[pos++]);
      any_digit = true;
    }
  }
  if (!any_digit) return out;
  long exponent = 0;
  const char marker = peek();
  if (marker == 'E' || marker == 'e' || marker == 'D' || marker == 'd') {
    ++pos;
    bool negative = false;
    if (const char sign = peek(); sign == '-' || sign == '+') {
      negative = sign == '-';
      ++pos;
    }
    while (IsDigit(peek())) {
      if (exponent < 100000) exponent = exponent * 10 + (text[pos] - '0');
      ++pos;
    }
    if (negative) exponent = -exponent;
  }
  out.canonical = number + "e" + std::to_string(exponent);
  out.magnitude = (integer_digits > 0 ? integer_digits : -leading_zeros) + exponent;
  if (!seen_significant) out.magnitude = -1;  // a zero: never an overflow
  return out;
}

template <typename T>
T ParseScanned(const ScannedNumber& scanned) {
  if (scanned.canonical.empty()) return 0;
  T value = 0;
  const char* first = scanned.canonical.data();
  const char* last = first + scanned.canonical.size();
  const auto result = std::from_chars(first, last, value);
  if (result.ec == std::errc::result_out_of_range) {
    if (scanned.magnitude > 0) throw RuntimeError(kOverflow);
    return 0;
  }
  if (std::isinf(value)) throw RuntimeError(kOverflow);
  return value;
}

}  // namespace

std::string NumberText(double value) {
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : " INF";
  if (value == 0) return " 0";
  std::string out = value < 0 ? "-" : " ";
  std::string digits;
  int exponent = 0;
  Decompose(value, 7, digits, exponent);
  if (exponent > -8 && exponent < 7) {
    AppendFixedDigits(out, digits, exponent);
    return out;
  }
  AppendMantissaDigits(out, digits);
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) out.push_back('0');
  out.append(std::to_string(magnitude));
  return out;
}

std::string IntegerText(long value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

double NumberValue(std::string_view text) { return ParseScanned<double>(ScanNumber(text)); }

float SingleValue(std::string_view text) { return ParseScanned<float>(ScanNumber(text)); }

}  // namespace pc::runtime
