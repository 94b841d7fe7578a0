// Access date literals: the text between the #s of #11/1/2014#, read the one
// way Access reads it in filters, expressions and SQL. The converter checks
// a filter's dates with it, the engine's formula parser turns them into date
// serials, and the Access SQL translation writes them as ISO text.
#pragma once

#include <optional>

#include "base/Text.h"

namespace velmora::sqlgate {

// The calendar date and time of day a date literal gives. A literal holding
// a time alone is on 30 December 1899, the day Access counts dates from.
struct AccessDate {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
  bool hasTime = false;

  bool operator==(const AccessDate&) const = default;
};

// Reads literal (without its #s) as Access does, whatever the locale:
//   numeric dates month first:  11/1/2014, 11-1-14
//   year first:                 2014-11-01, 2014/11/1
//   month names (full or the first three letters, any case):
//                               01-Nov-14, 1 Nov 2014, November 1, 2014
// followed by an optional time h:mm or h:mm:ss with an optional AM or PM
// ("10:30 PM", "22:30"; "10 PM" with AM or PM only), or a time alone.
// Two-digit years 00-29 are 2000 to 2029, 30-99 are 1930 to 1999. Dates
// are separated by "/", "-", ".", "," or blanks. nullopt when the text is
// no date: an impossible day (2/29/2001), month (13/1/2014) or time
// (25:00), a year before 100, a date without its year (11/1), or anything
// else.
std::optional<AccessDate> ReadAccessDate(TextView literal);

// The ISO text of a date: "yyyy-mm-dd", and " hh:mm:ss" after it when the
// literal gave a time.
Text IsoText(const AccessDate& date);

}  // namespace velmora::sqlgate
