#include "core/byte_text.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace orvane {
namespace {

struct Unit {
  const char* name;
  int fractionDigits;
};

// KB shows whole numbers, MB one decimal, larger units two, as the platform's file style does.
constexpr std::array<Unit, 6> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};

std::string formatted(double value, int fractionDigits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", fractionDigits, value);
  std::string text = buffer;
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

}  // namespace

std::string byteText(std::int64_t bytes) {
  if (bytes < 0) return "\u2026";
  if (bytes == 0) return "Zero KB";
  if (bytes == 1) return "1 byte";
  if (bytes < 1000) return std::to_string(bytes) + " bytes";

  double value = static_cast<double>(bytes) / 1000.0;
  std::size_t unit = 0;
  // Move up a unit when rounding would show 1000 or more ("1 MB", never "1000 KB").
  while (unit + 1 < units.size()) {
    double limit = 1000.0 - 0.5 * std::pow(10.0, -units[unit].fractionDigits);
    if (value < limit) break;
    value /= 1000.0;
    ++unit;
  }
  return formatted(value, units[unit].fractionDigits) + " " + units[unit].name;
}

}  // namespace orvane
