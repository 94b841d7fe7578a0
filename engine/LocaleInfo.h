// What value formatting takes from a locale: decimal and thousands
// separators, the currency symbol and its place, date and time formats,
// month and day names.
#pragma once

#include <array>
#include <string>

#include "base/Text.h"

namespace velmora::engine {

struct LocaleInfo {
  std::string name;           // as asked for ("" for the process environment)
  bool isoDates = false;      // C and POSIX: dates and times in ISO 8601 form
  Text decimal = u".";
  Text thousands;             // "" when the locale groups no digits
  Text currencySymbol;        // "" when the locale has none
  bool symbolBefore = true;   // "$1.00" rather than "1.00 €"
  bool symbolSpace = false;   // a space between symbol and amount
  // Amounts of money (the Currency and Euro formats): their own separators
  // (the number's when the locale has none), the decimals the locale gives
  // them, and a negative amount in parentheses rather than after a minus.
  Text moneyDecimal = u".";
  Text moneyThousands;
  int moneyDecimals = 2;
  bool negativeInParentheses = false;
  std::string shortDate;      // strftime-like pattern (see ValueFormat.cpp)
  std::string longTime;
  std::string longDate;       // the weekday, the day, the month's name and the year
  Text dateSeparator = u"/";  // what "/" shows in a custom date format
  Text timeSeparator = u":";  // what ":" shows in a custom time format
  std::array<Text, 12> months, monthsShort;
  std::array<Text, 7> days, daysShort;  // Sunday first
  Text am = u"AM", pm = u"PM";

  // The locale of that name; "" takes it from the environment (LC_ALL,
  // LC_* and LANG, as setlocale does). An unknown name gives the C locale.
  static LocaleInfo FromName(const std::string& name);
  // Whether the system has a locale of that name (velmora-render --locale
  // refuses one it does not have rather than printing in the C locale).
  static bool Exists(const std::string& name);
  // The process environment's locale, read once.
  static const LocaleInfo& Process();
};

}  // namespace velmora::engine
