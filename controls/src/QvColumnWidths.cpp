#include "QvMultiColumn/QvColumnWidths.h"

#include <QString>

#include <cmath>
#include <string>

#include "QvMultiColumn/QvError.h"

namespace velmora {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

int digitOf(QChar c) {
  const char16_t u = c.toLower().unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return 99;
}

double radixValue(const QString& t, qsizetype i, int radix) {
  std::uint64_t v = 0;
  qsizetype digits = 0;
  for (; i < t.size(); ++i) {
    const int d = digitOf(t[i]);
    if (d >= radix) break;
    v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
    if (v > 0xFFFFFFFFull) throwQvError(qverr::kOverflow);
    ++digits;
  }
  // Small literals are 16-bit values, larger ones 32-bit, both signed.
  if (v <= 0xFFFF && digits <= (radix == 16 ? 4 : 6))
    return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

}  // namespace

double LeadingNumber(QStringView text) {
  QString t;
  t.reserve(text.size());
  for (QChar c : text)
    if (!isBlank(c)) t += c;
  if (t.size() >= 2 && t[0] == u'&') {
    const QChar r = t[1].toUpper();
    if (r == u'H') return radixValue(t, 2, 16);
    if (r == u'O') return radixValue(t, 2, 8);
    return 0;
  }
  std::string ascii;
  qsizetype i = 0;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ascii += static_cast<char>(t[i++].unicode());
  bool anyDigit = false;
  while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') { ascii += static_cast<char>(t[i++].unicode()); anyDigit = true; }
  if (i < t.size() && t[i] == u'.') {
    ascii += '.';
    ++i;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') { ascii += static_cast<char>(t[i++].unicode()); anyDigit = true; }
  }
  if (!anyDigit) return 0;
  if (i < t.size() && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
    qsizetype j = i + 1;
    std::string exponent = "e";
    if (j < t.size() && (t[j] == u'+' || t[j] == u'-')) exponent += static_cast<char>(t[j++].unicode());
    bool expDigit = false;
    while (j < t.size() && t[j] >= u'0' && t[j] <= u'9') { exponent += static_cast<char>(t[j++].unicode()); expDigit = true; }
    if (expDigit) ascii += exponent;
  }
  const double v = std::strtod(ascii.c_str(), nullptr);
  if (!std::isfinite(v)) throwQvError(qverr::kOverflow);
  return v;
}

std::int32_t ParseWidthTwips(QStringView entry) {
  const double v = LeadingNumber(entry);
  double twips;
  if (entry.contains(u"cm", Qt::CaseInsensitive)) twips = v * 1440.0 / 2.54;
  else if (entry.contains(u'"') || entry.contains(u"in", Qt::CaseInsensitive)) twips = v * 1440.0;
  else twips = v;
  const double r = std::nearbyint(twips);
  if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0) throwQvError(qverr::kOverflow);
  return static_cast<std::int32_t>(r);
}

}  // namespace velmora
