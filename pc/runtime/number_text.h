#pragma once
// The system's number-to-text form used on screen and in scan data files, and its inverse.
#include <string>
#include <string_view>

namespace pc::runtime {

// Up to 7 significant digits, a leading blank for values of 0 and above and "-" otherwise, no
// zero before the decimal point: 0 -> " 0", 0.5 -> " .5", -0.25 -> "-.25", 12345.6 -> " 12345.6".
// Values whose digits do not fit take exponent form (" 1.234568E+07", " 1E-08").
//
// The rule: the value (a single handed over as a double is taken at its exact value) is rounded
// to 7 significant digits (to nearest, a tie of the exact value to even) and trailing zeros are
// dropped. With e the decimal exponent of the rounded value (d.dddddd x 10^e):
// - fixed notation when -8 < e < 7, that is 1E-07 <= |rounded value| < 1E+07 (the fixed text
//   then holds at most 7 significant digits): " 1234.567", " 9999999", " .0000001", "-.25";
// - otherwise exponent form: the first digit, the point and the other digits (no point when there
//   is only one digit), "E", "+" or "-" and the exponent in at least two digits:
//   " 1.234568E+07", " 1E+07" (also for 9999999.5, which rounds up), "-2.5E-09", " 1E+100".
// -0 prints as " 0". Values that are not finite (which a single of the programs cannot hold:
// the arithmetic raises overflow first) print as " INF", "-INF" and " NAN".
std::string NumberText(double value);
// Integers: " 5", "-12", " 0".
std::string IntegerText(long value);
// The leading number of a text (blanks skipped), 0 when there is none: "  12.5abc" -> 12.5.
// As the programs' VAL: blanks, tabs and line feeds are skipped anywhere in the number
// ("1 2" -> 12); then an optional sign, digits with an optional point, and an optional exponent
// E or D (either case) with an optional sign and digits ("1E3" -> 1000, "2.5d-1" -> 0.25,
// "1E" -> 1). Without a digit before the exponent the value is 0 ("abc", "-", ".", "E5").
// A value beyond the double range is run-time error 6 (overflow); one too small becomes 0.
double NumberValue(std::string_view text);
// The same leading number taken directly to single precision (one rounding, so that every text
// that SingleItemText writes reads back as the same single); beyond the single range is
// run-time error 6.
float SingleValue(std::string_view text);

}  // namespace pc::runtime
