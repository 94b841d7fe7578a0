#include "engine/LocaleInfo.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace velmora::engine {

namespace {

Text item(nl_item what, locale_t loc) {
  const char* s = nl_langinfo_l(what, loc);
  return fromUtf8(s ? s : "");
}

// "%m/%d/%y" → "%m/%d/%Y": four-digit years.
std::string widenYear(std::string pattern) {
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i)
    if (pattern[i] == '%' && pattern[i + 1] == 'y') pattern[i + 1] = 'Y';
  return pattern;
}

// "%Oy/%Om/%Od" → "%y/%m/%d": the locale's other digits (Persian ones in
// fa_IR) are a matter of the font's numeral shapes, not of the text.
std::string withoutModifiers(std::string pattern) {
  for (std::size_t i = 0; i + 2 < pattern.size(); ++i)
    if (pattern[i] == '%' && (pattern[i + 1] == 'O' || pattern[i + 1] == 'E')) pattern.erase(i + 1, 1);
  return pattern;
}

// The first character of a pattern that is neither a conversion nor a
// letter: what separates its parts ("." in "%d.%m.%Y").
Text separatorOf(const std::string& pattern, const char16_t* fallback) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%') {
      ++i;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(pattern[i]);
    if (c < 0x80 && !std::isalnum(c) && c != ' ') return fromUtf8(std::string(1, pattern[i]));
  }
  return fallback;
}

// Access's Long Date in the order of the locale's short date: month first
// "Thursday, July 4, 1996"; day first with dots "Donnerstag, 4. Juli 1996";
// day first otherwise, and year first, "jeudi 4 juillet 1996".
std::string longDateFor(const std::string& shortDate) {
  const std::size_t day = std::min(shortDate.find("%d"), shortDate.find("%e"));
  const std::size_t month = shortDate.find("%m");
  const std::size_t year = std::min(shortDate.find("%Y"), shortDate.find("%y"));
  if (month < day && month < year) return "%A, %B %-d, %Y";
  if (shortDate.find('.') != std::string::npos) return "%A, %-d. %B %Y";
  return "%A %-d %B %Y";
}

}  // namespace

LocaleInfo LocaleInfo::FromName(const std::string& name) {
  LocaleInfo info;
  info.name = name;
  locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (!loc) loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (!loc) return info;
  const char* dfmt = nl_langinfo_l(D_FMT, loc);
  const std::string dateFormat = withoutModifiers(dfmt ? dfmt : "");
  // The C locale (C, POSIX, C.UTF-8) says "%m/%d/%y"; show ISO dates there.
  info.isoDates = dateFormat == "%m/%d/%y";
  info.decimal = item(RADIXCHAR, loc);
  if (info.decimal.empty()) info.decimal.assign(1, u'.');
  info.thousands = item(THOUSEP, loc);
  Text currency = item(CRNCYSTR, loc);
  if (!currency.empty()) {
    const char16_t place = currency[0];
    currency = Text(TextView(currency).substr(1));
    info.symbolBefore = place != u'+';
    if (place == u'.') currency.clear();
  }
  info.currencySymbol = currency;
  const char* sepBySpace = nl_langinfo_l(__P_SEP_BY_SPACE, loc);
  info.symbolSpace = sepBySpace && *sepBySpace == 1;
  info.moneyDecimal = item(MON_DECIMAL_POINT, loc);
  if (info.moneyDecimal.empty()) info.moneyDecimal = info.decimal;
  info.moneyThousands = item(MON_THOUSANDS_SEP, loc);
  if (info.moneyThousands.empty()) info.moneyThousands = info.thousands;
  const char* fracDigits = nl_langinfo_l(__FRAC_DIGITS, loc);
  if (fracDigits && *fracDigits >= 0 && *fracDigits <= 15) info.moneyDecimals = *fracDigits;
  const char* negativeSign = nl_langinfo_l(__N_SIGN_POSN, loc);
  info.negativeInParentheses = negativeSign && *negativeSign == 0;
  info.shortDate = info.isoDates ? "%Y-%m-%d" : widenYear(dateFormat);
  info.longDate = info.isoDates ? "%A, %B %-d, %Y" : longDateFor(info.shortDate);
  info.dateSeparator = separatorOf(dateFormat, u"/");
  const char* tfmt = nl_langinfo_l(T_FMT, loc);
  info.longTime = info.isoDates ? "%H:%M:%S" : (tfmt && *tfmt ? withoutModifiers(tfmt) : "%H:%M:%S");
  info.timeSeparator = separatorOf(info.longTime == "%r" ? "%I:%M:%S %p" : info.longTime, u":");
  for (int i = 0; i < 12; ++i) {
    info.months[i] = item(static_cast<nl_item>(MON_1 + i), loc);
    info.monthsShort[i] = item(static_cast<nl_item>(ABMON_1 + i), loc);
  }
  for (int i = 0; i < 7; ++i) {
    info.days[i] = item(static_cast<nl_item>(DAY_1 + i), loc);
    info.daysShort[i] = item(static_cast<nl_item>(ABDAY_1 + i), loc);
  }
  Text am = item(AM_STR, loc), pm = item(PM_STR, loc);
  if (!am.empty()) info.am = am;
  if (!pm.empty()) info.pm = pm;
  freelocale(loc);
  return info;
}

bool LocaleInfo::Exists(const std::string& name) {
  locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (!loc) return false;
  freelocale(loc);
  return true;
}

const LocaleInfo& LocaleInfo::Process() {
  static const LocaleInfo info = FromName("");
  return info;
}

}  // namespace velmora::engine
