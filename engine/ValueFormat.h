// Values as text: conversions the formula language uses (CStr, Val, ...),
// the shown form of database fields by value type, and Format's named and
// custom formats, all following a LocaleInfo.
#pragma once

#include <optional>

#include "engine/LocaleInfo.h"
#include "engine/Value.h"

namespace velmora::engine {

// The number a value stands for: numbers, currency, booleans (True is -1),
// dates (their serial), and strings that read whole as a number ("12.5",
// " -3 ", "1e3"). nullopt for Null, Error and other strings.
std::optional<double> NumberOf(const Value& v);

// CStr: numbers in general form with the locale's decimal sign, currency
// likewise, dates in general date form, booleans "True"/"False", Null "".
Text TextOf(const Value& v, const LocaleInfo& locale);

// Orders two values for sorting and grouping: Null first, then numbers
// (currency, booleans and dates by number), then strings ignoring case.
// Returns <0, 0, >0.
int CompareForOrder(const Value& a, const Value& b);

// Access's General Number: up to 15 significant digits, no grouping,
// exponent form ("1.5E+20") for very large and very small values.
Text GeneralNumber(double d, const LocaleInfo& locale);
// Fixed decimals, rounded half away from zero, optionally grouped.
Text FixedNumber(double d, int decimals, bool group, const LocaleInfo& locale);
// The locale's currency form with two decimals: "$1,234.50", "-$3.00".
Text CurrencyText(double d, const LocaleInfo& locale);
// Dates: "General Date", "Short Date", "Medium Date", "Long Date",
// "Short Time", "Medium Time", "Long Time".
Text DateText(double serial, const char* namedFormat, const LocaleInfo& locale);

// How a database field of valueType shows v: currency with two decimals and
// the symbol, dates (10) as short dates, times (11) as long times,
// date-times (16) as general dates, numbers in general form, booleans
// Yes/No, strings and memos whole, blobs as "[binary]". Null shows "".
Text ShowFieldValue(const Value& v, int valueType, const LocaleInfo& locale);
// How a formula's value shows with no format: as TextOf, but booleans
// "True"/"False" and errors "#Error".
Text ShowValue(const Value& v, const LocaleInfo& locale);

// Format(v, format): v in Access's named or custom format, as the Format
// property shows it (engine/format/DisplayFormat.h). Null gives Null unless
// the format has a section for it; an error stays that error.
Value FormatValue(const Value& v, const Text& format, const LocaleInfo& locale);

}  // namespace velmora::engine
