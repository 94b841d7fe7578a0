#include "engine/ValueFormat.h"

#include <array>
#include <charconv>
#include <memory>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "engine/DateSerial.h"
#include "engine/format/DisplayFormat.h"

namespace velmora::engine {

namespace {

Text ascii(const std::string& s) { return fromUtf8(s); }

// Puts the locale's decimal sign in place of '.' and groups the digits
// before it when group is set.
Text localise(const std::string& plain, bool group, const LocaleInfo& locale) {
  std::string sign, intPart, rest;
  std::size_t i = 0;
  if (i < plain.size() && (plain[i] == '-' || plain[i] == '+')) sign = plain[i++];
  while (i < plain.size() && plain[i] >= '0' && plain[i] <= '9') intPart.push_back(plain[i++]);
  rest = plain.substr(i);
  Text out = ascii(sign);
  if (group && !locale.thousands.empty() && intPart.size() > 3) {
    const std::size_t first = intPart.size() % 3 == 0 ? 3 : intPart.size() % 3;
    out += ascii(intPart.substr(0, first));
    for (std::size_t k = first; k < intPart.size(); k += 3) out += locale.thousands + ascii(intPart.substr(k, 3));
  } else {
    out += ascii(intPart);
  }
  for (char c : rest) {
    if (c == '.') out += locale.decimal;
    else out.push_back(static_cast<char16_t>(c));
  }
  return out;
}

// d rounded half away from zero to decimals places, as plain text.
std::string roundedText(double d, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  const double scale = std::pow(10.0, decimals);
  double r = std::round(std::fabs(d) * scale * (1 + 1e-15)) / scale;
  char buffer[512];
  const auto done = std::to_chars(buffer, buffer + sizeof buffer, r, std::chars_format::fixed, decimals);
  std::string s(buffer, done.ec == std::errc() ? done.ptr : buffer);
  bool zero = s.find_first_not_of("0.") == std::string::npos;
  return (d < 0 && !zero ? "-" : "") + s;
}

Text two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return ascii(b);
}

// A strftime-like pattern over a serial with the locale's names: %Y %y %m
// %d %e %b %B %a %A %H %I %M %S %p %r %T %R %D %%.
Text strftimeLike(const std::string& pattern, double serial, const LocaleInfo& locale) {
  const CivilDateTime c = FromSerial(serial);
  const int weekday = WeekdayOf(serial) - 1;
  Text out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(pattern[i])));
      continue;
    }
    char f = pattern[++i];
    bool noPad = false;
    if (f == '-' && i + 1 < pattern.size()) {
      noPad = true;
      f = pattern[++i];
    }
    auto num = [&](int n) { out += noPad ? ascii(std::to_string(n)) : two(n); };
    switch (f) {
      case 'Y': out += ascii(std::to_string(c.year)); break;
      case 'y': out += two(((c.year % 100) + 100) % 100); break;
      case 'm': num(c.month); break;
      case 'd': num(c.day); break;
      case 'e': out += ascii((c.day < 10 ? " " : "") + std::to_string(c.day)); break;
      case 'b': case 'h': out += locale.monthsShort[c.month - 1]; break;
      case 'B': out += locale.months[c.month - 1]; break;
      case 'a': out += locale.daysShort[weekday]; break;
      case 'A': out += locale.days[weekday]; break;
      case 'H': num(c.hour); break;
      case 'I': num(c.hour % 12 == 0 ? 12 : c.hour % 12); break;
      case 'M': num(c.minute); break;
      case 'S': num(c.second); break;
      case 'p': out += c.hour < 12 ? locale.am : locale.pm; break;
      case 'r': out += strftimeLike("%I:%M:%S %p", serial, locale); break;
      case 'T': out += strftimeLike("%H:%M:%S", serial, locale); break;
      case 'R': out += strftimeLike("%H:%M", serial, locale); break;
      case 'D': out += strftimeLike("%m/%d/%y", serial, locale); break;
      case '%': out.push_back(u'%'); break;
      default: out.push_back(u'%'); out.push_back(static_cast<char16_t>(f)); break;
    }
  }
  return out;
}

bool isDigitOrSign(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

}  // namespace

std::optional<double> NumberOf(const Value& v) {
  switch (v.kind) {
    case ValueKind::Number: return v.number;
    case ValueKind::Date: return v.number;
    case ValueKind::Currency: return static_cast<double>(v.currency) / 10000.0;
    case ValueKind::Boolean: return v.boolean ? -1.0 : 0.0;
    case ValueKind::String: {
      std::string s = toUtf8(v.text);
      std::size_t b = s.find_first_not_of(' ');
      if (b == std::string::npos) return std::nullopt;
      std::size_t e = s.find_last_not_of(' ');
      s = s.substr(b, e - b + 1);
      if (!isDigitOrSign(s[0])) return std::nullopt;
      char* end = nullptr;
      const double d = std::strtod(s.c_str(), &end);
      if (end != s.c_str() + s.size()) return std::nullopt;
      return d;
    }
    default: return std::nullopt;
  }
}

Text GeneralNumber(double d, const LocaleInfo& locale) {
  if (d == 0) return u"0";
  if (std::fabs(d) < 1e15 && d == std::trunc(d)) {
    // Whole numbers, the common case, without a general conversion.
    char digits[24];
    const auto done = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(d));
    Text out(digits, done.ptr);
    return out;
  }
  char buffer[64];
  const auto done = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 15);
  std::string s(buffer, done.ptr);
  const std::size_t e = s.find('e');
  if (e == std::string::npos && locale.decimal.size() == 1) {
    // The common case: digits and one decimal sign, no grouping.
    Text out(s.size(), u'0');
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = s[i] == '.' ? locale.decimal[0] : static_cast<char16_t>(s[i]);
    return out;
  }
  if (e != std::string::npos) {
    // 1.5e+20 → 1.5E+20; exponents keep at least two digits.
    std::string mant = s.substr(0, e), exp = s.substr(e + 1);
    const char sign = exp[0];
    exp = exp.substr(1);
    while (exp.size() > 2 && exp[0] == '0') exp.erase(0, 1);
    return localise(mant, false, locale) + u"E" + static_cast<char16_t>(sign) + ascii(exp);
  }
  return localise(s, false, locale);
}

Text FixedNumber(double d, int decimals, bool group, const LocaleInfo& locale) {
  return localise(roundedText(d, decimals), group, locale);
}

Text CurrencyText(double d, const LocaleInfo& locale) {
  const std::string digits = roundedText(std::fabs(d), 2);
  const bool negative = d < 0 && digits.find_first_not_of("0.") != std::string::npos;
  Text amount = localise(digits, true, locale);
  const Text& sym = locale.currencySymbol;
  Text out;
  if (sym.empty()) out = amount;
  else if (locale.symbolBefore) out = sym + (locale.symbolSpace ? u" " : u"") + amount;
  else out = amount + (locale.symbolSpace ? u" " : u"") + sym;
  return negative ? u"-" + out : out;
}

Text DateText(double serial, const char* named, const LocaleInfo& locale) {
  const std::string n = named;
  if (n == "Short Date") return strftimeLike(locale.shortDate, serial, locale);
  if (n == "Medium Date") return strftimeLike(locale.isoDates ? "%d-%b-%Y" : "%d-%b-%y", serial, locale);
  if (n == "Long Date") return strftimeLike(locale.longDate, serial, locale);
  if (n == "Short Time") return strftimeLike("%H:%M", serial, locale);
  if (n == "Medium Time") return strftimeLike("%I:%M %p", serial, locale);
  if (n == "Long Time") return strftimeLike(locale.longTime, serial, locale);
  // General Date: the date, the time, or both, leaving out a part that is zero.
  const bool hasTime = SerialSeconds(serial) != 0;
  const bool hasDate = SerialDay(serial) != 0 || !hasTime;
  Text out;
  if (hasDate) out = strftimeLike(locale.shortDate, serial, locale);
  if (hasTime) out += (hasDate ? u" " : u"") + strftimeLike(locale.longTime, serial, locale);
  return out;
}

Text TextOf(const Value& v, const LocaleInfo& locale) {
  switch (v.kind) {
    case ValueKind::Null: return u"";
    case ValueKind::Boolean: return v.boolean ? u"True" : u"False";
    case ValueKind::Number: return GeneralNumber(v.number, locale);
    case ValueKind::Currency: return GeneralNumber(static_cast<double>(v.currency) / 10000.0, locale);
    case ValueKind::String: return v.text;
    case ValueKind::Date: return DateText(v.number, "General Date", locale);
    case ValueKind::Error: return u"#Error";
  }
  return u"";
}

int CompareForOrder(const Value& a, const Value& b) {
  const bool an = a.isNull() || a.isError(), bn = b.isNull() || b.isError();
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  const bool as = a.kind == ValueKind::String, bs = b.kind == ValueKind::String;
  if (as && bs) {
    const Text fa = foldCase(a.text), fb = foldCase(b.text);
    return fa < fb ? -1 : (fb < fa ? 1 : 0);
  }
  if (as != bs) return as ? 1 : -1;
  const double x = *NumberOf(a), y = *NumberOf(b);
  return x < y ? -1 : (y < x ? 1 : 0);
}

Text ShowFieldValue(const Value& v, int valueType, const LocaleInfo& locale) {
  if (v.isNull()) return u"";
  if (v.isError()) return u"#Error";
  switch (valueType) {
    case 8: {
      auto n = NumberOf(v);
      return n ? CurrencyText(*n, locale) : TextOf(v, locale);
    }
    case 9: {
      auto n = NumberOf(v);
      return n ? (*n != 0 ? u"Yes" : u"No") : TextOf(v, locale);
    }
    case 10:
      return v.kind == ValueKind::Date ? DateText(v.number, "Short Date", locale) : TextOf(v, locale);
    case 11:
      return v.kind == ValueKind::Date ? DateText(v.number, "Long Time", locale) : TextOf(v, locale);
    case 16:
      return v.kind == ValueKind::Date ? DateText(v.number, "General Date", locale) : TextOf(v, locale);
    case 15: return u"[binary]";
    default: return TextOf(v, locale);
  }
}

Text ShowValue(const Value& v, const LocaleInfo& locale) {
  if (v.kind == ValueKind::Currency) return CurrencyText(static_cast<double>(v.currency) / 10000.0, locale);
  return TextOf(v, locale);
}

Value FormatValue(const Value& v, const Text& format, const LocaleInfo& locale) {
  // Reports call Format with a handful of format texts, each on every
  // record: the last few compiled are kept, per thread.
  struct Compiled {
    Text text;
    std::shared_ptr<const format::DisplayFormat> format;
  };
  thread_local std::array<Compiled, 4> recent;
  thread_local std::size_t next = 0;
  const format::DisplayFormat* compiled = nullptr;
  for (const Compiled& c : recent)
    if (c.format && c.text == format) compiled = c.format.get();
  if (compiled == nullptr) {
    Compiled& slot = recent[next++ % recent.size()];
    slot.text = format;
    slot.format = std::make_shared<const format::DisplayFormat>(format);
    compiled = slot.format.get();
  }
  return compiled->Apply(v, locale).text;
}

}  // namespace velmora::engine
