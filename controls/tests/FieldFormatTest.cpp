#include <QDateTime>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "QvMultiColumn/QvFieldFormat.h"

namespace velmora {
namespace {

const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

struct FormatCase {
  const char* name;
  QVariant value;
  QString expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

// The test name of a case: its name's words joined, each capitalised
// ("date-time at midnight" gives "DateTimeAtMidnight").
std::string TestNameOf(const char* words) {
  std::string name;
  bool wordStart = true;
  for (const char* p = words; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (!std::isalnum(c)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    wordStart = false;
  }
  return name;
}

class FormatFieldValueTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFieldValueTest, WritesCellText) {
  EXPECT_EQ(FormatFieldValue(GetParam().value, kUs), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    UnitedStates, FormatFieldValueTest,
    ::testing::Values(
        FormatCase{"null", QVariant(), ""}, FormatCase{"typed null", QVariant(QMetaType::fromType<int>()), ""},
        FormatCase{"trailing spaces", QString("abc   "), "abc"},
        FormatCase{"leading spaces stay", QString("  abc"), "  abc"},
        FormatCase{"only trailing spaces go", QString(" a b  "), " a b"},
        FormatCase{"date", QDate(2005, 5, 16), "5/16/2005"},
        FormatCase{"date-time at midnight", QDateTime(QDate(2005, 5, 16), QTime(0, 0)), "5/16/2005"},
        FormatCase{"date-time", QDateTime(QDate(2005, 5, 16), QTime(13, 45, 10)), "5/16/2005 1:45:10 PM"},
        FormatCase{"time alone", QTime(13, 45), "1:45:00 PM"},
        FormatCase{"ISO date text", QString("2005-05-16"), "5/16/2005"},
        FormatCase{"ISO date-time text", QString("2005-05-16 08:30:00"), "5/16/2005 8:30:00 AM"},
        FormatCase{"ISO date-time text with T", QString("2005-05-16T08:30:00"), "5/16/2005 8:30:00 AM"},
        FormatCase{"locale date text", QString("5/16/2005"), "5/16/2005"},
        FormatCase{"two-digit year", QString("5/16/05"), "5/16/2005"},
        FormatCase{"two-digit year last century", QString("5/16/75"), "5/16/1975"},
        FormatCase{"time text", QString("13:45"), "1:45:00 PM"},
        FormatCase{"not a date", QString("12-34"), "12-34"}, FormatCase{"decimal text", QString("1.5"), "1.5"},
        FormatCase{"invalid day", QString("2005-02-30"), "2005-02-30"},
        FormatCase{"integer", 42, "42"}, FormatCase{"double", 18.6, "18.6"},
        FormatCase{"truth value", true, "True"}),
    [](const auto& info) { return TestNameOf(info.param.name); });

TEST(FormatFieldValue, FollowsTheLocale) {
  EXPECT_EQ(FormatFieldValue(QDate(2005, 5, 16), kGerman), "16.05.2005");
  EXPECT_EQ(FormatFieldValue(QString("2005-05-16"), kGerman), "16.05.2005");
  EXPECT_EQ(FormatFieldValue(QString("16.05.05"), kGerman), "16.05.2005");
  EXPECT_EQ(FormatFieldValue(QDateTime(QDate(2005, 5, 16), QTime(13, 45, 10)), kGerman), "16.05.2005 13:45:10");
}

}  // namespace
}  // namespace velmora
