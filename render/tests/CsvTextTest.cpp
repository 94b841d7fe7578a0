// CSV fields and raw values, piece by piece.
#include <gtest/gtest.h>

#include <limits>

#include "engine/DateSerial.h"
#include "render/CsvText.h"

namespace velmora::render {
namespace {

using engine::Value;

// Two tables of cases pin down exact output bytes: CsvField for quoting one field, RawValueText
// for turning a typed value into text. A field gains quotes only for its own separator, a quote, a
// line break or leading blanks, so "a,b" stays bare when the separator is ';'. Inner quotes are
// doubled, and UTF-8 passes through unchanged.
TEST(CsvText, QuotesWhatAReaderWouldSplitOrTrim) {
  struct Case {
    std::string text;
    char separator;
    std::string field;
  } cases[] = {
      {"plain", ',', "plain"},
      {"", ',', ""},
      {"a,b", ',', "\"a,b\""},
      {"a,b", ';', "a,b"},
      {"a;b", ';', "\"a;b\""},
      {"a\tb", '\t', "\"a\tb\""},
      {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
      {"\"", ',', "\"\"\"\""},
      {"one\ntwo", ',', "\"one\ntwo\""},
      {"one\r\ntwo", ',', "\"one\r\ntwo\""},
      {" padded", ',', "\" padded\""},
      {"Zo\xC3\xAB", ',', "Zo\xC3\xAB"},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.text, c.separator), c.field) << c.text;
}

// Currency is an integer count of ten-thousandths: 123456789 reads 12345.6789, and 20000 drops its
// zeros to give 2. The smallest int64 is included because its magnitude doesn't fit in an int64.
// Midnight drops the time, negative zero loses its sign, and an error's message gives way to
// #Error.
TEST(CsvText, RawValuesReadTheSameInEveryLocale) {
  struct Case {
    Value value;
    std::string raw;
  } cases[] = {
      {Value::Null(), ""},
      {Value::Bool(true), "true"},
      {Value::Bool(false), "false"},
      {Value::Num(1234567.5), "1234567.5"},
      {Value::Num(-0.1), "-0.1"},
      {Value::Num(0.1 + 0.2), "0.30000000000000004"},
      {Value::Num(1e21), "1e+21"},
      {Value::Num(-0.0), "0"},
      {Value::Cur(123456789), "12345.6789"},
      {Value::Cur(-15000), "-1.5"},
      {Value::Cur(20000), "2"},
      {Value::Cur(-1), "-0.0001"},
      {Value::Cur(std::numeric_limits<std::int64_t>::min()), "-922337203685477.5808"},
      {Value::DateSerial(engine::ToSerial({2024, 2, 29, 0, 0, 0})), "2024-02-29"},
      {Value::DateSerial(engine::ToSerial({1999, 12, 31, 23, 59, 59})), "1999-12-31 23:59:59"},
      {Value::DateSerial(engine::ToSerial({1899, 12, 30, 6, 30, 0})), "1899-12-30 06:30:00"},
      {Value::DateSerial(engine::ToSerial({1850, 1, 2, 0, 0, 0})), "1850-01-02"},
      {Value::Str(u"caf\u00e9, \"x\""), "caf\xC3\xA9, \"x\""},
      {Value::Err(u"division by zero"), "#Error"},
  };
  for (const auto& c : cases) EXPECT_EQ(RawValueText(c.value), c.raw);
}

}  // namespace
}  // namespace velmora::render
