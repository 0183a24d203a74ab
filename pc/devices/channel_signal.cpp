#include "pc/devices/channel_signal.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace pc::devices {

namespace {

bool ParseDouble(std::string_view text, double& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

ChannelSignal ChannelSignal::Constant(double count) {
  ChannelSignal s;
  s.level = count;
  return s;
}

ChannelSignal ChannelSignal::Ramp(double from, double to, double period_seconds) {
  ChannelSignal s;
  s.shape = Shape::kRamp;
  s.level = from;
  s.end_or_amplitude = to;
  s.period_seconds = period_seconds;
  return s;
}

ChannelSignal ChannelSignal::Sine(double offset, double amplitude, double period_seconds) {
  ChannelSignal s;
  s.shape = Shape::kSine;
  s.level = offset;
  s.end_or_amplitude = amplitude;
  s.period_seconds = period_seconds;
  return s;
}

ChannelSignal ChannelSignal::List(std::vector<int> counts) {
  ChannelSignal s;
  s.shape = Shape::kList;
  s.counts = std::move(counts);
  return s;
}

double ChannelSignal::CountAt(int64_t micros, uint64_t conversion) const {
  const double seconds = static_cast<double>(micros) / 1e6;
  switch (shape) {
    case Shape::kConstant:
      return level;
    case Shape::kRamp: {
      if (period_seconds <= 0) return level;
      const double phase = seconds / period_seconds;
      return level + (end_or_amplitude - level) * (phase - std::floor(phase));
    }
    case Shape::kSine:
      if (period_seconds <= 0) return level;
      return level + end_or_amplitude * std::sin(2 * std::numbers::pi * seconds / period_seconds);
    case Shape::kList:
      if (counts.empty()) return 0;
      return counts[static_cast<size_t>(conversion % counts.size())];
  }
  return 0;
}

bool ParseChannelSignal(std::string_view text, ChannelSignal& signal, std::string& error) {
  const size_t colon = text.find(':');
  const std::string_view shape = text.substr(0, colon);
  const std::string_view rest = colon == std::string_view::npos ? "" : text.substr(colon + 1);
  if (shape == "list") {
    std::vector<int> counts;
    for (std::string_view part : Split(rest, ',')) {
      double value;
      if (!ParseDouble(part, value) || !std::isfinite(value)) {
        error = "bad count in list: \"" + std::string(part) + "\"";
        return false;
      }
      counts.push_back(static_cast<int>(std::lround(value)));
    }
    signal = ChannelSignal::List(std::move(counts));
    return true;
  }
  const std::vector<std::string_view> parts = Split(rest, ':');
  std::vector<double> numbers;
  for (std::string_view part : parts) {
    double value;
    if (!ParseDouble(part, value) || !std::isfinite(value)) {
      error = "bad number in signal: \"" + std::string(part) + "\"";
      return false;
    }
    numbers.push_back(value);
  }
  const size_t wanted = shape == "const" ? 1 : (shape == "ramp" || shape == "sine") ? 3 : 0;
  if (wanted == 0) {
    error = "unknown signal \"" + std::string(shape) + "\" (const, ramp, sine or list)";
    return false;
  }
  if (numbers.size() != wanted) {
    error = std::string(shape) + " takes " + std::to_string(wanted) + " number(s)";
    return false;
  }
  if (shape != "const" && numbers[2] <= 0) {
    error = std::string(shape) + "'s period must be more than 0 seconds";
    return false;
  }
  if (shape == "const") {
    signal = ChannelSignal::Constant(numbers[0]);
  } else if (shape == "ramp") {
    signal = ChannelSignal::Ramp(numbers[0], numbers[1], numbers[2]);
  } else {
    signal = ChannelSignal::Sine(numbers[0], numbers[1], numbers[2]);
  }
  return true;
}

ChannelSignal DefaultChannelSignal(int channel, int bits) {
  const double full = std::ldexp(1.0, bits) - 1;
  if (channel % 4 == 3) {
    return ChannelSignal::Ramp(0.1 * full, 0.9 * full, 120.0 + 30.0 * channel);
  }
  const double amplitude = full * (0.2 + 0.02 * (channel % 8));
  return ChannelSignal::Sine(full / 2, amplitude, 60.0 + 20.0 * channel);
}

}  // namespace pc::devices
