#pragma once
// Laying out significant digits d1 d2 ... of a value d1.d2... x 10^exponent, as the system's
// screen and file number forms both do.
#include <string>
#include <string_view>

namespace pc::runtime {

// Fixed notation with no zero before the point: "1250", "12.5", ".0125".
inline void AppendFixedDigits(std::string& out, std::string_view digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) {
      out.push_back(i < count ? digits[static_cast<size_t>(i)] : '0');
    }
    if (count > exponent + 1) {
      out.push_back('.');
      out.append(digits.substr(static_cast<size_t>(exponent + 1)));
    }
  } else {
    out.push_back('.');
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out.append(digits);
  }
}

// The mantissa of exponent form: the first digit, then the point and the others if any.
inline void AppendMantissaDigits(std::string& out, std::string_view digits) {
  out.push_back(digits[0]);
  if (digits.size() > 1) {
    out.push_back('.');
    out.append(digits.substr(1));
  }
}

}  // namespace pc::runtime
