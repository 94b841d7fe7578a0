// Access date serials: days since 1899-12-30, the time of day as the
// fraction (negative serials count back, the fraction still adds time).
#pragma once

#include <optional>

namespace velmora::engine {

struct CivilDateTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
};

// The serials Access holds as dates: 1 January 100 to 31 December 9999.
constexpr double kFirstDateSerial = -657434.0;
constexpr double kLastDateSerial = 2958465.999988426;  // 9999-12-31 23:59:59
// Whether serial is a date Access can hold (NaN is not).
inline bool InDateRange(double serial) { return serial >= kFirstDateSerial && serial < 2958466.0; }

// The serial of a calendar date and time. Months and days out of range
// roll over (month 13 is January of the next year, day 0 the last day of
// the month before), as DateSerial does.
double ToSerial(const CivilDateTime& when);
// The calendar date and time of a serial, to the nearest second. A serial
// outside InDateRange is taken as the nearest end of the range: callers
// refuse such dates first; this only keeps the arithmetic defined.
CivilDateTime FromSerial(double serial);
// Whole days of a serial (the date part) and its time as seconds of the day
// (clamped to the range as FromSerial is).
long long SerialDay(double serial);
int SerialSeconds(double serial);
// 1 Sunday .. 7 Saturday.
int WeekdayOf(double serial);
// The serial of the process clock now, local time.
double NowSerial();
// The day of a "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss[.fff]]", "hh:mm[:ss]",
// "m/d/yyyy" or "m/d/yyyy hh:mm[:ss]" text (also ISO "T"), or nullopt.
std::optional<double> ParseDateText(const char* begin, const char* end);

}  // namespace velmora::engine
