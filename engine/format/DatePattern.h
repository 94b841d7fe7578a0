// A custom date and time section compiled once: c d dd ddd dddd ddddd
// dddddd w ww m mm mmm mmmm q y yy yyyy h hh n nn s ss ttttt, AM/PM am/pm
// A/P a/p AMPM, the date separator / and the time separator :, literal text.
// m and mm right after an hour or right before a second are minutes.
#pragma once

#include <vector>

#include "engine/LocaleInfo.h"
#include "engine/format/FormatPieces.h"

namespace velmora::engine::format {

class DatePattern {
 public:
  explicit DatePattern(const Section& section);

  // The date of serial (an Access date serial within the years 100 to 9999).
  Text Show(double serial, const LocaleInfo& locale) const;

  // Whether a section reads as a date: it has a date or time letter and no
  // digit placeholder.
  static bool IsDateSection(const Section& section);

 private:
  enum class Kind {
    Literal, DateSeparator, TimeSeparator, GeneralDate, Day, Day2, WeekdayShort, WeekdayLong, ShortDate, LongDate,
    Weekday, Week, Month, Month2, MonthShort, MonthLong, Quarter, DayOfYear, Year2, Year4, Hour, Hour2, Minute,
    Minute2, Second, Second2, LongTime, AmPm, AmPmLower, AP, APLower, LocaleAmPm
  };
  struct Item {
    Kind kind;
    Text text = {};  // Literal only
  };
  std::vector<Item> items_;
  bool twelveHour_ = false;
};

}  // namespace velmora::engine::format
