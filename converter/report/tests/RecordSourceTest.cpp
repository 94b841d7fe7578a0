// Classification of record sources and the data source name.
#include "converter/report/RecordSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/ReportFixtures.h"

namespace velmora {
namespace {

// One record source and the plan expected for it. In the cases below a source fills either
// singleTable or tables, and an empty source fills neither.
struct RecordSourceCase {
  // Becomes part of the test's name, so it must be unique in the suite and made of letters, digits
  // or underscores.
  const char* name;
  const char* recordSource;
  const char* singleTable;
  std::vector<std::string> tables;
  std::vector<std::string> links;
  const char* statement;
};

// Drops the keys and keeps the list's order, so the comparisons below check the values and their
// sequence but not the keys.
std::vector<std::string> Values(const KeyedList<Text>& list) {
  std::vector<std::string> values;
  for (const auto& entry : list) values.push_back(toUtf8(entry.value));
  return values;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RecordSourceCase; without it a failing case would be printed as raw bytes.
void PrintTo(const RecordSourceCase& c, std::ostream* os) { *os << '"' << c.recordSource << '"'; }

class AnalyseRecordSourceTest : public ::testing::TestWithParam<RecordSourceCase> {};

TEST_P(AnalyseRecordSourceTest, ClassifiesAndListsTables) {
  const RecordSourceCase& c = GetParam();
  testing::ReportRun run;
  const RecordSourcePlan plan = AnalyseRecordSource(run.ctx, T(c.recordSource));
  EXPECT_EQ(toUtf8(plan.singleTable), c.singleTable);
  EXPECT_EQ(Values(plan.tables), c.tables);
  EXPECT_EQ(Values(plan.links), c.links);
  EXPECT_EQ(toUtf8(plan.statement), c.statement);
}

// The cases fix these rules: a closing semicolon and outer blanks are dropped; table names lose
// their brackets but keep their blanks, while the statement uses the safe name (Order Details
// against Order_Details); empty items and repeats in another letter case are left out of tables,
// yet stay in the statement; a text that starts with a comma counts as a single name; a bracketed
// column alias is quoted and keeps its blank. For the join, Customers is expected before Orders
// although Orders is written first.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AnalyseRecordSourceTest,
    ::testing::Values(
        RecordSourceCase{"OneTable", "Orders;", "Orders", {}, {}, "Orders"},
        RecordSourceCase{"BracketedTable", " [Order Details] ", "Order Details", {}, {}, "Order_Details"},
        RecordSourceCase{"TableList", "Customers, Orders;", "", {"Customers", "Orders"}, {}, "Customers, Orders"},
        RecordSourceCase{"TableListWithRepeats", "Customers,,Orders, customers", "", {"Customers", "Orders"}, {},
                         "Customers,,Orders, customers"},
        RecordSourceCase{"LeadingComma", ",Orders", ",Orders", {}, {}, ",Orders"},
        RecordSourceCase{"Empty", "", "", {}, {}, ""},
        RecordSourceCase{"JoinStatement", "SELECT * FROM Orders INNER JOIN Customers ON Orders.CustomerID = "
                         "Customers.CustomerID;",
                         "",
                         {"Customers", "Orders"},
                         {"Orders.CustomerID = Customers.CustomerID"},
                         "SELECT * FROM Orders INNER JOIN Customers ON Orders.CustomerID = "
                         "Customers.CustomerID"},
        RecordSourceCase{"StatementWithBrackets", "select Orders.Amount from Orders, [Order Details] where Amount > 1",
                         "",
                         {"Orders", "Order Details"},
                         {},
                         "select Orders.Amount from Orders, Order_Details where Amount > 1"},
        RecordSourceCase{"AliasInBrackets", "SELECT [Unit Price] AS [Sale Price] FROM [Order Details]", "",
                         {"Order Details"}, {},
                         "SELECT Unit_Price AS \"Sale Price\" FROM Order_Details"}),
    [](const auto& info) { return std::string(info.param.name); });

// The last clean analysis is reused for the same text; one that fails logs
// every time it is asked for, and a different text is analysed afresh.
TEST(AnalyseRecordSourceRepeated, SameTextSamePlanAndFailuresLogEachTime) {
  testing::ReportRun run;
  const Text join = u"SELECT * FROM Orders INNER JOIN Customers ON Orders.CustomerID = Customers.CustomerID;";
  const Text broken = u"SELECT * FROM (A INNER JOIN B ON A.x = B.x) INNER JOIN b ON A.y = b.y";  // B twice
  // The second round asks for the join again after another text was analysed in between, so a plan
  // held for the wrong text would show up here.
  for (int round = 0; round < 2; ++round) {
    const RecordSourcePlan plan = AnalyseRecordSource(run.ctx, join);
    EXPECT_EQ(Values(plan.tables), (std::vector<std::string>{"Customers", "Orders"}));
    EXPECT_EQ(Values(plan.links), (std::vector<std::string>{"Orders.CustomerID = Customers.CustomerID"}));
    EXPECT_EQ(toUtf8(AnalyseRecordSource(run.ctx, u"[Order Details]").statement), "Order_Details");
  }
  // Taken after the sources that analyse well, so the growth measured below comes from the broken
  // join alone.
  const std::string before = run.LogText();
  AnalyseRecordSource(run.ctx, broken);
  const std::string once = run.LogText();
  AnalyseRecordSource(run.ctx, broken);
  const std::string twice = run.LogText();
  // Without this check the next comparison would also hold when neither call logs anything, as 0
  // equals 0.
  ASSERT_GT(once.size(), before.size()) << "the broken join logs nothing";
  // Equal growth stands for the same messages having been logged both times.
  EXPECT_EQ(twice.size() - once.size(), once.size() - before.size());
}

TEST(AddFromTablesTest, ListsEachTableOfTheFromClauseOnce) {
  // The third entry differs from the first in letter case only, so it is dropped and the first
  // spelling stays. Entries keep their alias, which table attachment later splits off at " as ".
  KeyedList<Text> tables;
  AddFromTables(u"SELECT * FROM Orders AS O, Customers, orders AS o WHERE 1", tables);
  EXPECT_EQ(Values(tables), (std::vector<std::string>{"Orders AS O", "Customers"}));
}

struct DsnCase {
  const char* name;
  const char* dataSource;
  const char* dsn;
};

void PrintTo(const DsnCase& c, std::ostream* os) { *os << '"' << c.dataSource << '"'; }

class DataSourceNameTest : public ::testing::TestWithParam<DsnCase> {};

TEST_P(DataSourceNameTest, DropsTheOdbcPrefix) {
  EXPECT_EQ(toUtf8(DataSourceName(T(GetParam().dataSource))), GetParam().dsn);
}

// The prefix is "ODBC:" with a colon, in either letter case, and outer blanks go with it. A
// connection string that begins "ODBC;" does not have that prefix and comes back whole.
INSTANTIATE_TEST_SUITE_P(Values, DataSourceNameTest,
                         ::testing::Values(DsnCase{"OdbcPrefix", "ODBC:Northwind", "Northwind"},
                                           DsnCase{"OdbcPrefixInLowerCase", "odbc:Northwind", "Northwind"},
                                           DsnCase{"NoPrefix", "  Northwind ", "Northwind"},
                                           DsnCase{"ConnectionString", "ODBC;DSN=x", "ODBC;DSN=x"},
                                           DsnCase{"Empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
