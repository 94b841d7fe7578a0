/*
 * Implements the functions a formula can call and the table that finds them by folded name. An
 * entry carries the argument limits, a kind and an implementation, which the evaluator calls once
 * the count fits. Most entries are wrapped in AfterArguments, which evaluates the arguments in
 * order and stops at the first Error, so the functions behind it see no Error values. The others
 * take the raw call, because they choose what to evaluate, want an Error or Null as a value, or
 * leave the work to the context. Page, clock and locale come with the call; the functions keep no
 * state.
 */
#include "engine/formula/FormulaFunctions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/NumberText.h"
#include "engine/DateSerial.h"
#include "engine/ValueFormat.h"
#include "engine/formula/FormulaEval.h"
#include "engine/formula/Operators.h"
#include "sqlgate/AccessDate.h"

namespace velmora::engine::formula {

Text FunctionArguments::TextAt(std::size_t i) const { return TextOf(values[i], call.locale); }

// The name comes from the node, so a template behind several entries, such as EndOfText for Left
// and Right, reports the one the formula called.
const Text& FunctionArguments::Name() const { return call.node.name; }

namespace {

// ------------------------------------------------------------ shared readings

Value nullUse(const Text& fn) { return Value::Err(u"invalid use of Null in " + fn); }

// The serial of a value used as a date; nullopt for a value that is none,
// numbers beyond the years 100 to 9999 included.
std::optional<double> dateOf(const Value& v) {
  if (v.kind == ValueKind::Date || v.kind == ValueKind::Number || v.kind == ValueKind::Currency) {
    auto n = NumberOf(v);
    if (n && !InDateRange(*n)) return std::nullopt;
    return n;
  }
  if (v.kind == ValueKind::String) {
    // The general date reader goes first and the Access literal reader is a fallback, so a text
    // that both can read takes the meaning of the first.
    auto d = ParseDateTextValue(toUtf8(v.text));
    if (d) return d;
    // Month names as Access reads them in a date literal ("July 4, 1996").
    if (auto a = sqlgate::ReadAccessDate(trimSpaces(v.text)))
      return ToSerial({a->year, a->month, a->day, a->hour, a->minute, a->second});
  }
  return std::nullopt;
}

std::optional<std::int64_t> lengthArgument(const Value& v) {
  auto d = NumberOf(v);
  // The range is tested before rounding, so -0.4 is refused rather than rounded to 0.
  if (!d || !(*d >= 0 && *d <= 2e9)) return std::nullopt;  // NaN too
  return static_cast<std::int64_t>(RoundHalfEven(*d));
}

// The compare argument i of InStr, InStrRev and Replace: 0 matches case
// exactly, the others ignore it; without one, byDefault says (InStr takes
// the database's text comparison, InStrRev and Replace a binary one).
bool ignoresCase(const FunctionArguments& a, std::size_t i, bool byDefault) {
  if (a.size() <= i || a[i].isNull()) return byDefault;
  auto mode = NumberOf(a[i]);
  // Only a number equal to 0 asks for exact case; a mode that does not read as a number ignores
  // case, like the other modes.
  return !(mode && *mode == 0);
}

// Runs Implementation on the values of the call's arguments, evaluated in
// order; the first Error among them is the call's value.
template <Value (*Implementation)(const FunctionArguments&)>
Value AfterArguments(const FunctionCall& call) {
  // The values live in this frame and the span handed on points into them, so an implementation
  // must not keep its FunctionArguments after it returns.
  std::array<Value, kMaxFunctionArguments> values;
  const std::size_t count = call.node.args.size();
  // The loop writes values[i] without a check of its own, so this test must stand before it.
  if (count > kMaxFunctionArguments) return Value::Err(u"too many arguments to " + call.node.name);
  for (std::size_t i = 0; i < count; ++i) {
    values[i] = Evaluate(*call.node.args[i], call.context);
    // The arguments after the first Error are not evaluated. The move is spelled out because an
    // array element, unlike a plain local variable, is not moved by return itself.
    if (values[i].isError()) return std::move(values[i]);
  }
  return Implementation(FunctionArguments{std::span<const Value>(values.data(), count), call});
}

// ------------------------------------------------------------ calls that choose what to evaluate

// IIf evaluates the condition and only the branch it picks; without a
// false part, a condition that does not hold gives Null.
Value Iif(const FunctionCall& call) {
  const Value condition = Evaluate(*call.node.args[0], call.context);
  if (condition.isError()) return condition;
  // Null and text have no truth value and count as not holding: IIf(Null, 1, 2) gives 2.
  auto t = TruthOf(condition);
  const bool holds = t && *t;
  if (!holds && call.node.args.size() < 3) return Value::Null();
  return Evaluate(*call.node.args[holds ? 1 : 2], call.context);
}

// IsError takes its argument's Error as a value, as IsNull takes Null.
Value IsError(const FunctionCall& call) {
  return Value::Bool(Evaluate(*call.node.args[0], call.context).isError());
}

// Choose(index, first, second, ...): the choice the index (rounded to a
// whole number) names, evaluated alone; Null for an index outside the list
// or Null.
Value Choose(const FunctionCall& call) {
  const Value index = Evaluate(*call.node.args[0], call.context);
  if (index.isError() || index.isNull()) return index;
  auto n = NumberOf(index);
  if (!n) return Value::Err(u"type mismatch in Choose");
  const double k = RoundHalfEven(*n);
  // args[0] is the index itself, so the choices are args[1] to args[size - 1] and k needs no
  // shift: Choose(2, "a", "b") has size 3, and k = 2 picks "b".
  if (!(k >= 1 && k < static_cast<double>(call.node.args.size()))) return Value::Null();
  return Evaluate(*call.node.args[static_cast<std::size_t>(k)], call.context);
}

// Switch(condition, value, ...): the value of the first condition that
// holds, evaluated alone; Null when none holds.
Value Switch(const FunctionCall& call) {
  const auto& args = call.node.args;
  // With an odd count, args[i + 1] would read past the end for the last condition.
  if (args.size() % 2 != 0) return Value::Err(u"Switch takes conditions and values in pairs");
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const Value condition = Evaluate(*args[i], call.context);
    // An Error in a condition ends the search, while Null or False moves on to the next pair.
    // Conditions after the first that holds are not evaluated.
    if (condition.isError()) return condition;
    auto t = TruthOf(condition);
    if (t && *t) return Evaluate(*args[i + 1], call.context);
  }
  return Value::Null();
}

// SubreportValue("subreport", "control"): what the run's subreport shows.
Value SubreportValue(const FunctionCall& call) { return call.context.SubreportControl(call.node); }

// IsNull takes an Error argument as a value (it is not Null).
Value IsNull(const FunctionCall& call) {
  return Value::Bool(Evaluate(*call.node.args[0], call.context).isNull());
}

// Sum, Count, Avg, Min, Max: the run's total for this call.
Value Aggregate(const FunctionCall& call) {
  // The table lets Count come without an argument for the sake of Count(*), which countAll marks;
  // a bare Count() ends in the Error below. The context gets the node, not the value of its
  // argument, as the total belongs to a scope and not to one evaluation.
  if (call.node.args.size() == 1 || call.node.countAll) return call.context.Aggregate(call.node);
  return Value::Err(u"Count needs an argument or *");
}

// ------------------------------------------------------------ page and clock

Value PageNumber(const FunctionArguments& a) {
  return Value::Num(static_cast<double>(a.call.context.page.pageNumber));
}
Value TotalPageCount(const FunctionArguments& a) {
  return Value::Num(static_cast<double>(a.call.context.page.totalPageCount));
}
// A serial holds the day in its whole part and the time in its fraction, so 45000.75 gives 45000,
// midnight of that day. The clock is the context's now, which Date, Time and Now share, so they
// agree within one context.
Value CurrentDate(const FunctionArguments& a) { return Value::DateSerial(std::floor(a.call.context.now)); }
Value CurrentTime(const FunctionArguments& a) {
  // What is left after the whole day is the time alone: 0.75 for 45000.75, which is 18:00.
  return Value::DateSerial(a.call.context.now - std::floor(a.call.context.now));
}
Value Now(const FunctionArguments& a) { return Value::DateSerial(a.call.context.now); }

// ------------------------------------------------------------ values in general

Value ToText(const FunctionArguments& a) {
  const LocaleInfo& loc = a.call.locale;
  if (a[0].isNull()) return Value::Str(u"");
  // The kind of the second argument decides: a text is a format and applies to a value of any kind
  // but Null, which has returned above; a number is a count of decimals and matters only for
  // numbers.
  if (a.size() == 2 && a[1].kind == ValueKind::String) return FormatValue(a[0], a[1].text, loc);
  if (a[0].kind == ValueKind::String) return a[0];
  if (a[0].kind == ValueKind::Boolean) return Value::Str(a[0].boolean ? u"True" : u"False");
  if (a[0].kind == ValueKind::Date) return Value::Str(DateText(a[0].number, "Short Date", loc));
  int decimals = 2;
  if (a.size() == 2) {
    auto d = NumberOf(a[1]);
    if (!d || !(*d >= 0 && *d <= 15)) return Value::Err(u"bad number of decimals in ToText");
    // The count is cut, not rounded: 2.9 gives 2 decimals.
    decimals = static_cast<int>(*d);
  }
  // Null, text, True/False and dates have returned above and Errors stop in AfterArguments. That
  // leaves the numeric kinds, so the result of NumberOf is used without a test.
  return Value::Str(FixedNumber(*NumberOf(a[0]), decimals, true, loc));
}

// The replacement is evaluated even when the value is not Null, so an Error in it becomes the
// result. Without a replacement, Null becomes an empty text, not 0.
Value Nz(const FunctionArguments& a) { return a[0].isNull() ? (a.size() > 1 ? a[1] : Value::Str(u"")) : a[0]; }

Value IsNumeric(const FunctionArguments& a) {
  // NumberOf also reads a date, as its serial, so dates must be ruled out by kind.
  return Value::Bool(a[0].kind != ValueKind::Date && !a[0].isNull() && NumberOf(a[0]).has_value());
}

Value IsDate(const FunctionArguments& a) {
  return Value::Bool(a[0].kind == ValueKind::Date ||
                     (a[0].kind == ValueKind::String && ParseDateTextValue(toUtf8(a[0].text))));
}

Value Format(const FunctionArguments& a) {
  if (a.size() == 1) return a[0].isNull() ? a[0] : Value::Str(a.TextAt(0));
  // A Null format acts like a missing one. With a format, a Null value is still handed on, since a
  // format can have a section of its own for Null.
  if (a[1].isNull()) return a[0].isNull() ? a[0] : Value::Str(a.TextAt(0));
  return FormatValue(a[0], a.TextAt(1), a.call.locale);
}

// x Between low And high.
Value Between(const FunctionArguments& a) {
  // Both limits belong to the range and must come in order: Between(5, 10, 1) is False. The two
  // answers are joined with three-valued "and", so a Null limit does not always give Null: 0
  // between 1 and Null is False, while 5 between 1 and Null is Null.
  Value lo = CompareValues(u">=", a[0], a[1]);
  Value hi = CompareValues(u"<=", a[0], a[2]);
  return ApplyBinary(u"and", lo, hi, a.call.locale);
}

// ------------------------------------------------------------ dates

// Year, Month, Day, Hour, Minute, Second of a date: Null stays Null.
template <int CivilDateTime::*Part>
Value DatePartOf(const FunctionArguments& a) {
  if (a[0].isNull()) return Value::Null();
  auto d = dateOf(a[0]);
  if (!d) return Value::Err(u"type mismatch in " + a.Name());
  // Part names the member of CivilDateTime to read, so the six entries from Year to Second share
  // this body.
  return Value::Num(FromSerial(*d).*Part);
}

Value Weekday(const FunctionArguments& a) {
  if (a[0].isNull()) return Value::Null();
  auto d = dateOf(a[0]);
  if (!d) return Value::Err(u"type mismatch in " + a.Name());
  int first = 1;
  if (a.size() == 2 && !a[1].isNull()) {
    auto fd = NumberOf(a[1]);
    if (!fd || !(*fd >= 0 && *fd <= 7)) return Value::Err(u"bad first day of week in Weekday");
    first = *fd == 0 ? 1 : static_cast<int>(*fd);
  }
  // WeekdayOf counts Sunday as 1, and the 7 keeps the difference from going negative. With Monday
  // first (first = 2), a Sunday gives (1 - 2 + 7) % 7 + 1 = 7 and a Monday gives 1.
  return Value::Num(((WeekdayOf(*d) - first + 7) % 7) + 1);
}

// Interval codes of DateAdd, DateDiff and DatePart.
enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second, Bad };

// Codes match whole, after trimming and folding. Mind the close ones: "m" is months and "n"
// minutes, "y" is the day of the year and "yyyy" the year, "w" is a weekday and "ww" a week.
// Anything else is Bad, which the callers turn into an Error.
Interval intervalOf(const Value& v) {
  const Text t = foldCase(trimSpaces(v.text));
  if (t == u"yyyy") return Interval::Year;
  if (t == u"q") return Interval::Quarter;
  if (t == u"m") return Interval::Month;
  if (t == u"y") return Interval::DayOfYear;
  if (t == u"d") return Interval::Day;
  if (t == u"w") return Interval::Weekday;
  if (t == u"ww") return Interval::Week;
  if (t == u"h") return Interval::Hour;
  if (t == u"n") return Interval::Minute;
  if (t == u"s") return Interval::Second;
  return Interval::Bad;
}

double addMonths(double serial, long long months) {
  CivilDateTime c = FromSerial(serial);
  // Months count from 0 here, so that division gives the year and the remainder the month.
  long long m = c.month - 1 + months;
  // Division is made to round down for negative totals too. January less one month has m = -1: (-1
  // - 11) / 12 = -1 goes to the year before, and the remainder below gives ((-1 % 12) + 12) % 12 +
  // 1 = 12, December.
  int year = c.year + static_cast<int>(m >= 0 ? m / 12 : (m - 11) / 12);
  int month = static_cast<int>(((m % 12) + 12) % 12) + 1;
  // The day is kept, or the last day of a shorter month.
  CivilDateTime first{year, month + 1, 0, 0, 0, 0};
  // Day 0 of the following month stands for the last day of this one. This counts on ToSerial
  // carrying a day 0 and, for December, a month 13. So 31 January plus one month gives 28 or 29
  // February, and the time of day stays in c untouched.
  const int lastDay = FromSerial(ToSerial(first)).day;
  c.year = year;
  c.month = month;
  if (c.day > lastDay) c.day = lastDay;
  return ToSerial(c);
}

// How many of each interval the years 100 to 9999 span, rounded up: a
// DateAdd of more can only overflow, and refusing it first keeps the
// arithmetic below within integers.
double intervalsInDateRange(Interval i) {
  switch (i) {
    case Interval::Year: return 10000;
    case Interval::Quarter: return 40000;
    case Interval::Month: return 120000;
    case Interval::Week: return 530000;
    case Interval::Hour: return 8.8e7;
    case Interval::Minute: return 5.3e9;
    case Interval::Second: return 3.2e11;
    // Covers Day, DayOfYear and Weekday, which all move by single days: 9900 years of about 365.25
    // days are some 3.62 million.
    default: return 3.7e6;  // days
  }
}

// DateAdd(interval, number, date).
Value DateAdd(const FunctionArguments& a) {
  const Value& interval = a[0];
  const Value& number = a[1];
  const Value& date = a[2];
  // Null comes first, so an unknown interval goes unreported when the number or the date is Null.
  if (number.isNull() || date.isNull()) return Value::Null();
  auto n = NumberOf(number);
  auto d = dateOf(date);
  if (!n || !d) return Value::Err(u"type mismatch in DateAdd");
  const Interval unit = intervalOf(interval);
  if (unit == Interval::Bad) return Value::Err(u"unknown interval '" + interval.text + u"' in DateAdd");
  // Fractions are dropped toward zero: 1.9 adds 1 and -1.9 takes off 1.
  const double whole = std::trunc(*n);
  // Must stay ahead of the cast, since converting a double beyond the range of long long is
  // undefined. The test is negated so that a NaN is refused as well.
  if (!(std::fabs(whole) <= intervalsInDateRange(unit)))
    return Value::Err(u"Overflow: the date is outside the years 100 to 9999");
  const long long k = static_cast<long long>(whole);
  switch (unit) {
    case Interval::Year: return Value::DateSerial(addMonths(*d, k * 12));
    case Interval::Quarter: return Value::DateSerial(addMonths(*d, k * 3));
    case Interval::Month: return Value::DateSerial(addMonths(*d, k));
    case Interval::DayOfYear:
    case Interval::Day:
    // All three codes add calendar days; Weekday does not skip weekends.
    case Interval::Weekday: return Value::DateSerial(*d + static_cast<double>(k));
    case Interval::Week: return Value::DateSerial(*d + 7.0 * static_cast<double>(k));
    case Interval::Hour:
    case Interval::Minute:
    case Interval::Second: {
      const long long seconds = unit == Interval::Hour ? 3600 : unit == Interval::Minute ? 60 : 1;
      CivilDateTime c = FromSerial(*d);
      // The time is counted in whole seconds of the day, because a step such as 1/86400 of a day
      // has no exact binary form.
      long long total = static_cast<long long>(c.hour) * 3600 + c.minute * 60LL + c.second + k * seconds;
      // Rounds down, so that the rest is a time within a day. 00:30 less one hour has total = 1800
      // - 3600 = -1800; dayShift = (-1800 - 86399) / 86400 = -1, and the total becomes 84600,
      // which is 23:30 of the day before.
      const long long dayShift = total >= 0 ? total / 86400 : (total - 86399) / 86400;
      total -= dayShift * 86400;
      c.day += static_cast<int>(dayShift);  // within the range's 3.7 million days
      c.hour = static_cast<int>(total / 3600);
      c.minute = static_cast<int>(total / 60 % 60);
      c.second = static_cast<int>(total % 60);
      // c.day may now lie outside its month, such as 0 or 32; ToSerial has to carry it into the
      // neighbouring month.
      return Value::DateSerial(ToSerial(c));
    }
    case Interval::Bad: break;
  }
  return Value::Err(u"unknown interval '" + interval.text + u"' in DateAdd");
}

// The tolerance keeps a serial that arithmetic left a hair below midnight on its day:
// 44999.9999999999 counts as 45000. It amounts to less than a tenth of a millisecond.
long long dayNumber(double serial) { return static_cast<long long>(std::floor(serial + 1e-9)); }

// DateDiff(interval, from, to).
Value DateDiff(const FunctionArguments& args) {
  const Value& interval = args[0];
  const Value& a = args[1];
  const Value& b = args[2];
  if (a.isNull() || b.isNull()) return Value::Null();
  auto x = dateOf(a), y = dateOf(b);
  if (!x || !y) return Value::Err(u"type mismatch in DateDiff");
  const CivilDateTime p = FromSerial(*x), q = FromSerial(*y);
  // Rounding to whole seconds first keeps the binary fraction of a serial from moving a time
  // across an hour or minute boundary.
  auto seconds = [](double s) { return std::llround(s * 86400.0); };
  switch (intervalOf(interval)) {
    // Boundaries are counted, not time passed: 31 December to 1 January is one year, and the same
    // holds for quarters and months.
    case Interval::Year: return Value::Num(q.year - p.year);
    // Quarters are numbered through the years: November 2023 is 2023 * 4 + 3 = 8095 and February
    // 2024 is 2024 * 4 + 0 = 8096, a difference of 1.
    case Interval::Quarter: return Value::Num((q.year * 4 + (q.month - 1) / 3) - (p.year * 4 + (p.month - 1) / 3));
    case Interval::Month: return Value::Num((q.year * 12 + q.month) - (p.year * 12 + p.month));
    case Interval::DayOfYear:
    case Interval::Day: return Value::Num(static_cast<double>(dayNumber(*y) - dayNumber(*x)));
    // Whole weeks between the dates, whatever weekday they fall on: 13 days give 1, and -13 days
    // give -1, as the division cuts toward zero.
    case Interval::Weekday: return Value::Num(static_cast<double>((dayNumber(*y) - dayNumber(*x)) / 7));
    case Interval::Week: {
      // Sundays crossed.
      auto weekStart = [](double s) { return dayNumber(s) - (WeekdayOf(s) - 1); };
      // Each side is moved back to the Sunday on or before it, so the difference is a multiple of
      // 7. Saturday to the next day gives 1, and Sunday to the Saturday after it gives 0.
      return Value::Num(static_cast<double>((weekStart(*y) - weekStart(*x)) / 7));
    }
    // Hours are numbered from serial 0 and then subtracted, so 10:59 to 11:01 gives 1 although two
    // minutes passed. Dividing the difference instead would give 0.
    case Interval::Hour: return Value::Num(static_cast<double>(seconds(*y) / 3600 - seconds(*x) / 3600));
    case Interval::Minute: return Value::Num(static_cast<double>(seconds(*y) / 60 - seconds(*x) / 60));
    case Interval::Second: return Value::Num(static_cast<double>(seconds(*y) - seconds(*x)));
    case Interval::Bad: break;
  }
  return Value::Err(u"unknown interval '" + interval.text + u"' in DateDiff");
}

// DatePart(interval, date).
Value DatePart(const FunctionArguments& a) {
  const Value& interval = a[0];
  const Value& date = a[1];
  if (date.isNull()) return Value::Null();
  auto d = dateOf(date);
  if (!d) return Value::Err(u"type mismatch in DatePart");
  const CivilDateTime c = FromSerial(*d);
  const double jan1 = ToSerial({c.year, 1, 1, 0, 0, 0});
  switch (intervalOf(interval)) {
    case Interval::Year: return Value::Num(c.year);
    case Interval::Quarter: return Value::Num((c.month - 1) / 3 + 1);
    case Interval::Month: return Value::Num(c.month);
    case Interval::DayOfYear: return Value::Num(static_cast<double>(dayNumber(*d) - dayNumber(jan1) + 1));
    case Interval::Day: return Value::Num(c.day);
    case Interval::Weekday: return Value::Num(WeekdayOf(*d));
    case Interval::Week: {
      // Week 1 holds 1 January and weeks start on Sunday, so the offset counts from the Sunday on
      // or before 1 January. If that day is a Wednesday (4), Saturday 4 January has 3 + 3 = 6,
      // week 1, and Sunday 5 January has 7, week 2.
      const long long offset = dayNumber(*d) - dayNumber(jan1) + (WeekdayOf(jan1) - 1);
      return Value::Num(static_cast<double>(offset / 7 + 1));
    }
    case Interval::Hour: return Value::Num(c.hour);
    case Interval::Minute: return Value::Num(c.minute);
    case Interval::Second: return Value::Num(c.second);
    case Interval::Bad: break;
  }
  return Value::Err(u"unknown interval '" + interval.text + u"' in DatePart");
}

// DateSerial and TimeSerial: three whole numbers, Null when one is Null.
bool serialParts(const FunctionArguments& a, int (&parts)[3], Value& early) {
  // All three are tested for Null before one is read as a number, so Null wins over a bad
  // argument: DateSerial("x", Null, 1) gives Null. When the result is false, early is the value to
  // return and parts must not be used.
  for (std::size_t i = 0; i < 3; ++i) {
    if (a[i].isNull()) {
      early = Value::Null();
      return false;
    }
  }
  for (int i = 0; i < 3; ++i) {
    auto d = NumberOf(a[static_cast<std::size_t>(i)]);
    // The limit keeps the cast to int defined and lets callers pass months or days well outside
    // the calendar; a NaN fails it too.
    if (!d || !(std::fabs(*d) <= 1e6)) {
      early = Value::Err(u"bad argument to " + a.Name());
      return false;
    }
    parts[i] = static_cast<int>(RoundHalfEven(*d));
  }
  return true;
}

Value DateSerialOf(const FunctionArguments& a) {
  int p[3];
  Value early;
  if (!serialParts(a, p, early)) return early;
  int y = p[0];
  // Years of one or two digits get a century: 0 to 29 become 2000 to 2029, and 30 to 99 become
  // 1930 to 1999. Others stand as given.
  if (y >= 0 && y < 30) y += 2000;
  else if (y >= 30 && y < 100) y += 1900;
  // A month of 13 or a day of 0 is left to ToSerial to carry. A result outside the years 100 to
  // 9999 turns into an Error in the evaluator, which tests the dates that calls return.
  return Value::DateSerial(ToSerial({y, p[1], p[2], 0, 0, 0}));
}

Value TimeSerialOf(const FunctionArguments& a) {
  int p[3];
  Value early;
  if (!serialParts(a, p, early)) return early;
  // Computed in doubles, since a million hours times 3600 does not fit an int. Minutes and seconds
  // may pass 59: TimeSerial(1, 90, 0) is 9000 seconds, 2:30.
  const double secs = p[0] * 3600.0 + p[1] * 60.0 + p[2];
  return Value::DateSerial(secs / 86400.0);
}

// ------------------------------------------------------------ text

// Left and Right: the first or last n characters.
template <bool FromLeft>
Value EndOfText(const FunctionArguments& a) {
  if (a[0].isNull()) return Value::Null();
  auto n = lengthArgument(a[1]);
  if (!n) return Value::Err(u"bad length in " + a.Name());
  const Text s = a.TextAt(0);
  // A length beyond the text takes all of it. The limit also keeps s.size() - k from wrapping
  // around, as both are unsigned.
  const std::size_t k = std::min<std::size_t>(s.size(), static_cast<std::size_t>(*n));
  return Value::Str(FromLeft ? s.substr(0, k) : s.substr(s.size() - k));
}

Value Mid(const FunctionArguments& a) {
  if (a[0].isNull()) return Value::Null();
  auto start = lengthArgument(a[1]);
  // Positions count from 1, so 0 is refused here although lengthArgument lets it through.
  if (!start || *start < 1) return Value::Err(u"bad start in Mid");
  const Text s = a.TextAt(0);
  // Settled before substr is reached, so that its position does not lie past the end of the text.
  if (static_cast<std::size_t>(*start) > s.size()) return Value::Str(u"");
  // Stands for the rest of the text when no length is given; substr also cuts a longer length at
  // the end.
  std::size_t len = Text::npos;
  if (a.size() == 3) {
    auto l = lengthArgument(a[2]);
    if (!l) return Value::Err(u"bad length in Mid");
    len = static_cast<std::size_t>(*l);
  }
  return Value::Str(s.substr(static_cast<std::size_t>(*start) - 1, len));
}

Value Len(const FunctionArguments& a) {
  // Counts UTF-16 units, so a character stored as a surrogate pair counts as 2. A value that is no
  // text is measured by its text in the run's locale.
  return a[0].isNull() ? Value::Null() : Value::Num(static_cast<double>(a.TextAt(0).size()));
}

// InStr([start,] text, find [, compare]): compare 0 matches case exactly.
Value InStr(const FunctionArguments& a) {
  std::size_t first = 0;
  std::int64_t start = 1;
  // The optional start stands before the text, so with three or more arguments a first one that is
  // not text is taken as the start, and the text and find move up by one.
  if (a.size() >= 3 && a[0].kind != ValueKind::String) {
    if (a[0].isNull()) return nullUse(u"InStr");
    auto s = lengthArgument(a[0]);
    if (!s || *s < 1) return Value::Err(u"bad start in InStr");
    start = *s;
    first = 1;
  }
  const bool binary = !ignoresCase(a, 3, true);
  if (a[first].isNull() || a[first + 1].isNull()) return Value::Null();
  const Text hay = a.TextAt(first), needle = a.TextAt(first + 1);
  // A start one past the end is still allowed: an empty find is reported there, and any other is
  // not found.
  if (static_cast<std::size_t>(start) > hay.size() + 1) return Value::Num(0);
  if (needle.empty()) return Value::Num(static_cast<double>(start));
  // Offsets count from 0 and positions from 1, hence start - 1 on the way in and at + 1 on the way
  // out: "b" in "abc" is found at 1 and reported as 2, which leaves 0 free for "not found".
  const std::size_t at = binary ? findExact(hay, needle, static_cast<std::size_t>(start - 1))
                                : findIgnoreCase(hay, needle, static_cast<std::size_t>(start - 1));
  return Value::Num(at == Text::npos ? 0.0 : static_cast<double>(at + 1));
}

// Trim, LTrim, RTrim: spaces off both ends, the start or the end.
template <bool Leading, bool Trailing>
Value TrimSpaces(const FunctionArguments& a) {
  if (a[0].isNull()) return Value::Null();
  Text s = a.TextAt(0);
  // For a text of blanks alone the search gives npos; min turns that into the full length, and all
  // of it goes. Tabs and line ends stay, as only the blank is looked for.
  if (Leading) s.erase(0, std::min(s.size(), s.find_first_not_of(u' ')));
  if (Trailing) {
    const std::size_t e = s.find_last_not_of(u' ');
    // Keeps up to and including the last character that is not a blank; npos means there is none,
    // and nothing is kept.
    s.erase(e == Text::npos ? 0 : e + 1);
  }
  return Value::Str(s);
}

// UCase and LCase.
template <bool Upper>
Value ChangeCase(const FunctionArguments& a) {
  if (a[0].isNull()) return Value::Null();
  Text s = a.TextAt(0);
  // Case changes one UTF-16 unit at a time, so the text keeps its length.
  for (auto& ch : s) ch = Upper ? upperCase(ch) : foldCase(ch);
  return Value::Str(s);
}

// Replace(text, find, with [, start [, count [, compare]]]): the text from
// start on (the part before it is left out, as Access does), with the first
// count (-1: every) places of find replaced; compare 1 ignores case.
Value Replace(const FunctionArguments& a) {
  if (a[0].isNull()) return Value::Null();
  // The compare argument, index 5, is left out of this test because ignoresCase reads Null there
  // as the default.
  for (std::size_t i = 1; i < a.size() && i < 5; ++i)
    if (a[i].isNull()) return nullUse(u"Replace");
  std::int64_t start = 1, count = -1;
  if (a.size() > 3) {
    auto s = lengthArgument(a[3]);
    if (!s || *s < 1) return Value::Err(u"bad start in Replace");
    start = *s;
  }
  if (a.size() > 4) {
    auto c = NumberOf(a[4]);
    // -1 is the one negative count allowed, and it stands for no limit. A fraction is cut below:
    // 2.9 replaces two places.
    if (!c || !(*c == -1 || (*c >= 0 && *c <= 2e9))) return Value::Err(u"bad count in Replace");
    count = static_cast<std::int64_t>(*c);
  }
  const bool binary = !ignoresCase(a, 5, false);
  const Text whole = a.TextAt(0), find = a.TextAt(1), with = a.TextAt(2);
  // An empty text ends here as well, since start is at least 1.
  if (static_cast<std::size_t>(start) > whole.size()) return Value::Str(u"");
  const Text s = whole.substr(static_cast<std::size_t>(start) - 1);
  // An empty find must not reach the loop: from would not move forward, and without a count the
  // loop would not end.
  if (find.empty() || count == 0) return Value::Str(s);
  Text out;
  std::size_t from = 0;
  for (std::int64_t done = 0; count < 0 || done < count; ++done) {
    const std::size_t at = binary ? findExact(s, find, from) : findIgnoreCase(s, find, from);
    if (at == Text::npos) break;
    out += s.substr(from, at - from) + with;
    // The search goes on behind the match in s, so text just put in is not searched again: "aaa"
    // with "aa" replaced by "a" gives "aa", not "a".
    from = at + find.size();
  }
  return Value::Str(out + s.substr(from));
}

Value Space(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(u"Space");
  auto n = lengthArgument(a[0]);
  // Caps the result well below the 2e9 characters that lengthArgument would let a formula ask for.
  if (!n || *n > 65535) return Value::Err(u"bad length in Space");
  return Value::Str(Text(static_cast<std::size_t>(*n), u' '));
}

Value Chr(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(u"Chr");
  auto n = NumberOf(a[0]);
  if (!n || *n < 0 || *n > 65535) return Value::Err(u"bad code in Chr");
  // The code becomes one UTF-16 unit as it stands, with no code page in between.
  return Value::Str(Text(1, static_cast<char16_t>(*n)));
}

Value Asc(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(u"Asc");
  const Text s = a.TextAt(0);
  if (s.empty()) return Value::Err(u"empty text in Asc");
  // The value is the first UTF-16 unit, which can go beyond 255: "€" gives 8364.
  return Value::Num(s[0]);
}

// ------------------------------------------------------------ conversions

// Val: the number at the start of a text, spaces ignored; 0 when none.
double valOf(const Text& text) {
  // Blanks and tabs are dropped throughout the text, not just at its start, so "1 2 3" reads as
  // 123. A character outside ASCII becomes "?", which ends the number.
  std::string s;
  for (char16_t c : text)
    if (c != u' ' && c != u'\t') s.push_back(c < 128 ? static_cast<char>(c) : '?');
  std::size_t i = 0;
  std::string digits;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) digits.push_back(s[i++]);
  bool dot = false;
  // A second point ends the number: "1.2.3" gives 1.2.
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || (s[i] == '.' && !dot))) {
    if (s[i] == '.') dot = true;
    digits.push_back(s[i++]);
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // An exponent counts only when a digit follows the letter and its optional sign, so j looks
    // ahead before anything is taken: "2e3x" gives 2000, while "2ex" gives 2.
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      digits += s.substr(i, j - i);
      i = j;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') digits.push_back(s[i++]);
    }
  }
  // With no digits collected, or a lone sign, strtod converts nothing and returns 0.
  return std::strtod(digits.c_str(), nullptr);
}

Value Val(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(u"Val");
  return Value::Num(valOf(a.TextAt(0)));
}

Value Str(const FunctionArguments& a) {
  if (a[0].isNull()) return Value::Null();
  auto n = NumberOf(a[0]);
  if (!n) return Value::Err(u"type mismatch in Str");
  // Uses the "C" locale and not the run's, so the separators of the report's locale stay out of
  // the text; CStr goes through TextAt and follows the run.
  Text s = GeneralNumber(*n, LocaleInfo::FromName("C"));
  // A number that is not negative gets a blank in the place of its sign: 5 gives " 5" and -5 gives
  // "-5".
  return Value::Str(*n >= 0 ? u" " + s : s);
}

Value CStr(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(u"CStr");
  return Value::Str(a.TextAt(0));
}

Value wholeConversion(const Value& v, double low, double high, const Text& fn) {
  if (v.isNull()) return nullUse(fn);
  auto d = NumberOf(v);
  if (!d) return Value::Err(u"type mismatch in " + fn);
  // Rounds first and tests the range afterwards: CInt takes 32767.4 as 32767, but 32767.6 becomes
  // 32768 and overflows.
  const double r = RoundHalfEven(*d);
  if (!(r >= low && r <= high)) return Value::Err(u"overflow in " + fn);
  return Value::Num(r);
}

Value CInt(const FunctionArguments& a) { return wholeConversion(a[0], -32768, 32767, u"CInt"); }
Value CLng(const FunctionArguments& a) { return wholeConversion(a[0], -2147483648.0, 2147483647.0, u"CLng"); }

Value CDbl(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(u"CDbl");
  auto n = NumberOf(a[0]);
  if (!n) return Value::Err(u"type mismatch in CDbl");
  return Value::Num(*n);
}

Value CCur(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(u"CCur");
  auto n = NumberOf(a[0]);
  // A NaN fails every comparison, so it is refused by name: it has no whole
  // number of ten-thousandths.
  if (!n || std::isnan(*n) || std::fabs(*n) > 9.2e14) return Value::Err(u"type mismatch in CCur");
  // Currency is stored as whole ten-thousandths, so 1.5 becomes 15000. The limit of 9.2e14 above
  // makes at most 9.2e18 here, just under the largest 64-bit integer, about 9.22e18.
  return Value::Cur(static_cast<std::int64_t>(RoundHalfEven(*n * 10000.0)));
}

Value CDate(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(u"CDate");
  auto d = dateOf(a[0]);
  if (!d) return Value::Err(u"type mismatch in CDate");
  return Value::DateSerial(*d);
}

Value CSng(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(u"CSng");
  auto n = NumberOf(a[0]);
  if (!n) return Value::Err(u"type mismatch in CSng");
  // A finite double beyond the largest float must not reach the cast, where it would be undefined.
  // Infinities and NaN pass, as a float can hold them.
  if (std::isfinite(*n) && std::fabs(*n) > 3.402823466e38) return Value::Err(u"overflow in CSng");
  // The way through float drops the digits beyond single precision: 0.1 comes back as about
  // 0.10000000149.
  return Value::Num(static_cast<double>(static_cast<float>(*n)));
}

// CBool: numbers are True unless 0; texts "True", "False" or a number.
Value CBool(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(u"CBool");
  if (a[0].kind == ValueKind::Boolean) return a[0];
  if (a[0].kind == ValueKind::String) {
    // A text that is neither word goes on to the number test below, so "0" gives False and "12"
    // gives True.
    const Text t = trimSpaces(a[0].text);
    if (equalsIgnoreCase(t, u"true")) return Value::Bool(true);
    if (equalsIgnoreCase(t, u"false")) return Value::Bool(false);
  }
  // NumberOf would read a date as its serial, so dates must be refused before it is asked.
  if (a[0].kind == ValueKind::Date) return Value::Err(u"type mismatch in CBool");
  auto n = NumberOf(a[0]);
  // NaN != 0 is true, so without its own test a NaN would count as True.
  if (!n || std::isnan(*n)) return Value::Err(u"type mismatch in CBool");
  return Value::Bool(*n != 0);
}

// DateValue and TimeValue: the date part or the time part of a date, or of
// a text that reads as one.
template <bool DatePart>
Value PartOfDate(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(a.Name());
  // dateOf also accepts plain numbers as serials, so the kind is tested first: DateValue(45000) is
  // a type mismatch, though CDate(45000) is a date.
  if (a[0].kind != ValueKind::Date && a[0].kind != ValueKind::String)
    return Value::Err(u"type mismatch in " + a.Name());
  auto d = dateOf(a[0]);
  if (!d) return Value::Err(u"type mismatch in " + a.Name());
  if (DatePart) return Value::DateSerial(static_cast<double>(SerialDay(*d)));
  return Value::DateSerial(SerialSeconds(*d) / 86400.0);
}

// MonthName(month [, abbreviate]) in the run's locale.
Value MonthName(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(u"MonthName");
  auto m = NumberOf(a[0]);
  // The open upper limit lets 12.7 through, which the cast below cuts to 12; the names are then
  // indexed from 0.
  if (!m || !(*m >= 1 && *m < 13)) return Value::Err(u"bad month in MonthName");
  // A Null or a text as the second argument has no truth value and gives the long name.
  const bool shortName = a.size() > 1 && TruthOf(a[1]).value_or(false);
  const auto i = static_cast<std::size_t>(*m) - 1;
  return Value::Str(shortName ? a.call.locale.monthsShort[i] : a.call.locale.months[i]);
}

// WeekdayName(day [, abbreviate [, first day of week]]): day 1 is the first
// day of the week, Sunday unless told (0 takes the system's, Sunday here).
Value WeekdayName(const FunctionArguments& a) {
  if (a[0].isNull()) return nullUse(u"WeekdayName");
  auto d = NumberOf(a[0]);
  if (!d || !(*d >= 1 && *d < 8)) return Value::Err(u"bad day in WeekdayName");
  const bool shortName = a.size() > 1 && TruthOf(a[1]).value_or(false);
  int first = 1;
  if (a.size() > 2 && !a[2].isNull()) {
    auto f = NumberOf(a[2]);
    if (!f || !(*f >= 0 && *f < 8)) return Value::Err(u"bad first day of week in WeekdayName");
    first = *f < 1 ? 1 : static_cast<int>(*f);
  }
  // day and first count from 1 and the names from 0, starting with Sunday. With Monday first (2),
  // day 1 gives (1 - 1 + 2 - 1) % 7 = 1, Monday, and day 7 gives 7 % 7 = 0, Sunday.
  const auto i = static_cast<std::size_t>((static_cast<int>(*d) - 1 + first - 1) % 7);
  return Value::Str(shortName ? a.call.locale.daysShort[i] : a.call.locale.days[i]);
}

// String(count, character): the character, or the character of a code,
// repeated.
Value RepeatedCharacter(const FunctionArguments& a) {
  if (a[0].isNull() || a[1].isNull()) return Value::Null();
  auto n = lengthArgument(a[0]);
  if (!n || *n > 65535) return Value::Err(u"bad length in String");
  char16_t c = 0;
  if (a[1].kind == ValueKind::String) {
    if (a[1].text.empty()) return Value::Err(u"empty text in String");
    c = a[1].text[0];
  } else {
    auto code = NumberOf(a[1]);
    if (!code || !(*code >= 0 && *code <= 65535)) return Value::Err(u"bad code in String");
    // The code is cut to a whole number and taken modulo 256, unlike in Chr: 321 gives 65, "A".
    c = static_cast<char16_t>(static_cast<int>(*code) % 256);
  }
  return Value::Str(Text(static_cast<std::size_t>(*n), c));
}

// Other marks do not start a new word, so StrConv with 3 turns "well-known" into "Well-known".
bool separatesWords(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0; }

// StrConv(text, conversion): 1 upper case, 2 lower case, 3 the first letter
// of each word upper and the rest lower; 64 and 128 (to and from Unicode)
// leave the text as it is, as it is Unicode already.
Value StrConv(const FunctionArguments& a) {
  if (a[0].isNull()) return Value::Null();
  auto mode = NumberOf(a[1]);
  if (!mode) return Value::Err(u"bad conversion in StrConv");
  Text s = a.TextAt(0);
  // A mode outside 0 to 1024, NaN included, is replaced before the cast and ends in the Error of
  // the default case.
  const int m = *mode >= 0 && *mode <= 1024 ? static_cast<int>(*mode) : -1;
  switch (m) {
    case 1: for (auto& ch : s) ch = upperCase(ch); break;
    case 2: for (auto& ch : s) ch = foldCase(ch); break;
    case 3: {
      bool start = true;
      for (auto& ch : s) {
        ch = start ? upperCase(ch) : foldCase(ch);
        start = separatesWords(ch);
      }
      break;
    }
    case 64: case 128: break;
    default: return Value::Err(u"StrConv cannot make conversion " + a.TextAt(1));
  }
  return Value::Str(s);
}

// InStrRev(text, find [, start [, compare]]): the last place of find that
// ends at or before start (-1: the end); 0 when none; compare 1 ignores case.
Value InStrRev(const FunctionArguments& a) {
  if (a[0].isNull() || a[1].isNull()) return Value::Null();
  std::int64_t start = -1;
  if (a.size() > 2) {
    if (a[2].isNull()) return nullUse(u"InStrRev");
    auto s = NumberOf(a[2]);
    if (!s || !(*s == -1 || (*s >= 1 && *s <= 2e9))) return Value::Err(u"bad start in InStrRev");
    start = static_cast<std::int64_t>(*s);
  }
  const Text hay = a.TextAt(0), needle = a.TextAt(1);
  // From here on, start is a length: the number of characters that a match may reach into.
  if (start == -1) start = static_cast<std::int64_t>(hay.size());
  if (static_cast<std::size_t>(start) > hay.size()) return Value::Num(0);
  if (needle.empty()) return Value::Num(static_cast<double>(start));
  const bool binary = !ignoresCase(a, 3, false);
  // Cutting the text at start makes each match end there or before: InStrRev("abcabc", "abc", 5)
  // searches "abcab" and gives 1, not 4.
  const Text within = hay.substr(0, static_cast<std::size_t>(start));
  std::size_t found = Text::npos;
  for (std::size_t from = 0;;) {
    const std::size_t at = binary ? findExact(within, needle, from) : findIgnoreCase(within, needle, from);
    if (at == Text::npos) break;
    found = at;
    // Moves on by one character and not by the length of find, so overlapping places count: "aa"
    // in "aaa" is found at 0 and then at 1, which gives 2.
    from = at + 1;
  }
  return Value::Num(found == Text::npos ? 0.0 : static_cast<double>(found + 1));
}

// ------------------------------------------------------------ domain functions

// DLookup, DCount, DSum, DAvg, DMin, DMax (expression, domain [, criteria]):
// run by the context on the report's data source.
template <DomainFunction Function>
Value Domain(const FunctionArguments& a) {
  // Without an expression or a domain there is nothing to run, so Null is an Error here. Null
  // criteria count as none and leave the query's condition empty.
  if (a[0].isNull() || a[1].isNull()) return nullUse(a.Name());
  DomainQuery query;
  query.function = Function;
  query.expression = a.TextAt(0);
  query.domain = a.TextAt(1);
  if (a.size() > 2 && !a[2].isNull()) query.criteria = a.TextAt(2);
  return a.call.context.Domain(query);
}

// ------------------------------------------------------------ numbers

// Argument 0 of a number function: Null stays Null, a value that is no
// number is a type mismatch. Returns that early value, or nullopt with n set.
std::optional<Value> numberArgument(const FunctionArguments& a, double& n) {
  // n is written only when nullopt is returned, so callers must hand back the early value before
  // they use n.
  if (a[0].isNull()) return Value::Null();
  auto v = NumberOf(a[0]);
  if (!v) return Value::Err(u"type mismatch in " + a.Name());
  n = *v;
  return std::nullopt;
}

double roundTo(double x, int digits) {
  const double scale = std::pow(10.0, digits);
  const double scaled = x * scale;
  // Half to even on the scaled value, with a small tolerance for the binary form.
  const double floorv = std::floor(scaled);
  const double diff = scaled - floorv;
  double r;
  // A scaled value within 1e-9 of a half counts as one: 1.015 * 100 is 101.49999999999999, and
  // since 101 is odd the result is 102, so 1.02. An exact half works alike: 0.125 to two digits
  // gives 12.5, 12 is even, so 0.12. Below zero, -2.5 has floor -3, which is odd, and gives -2.
  if (std::fabs(diff - 0.5) < 1e-9) r = std::fmod(floorv, 2.0) == 0 ? floorv : floorv + 1;
  else r = std::round(scaled);
  return r / scale;
}

Value Round(const FunctionArguments& a) {
  double n = 0;
  if (auto early = numberArgument(a, n)) return *early;
  int digits = 0;
  if (a.size() == 2 && !a[1].isNull()) {
    auto d = NumberOf(a[1]);
    if (!d || !(*d >= 0 && *d <= 15)) return Value::Err(u"bad number of decimals in Round");
    digits = static_cast<int>(*d);
  }
  const double r = roundTo(n, digits);
  // The result keeps the kind of the argument. Cur takes ten-thousandths, hence the factor, and
  // llround removes what the division in roundTo left over.
  return a[0].kind == ValueKind::Currency ? Value::Cur(static_cast<std::int64_t>(std::llround(r * 10000)))
                                          : Value::Num(r);
}

Value Int(const FunctionArguments& a) {
  double n = 0;
  if (auto early = numberArgument(a, n)) return *early;
  // Int goes down, also below zero: -2.5 gives -3, as a currency -30000 ten-thousandths.
  return a[0].kind == ValueKind::Currency ? Value::Cur(static_cast<std::int64_t>(std::floor(n)) * 10000)
                                          : Value::Num(std::floor(n));
}

Value Fix(const FunctionArguments& a) {
  double n = 0;
  if (auto early = numberArgument(a, n)) return *early;
  // Fix cuts toward zero where Int goes down: -2.5 gives -2, as a currency -20000 ten-thousandths.
  return a[0].kind == ValueKind::Currency ? Value::Cur(static_cast<std::int64_t>(std::trunc(n)) * 10000)
                                          : Value::Num(std::trunc(n));
}

Value Abs(const FunctionArguments& a) {
  double n = 0;
  if (auto early = numberArgument(a, n)) return *early;
  // A currency is negated as its stored integer, so a large amount does not lose digits on the way
  // through a double.
  return a[0].kind == ValueKind::Currency ? Value::Cur(a[0].currency < 0 ? -a[0].currency : a[0].currency)
                                          : Value::Num(std::fabs(n));
}

Value Sgn(const FunctionArguments& a) {
  double n = 0;
  if (auto early = numberArgument(a, n)) return *early;
  return Value::Num(n > 0 ? 1 : (n < 0 ? -1 : 0));
}

// ------------------------------------------------------------ the table

constexpr FormulaFunction kFunctions[] = {
    // Totals and the page.
    {u"sum", 1, 1, Aggregate, FunctionKind::Aggregate},
    {u"count", 0, 1, Aggregate, FunctionKind::Aggregate},
    {u"avg", 1, 1, Aggregate, FunctionKind::Aggregate},
    {u"min", 1, 1, Aggregate, FunctionKind::Aggregate},
    {u"max", 1, 1, Aggregate, FunctionKind::Aggregate},
    {u"pagenumber", 0, 0, AfterArguments<PageNumber>, FunctionKind::Page},
    {u"totalpagecount", 0, 0, AfterArguments<TotalPageCount>, FunctionKind::Page},
    // The clock of the run.
    {u"currentdate", 0, 0, AfterArguments<CurrentDate>},
    {u"date", 0, 0, AfterArguments<CurrentDate>},
    {u"currenttime", 0, 0, AfterArguments<CurrentTime>},
    {u"time", 0, 0, AfterArguments<CurrentTime>},
    {u"now", 0, 0, AfterArguments<Now>},
    // Values in general.
    {u"iif", 2, 3, Iif},
    {u"isnull", 1, 1, IsNull},
    {u"iserror", 1, 1, IsError},
    {u"choose", 2, static_cast<int>(kMaxListArguments), Choose},
    {u"switch", 2, static_cast<int>(kMaxListArguments), Switch},
    {u"nz", 1, 2, AfterArguments<Nz>},
    {u"isnumeric", 1, 1, AfterArguments<IsNumeric>},
    {u"isdate", 1, 1, AfterArguments<IsDate>},
    {u"totext", 1, 2, AfterArguments<ToText>},
    {u"format", 1, 2, AfterArguments<Format>},
    {u"between", 3, 3, AfterArguments<Between>},
    // Dates.
    {u"year", 1, 1, AfterArguments<DatePartOf<&CivilDateTime::year>>},
    {u"month", 1, 1, AfterArguments<DatePartOf<&CivilDateTime::month>>},
    {u"day", 1, 1, AfterArguments<DatePartOf<&CivilDateTime::day>>},
    {u"hour", 1, 1, AfterArguments<DatePartOf<&CivilDateTime::hour>>},
    {u"minute", 1, 1, AfterArguments<DatePartOf<&CivilDateTime::minute>>},
    {u"second", 1, 1, AfterArguments<DatePartOf<&CivilDateTime::second>>},
    {u"weekday", 1, 2, AfterArguments<Weekday>},
    {u"dateadd", 3, 3, AfterArguments<DateAdd>},
    {u"datediff", 3, 3, AfterArguments<DateDiff>},
    {u"datepart", 2, 2, AfterArguments<DatePart>},
    {u"dateserial", 3, 3, AfterArguments<DateSerialOf>},
    {u"timeserial", 3, 3, AfterArguments<TimeSerialOf>},
    {u"datevalue", 1, 1, AfterArguments<PartOfDate<true>>},
    {u"timevalue", 1, 1, AfterArguments<PartOfDate<false>>},
    {u"monthname", 1, 2, AfterArguments<MonthName>},
    {u"weekdayname", 1, 3, AfterArguments<WeekdayName>},
    // Text.
    {u"left", 2, 2, AfterArguments<EndOfText<true>>},
    {u"right", 2, 2, AfterArguments<EndOfText<false>>},
    {u"mid", 2, 3, AfterArguments<Mid>},
    {u"len", 1, 1, AfterArguments<Len>},
    {u"instr", 2, 4, AfterArguments<InStr>},
    {u"instrrev", 2, 4, AfterArguments<InStrRev>},
    {u"trim", 1, 1, AfterArguments<TrimSpaces<true, true>>},
    {u"ltrim", 1, 1, AfterArguments<TrimSpaces<true, false>>},
    {u"rtrim", 1, 1, AfterArguments<TrimSpaces<false, true>>},
    {u"ucase", 1, 1, AfterArguments<ChangeCase<true>>},
    {u"lcase", 1, 1, AfterArguments<ChangeCase<false>>},
    {u"replace", 3, 6, AfterArguments<Replace>},
    {u"space", 1, 1, AfterArguments<Space>},
    {u"string", 2, 2, AfterArguments<RepeatedCharacter>},
    {u"strconv", 2, 3, AfterArguments<StrConv>},
    {u"chr", 1, 1, AfterArguments<Chr>},
    {u"asc", 1, 1, AfterArguments<Asc>},
    // Conversions.
    {u"val", 1, 1, AfterArguments<Val>},
    {u"str", 1, 1, AfterArguments<Str>},
    {u"cstr", 1, 1, AfterArguments<CStr>},
    {u"cint", 1, 1, AfterArguments<CInt>},
    {u"clng", 1, 1, AfterArguments<CLng>},
    {u"cdbl", 1, 1, AfterArguments<CDbl>},
    {u"ccur", 1, 1, AfterArguments<CCur>},
    {u"cdate", 1, 1, AfterArguments<CDate>},
    {u"csng", 1, 1, AfterArguments<CSng>},
    {u"cbool", 1, 1, AfterArguments<CBool>},
    // Other tables of the data source, and the values of subreports.
    {u"dlookup", 2, 3, AfterArguments<Domain<DomainFunction::Lookup>>},
    {u"dcount", 2, 3, AfterArguments<Domain<DomainFunction::Count>>},
    {u"dsum", 2, 3, AfterArguments<Domain<DomainFunction::Sum>>},
    {u"davg", 2, 3, AfterArguments<Domain<DomainFunction::Avg>>},
    {u"dmin", 2, 3, AfterArguments<Domain<DomainFunction::Min>>},
    {u"dmax", 2, 3, AfterArguments<Domain<DomainFunction::Max>>},
    {u"subreportvalue", 2, 2, SubreportValue},
    // Numbers.
    {u"round", 1, 2, AfterArguments<Round>},
    {u"int", 1, 1, AfterArguments<Int>},
    {u"fix", 1, 1, AfterArguments<Fix>},
    {u"abs", 1, 1, AfterArguments<Abs>},
    {u"sgn", 1, 1, AfterArguments<Sgn>},
};

// Evaluated while compiling, by the assertion below: a new entry with a negative minimum, a
// minimum above its maximum or a maximum beyond kMaxListArguments stops the build.
constexpr bool argumentCountsFit() {
  for (const FormulaFunction& f : kFunctions)
    if (f.minArguments < 0 || f.minArguments > f.maxArguments ||
        f.maxArguments > static_cast<int>(kMaxListArguments))
      return false;
  return true;
}
static_assert(argumentCountsFit(), "every function takes at most kMaxListArguments arguments");

}  // namespace

// Searches the table from the top. The names there are in lower case, so the caller must fold
// first: "iif" is found, "IIf" is not. The entry returned is part of a constant table that lives
// as long as the program, so a Node can keep the pointer.
const FormulaFunction* FindFunction(TextView foldedName) {
  for (const FormulaFunction& f : kFunctions)
    if (f.name == foldedName) return &f;
  return nullptr;
}

std::span<const FormulaFunction> FormulaFunctions() { return kFunctions; }

// Applies the same limits as the evaluator's call, but without evaluating anything. The name must
// be folded, and fault is written only when the result is false.
bool CheckFunction(const Text& name, std::size_t count, Text& fault) {
  const FormulaFunction* f = FindFunction(name);
  if (!f) {
    fault = u"unknown function " + name;
    return false;
  }
  if (static_cast<int>(count) < f->minArguments || static_cast<int>(count) > f->maxArguments) {
    fault = u"wrong number of arguments to " + name;
    return false;
  }
  return true;
}

bool IsPageFunction(TextView name) {
  const FormulaFunction* f = FindFunction(name);
  // An unknown name gives a null entry and so counts as no page function, rather than as a fault.
  return f && f->kind == FunctionKind::Page;
}

bool IsAggregateName(TextView name) {
  const FormulaFunction* f = FindFunction(name);
  return f && f->kind == FunctionKind::Aggregate;
}

}  // namespace velmora::engine::formula
