// Values shown by value type and by Format, in the two locales the tests
// pin: C.UTF-8 and en_US.UTF-8.
#include <gtest/gtest.h>

#include "engine/DateSerial.h"
#include "engine/ValueFormat.h"

namespace velmora::engine {
namespace {

struct FieldCase {
  int valueType;
  Value value;
  const char* inC;
  const char* inUs;
};

Value date(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return Value::DateSerial(ToSerial({y, m, d, h, n, s})); }

bool haveUsLocale() {
  locale_t l = newlocale(LC_ALL_MASK, "en_US.UTF-8", static_cast<locale_t>(nullptr));
  if (l) freelocale(l);
  return l != nullptr;
}

TEST(ValueFormat, FieldsShowByValueTypeInBothLocales) {
  if (!haveUsLocale()) GTEST_SKIP() << "en_US.UTF-8 is not generated (scripts/install-deps.sh makes it)";
  const LocaleInfo c = LocaleInfo::FromName("C.UTF-8");
  const LocaleInfo us = LocaleInfo::FromName("en_US.UTF-8");
  const FieldCase cases[] = {
      {8, Value::Num(1234.5), "1234.50", "$1,234.50"},
      {8, Value::Num(-3), "-3.00", "-$3.00"},
      {8, Value::Cur(12345678), "1234.57", "$1,234.57"},
      {8, Value::Num(0.004), "0.00", "$0.00"},
      {7, Value::Num(1234567.25), "1234567.25", "1234567.25"},
      {7, Value::Num(0.1 + 0.2), "0.3", "0.3"},
      {7, Value::Num(1e20), "1E+20", "1E+20"},
      {5, Value::Num(42), "42", "42"},
      {9, Value::Bool(true), "Yes", "Yes"},
      {9, Value::Num(0), "No", "No"},
      {10, date(1996, 7, 4), "1996-07-04", "07/04/1996"},
      {11, Value::DateSerial(ToSerial({1899, 12, 30, 14, 5, 9})), "14:05:09", "02:05:09 PM"},
      {16, date(1996, 7, 4, 14, 5, 9), "1996-07-04 14:05:09", "07/04/1996 02:05:09 PM"},
      {16, date(1996, 7, 4), "1996-07-04", "07/04/1996"},
      {14, Value::Str(u"line one\nline two, whole"), "line one\nline two, whole", "line one\nline two, whole"},
      {12, Value::Null(), "", ""},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(toUtf8(ShowFieldValue(k.value, k.valueType, c)), k.inC) << "type " << k.valueType << " in C.UTF-8";
    EXPECT_EQ(toUtf8(ShowFieldValue(k.value, k.valueType, us)), k.inUs) << "type " << k.valueType << " in en_US";
  }
}

TEST(ValueFormat, NamedAndCustomFormatsFollowTheLocale) {
  if (!haveUsLocale()) GTEST_SKIP() << "en_US.UTF-8 is not generated (scripts/install-deps.sh makes it)";
  const LocaleInfo us = LocaleInfo::FromName("en_US.UTF-8");
  struct Case {
    Value v;
    const char16_t* format;
    const char* shown;
  } cases[] = {
      {Value::Num(1234.5), u"Standard", "1,234.50"},
      {Value::Num(1234.5), u"Currency", "$1,234.50"},
      {Value::Num(1234567.891), u"#,##0.00", "1,234,567.89"},
      {Value::Num(1234.5), u"General Number", "1234.5"},
      {date(1996, 7, 4), u"Short Date", "07/04/1996"},
      {date(1996, 7, 4), u"Long Date", "Thursday, July 4, 1996"},
      {date(1996, 7, 4, 14, 5, 9), u"Long Time", "02:05:09 PM"},
      {Value::Num(0.5), u"Percent", "50.00%"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(toUtf8(FormatValue(k.v, k.format, us).text), k.shown) << toUtf8(k.format);
}

TEST(ValueFormat, OrderPutsNullFirstAndIgnoresCase) {
  EXPECT_LT(CompareForOrder(Value::Null(), Value::Num(-5)), 0);
  EXPECT_EQ(CompareForOrder(Value::Str(u"abc"), Value::Str(u"ABC")), 0);
  EXPECT_LT(CompareForOrder(Value::Num(2), Value::Str(u"1")), 0);
  EXPECT_LT(CompareForOrder(date(1996, 7, 4), date(1996, 7, 5)), 0);
}

TEST(DateSerial, RoundTripsAndKnowsItsEpoch) {
  EXPECT_EQ(ToSerial({1899, 12, 30, 0, 0, 0}), 0);
  EXPECT_EQ(ToSerial({1900, 1, 1, 0, 0, 0}), 2);
  EXPECT_EQ(ToSerial({1996, 7, 4, 0, 0, 0}), 35250);
  const CivilDateTime c = FromSerial(ToSerial({2024, 2, 29, 23, 59, 59}));
  EXPECT_EQ(c.year, 2024);
  EXPECT_EQ(c.month, 2);
  EXPECT_EQ(c.day, 29);
  EXPECT_EQ(c.second, 59);
  EXPECT_EQ(WeekdayOf(ToSerial({1996, 7, 4, 0, 0, 0})), 5);  // Thursday
}

}  // namespace
}  // namespace velmora::engine
