/*
 * Turns texts into numbers and truth values. ParseNumber trims blanks, takes the sign, then picks
 * one of three ways: parseRadix for the & forms, a direct loop for short whole numbers, or strtod
 * for the other decimal forms. The typed readers and CodeEquals start from its double and add
 * their own rounding, range check or comparison, so a change in what it accepts reaches them too.
 */
#include "NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace velmora {

// nearbyint follows the current floating-point rounding mode; halves go to even under the default
// one, so 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double value) { return std::nearbyint(value); }

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::optional<double> parseRadix(TextView digits, int radix, bool negative) {
  if (digits.empty() || digits.size() > 22) return std::nullopt;
  std::uint64_t v = 0;
  for (char16_t c : digits) {
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return std::nullopt;
    if (d >= radix) return std::nullopt;
    v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
    // Tested after each digit, so v is below 2^32 before the next multiplication and the 64-bit
    // product cannot overflow.
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  // Basic reads &H and &O literals as signed 16- or 32-bit values.
  double result;
  // The count of digits matters as well as the value: FFFF in hex has four digits and becomes -1,
  // while 0FFFF has five and stays 65535.
  if (v <= 0xFFFF && digits.size() <= (radix == 16 ? 4u : 6u)) {
    result = static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
  } else {
    result = static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
  }
  return negative ? -result : result;
}

}  // namespace

std::optional<double> ParseNumber(TextView text) {
  std::size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  TextView t = text.substr(b, e - b);
  if (t.empty()) return std::nullopt;
  bool negative = false;
  std::size_t i = 0;
  if (t[0] == u'+' || t[0] == u'-') {
    negative = t[0] == u'-';
    i = 1;
  }
  // A bare "&H" passes this test with no digits after it; parseRadix turns the empty rest into
  // nullopt.
  if (t.size() >= i + 2 && t[i] == u'&') {
    const char16_t r = upperCase(t[i + 1]);
    if (r == u'H') return parseRadix(t.substr(i + 2), 16, negative);
    if (r == u'O') return parseRadix(t.substr(i + 2), 8, negative);
    return std::nullopt;
  }
  {
    // The common case, a plain whole number of up to 15 digits (exact in a
    // double), without the copy that the general case makes for strtod.
    std::uint64_t whole = 0;
    std::size_t k = i;
    for (; k < t.size() && k - i < 15 && t[k] >= u'0' && t[k] <= u'9'; ++k) whole = whole * 10 + (t[k] - u'0');
    if (k == t.size() && k > i) return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
  }
  // The sign stays out of ascii and is applied to the result, so the loop rejects a second sign,
  // as in "--5".
  std::string ascii;
  ascii.reserve(t.size());
  bool digits = false, point = false, exponent = false;
  for (std::size_t k = i; k < t.size(); ++k) {
    const char16_t c = t[k];
    if (c >= u'0' && c <= u'9') {
      digits = true;
    } else if (c == u'.' && !point && !exponent) {
      point = true;
    } else if ((c == u'e' || c == u'E') && digits && !exponent) {
      exponent = true;
      ascii.push_back('e');
      if (k + 1 < t.size() && (t[k + 1] == u'+' || t[k + 1] == u'-')) {
        ascii.push_back(static_cast<char>(t[k + 1]));
        ++k;
      }
      // Rejects an exponent without digits, such as "1e" or "1e+".
      if (k + 1 >= t.size()) return std::nullopt;
      continue;
    } else {
      return std::nullopt;
    }
    ascii.push_back(static_cast<char>(c));
  }
  if (!digits) return std::nullopt;
  if (!point && !exponent && ascii.size() <= 15) {
    // A whole number of up to 15 digits is exact in a double: no need for
    // strtod, which gives the same value.
    double whole = 0;
    for (const char c : ascii) whole = whole * 10 + (c - '0');
    return negative ? -whole : whole;
  }
  char* end = nullptr;
  // The end test demands that strtod used the whole string; isfinite rejects values too large for
  // a double, such as 1e999.
  const double v = std::strtod(ascii.c_str(), &end);
  if (end == nullptr || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return negative ? -v : v;
}

std::optional<std::int32_t> ToWholeNumber(TextView text) {
  auto v = ParseNumber(text);
  if (!v) return std::nullopt;
  const double r = RoundHalfEven(*v);
  // Tested after rounding and before the cast, which is undefined for a value that does not fit:
  // 2147483647.5 rounds to 2147483648 and gives nullopt.
  if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(r);
}

std::optional<std::int16_t> ToShortNumber(TextView text) {
  auto v = ParseNumber(text);
  if (!v) return std::nullopt;
  const double r = RoundHalfEven(*v);
  if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<std::int16_t>(r);
}

std::optional<float> ToSingle(TextView text) {
  auto v = ParseNumber(text);
  if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*v);
}

std::optional<bool> ToTruthValue(TextView text) {
  std::size_t b = 0, e = text.size();  // spaces (code 32) off both ends
  while (b < e && text[b] == u' ') ++b;
  while (e > b && text[e - 1] == u' ') --e;
  const TextView t = text.substr(b, e - b);
  if (equalsIgnoreCase(t, u"True")) return true;
  if (equalsIgnoreCase(t, u"False")) return false;
  // ParseNumber also drops tabs, so a tab before 1 is accepted while a tab before True is not.
  auto v = ParseNumber(t);
  if (!v) return std::nullopt;
  return *v != 0.0;
}

// Compares without rounding: "3.4" does not equal 3, but "3.0" and "&H3" do.
bool CodeEquals(TextView text, std::int32_t code) {
  auto v = ParseNumber(text);
  return v && *v == static_cast<double>(code);
}

}  // namespace velmora
