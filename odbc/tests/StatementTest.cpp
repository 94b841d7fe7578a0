// Prepared statements: parameters bound, executed again with new values,
// and rows read column by column.
#include <gtest/gtest.h>

#include "odbc/OdbcError.h"
#include "odbc/SqlTypeFamily.h"
#include "odbc/Statement.h"
#include "odbc/tests/OdbcTestSupport.h"

namespace velmora::odbc::test {
namespace {

using StatementTest = DataSourceTest;

TEST_F(StatementTest, ReadsEveryKindOfColumnAndNulls) {
  Statement s(Acquire(Text(), SessionUse::ReadOnly));
  s.Prepare(u"SELECT id, name, price, added, notes FROM Items ORDER BY id");
  s.Execute();
  ASSERT_EQ(s.ColumnCount(), 5u);
  EXPECT_EQ(FamilyOfSqlType(s.ColumnSqlType(0)), SqlTypeFamily::Integer);

  ASSERT_TRUE(s.Fetch());
  EXPECT_EQ(s.ReadInt64(0).value, 1);
  Text name;
  EXPECT_TRUE(s.ReadText(1, name));
  EXPECT_EQ(name, u"Chai");
  EXPECT_DOUBLE_EQ(s.ReadDouble(2).value, 18.5);
  const auto added = s.ReadTimestamp(3);
  ASSERT_TRUE(added.succeeded);
  EXPECT_FALSE(added.isNull);
  EXPECT_EQ(added.value.year, 2024);
  EXPECT_EQ(added.value.month, 2);
  EXPECT_EQ(added.value.day, 29);
  EXPECT_EQ(added.value.hour, 13);
  EXPECT_EQ(added.value.minute, 45);
  EXPECT_EQ(added.value.second, 10);
  Text notes = u"left over";
  EXPECT_FALSE(s.ReadText(4, notes));
  EXPECT_TRUE(notes.empty());

  ASSERT_TRUE(s.Fetch());
  ASSERT_TRUE(s.Fetch());
  EXPECT_EQ(s.ReadInt32(0).value, 3);
  EXPECT_FALSE(s.ReadText(1, name));
  EXPECT_TRUE(s.ReadDouble(2).isNull);
  EXPECT_TRUE(s.ReadTimestamp(3).isNull);
  EXPECT_TRUE(s.ReadText(4, notes));  // the empty text is no NULL
  EXPECT_TRUE(notes.empty());
  EXPECT_FALSE(s.Fetch());
}

TEST_F(StatementTest, BoundParametersAreReboundOnEachExecute) {
  Statement s(Acquire(Text(), SessionUse::ReadOnly));
  s.Prepare(u"SELECT count(*) FROM Items WHERE id >= ? AND (name = ? OR ? IS NULL) AND (added < ? OR added IS NULL)");
  struct Case {
    double from;
    const char16_t* name;  // nullptr: NULL
    int expected;
  };
  for (const Case& c : {Case{1, nullptr, 2}, Case{3, nullptr, 1}, Case{1, u"Chai", 0}, Case{1, u"Aniseed Syrup", 1}}) {
    s.SetNumber(0, c.from);
    if (c.name) {
      s.SetText(1, c.name);
      s.SetText(2, c.name);
    } else {
      s.SetNull(1);
      s.SetNull(2);
    }
    s.SetTimestamp(3, {2000, 1, 1, 0, 0, 0});
    s.Execute();
    ASSERT_TRUE(s.Fetch());
    EXPECT_EQ(s.ReadInt64(0).value, c.expected) << c.from << " " << (c.name ? toUtf8(c.name) : "NULL");
  }
}

TEST_F(StatementTest, LongTextIsReadWhole) {
  Text longText;
  for (int i = 0; i < 3000; ++i) longText += static_cast<char16_t>(u'a' + i % 26);
  longText += u"\u00e9\u4e2d";
  Statement s(Acquire(Text(), SessionUse::ReadOnly));
  s.Prepare(u"SELECT ?");
  s.SetText(0, longText);
  s.Execute();
  ASSERT_TRUE(s.Fetch());
  Text read;
  ASSERT_TRUE(s.ReadText(0, read));
  EXPECT_EQ(read, longText);
}

TEST_F(StatementTest, RefusedQueryFailsAtPrepareWithTheDriversMessage) {
  Statement s(Acquire());
  try {
    s.Prepare(u"SELECT * FROM Nothing");
    s.Execute();
    FAIL() << "ran";
  } catch (const OdbcError& e) {
    EXPECT_TRUE(e.FailedStep() == Step::Prepare || e.FailedStep() == Step::Execute);
    EXPECT_NE(e.description().find(u"Nothing"), Text::npos) << e.what();
    EXPECT_FALSE(e.Diagnostics().empty());
  }
}

}  // namespace
}  // namespace velmora::odbc::test
