// The column map built from a SELECT list.
#include "converter/report/SelectList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/ReportFixtures.h"

namespace velmora {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One SELECT statement with the map and the SQL expressions expected from it. The name becomes
// part of the test name, so it may hold letters and digits only, without blanks.
struct SelectCase {
  const char* name;
  const char* statement;
  // Values take three forms: "Orders.Amount" for a column with its table, ".City" for a column
  // without one, and "{%Total}" for an SQL expression added to the report under that name.
  Pairs columnMap;
  Pairs expressions;  // name, text
};

// GoogleTest finds this function by the type of its argument and shows the statement when a case
// fails, instead of the raw bytes of the struct.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.statement; }

class MapSelectListTest : public ::testing::TestWithParam<SelectCase> {};

// Checks both results of one call: the returned map and the expressions added to the report passed
// in. Both are compared as sequences, so the order of the SELECT list counts too.
TEST_P(MapSelectListTest, MapsEveryItem) {
  testing::LookupContext lookup;
  const KeyedList<Text> map = MapSelectList(lookup.ctx, T(GetParam().statement), &lookup.Report());
  Pairs mapped;
  for (const auto& entry : map) mapped.emplace_back(toUtf8(entry.key), toUtf8(entry.value));
  EXPECT_EQ(mapped, GetParam().columnMap);
  Pairs expressions;
  auto& list = lookup.Report().SqlExpressions();
  for (std::size_t i = 0; i < list.Count(); ++i) {
    expressions.emplace_back(toUtf8(list.At(i).Name()), toUtf8(list.At(i).ExpressionText()));
  }
  EXPECT_EQ(expressions, GetParam().expressions);
}

// Commas inside parentheses do not split items, as in IIf(Amount > 10, 'big', 'small'), and blanks
// after them are dropped. A concatenation is cut at its first operator, so FirstName & ' ' &
// LastName maps to .FirstName. A bracketed name with a blank becomes an expression. Of two columns
// called Name the first stays, here Customers.Name. An unclosed call without an alias is named by
// its own text, Left(Name,3, and still ends at FROM. A statement without SELECT gives an empty
// map.
INSTANTIATE_TEST_SUITE_P(
    Items, MapSelectListTest,
    ::testing::Values(
        SelectCase{"SumAsAlias", "SELECT Sum(Orders.Amount) AS Total FROM Orders",
                   {{"Total", "{%Total}"}},
                   {{"Total", "Sum(Orders.Amount)"}}},
        SelectCase{"QualifiedColumns", "SELECT Orders.Amount, Order_Details.Quantity FROM Orders",
                   {{"Amount", "Orders.Amount"}, {"Quantity", "Order_Details.Quantity"}},
                   {}},
        SelectCase{"ConcatenationTruncated", "SELECT FirstName & ' ' & LastName AS FullName, City FROM Employees",
                   {{"FullName", ".FirstName"}, {"City", ".City"}},
                   {}},
        SelectCase{"BracketedColumn", "SELECT [Unit Price] FROM Products",
                   {{"Unit Price", "{%Unit Price}"}},
                   {{"Unit Price", "Unit Price"}}},
        SelectCase{"DistinctRowAndIIf", "SELECT DISTINCTROW IIf(Amount > 10, 'big', 'small') AS Size, Orders.City "
                   "FROM Orders",
                   {{"Size", "{%Size}"}, {"City", "Orders.City"}},
                   {{"Size", "IIf(Amount > 10,'big','small')"}}},
        SelectCase{"QuotedAliasAndSameNameTwice", "SELECT DISTINCT Amount AS \"Sale Amount\", Customers.Name, Orders.Name FROM x",
                   {{"Sale Amount", ".Amount"}, {"Name", "Customers.Name"}},
                   {}},
        SelectCase{"ExpressionOverTwoLines", "SELECT Amount+Discount AS Gross,\r\n Price FROM Orders",
                   {{"Gross", "{%Gross}"}, {"Price", ".Price"}},
                   {{"Gross", "Amount+Discount"}}},
        SelectCase{"UnclosedCall", "SELECT Left(Name, 3 FROM Orders", {{"Left(Name,3", "{%Left(Name,3}"}},
                   {{"Left(Name,3", "Left(Name,3"}}},
        SelectCase{"NoSelect", "DELETE FROM Orders", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The line is logged even without a report to add expressions to. Both texts keep the blank that
// followed them in the statement, hence the two blanks before "to:" and the one at the end.
TEST(MapSelectListTest, LogsATruncatedConcatenation) {
  testing::ReportRun run;
  MapSelectList(run.ctx, u"SELECT FirstName & ' ' & LastName AS FullName FROM Employees", nullptr);
  EXPECT_EQ(run.LogLines(),
            (std::vector<std::string>{
                "  truncating field from: FirstName & ' ' & LastName  to: FirstName "}));
}

// The mapping of a statement is kept for the next report with the same
// statement: each such report still gets its expressions and its log line.
TEST(MapSelectListTest, TheSameStatementAgainDoesEverythingAgain) {
  // The context is shared by all three rounds, so that a mapping kept from the first round can be
  // used again in the others.
  testing::ReportRun run;
  const Text statement = u"SELECT FirstName & ' ' & LastName AS FullName, Amount+1 AS Next, Orders.City FROM Orders";
  for (int report = 0; report < 3; ++report) {
    // A new report in each round starts with an empty expression list. If a kept mapping skipped
    // adding the expression, the count below would be 0 from the second round on.
    testing::LookupContext lookup;
    const KeyedList<Text> map = MapSelectList(run.ctx, statement, &lookup.Report());
    Pairs mapped;
    for (const auto& entry : map) mapped.emplace_back(toUtf8(entry.key), toUtf8(entry.value));
    EXPECT_EQ(mapped, (Pairs{{"FullName", ".FirstName"}, {"Next", "{%Next}"}, {"City", "Orders.City"}}));
    auto& list = lookup.Report().SqlExpressions();
    ASSERT_EQ(list.Count(), 1u) << "report " << report;
    EXPECT_EQ(list.At(0).Name(), u"Next");
    EXPECT_EQ(list.At(0).ExpressionText(), u"Amount+1");
  }
  // One line for each of the three reports: a repeated statement must not silence the message.
  EXPECT_EQ(run.LogLines(), std::vector<std::string>(3, "  truncating field from: FirstName & ' ' & LastName  to: FirstName "));
}

// With no report the expression cannot be added anywhere, but the map still holds its reference,
// so callers can rely on the map alone.
TEST(MapSelectListTest, WithoutAReportStillMapsExpressions) {
  ConversionContext ctx;
  const KeyedList<Text> map = MapSelectList(ctx, u"SELECT Count(*) AS N FROM Orders", nullptr);
  // The key was added as N and is looked up as n: keys are found regardless of case, while the
  // value keeps the spelling of the alias.
  ASSERT_NE(map.find(u"n"), nullptr);
  EXPECT_EQ(*map.find(u"n"), u"{%N}");
}

}  // namespace
}  // namespace velmora
