#pragma once
// The sequential text form of the system's files: items separated by single commas, lines ended
// by CR LF, texts in double quotes without escaping, numbers without blanks.
#include <cstdint>
#include <string>
#include <string_view>

namespace pc::runtime {

// A single-precision value as a file item: at most 15 significant digits of the value, trailing
// zeros dropped, no zero before the point (".5"), exponent form beyond 15 digits before or 15
// places behind the point ("1.5E+20", "1E-16").
//
// The digits are the shortest decimal that reads back as the same single (at most 9
// significant digits, so within the 15): 0.1f -> ".1", not the ".100000001490116" of its exact
// value; 3.14159f -> "3.14159". Negative values take "-" ("-.5"); 0 (and -0) is "0". With e the
// decimal exponent of the first digit and n the digit count, exponent form is used when
// e + 1 > 15 (more than 15 digits before the point) or n - 1 - e > 15 (more than 15 places
// behind it): 1E+14 -> "100000000000000", 1E+15 -> "1E+15", 1E-15 -> ".000000000000001",
// 1.5E-15 -> "1.5E-15", 1.5E-16 -> "1.5E-16". A value that is not finite (which a single of the
// programs cannot hold) is run-time error 6 (overflow).
std::string SingleItemText(float value);

class SequentialWriter {
 public:
  // "text". A double quote inside the text is written as it is: the form has no escape for it,
  // so reading it back ends the text at that quote.
  void WriteText(std::string_view text);
  void WriteInteger(long value);          // 12, -3
  void WriteSingle(float value);          // SingleItemText
  void EndLine();                         // CR LF
  const std::string& bytes() const { return bytes_; }

 private:
  void Separate();
  std::string bytes_;
  bool line_started_ = false;
};

// Reads items as one stream, whatever the line boundaries. Reading past the last item is
// run-time error 62.
//
// Before every item blanks, CR and LF are skipped. The bytes end at the first Ctrl-Z (1Ah).
// - A number item ends at a comma, a blank, CR or LF; blanks behind it and one comma are
//   consumed. Its value is its leading number (NumberValue: "12abc" -> 12, "" -> 0).
//   A number read from a quoted text item ("12.5", "abc") takes the text's leading number
//   (12.5, 0), the item being consumed as ReadText would.
// - A quoted text ends at its closing quote (commas and blanks inside are kept; "" is empty);
//   blanks behind it and one comma are consumed. A text whose closing quote is missing runs
//   to the end of the bytes. Anything else behind the closing quote is the next item.
// - An unquoted text runs to a comma (consumed), CR, LF or the end; its leading blanks are
//   dropped (skipped before the item) and its trailing blanks stripped.
class SequentialReader {
 public:
  explicit SequentialReader(std::string bytes);
  std::string ReadText();
  double ReadNumber();
  int16_t ReadInteger();  // nearest whole number, error 6 outside the 16-bit range
  float ReadSingle();     // the item's number taken directly to single; error 6 beyond its range
  bool AtEnd() const;  // only blanks, line ends and a trailing end-of-file mark remain

 private:
  void StartItem();                  // skips blanks, CR and LF; error 62 at the end
  std::string ReadQuotedText();      // at the opening quote
  std::string ReadNumberItem();      // the item's text, quoted or not
  void SkipSeparator();              // blanks, then one comma
  std::string bytes_;
  size_t pos_ = 0;
};

}  // namespace pc::runtime
