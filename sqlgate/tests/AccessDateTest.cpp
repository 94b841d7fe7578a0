// Access date literals: every form Access writes or accepts, the date and
// time each means, and the texts that are no date.
#include <gtest/gtest.h>

#include <string>

#include "sqlgate/AccessDate.h"

namespace velmora::sqlgate {
namespace {

struct DateCase {
  const char* literal;
  const char* iso;  // nullptr: no date
};

void PrintTo(const DateCase& c, std::ostream* os) { *os << '#' << c.literal << '#'; }

class ReadAccessDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ReadAccessDateTest, GivesTheDateAccessReads) {
  const DateCase& c = GetParam();
  const std::optional<AccessDate> date = ReadAccessDate(fromUtf8(c.literal));
  if (c.iso == nullptr) {
    EXPECT_FALSE(date.has_value()) << toUtf8(IsoText(*date));
  } else {
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(toUtf8(IsoText(*date)), c.iso);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReadAccessDateTest,
    ::testing::Values(
        // One day in every form: month first, year first, month names.
        DateCase{"11/1/2014", "2014-11-01"}, DateCase{"11-1-2014", "2014-11-01"},
        DateCase{"2014-11-01", "2014-11-01"}, DateCase{"2014/11/1", "2014-11-01"},
        DateCase{"01-Nov-14", "2014-11-01"}, DateCase{"1-nov-2014", "2014-11-01"},
        DateCase{"1 Nov 2014", "2014-11-01"}, DateCase{"1 November 2014", "2014-11-01"},
        DateCase{"November 1, 2014", "2014-11-01"}, DateCase{"Nov 1 2014", "2014-11-01"},
        DateCase{" 11/1/2014 ", "2014-11-01"}),
    [](const auto& info) { return "Day" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    TwoDigitYears, ReadAccessDateTest,
    ::testing::Values(DateCase{"1/1/00", "2000-01-01"}, DateCase{"11/1/14", "2014-11-01"},
                      DateCase{"12/31/29", "2029-12-31"}, DateCase{"1/1/30", "1930-01-01"},
                      DateCase{"30-Apr-99", "1999-04-30"}, DateCase{"2/29/00", "2000-02-29"}),
    [](const auto& info) { return "Year" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    Times, ReadAccessDateTest,
    ::testing::Values(DateCase{"11/1/2014 10:30:00 PM", "2014-11-01 22:30:00"},
                      DateCase{"2014-11-01 22:30", "2014-11-01 22:30:00"},
                      DateCase{"01-Nov-14 10:30", "2014-11-01 10:30:00"},
                      DateCase{"11/1/2014 12:05 AM", "2014-11-01 00:05:00"},
                      DateCase{"11/1/2014 12:05 pm", "2014-11-01 12:05:00"},
                      DateCase{"11/1/2014 10 PM", "2014-11-01 22:00:00"},
                      DateCase{"11/1/2014 0:00", "2014-11-01 00:00:00"},
                      // A time alone is on Access's day 0.
                      DateCase{"13:45", "1899-12-30 13:45:00"}, DateCase{"1:45:30 PM", "1899-12-30 13:45:30"}),
    [](const auto& info) { return "Time" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    NoDates, ReadAccessDateTest,
    ::testing::Values(DateCase{"2/29/2001", nullptr},      // no leap year
                      DateCase{"13/1/2014", nullptr},      // month first: no month 13
                      DateCase{"4/31/2014", nullptr},      // April has 30 days
                      DateCase{"1 Foo 2014", nullptr},     // no month of that name
                      DateCase{"1 No 2014", nullptr},      // too short for a month
                      DateCase{"11/1", nullptr},           // no year
                      DateCase{"1/1/99999", nullptr},      // too many digits
                      DateCase{"1/1/0099", nullptr},       // before the year 100
                      DateCase{"11/1/2014 25:00", nullptr},
                      DateCase{"11/1/2014 10:60", nullptr},
                      DateCase{"11/1/2014 13:00 PM", nullptr},
                      DateCase{"11/1/2014 10", nullptr},   // a number is no time
                      DateCase{"2014-11-01T10:00", nullptr},
                      DateCase{"11/1/2014+1", nullptr},
                      DateCase{"", nullptr}, DateCase{"  ", nullptr}, DateCase{"x", nullptr},
                      DateCase{"1:2:3:4", nullptr}, DateCase{":30", nullptr}),
    [](const auto& info) { return "Bad" + std::to_string(info.index); });

}  // namespace
}  // namespace velmora::sqlgate
