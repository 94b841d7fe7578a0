/*
 * Rounds on decimal digits instead of on the binary value. The magnitude is written out with
 * fifteen significant digits, cut and rounded as a string, and split at the point by its exponent.
 * For 2.675 with two decimals, 267500... is cut after three digits, the 5 rounds up, and "2" and
 * "68" come out.
 */
#include "engine/format/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace velmora::engine::format {

DecimalDigits RoundDecimal(double magnitude, int decimals) {
  DecimalDigits out;
  out.fraction.assign(static_cast<std::size_t>(decimals), '0');
  if (!(magnitude > 0) || !std::isfinite(magnitude)) return out;
  // "d.ddddddddddddddE+xx": fifteen significant digits and the exponent.
  char buffer[48];
  const auto done = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
  const std::string text(buffer, done.ptr);
  std::string digits = text.substr(0, 1) + text.substr(2, 14);
  int exponent = std::atoi(text.c_str() + text.find('e') + 1);
  // Keep the digits down to the last decimal asked for; the next one rounds.
  const long long keep = static_cast<long long>(exponent) + 1 + decimals;
  // Here the magnitude is below a tenth of the last place and cannot round up: 0.0004 with two
  // decimals gives keep -1. At keep 0 the first digit still decides, so 0.006 becomes 0.01.
  if (keep < 0) return out;
  if (keep < static_cast<long long>(digits.size())) {
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      // The carry ran through all kept digits: 9.996 with two decimals goes from 999 to 000 to
      // 1000, and the raised exponent reads it as 10.00.
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++exponent;
      } else {
        ++digits[i - 1];
      }
    }
  } else {
    digits.append(static_cast<std::size_t>(keep) - digits.size(), '0');
  }
  // digits now holds exponent + 1 whole digits (when positive) and the decimals.
  const long long wholeCount = static_cast<long long>(exponent) + 1;
  if (wholeCount > 0) {
    out.whole = digits.substr(0, static_cast<std::size_t>(wholeCount));
    out.fraction = digits.substr(static_cast<std::size_t>(wholeCount));
  } else {
    out.fraction = std::string(static_cast<std::size_t>(-wholeCount), '0') + digits;
  }
  out.fraction.resize(static_cast<std::size_t>(decimals), '0');
  const std::size_t first = out.whole.find_first_not_of('0');
  out.whole = first == std::string::npos ? "" : out.whole.substr(first);
  out.zero = out.whole.empty() && out.fraction.find_first_not_of('0') == std::string::npos;
  return out;
}

}  // namespace velmora::engine::format
