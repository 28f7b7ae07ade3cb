/*
 * Formats a number with a fixed count of decimals and strips trailing zeros, so 1.5000 becomes
 * "1.5" and 2.000 becomes "2". Degrees are converted from radians first, and a unit is appended
 * only when asked.
 */
#include "host/number.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace host {

String FormatNumber(Float value, Int32 format, Int32, bool showUnit) {
  if (format == kFormatDegree) value = value * 180.0 / std::numbers::pi;
  // Infinite and NaN values get fixed words.
  if (!std::isfinite(value)) return String(value > 0 ? "inf" : value < 0 ? "-inf" : "nan");

  char text[64];
  std::snprintf(text, sizeof text, "%.*f", kFormatDecimals, value);
  std::string digits = text;
  if (digits.find('.') != std::string::npos) {
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  // A small negative value that rounds to zero would otherwise print as "-0".
  if (digits == "-0") digits = "0";

  String result = String::FromUtf8(digits);
  if (showUnit && format == kFormatMeter) result += String(" cm");
  if (showUnit && format == kFormatDegree) result += U'\u00B0';
  return result;
}

}  // namespace host
