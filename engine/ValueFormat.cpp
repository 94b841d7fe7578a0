#include "engine/ValueFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "engine/DateSerial.h"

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
  if (n == "Long Date") return strftimeLike("%A, %B %-d, %Y", serial, locale);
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

namespace {

// One section of a custom number pattern, applied to a non-negative value.
// The number shown by a custom pattern; nullopt when a percent sign makes it
// too large for a double.
std::optional<Text> customNumber(double d, const std::u16string& pattern, const LocaleInfo& locale) {
  // Collect literal prefix, the placeholder run and literal suffix.
  int intZeros = 0, decZeros = 0, decHashes = 0;
  bool group = false, percent = false, inDecimals = false, seenPlaceholder = false;
  bool scientific = false;
  int expDigits = 0;
  Text prefix, suffix;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    auto literal = [&](Text t) {
      if (!seenPlaceholder) prefix += t;
      else suffix += t;
    };
    if (c == u'"') {
      std::size_t j = pattern.find(u'"', i + 1);
      if (j == std::u16string::npos) j = pattern.size();
      literal(pattern.substr(i + 1, j - i - 1));
      i = j;
    } else if (c == u'\\' && i + 1 < pattern.size()) {
      literal(Text(1, pattern[++i]));
    } else if ((c == u'E' || c == u'e') && i + 1 < pattern.size() && (pattern[i + 1] == u'+' || pattern[i + 1] == u'-') &&
               seenPlaceholder) {
      scientific = true;
      i += 1;
      while (i + 1 < pattern.size() && (pattern[i + 1] == u'0' || pattern[i + 1] == u'#')) {
        ++expDigits;
        ++i;
      }
    } else if (c == u'0' || c == u'#') {
      seenPlaceholder = true;
      if (inDecimals) (c == u'0' ? decZeros : decHashes)++;
      else if (c == u'0') intZeros++;
    } else if (c == u'.') {
      inDecimals = true;
      seenPlaceholder = true;
    } else if (c == u',') {
      if (seenPlaceholder && !inDecimals) group = true;
    } else if (c == u'%') {
      percent = true;
      literal(u"%");
    } else {
      literal(Text(1, c));
    }
  }
  if (percent) d *= 100;
  if (!std::isfinite(d)) return std::nullopt;
  const int decimals = decZeros + decHashes;
  Text body;
  if (scientific) {
    int exponent = d == 0 ? 0 : static_cast<int>(std::floor(std::log10(d)));
    double mant = d == 0 ? 0 : d / std::pow(10.0, exponent);
    std::string m = roundedText(mant, decimals);
    if (m.rfind("10", 0) == 0) {
      exponent += 1;
      m = roundedText(mant / 10, decimals);
    }
    std::string e = std::to_string(std::abs(exponent));
    while (static_cast<int>(e.size()) < expDigits) e = "0" + e;
    body = localise(m, false, locale) + u"E" + (exponent < 0 ? u"-" : u"+") + ascii(e);
  } else {
    std::string s = roundedText(d, decimals);
    // Trailing optional decimals go.
    if (decimals > 0) {
      std::size_t dot = s.find('.');
      int keep = decimals;
      while (keep > decZeros && s.back() == '0') {
        s.pop_back();
        --keep;
      }
      if (keep == 0) s.erase(dot);
    }
    // Integer digits: at least intZeros; none when the pattern has no
    // integer zero and the integer part is 0.
    std::size_t dot = s.find('.');
    std::string intPart = s.substr(0, dot == std::string::npos ? s.size() : dot);
    const std::string rest = dot == std::string::npos ? "" : s.substr(dot);
    while (static_cast<int>(intPart.size()) < intZeros) intPart = "0" + intPart;
    if (intZeros == 0 && intPart == "0") intPart.clear();
    body = localise(intPart + rest, group, locale);
  }
  return prefix + body + suffix;
}

bool isDatePattern(const Text& f) {
  bool quoted = false;
  for (char16_t c : f) {
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u'0' || c == u'#') return false;
  }
  for (char16_t c : f) {
    const char16_t l = static_cast<char16_t>(c | 0x20);
    if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's') return true;
  }
  return false;
}

// A number shown as a date beyond the years 100 to 9999: Access's Overflow.
Value dateOverflow() { return Value::Err(u"Overflow: the number is no date of the years 100 to 9999"); }

Text customDate(double serial, const Text& f, const LocaleInfo& locale) {
  const CivilDateTime c = FromSerial(serial);
  const int weekday = WeekdayOf(serial) - 1;
  Text out;
  bool afterHour = false;
  bool twelveHour = false;
  for (std::size_t i = 0; i + 1 < f.size() + 1; ++i) {
    if (startsWithIgnoreCase(TextView(f).substr(i), u"AM/PM") || startsWithIgnoreCase(TextView(f).substr(i), u"A/P"))
      twelveHour = true;
  }
  auto countRun = [&](std::size_t i) {
    std::size_t j = i;
    while (j < f.size() && (f[j] | 0x20) == (f[i] | 0x20)) ++j;
    return j - i;
  };
  for (std::size_t i = 0; i < f.size();) {
    const char16_t ch = f[i];
    const char16_t l = static_cast<char16_t>(ch | 0x20);
    if (ch == u'"') {
      std::size_t j = f.find(u'"', i + 1);
      if (j == Text::npos) j = f.size();
      out += f.substr(i + 1, j - i - 1);
      i = j + 1;
      continue;
    }
    if (ch == u'\\' && i + 1 < f.size()) {
      out.push_back(f[i + 1]);
      i += 2;
      continue;
    }
    if (startsWithIgnoreCase(TextView(f).substr(i), u"AM/PM")) {
      out += c.hour < 12 ? locale.am : locale.pm;
      i += 5;
      continue;
    }
    if (startsWithIgnoreCase(TextView(f).substr(i), u"A/P")) {
      out += c.hour < 12 ? u"A" : u"P";
      i += 3;
      continue;
    }
    const std::size_t n = countRun(i);
    auto num = [&](int v, std::size_t width) { out += width >= 2 ? two(v) : ascii(std::to_string(v)); };
    if (l == u'd') {
      if (n >= 4) out += locale.days[weekday];
      else if (n == 3) out += locale.daysShort[weekday];
      else num(c.day, n);
      afterHour = false;
    } else if (l == u'm') {
      if (afterHour && n <= 2) num(c.minute, n);
      else if (n >= 4) out += locale.months[c.month - 1];
      else if (n == 3) out += locale.monthsShort[c.month - 1];
      else num(c.month, n);
      afterHour = false;
    } else if (l == u'y') {
      if (n >= 3) out += ascii(std::to_string(c.year));
      else out += two(((c.year % 100) + 100) % 100);
    } else if (l == u'h') {
      const int h = twelveHour ? (c.hour % 12 == 0 ? 12 : c.hour % 12) : c.hour;
      num(h, n);
      afterHour = true;
    } else if (l == u'n') {
      num(c.minute, n);
      afterHour = false;
    } else if (l == u's') {
      num(c.second, n);
      afterHour = false;
    } else {
      out.append(n, ch);
      if (ch != u':' && ch != u' ') afterHour = false;
    }
    i += n;
  }
  return out;
}

std::vector<Text> sections(const Text& f) {
  std::vector<Text> parts(1);
  bool quoted = false;
  for (char16_t c : f) {
    if (c == u'"') quoted = !quoted;
    if (c == u';' && !quoted) parts.emplace_back();
    else parts.back().push_back(c);
  }
  return parts;
}

}  // namespace

Value FormatValue(const Value& v, const Text& format, const LocaleInfo& locale) {
  if (v.isError()) return v;
  const Text name = foldCase(trimSpaces(format));
  auto n = NumberOf(v);
  // An infinite or undefined number (Val of a huge text, data) has no digits to show.
  if (n && !std::isfinite(*n)) return Value::Err(u"Overflow: the number is too large to format");
  if (v.isNull()) {
    const auto parts = sections(format);
    if (parts.size() >= 4 && !isDatePattern(format)) return Value::Str(*customNumber(0, parts[3], locale));
    return Value::Null();
  }
  if (name.empty()) return Value::Str(TextOf(v, locale));
  const bool isDate = v.kind == ValueKind::Date;
  auto dateOf = [&]() -> std::optional<double> {
    if (isDate) return v.number;
    if (v.kind == ValueKind::String) {
      const std::string s = toUtf8(v.text);
      return ParseDateText(s.data(), s.data() + s.size());
    }
    return n;
  };
  if (name == u"general number") return n ? Value::Str(GeneralNumber(*n, locale)) : Value::Str(TextOf(v, locale));
  if (name == u"currency") return n ? Value::Str(CurrencyText(*n, locale)) : Value::Str(TextOf(v, locale));
  if (name == u"fixed") return n ? Value::Str(FixedNumber(*n, 2, false, locale)) : Value::Str(TextOf(v, locale));
  if (name == u"standard") return n ? Value::Str(FixedNumber(*n, 2, true, locale)) : Value::Str(TextOf(v, locale));
  if (name == u"percent") return n ? Value::Str(FixedNumber(*n * 100, 2, false, locale) + u"%") : Value::Str(TextOf(v, locale));
  if (name == u"scientific") {
    if (!n) return Value::Str(TextOf(v, locale));
    return Value::Str((*n < 0 ? Text(u"-") : Text()) + *customNumber(std::fabs(*n), u"0.00E+00", locale));
  }
  if (name == u"yes/no") return n ? Value::Str(*n != 0 ? u"Yes" : u"No") : Value::Str(TextOf(v, locale));
  if (name == u"true/false") return n ? Value::Str(*n != 0 ? u"True" : u"False") : Value::Str(TextOf(v, locale));
  if (name == u"on/off") return n ? Value::Str(*n != 0 ? u"On" : u"Off") : Value::Str(TextOf(v, locale));
  static const char* const dateNames[] = {"General Date", "Long Date", "Medium Date", "Short Date",
                                          "Long Time", "Medium Time", "Short Time"};
  for (const char* dn : dateNames) {
    if (name == foldCase(ascii(dn))) {
      auto d = dateOf();
      if (d && !InDateRange(*d)) return dateOverflow();
      return d ? Value::Str(DateText(*d, dn, locale)) : Value::Str(TextOf(v, locale));
    }
  }
  if (isDatePattern(format)) {
    auto d = dateOf();
    if (d && !InDateRange(*d)) return dateOverflow();
    return d ? Value::Str(customDate(*d, format, locale)) : Value::Str(TextOf(v, locale));
  }
  if (!n) return Value::Str(TextOf(v, locale));
  const auto parts = sections(format);
  auto shown = [](std::optional<Text> text) {
    return text ? Value::Str(std::move(*text)) : Value::Err(u"Overflow: the number is too large to format");
  };
  if (*n == 0 && parts.size() >= 3 && !parts[2].empty()) return shown(customNumber(0, parts[2], locale));
  if (*n < 0 && parts.size() >= 2 && !parts[1].empty()) return shown(customNumber(-*n, parts[1], locale));
  std::optional<Text> body = customNumber(std::fabs(*n), parts[0], locale);
  // A negative value with one section: the minus sign leads, unless it rounds to zero.
  if (body && *n < 0 && body->find_first_of(u"123456789") != Text::npos) body = u"-" + *body;
  return shown(std::move(body));
}

}  // namespace velmora::engine
