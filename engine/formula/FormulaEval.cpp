#include "engine/formula/FormulaEval.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "engine/DateSerial.h"
#include "engine/ValueFormat.h"
#include "engine/formula/FormulaParser.h"
#include "engine/formula/Operators.h"
#include "base/NumberText.h"

namespace velmora::engine::formula {

namespace {

struct Arity {
  int min, max;
};

// Every function the language knows, with its number of arguments.
const std::map<Text, Arity>& functions() {
  static const std::map<Text, Arity> table = {
      {u"totext", {1, 2}},     {u"currentdate", {0, 0}}, {u"currenttime", {0, 0}},
      {u"pagenumber", {0, 0}}, {u"totalpagecount", {0, 0}},
      {u"sum", {1, 1}},        {u"count", {0, 1}},       {u"avg", {1, 1}},
      {u"min", {1, 1}},        {u"max", {1, 1}},         {u"iif", {3, 3}},
      {u"nz", {1, 2}},         {u"format", {1, 2}},      {u"year", {1, 1}},
      {u"month", {1, 1}},      {u"day", {1, 1}},         {u"weekday", {1, 2}},
      {u"hour", {1, 1}},       {u"minute", {1, 1}},      {u"second", {1, 1}},
      {u"date", {0, 0}},       {u"now", {0, 0}},         {u"time", {0, 0}},
      {u"dateadd", {3, 3}},    {u"datediff", {3, 3}},    {u"datepart", {2, 2}},
      {u"dateserial", {3, 3}}, {u"timeserial", {3, 3}},  {u"left", {2, 2}},
      {u"right", {2, 2}},      {u"mid", {2, 3}},         {u"len", {1, 1}},
      {u"instr", {2, 4}},      {u"trim", {1, 1}},        {u"ltrim", {1, 1}},
      {u"rtrim", {1, 1}},      {u"ucase", {1, 1}},       {u"lcase", {1, 1}},
      {u"replace", {3, 3}},    {u"space", {1, 1}},       {u"val", {1, 1}},
      {u"str", {1, 1}},        {u"cstr", {1, 1}},        {u"cint", {1, 1}},
      {u"clng", {1, 1}},       {u"cdbl", {1, 1}},        {u"cdate", {1, 1}},
      {u"ccur", {1, 1}},       {u"round", {1, 2}},       {u"int", {1, 1}},
      {u"fix", {1, 1}},        {u"abs", {1, 1}},         {u"sgn", {1, 1}},
      {u"isnull", {1, 1}},     {u"isnumeric", {1, 1}},   {u"isdate", {1, 1}},
      {u"chr", {1, 1}},        {u"asc", {1, 1}},         {u"between", {3, 3}},
  };
  return table;
}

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
    auto d = ParseDateTextValue(toUtf8(v.text));
    if (d) return d;
  }
  return std::nullopt;
}

// Val: the number at the start of a text, spaces ignored; 0 when none.
double valOf(const Text& text) {
  std::string s;
  for (char16_t c : text)
    if (c != u' ' && c != u'\t') s.push_back(c < 128 ? static_cast<char>(c) : '?');
  std::size_t i = 0;
  std::string digits;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) digits.push_back(s[i++]);
  bool dot = false;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || (s[i] == '.' && !dot))) {
    if (s[i] == '.') dot = true;
    digits.push_back(s[i++]);
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      digits += s.substr(i, j - i);
      i = j;
      while (i < s.size() && s[i] >= '0' && s[i] <= '9') digits.push_back(s[i++]);
    }
  }
  return std::strtod(digits.c_str(), nullptr);
}

// Interval codes of DateAdd, DateDiff and DatePart.
enum class Interval { Year, Quarter, Month, DayOfYear, Day, Weekday, Week, Hour, Minute, Second, Bad };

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
  long long m = c.month - 1 + months;
  int year = c.year + static_cast<int>(m >= 0 ? m / 12 : (m - 11) / 12);
  int month = static_cast<int>(((m % 12) + 12) % 12) + 1;
  // The day is kept, or the last day of a shorter month.
  CivilDateTime first{year, month + 1, 0, 0, 0, 0};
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
    default: return 3.7e6;  // days
  }
}

Value dateAdd(const Value& interval, const Value& number, const Value& date) {
  if (number.isNull() || date.isNull()) return Value::Null();
  auto n = NumberOf(number);
  auto d = dateOf(date);
  if (!n || !d) return Value::Err(u"type mismatch in DateAdd");
  const Interval unit = intervalOf(interval);
  if (unit == Interval::Bad) return Value::Err(u"unknown interval '" + interval.text + u"' in DateAdd");
  const double whole = std::trunc(*n);
  if (!(std::fabs(whole) <= intervalsInDateRange(unit)))
    return Value::Err(u"Overflow: the date is outside the years 100 to 9999");
  const long long k = static_cast<long long>(whole);
  switch (unit) {
    case Interval::Year: return Value::DateSerial(addMonths(*d, k * 12));
    case Interval::Quarter: return Value::DateSerial(addMonths(*d, k * 3));
    case Interval::Month: return Value::DateSerial(addMonths(*d, k));
    case Interval::DayOfYear:
    case Interval::Day:
    case Interval::Weekday: return Value::DateSerial(*d + static_cast<double>(k));
    case Interval::Week: return Value::DateSerial(*d + 7.0 * static_cast<double>(k));
    case Interval::Hour:
    case Interval::Minute:
    case Interval::Second: {
      const long long seconds = unit == Interval::Hour ? 3600 : unit == Interval::Minute ? 60 : 1;
      CivilDateTime c = FromSerial(*d);
      long long total = static_cast<long long>(c.hour) * 3600 + c.minute * 60LL + c.second + k * seconds;
      const long long dayShift = total >= 0 ? total / 86400 : (total - 86399) / 86400;
      total -= dayShift * 86400;
      c.day += static_cast<int>(dayShift);  // within the range's 3.7 million days
      c.hour = static_cast<int>(total / 3600);
      c.minute = static_cast<int>(total / 60 % 60);
      c.second = static_cast<int>(total % 60);
      return Value::DateSerial(ToSerial(c));
    }
    case Interval::Bad: break;
  }
  return Value::Err(u"unknown interval '" + interval.text + u"' in DateAdd");
}

long long dayNumber(double serial) { return static_cast<long long>(std::floor(serial + 1e-9)); }

Value dateDiff(const Value& interval, const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return Value::Null();
  auto x = dateOf(a), y = dateOf(b);
  if (!x || !y) return Value::Err(u"type mismatch in DateDiff");
  const CivilDateTime p = FromSerial(*x), q = FromSerial(*y);
  auto seconds = [](double s) { return std::llround(s * 86400.0); };
  switch (intervalOf(interval)) {
    case Interval::Year: return Value::Num(q.year - p.year);
    case Interval::Quarter: return Value::Num((q.year * 4 + (q.month - 1) / 3) - (p.year * 4 + (p.month - 1) / 3));
    case Interval::Month: return Value::Num((q.year * 12 + q.month) - (p.year * 12 + p.month));
    case Interval::DayOfYear:
    case Interval::Day: return Value::Num(static_cast<double>(dayNumber(*y) - dayNumber(*x)));
    case Interval::Weekday: return Value::Num(static_cast<double>((dayNumber(*y) - dayNumber(*x)) / 7));
    case Interval::Week: {
      // Sundays crossed.
      auto weekStart = [](double s) { return dayNumber(s) - (WeekdayOf(s) - 1); };
      return Value::Num(static_cast<double>((weekStart(*y) - weekStart(*x)) / 7));
    }
    case Interval::Hour: return Value::Num(static_cast<double>(seconds(*y) / 3600 - seconds(*x) / 3600));
    case Interval::Minute: return Value::Num(static_cast<double>(seconds(*y) / 60 - seconds(*x) / 60));
    case Interval::Second: return Value::Num(static_cast<double>(seconds(*y) - seconds(*x)));
    case Interval::Bad: break;
  }
  return Value::Err(u"unknown interval '" + interval.text + u"' in DateDiff");
}

Value datePart(const Value& interval, const Value& date) {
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

std::optional<std::int64_t> lengthArgument(const Value& v) {
  auto d = NumberOf(v);
  if (!d || !(*d >= 0 && *d <= 2e9)) return std::nullopt;  // NaN too
  return static_cast<std::int64_t>(RoundHalfEven(*d));
}

Value wholeConversion(const Value& v, double low, double high, const Text& fn) {
  if (v.isNull()) return nullUse(fn);
  auto d = NumberOf(v);
  if (!d) return Value::Err(u"type mismatch in " + fn);
  const double r = RoundHalfEven(*d);
  if (!(r >= low && r <= high)) return Value::Err(u"overflow in " + fn);
  return Value::Num(r);
}

double roundTo(double x, int digits) {
  const double scale = std::pow(10.0, digits);
  const double scaled = x * scale;
  // Half to even on the scaled value, with a small tolerance for the binary form.
  const double floorv = std::floor(scaled);
  const double diff = scaled - floorv;
  double r;
  if (std::fabs(diff - 0.5) < 1e-9) r = std::fmod(floorv, 2.0) == 0 ? floorv : floorv + 1;
  else r = std::round(scaled);
  return r / scale;
}

class Evaluator {
 public:
  explicit Evaluator(EvalContext& c) : c_(c) {}

  // A date beyond the years 100 to 9999 (date arithmetic, DateAdd,
  // DateSerial, CDate of a large number) is Access's Overflow.
  Value eval(const Node& n) {
    Value v = evalNode(n);
    if (v.kind == ValueKind::Date && !InDateRange(v.number))
      return Value::Err(u"Overflow: the date is outside the years 100 to 9999");
    return v;
  }

 private:
  Value evalNode(const Node& n) {
    switch (n.kind) {
      case NodeKind::Literal: return n.literal;
      case NodeKind::Field:
      case NodeKind::SqlExprRef:
        if (n.slot < 0) return Value::Err(u"unknown field " + describe(n));
        return c_.Column(n.slot);
      case NodeKind::FormulaRef:
        if (n.slot < 0) return Value::Err(u"unknown formula {@" + n.name + u"}");
        return c_.FormulaResult(n.slot);
      case NodeKind::Unary: return ApplyUnary(n.op, eval(*n.args[0]));
      case NodeKind::Binary: {
        Value a = eval(*n.args[0]);
        Value b = eval(*n.args[1]);
        return ApplyBinary(n.op, a, b, locale());
      }
      case NodeKind::Call: return call(n);
    }
    return Value::Err(u"bad formula");
  }

 private:
  static Text describe(const Node& n) {
    if (n.kind == NodeKind::SqlExprRef) return u"{%" + n.name + u"}";
    return u"{" + (n.name.empty() ? Text() : n.name + u".") + n.field + u"}";
  }

  const LocaleInfo& locale() { return c_.locale ? *c_.locale : LocaleInfo::Process(); }

  Value call(const Node& n) {
    const Text& f = n.name;
    Text fault;
    if (!CheckFunction(f, n.args.size(), fault)) return Value::Err(fault);
    if (IsAggregateName(f) && (n.args.size() == 1 || n.countAll)) return c_.Aggregate(n);
    if (f == u"iif") {
      const Value condition = eval(*n.args[0]);
      if (condition.isError()) return condition;
      auto t = TruthOf(condition);
      return eval(*n.args[t && *t ? 1 : 2]);
    }
    std::vector<Value> a;
    a.reserve(n.args.size());
    for (const auto& arg : n.args) {
      a.push_back(eval(*arg));
      if (a.back().isError() && f != u"isnull") return a.back();
    }
    return apply(f, a);
  }

  Value apply(const Text& f, std::vector<Value>& a) {
    const LocaleInfo& loc = locale();
    auto text = [&](std::size_t i) { return TextOf(a[i], loc); };
    auto anyNull = [&](std::size_t count) {
      for (std::size_t i = 0; i < count && i < a.size(); ++i)
        if (a[i].isNull()) return true;
      return false;
    };
    if (f == u"pagenumber") return Value::Num(static_cast<double>(c_.page.pageNumber));
    if (f == u"totalpagecount") return Value::Num(static_cast<double>(c_.page.totalPageCount));
    if (f == u"currentdate" || f == u"date") return Value::DateSerial(std::floor(c_.now));
    if (f == u"currenttime" || f == u"time") return Value::DateSerial(c_.now - std::floor(c_.now));
    if (f == u"now") return Value::DateSerial(c_.now);
    if (f == u"count") return Value::Err(u"Count needs an argument or *");
    if (f == u"totext") {
      if (a[0].isNull()) return Value::Str(u"");
      if (a.size() == 2 && a[1].kind == ValueKind::String) return FormatValue(a[0], a[1].text, loc);
      if (a[0].kind == ValueKind::String) return a[0];
      if (a[0].kind == ValueKind::Boolean) return Value::Str(a[0].boolean ? u"True" : u"False");
      if (a[0].kind == ValueKind::Date) return Value::Str(DateText(a[0].number, "Short Date", loc));
      int decimals = 2;
      if (a.size() == 2) {
        auto d = NumberOf(a[1]);
        if (!d || !(*d >= 0 && *d <= 15)) return Value::Err(u"bad number of decimals in ToText");
        decimals = static_cast<int>(*d);
      }
      return Value::Str(FixedNumber(*NumberOf(a[0]), decimals, true, loc));
    }
    if (f == u"nz") return a[0].isNull() ? (a.size() > 1 ? a[1] : Value::Str(u"")) : a[0];
    if (f == u"isnull") return Value::Bool(a[0].isNull());
    if (f == u"isnumeric") return Value::Bool(a[0].kind != ValueKind::Date && !a[0].isNull() && NumberOf(a[0]).has_value());
    if (f == u"isdate") return Value::Bool(a[0].kind == ValueKind::Date || (a[0].kind == ValueKind::String && ParseDateTextValue(toUtf8(a[0].text))));
    if (f == u"format") {
      if (a.size() == 1) return a[0].isNull() ? a[0] : Value::Str(TextOf(a[0], loc));
      if (a[1].isNull()) return a[0].isNull() ? a[0] : Value::Str(TextOf(a[0], loc));
      return FormatValue(a[0], TextOf(a[1], loc), loc);
    }
    if (f == u"between") {
      Value lo = CompareValues(u">=", a[0], a[1]);
      Value hi = CompareValues(u"<=", a[0], a[2]);
      return ApplyBinary(u"and", lo, hi, loc);
    }
    // Date parts.
    if (f == u"year" || f == u"month" || f == u"day" || f == u"hour" || f == u"minute" || f == u"second" ||
        f == u"weekday") {
      if (a[0].isNull()) return Value::Null();
      auto d = dateOf(a[0]);
      if (!d) return Value::Err(u"type mismatch in " + f);
      const CivilDateTime c = FromSerial(*d);
      if (f == u"year") return Value::Num(c.year);
      if (f == u"month") return Value::Num(c.month);
      if (f == u"day") return Value::Num(c.day);
      if (f == u"hour") return Value::Num(c.hour);
      if (f == u"minute") return Value::Num(c.minute);
      if (f == u"second") return Value::Num(c.second);
      int first = 1;
      if (a.size() == 2 && !a[1].isNull()) {
        auto fd = NumberOf(a[1]);
        if (!fd || !(*fd >= 0 && *fd <= 7)) return Value::Err(u"bad first day of week in Weekday");
        first = *fd == 0 ? 1 : static_cast<int>(*fd);
      }
      return Value::Num(((WeekdayOf(*d) - first + 7) % 7) + 1);
    }
    if (f == u"dateadd") return dateAdd(a[0], a[1], a[2]);
    if (f == u"datediff") return dateDiff(a[0], a[1], a[2]);
    if (f == u"datepart") return datePart(a[0], a[1]);
    if (f == u"dateserial" || f == u"timeserial") {
      if (anyNull(3)) return Value::Null();
      int p[3];
      for (int i = 0; i < 3; ++i) {
        auto d = NumberOf(a[static_cast<std::size_t>(i)]);
        if (!d || !(std::fabs(*d) <= 1e6)) return Value::Err(u"bad argument to " + f);
        p[i] = static_cast<int>(RoundHalfEven(*d));
      }
      if (f == u"dateserial") {
        int y = p[0];
        if (y >= 0 && y < 30) y += 2000;
        else if (y >= 30 && y < 100) y += 1900;
        return Value::DateSerial(ToSerial({y, p[1], p[2], 0, 0, 0}));
      }
      const double secs = p[0] * 3600.0 + p[1] * 60.0 + p[2];
      return Value::DateSerial(secs / 86400.0);
    }
    // Text functions.
    if (f == u"left" || f == u"right") {
      if (a[0].isNull()) return Value::Null();
      auto n = lengthArgument(a[1]);
      if (!n) return Value::Err(u"bad length in " + f);
      const Text s = text(0);
      const std::size_t k = std::min<std::size_t>(s.size(), static_cast<std::size_t>(*n));
      return Value::Str(f == u"left" ? s.substr(0, k) : s.substr(s.size() - k));
    }
    if (f == u"mid") {
      if (a[0].isNull()) return Value::Null();
      auto start = lengthArgument(a[1]);
      if (!start || *start < 1) return Value::Err(u"bad start in Mid");
      const Text s = text(0);
      if (static_cast<std::size_t>(*start) > s.size()) return Value::Str(u"");
      std::size_t len = Text::npos;
      if (a.size() == 3) {
        auto l = lengthArgument(a[2]);
        if (!l) return Value::Err(u"bad length in Mid");
        len = static_cast<std::size_t>(*l);
      }
      return Value::Str(s.substr(static_cast<std::size_t>(*start) - 1, len));
    }
    if (f == u"len") return a[0].isNull() ? Value::Null() : Value::Num(static_cast<double>(text(0).size()));
    if (f == u"instr") {
      std::size_t first = 0;
      std::int64_t start = 1;
      if (a.size() >= 3 && a[0].kind != ValueKind::String) {
        if (a[0].isNull()) return nullUse(u"InStr");
        auto s = lengthArgument(a[0]);
        if (!s || *s < 1) return Value::Err(u"bad start in InStr");
        start = *s;
        first = 1;
      }
      bool binary = false;
      if (a.size() == 4) {
        auto mode = NumberOf(a[3]);
        binary = mode && *mode == 0;
      }
      if (a[first].isNull() || a[first + 1].isNull()) return Value::Null();
      const Text hay = text(first), needle = text(first + 1);
      if (static_cast<std::size_t>(start) > hay.size() + 1) return Value::Num(0);
      if (needle.empty()) return Value::Num(static_cast<double>(start));
      const std::size_t at = binary ? findExact(hay, needle, static_cast<std::size_t>(start - 1))
                                    : findIgnoreCase(hay, needle, static_cast<std::size_t>(start - 1));
      return Value::Num(at == Text::npos ? 0.0 : static_cast<double>(at + 1));
    }
    if (f == u"trim" || f == u"ltrim" || f == u"rtrim") {
      if (a[0].isNull()) return Value::Null();
      Text s = text(0);
      if (f != u"rtrim") s.erase(0, std::min(s.size(), s.find_first_not_of(u' ')));
      if (f != u"ltrim") {
        const std::size_t e = s.find_last_not_of(u' ');
        s.erase(e == Text::npos ? 0 : e + 1);
      }
      return Value::Str(s);
    }
    if (f == u"ucase" || f == u"lcase") {
      if (a[0].isNull()) return Value::Null();
      Text s = text(0);
      for (auto& ch : s) ch = f == u"ucase" ? upperCase(ch) : foldCase(ch);
      return Value::Str(s);
    }
    if (f == u"replace") {
      if (a[0].isNull()) return Value::Null();
      if (a[1].isNull() || a[2].isNull()) return nullUse(u"Replace");
      const Text s = text(0), find = text(1), with = text(2);
      if (find.empty()) return Value::Str(s);
      Text out;
      std::size_t from = 0;
      for (;;) {
        const std::size_t at = findExact(s, find, from);
        if (at == Text::npos) break;
        out += s.substr(from, at - from) + with;
        from = at + find.size();
      }
      return Value::Str(out + s.substr(from));
    }
    if (f == u"space") {
      if (a[0].isNull()) return nullUse(u"Space");
      auto n = lengthArgument(a[0]);
      if (!n || *n > 65535) return Value::Err(u"bad length in Space");
      return Value::Str(Text(static_cast<std::size_t>(*n), u' '));
    }
    if (f == u"chr") {
      if (a[0].isNull()) return nullUse(u"Chr");
      auto n = NumberOf(a[0]);
      if (!n || *n < 0 || *n > 65535) return Value::Err(u"bad code in Chr");
      return Value::Str(Text(1, static_cast<char16_t>(*n)));
    }
    if (f == u"asc") {
      if (a[0].isNull()) return nullUse(u"Asc");
      const Text s = text(0);
      if (s.empty()) return Value::Err(u"empty text in Asc");
      return Value::Num(s[0]);
    }
    if (f == u"val") {
      if (a[0].isNull()) return nullUse(u"Val");
      return Value::Num(valOf(text(0)));
    }
    if (f == u"str") {
      if (a[0].isNull()) return Value::Null();
      auto n = NumberOf(a[0]);
      if (!n) return Value::Err(u"type mismatch in Str");
      Text s = GeneralNumber(*n, LocaleInfo::FromName("C"));
      return Value::Str(*n >= 0 ? u" " + s : s);
    }
    if (f == u"cstr") {
      if (a[0].isNull()) return nullUse(u"CStr");
      return Value::Str(text(0));
    }
    if (f == u"cint") return wholeConversion(a[0], -32768, 32767, u"CInt");
    if (f == u"clng") return wholeConversion(a[0], -2147483648.0, 2147483647.0, u"CLng");
    if (f == u"cdbl") {
      if (a[0].isNull()) return nullUse(u"CDbl");
      auto n = NumberOf(a[0]);
      if (!n) return Value::Err(u"type mismatch in CDbl");
      return Value::Num(*n);
    }
    if (f == u"ccur") {
      if (a[0].isNull()) return nullUse(u"CCur");
      auto n = NumberOf(a[0]);
      if (!n || std::fabs(*n) > 9.2e14) return Value::Err(u"type mismatch in CCur");
      return Value::Cur(static_cast<std::int64_t>(RoundHalfEven(*n * 10000.0)));
    }
    if (f == u"cdate") {
      if (a[0].isNull()) return nullUse(u"CDate");
      auto d = dateOf(a[0]);
      if (!d) return Value::Err(u"type mismatch in CDate");
      return Value::DateSerial(*d);
    }
    // Number functions.
    if (f == u"round" || f == u"int" || f == u"fix" || f == u"abs" || f == u"sgn") {
      if (a[0].isNull()) return Value::Null();
      auto n = NumberOf(a[0]);
      if (!n) return Value::Err(u"type mismatch in " + f);
      const bool cur = a[0].kind == ValueKind::Currency;
      if (f == u"round") {
        int digits = 0;
        if (a.size() == 2 && !a[1].isNull()) {
          auto d = NumberOf(a[1]);
          if (!d || !(*d >= 0 && *d <= 15)) return Value::Err(u"bad number of decimals in Round");
          digits = static_cast<int>(*d);
        }
        const double r = roundTo(*n, digits);
        return cur ? Value::Cur(static_cast<std::int64_t>(std::llround(r * 10000))) : Value::Num(r);
      }
      if (f == u"int") return cur ? Value::Cur(static_cast<std::int64_t>(std::floor(*n)) * 10000) : Value::Num(std::floor(*n));
      if (f == u"fix") return cur ? Value::Cur(static_cast<std::int64_t>(std::trunc(*n)) * 10000) : Value::Num(std::trunc(*n));
      if (f == u"abs") return cur ? Value::Cur(a[0].currency < 0 ? -a[0].currency : a[0].currency) : Value::Num(std::fabs(*n));
      return Value::Num(*n > 0 ? 1 : (*n < 0 ? -1 : 0));
    }
    return Value::Err(u"unknown function " + f);
  }

  EvalContext& c_;
};

}  // namespace

bool CheckFunction(const Text& name, std::size_t count, Text& fault) {
  const auto& table = functions();
  auto it = table.find(name);
  if (it == table.end()) {
    fault = u"unknown function " + name;
    return false;
  }
  if (static_cast<int>(count) < it->second.min || static_cast<int>(count) > it->second.max) {
    fault = u"wrong number of arguments to " + name;
    return false;
  }
  return true;
}

bool IsPageFunction(TextView n) { return n == u"pagenumber" || n == u"totalpagecount"; }

Value Evaluate(const Node& node, EvalContext& context) { return Evaluator(context).eval(node); }

}  // namespace velmora::engine::formula
