#include "pc/runtime/sequential_text.h"

#include "pc/runtime/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "pc/runtime/basic_numbers.h"
#include "pc/runtime/number_text.h"
#include "pc/runtime_error.h"

namespace pc::runtime {
namespace {

constexpr char kEndOfFile = '\x1A';
constexpr int kMaxDigits = 15;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::string SingleItemText(float value) {
  if (!std::isfinite(value)) throw RuntimeError(kOverflow);
  if (value == 0) return "0";
  // Shortest round-trip digits in scientific form: "d.ddde+XX".
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = text.find('e');
  std::string digits;
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') digits.push_back(text[i]);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  size_t exponent_start = e + 1;
  if (text[exponent_start] == '+') ++exponent_start;
  int exponent = 0;
  std::from_chars(text.data() + exponent_start, text.data() + text.size(), exponent);

  std::string out = value < 0 ? "-" : "";
  const int count = static_cast<int>(digits.size());
  const bool too_many_before = exponent + 1 > kMaxDigits;
  const bool too_many_behind = count - 1 - exponent > kMaxDigits;
  if (too_many_before || too_many_behind) {
    AppendMantissaDigits(out, digits);
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    out.append(std::to_string(exponent < 0 ? -exponent : exponent));
    return out;
  }
  AppendFixedDigits(out, digits, exponent);
  return out;
}

// --- SequentialWriter ---

void SequentialWriter::Separate() {
  if (line_started_) bytes_.push_back(',');
  line_started_ = true;
}

void SequentialWriter::WriteText(std::string_view text) {
  Separate();
  bytes_.push_back('"');
  bytes_.append(text);
  bytes_.push_back('"');
}

void SequentialWriter::WriteInteger(long value) {
  Separate();
  bytes_.append(std::to_string(value));
}

void SequentialWriter::WriteSingle(float value) {
  const std::string text = SingleItemText(value);  // may throw: nothing written then
  Separate();
  bytes_.append(text);
}

void SequentialWriter::EndLine() {
  bytes_.append("\r\n");
  line_started_ = false;
}

// --- SequentialReader ---

SequentialReader::SequentialReader(std::string bytes) : bytes_(std::move(bytes)) {
  const size_t end = bytes_.find(kEndOfFile);
  if (end != std::string::npos) bytes_.resize(end);
}

bool SequentialReader::AtEnd() const {
  for (size_t i = pos_; i < bytes_.size(); ++i) {
    if (bytes_[i] != ' ' && !IsLineEnd(bytes_[i])) return false;
  }
  return true;
}

void SequentialReader::StartItem() {
  while (pos_ < bytes_.size() && (bytes_[pos_] == ' ' || IsLineEnd(bytes_[pos_]))) ++pos_;
  if (pos_ >= bytes_.size()) throw RuntimeError(kInputPastEnd);
}

void SequentialReader::SkipSeparator() {
  while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
  if (pos_ < bytes_.size() && bytes_[pos_] == ',') ++pos_;
}

std::string SequentialReader::ReadQuotedText() {
  ++pos_;  // the opening quote
  const size_t close = bytes_.find('"', pos_);
  const size_t end = close == std::string::npos ? bytes_.size() : close;
  std::string text = bytes_.substr(pos_, end - pos_);
  pos_ = close == std::string::npos ? end : end + 1;
  SkipSeparator();
  return text;
}

std::string SequentialReader::ReadText() {
  StartItem();
  if (bytes_[pos_] == '"') return ReadQuotedText();
  const size_t start = pos_;
  while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_])) ++pos_;
  size_t end = pos_;
  while (end > start && bytes_[end - 1] == ' ') --end;
  std::string text = bytes_.substr(start, end - start);
  if (pos_ < bytes_.size() && bytes_[pos_] == ',') ++pos_;
  return text;
}

std::string SequentialReader::ReadNumberItem() {
  StartItem();
  if (bytes_[pos_] == '"') return ReadQuotedText();
  const size_t start = pos_;
  while (pos_ < bytes_.size() && bytes_[pos_] != ',' && bytes_[pos_] != ' ' &&
         !IsLineEnd(bytes_[pos_])) {
    ++pos_;
  }
  std::string text = bytes_.substr(start, pos_ - start);
  SkipSeparator();
  return text;
}

double SequentialReader::ReadNumber() { return NumberValue(ReadNumberItem()); }

int16_t SequentialReader::ReadInteger() { return ToInteger(ReadNumber()); }

float SequentialReader::ReadSingle() { return SingleValue(ReadNumberItem()); }

}  // namespace pc::runtime
