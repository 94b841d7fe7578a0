/*
 * Reads text as a number in two layers. parseNumber trims blanks, takes the sign and hands &H and
 * &O forms to parseRadix; decimal text is checked character by character, copied to plain ASCII
 * and converted by strtod. toWholeNumber rounds that result and checks that it fits 32 bits. Text
 * that is refused at one stage comes back as nullopt through the later ones.
 */
#include "QvNumberText.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace velmora::qvnumber {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

std::optional<double> parseRadix(QStringView digits, int radix, bool negative) {
  if (digits.isEmpty() || digits.size() > 22) return std::nullopt;
  std::uint64_t v = 0;
  for (QChar qc : digits) {
    const char16_t c = qc.unicode();
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return std::nullopt;
    if (d >= radix) return std::nullopt;
    v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
    // Testing after each digit keeps v within 32 bits before the next multiplication, so the
    // 64-bit accumulator cannot wrap.
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  // Basic reads &H and &O literals as signed 16- or 32-bit values.
  double result;
  // The digit count decides as well as the value: &HFFFF gives -1, while &H0FFFF has five digits
  // and gives 65535.
  if (v <= 0xFFFF && digits.size() <= (radix == 16 ? 4 : 6)) {
    result = static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
  } else {
    result = static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
  }
  return negative ? -result : result;
}

}  // namespace

std::optional<double> parseNumber(const QString& text) {
  qsizetype b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  const QStringView t = QStringView(text).mid(b, e - b);
  if (t.isEmpty()) return std::nullopt;
  bool negative = false;
  qsizetype i = 0;
  if (t[0] == u'+' || t[0] == u'-') {
    negative = t[0] == u'-';
    i = 1;
  }
  if (t.size() >= i + 2 && t[i] == u'&') {
    const QChar r = t[i + 1].toUpper();
    if (r == u'H') return parseRadix(t.mid(i + 2), 16, negative);
    if (r == u'O') return parseRadix(t.mid(i + 2), 8, negative);
    return std::nullopt;
  }
  std::string ascii;
  ascii.reserve(static_cast<std::size_t>(t.size()));
  bool digits = false, point = false, exponent = false;
  for (qsizetype k = i; k < t.size(); ++k) {
    const char16_t c = t[k].unicode();
    if (c >= u'0' && c <= u'9') {
      digits = true;
    } else if (c == u'.' && !point && !exponent) {
      point = true;
    } else if ((c == u'e' || c == u'E') && digits && !exponent) {
      exponent = true;
      ascii.push_back('e');
      // The exponent's sign is consumed together with the e, because the loop refuses a sign
      // anywhere else.
      if (k + 1 < t.size() && (t[k + 1] == u'+' || t[k + 1] == u'-')) {
        ascii.push_back(static_cast<char>(t[k + 1].unicode()));
        ++k;
      }
      // Refuses text that stops after the exponent mark or its sign, such as "1e" or "1e+".
      if (k + 1 >= t.size()) return std::nullopt;
      continue;
    } else {
      return std::nullopt;
    }
    ascii.push_back(static_cast<char>(c));
  }
  // A lone sign or point passes the loop and is refused here.
  if (!digits) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(ascii.c_str(), &end);
  if (end == nullptr || *end != '\0' || !std::isfinite(v)) return std::nullopt;
  return negative ? -v : v;
}

std::optional<std::int32_t> toWholeNumber(const QString& text) {
  const std::optional<double> v = parseNumber(text);
  if (!v) return std::nullopt;
  const double r = std::nearbyint(*v);
  // The range is tested on the rounded double, since casting an out-of-range double to an integer
  // is undefined.
  if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(r);
}

}  // namespace velmora::qvnumber
