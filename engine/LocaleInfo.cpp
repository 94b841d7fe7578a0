#include "engine/LocaleInfo.h"

#include <langinfo.h>
#include <locale.h>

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

}  // namespace

LocaleInfo LocaleInfo::FromName(const std::string& name) {
  LocaleInfo info;
  info.name = name;
  locale_t loc = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (!loc) loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (!loc) return info;
  const char* dfmt = nl_langinfo_l(D_FMT, loc);
  const std::string dateFormat = dfmt ? dfmt : "";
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
  info.shortDate = info.isoDates ? "%Y-%m-%d" : widenYear(dateFormat);
  const char* tfmt = nl_langinfo_l(T_FMT, loc);
  info.longTime = info.isoDates ? "%H:%M:%S" : (tfmt && *tfmt ? tfmt : "%H:%M:%S");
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

const LocaleInfo& LocaleInfo::Process() {
  static const LocaleInfo info = FromName("");
  return info;
}

}  // namespace velmora::engine
