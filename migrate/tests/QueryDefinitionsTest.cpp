// Saved query definitions (rows of MSysQueries) rebuilt into Access SQL:
// joins nested as Access nests them, flags, unions, and the reason a query
// cannot be a view.
#include <gtest/gtest.h>

#include "migrate/QueryDefinitions.h"

namespace velmora::migrate {
namespace {

namespace qa = query_attribute;

// What the fields mean depends on the attribute. An input has its table in name1 and its alias in
// name2; a column has its alias in name1 and its text in expression; a join has its two inputs in
// the names, its condition in expression and its kind in flag. In an ordering, D in name1 means
// descending.
QueryDefinitionRow Row(int attribute, std::string name1 = "", std::string name2 = "", std::string expression = "",
                       std::int64_t flag = 0) {
  return {attribute, std::move(name1), std::move(name2), std::move(expression), flag};
}

// Wraps a case's rows in the ones a stored definition has around them. Both inserts go to the
// front, so the one made last comes first: start, type, the given rows, end. The kind is the flag
// of the type row: 1 is a select query, which is the default, and 9 a union.
SavedQuery Query(std::vector<QueryDefinitionRow> rows, std::int64_t kind = 1) {
  rows.insert(rows.begin(), Row(qa::kType, "", "", "", kind));
  rows.insert(rows.begin(), Row(qa::kStart));
  rows.push_back(Row(qa::kEnd));
  return {"q", std::move(rows)};
}

// One definition with what must come out of it. A query may have both sql and a reason: it can be
// written in Access SQL and still be no view, as the parameter query shows.
struct RebuildCase {
  const char* what;
  SavedQuery query;
  const char* sql;     // the Access SQL rebuilt
  const char* reason;  // "" when the query can be a view
};

// Goes through the kinds of definition one by one, first those that can be a view, then those that
// cannot. Texts are compared character by character, so line breaks, brackets and the closing
// semicolon are part of what is expected.
TEST(RebuildQuery, WritesTheAccessSqlOfEachDefinition) {
  // Join flags 1, 2 and 3 give INNER, LEFT and RIGHT. In the nested case A and B are joined first,
  // then C and Order Lines as a group apart; the third join, from B to Order Lines, ties the two
  // groups together, each in its own parentheses. Two joins over the same pair become one, their
  // conditions linked by AND, and an input that no join names follows after a comma, as T AS Z
  // does. In a union the DISTINCT flag decides between UNION and UNION ALL.
  const RebuildCase cases[] = {
      {"columns, alias, criteria, order",
       Query({Row(qa::kFlags), Row(qa::kInput, "Products", "Product List"),
              Row(qa::kColumn, "", "", "[Product List].ProductName"),
              Row(qa::kColumn, "Price", "", "[UnitPrice]*2"),
              Row(qa::kWhere, "", "", "(([Product List].Discontinued)=No)"),
              Row(qa::kOrderBy, "D", "", "[Product List].ProductName"), Row(qa::kOrderBy, "", "", "Price")}),
       "SELECT [Product List].ProductName, [UnitPrice]*2 AS Price\nFROM Products AS [Product List]\n"
       "WHERE (([Product List].Discontinued)=No)\nORDER BY [Product List].ProductName DESC, Price;",
       ""},
      {"joins nested in the order they were made",
       Query({Row(qa::kInput, "A"), Row(qa::kInput, "B"), Row(qa::kInput, "C"), Row(qa::kInput, "Order Lines"),
              Row(qa::kColumn, "", "", "A.x"), Row(qa::kJoin, "A", "B", "A.id = B.id", 1),
              Row(qa::kJoin, "C", "Order Lines", "C.id = [Order Lines].c", 2),
              Row(qa::kJoin, "B", "Order Lines", "B.id = [Order Lines].b", 3)}),
       "SELECT A.x\nFROM (A INNER JOIN B ON A.id = B.id) RIGHT JOIN (C LEFT JOIN [Order Lines] ON C.id = "
       "[Order Lines].c) ON B.id = [Order Lines].b;",
       ""},
      {"a two-column join and a table left out of every join",
       Query({Row(qa::kInput, "A"), Row(qa::kInput, "B"), Row(qa::kInput, "T", "Z"), Row(qa::kColumn, "", "", "*"),
              Row(qa::kJoin, "A", "B", "A.k1 = B.k1", 2), Row(qa::kJoin, "A", "B", "A.k2 = B.k2", 2)}),
       "SELECT *\nFROM A LEFT JOIN B ON A.k1 = B.k1 AND A.k2 = B.k2, T AS Z;", ""},
      {"DISTINCT, TOP n PERCENT, GROUP BY, HAVING",
       Query({Row(qa::kFlags, "25", "", "", query_flag::kDistinct | query_flag::kTop | query_flag::kPercent),
              Row(qa::kInput, "Order Details"), Row(qa::kColumn, "", "", "OrderID"),
              Row(qa::kColumn, "Total", "", "Sum(Quantity)"), Row(qa::kGroupBy, "", "", "OrderID"),
              Row(qa::kHaving, "", "", "Sum(Quantity)>10")}),
       "SELECT DISTINCT TOP 25 PERCENT OrderID, Sum(Quantity) AS Total\nFROM [Order Details]\nGROUP BY OrderID\n"
       "HAVING Sum(Quantity)>10;",
       ""},
      {"all fields and DISTINCTROW",
       Query({Row(qa::kFlags, "", "", "", query_flag::kSelectStar | query_flag::kDistinctRow),
              Row(qa::kInput, "Orders"), Row(qa::kColumn, "Year", "", "Year([OrderDate])")}),
       "SELECT DISTINCTROW *, Year([OrderDate]) AS [Year]\nFROM Orders;", ""},
      {"a union and its ordering",
       Query({Row(qa::kFlags, "", "", "", query_flag::kDistinct),
              Row(qa::kInput, "", "X7YZ_____1", "SELECT City FROM Customers\r\n"),
              Row(qa::kInput, "", "X7YZ_____2", "SELECT City FROM Suppliers;"), Row(qa::kOrderBy, "", "", "City")},
             9),
       "SELECT City FROM Customers\nUNION\nSELECT City FROM Suppliers\nORDER BY City;", ""},
      {"UNION ALL", Query({Row(qa::kInput, "", "1", "SELECT 1"), Row(qa::kInput, "", "2", "SELECT 2")}, 9),
       "SELECT 1\nUNION ALL\nSELECT 2;", ""},
      {"a parameter query",
       Query({Row(qa::kParameter, "Start Date", "", "", 8), Row(qa::kParameter, "Forms!Dialog One!To", "", "", 8),
              Row(qa::kInput, "Orders"), Row(qa::kColumn, "", "", "OrderID"),
              Row(qa::kWhere, "", "", "OrderDate Between [Start Date] And [Forms]![Dialog One]![To]")}),
       "PARAMETERS [Start Date] DateTime, Forms![Dialog One]!To DateTime;\nSELECT OrderID\nFROM Orders\n"
       "WHERE OrderDate Between [Start Date] And [Forms]![Dialog One]![To];",
       "a parameter query ([Start Date] DateTime, Forms![Dialog One]!To DateTime): a view takes no parameters"},
      {"a form's control in the criteria",
       Query({Row(qa::kInput, "Invoices"), Row(qa::kColumn, "", "", "Invoices.*"),
              Row(qa::kWhere, "", "", "Invoices.OrderID=[Forms]![Orders]![OrderID]")}),
       "SELECT Invoices.*\nFROM Invoices\nWHERE Invoices.OrderID=[Forms]![Orders]![OrderID];",
       "it reads a form's control ([Forms]!...), which only Access has"},
      {"a join naming no input", Query({Row(qa::kInput, "A"), Row(qa::kJoin, "A", "Nowhere", "A.x = Nowhere.x", 1)}),
       "", "its definition cannot be rebuilt: a join names Nowhere, which is not among the query's inputs"},
      {"TOP with no number", Query({Row(qa::kFlags, "ten", "", "", query_flag::kTop), Row(qa::kInput, "A")}), "",
       "its TOP count \"ten\" is not a number"},
      {"a crosstab", Query({Row(qa::kInput, "A")}, 6), "",
       "a crosstab query: its columns come from the data, which a view cannot do"},
      {"a make-table query", Query({Row(qa::kInput, "A")}, 2), "", "a make-table query (an action, not a view)"},
      {"a delete query", Query({Row(qa::kInput, "A")}, 5), "", "a delete query (an action, not a view)"},
      {"a pass-through query", Query({}, 8), "", "a pass-through query: its SQL is the server's own, not Access SQL"},
      {"no kind row: a select query", SavedQuery{"q", {Row(qa::kInput, "A"), Row(qa::kColumn, "", "", "A.x")}},
       "SELECT A.x\nFROM A;", ""},
      {"an unknown kind", Query({}, 42), "", "its definition names no known kind of query"},
  };
  // The cases share one loop, so each check prints the case's description to tell which one went
  // wrong.
  for (const RebuildCase& c : cases) {
    const RebuiltQuery rebuilt = RebuildQuery(c.query);
    EXPECT_EQ(rebuilt.accessSql, c.sql) << c.what;
    EXPECT_EQ(rebuilt.reason, c.reason) << c.what;
    // The flag and the reason must say the same: viewable exactly when there is no reason against
    // it.
    EXPECT_EQ(rebuilt.viewable, std::string(c.reason).empty()) << c.what;
  }
}

// Checks the column names found without parsing expressions. An alias wins; otherwise a plain
// column gives its last part without brackets, so [Order Details].[Unit Price] becomes Unit Price.
// CompanyName comes from two tables, so both keep their table's name in front, while City stays
// short.
TEST(RebuildQuery, NamesTheColumnsAsAccessDoes) {
  auto names = [](std::vector<QueryDefinitionRow> rows, std::int64_t flags = 0) {
    // The input ends up before the flags here, the other way round from the cases above; Query
    // then puts the start and type rows in front of both.
    rows.insert(rows.begin(), Row(qa::kFlags, "", "", "", flags));
    rows.insert(rows.begin(), Row(qa::kInput, "T"));
    return RebuildQuery(Query(std::move(rows))).columnNames;
  };
  using Names = std::vector<std::string>;
  // An alias, a column, and a name two tables share.
  EXPECT_EQ(names({Row(qa::kColumn, "Total", "", "Sum(x)"), Row(qa::kColumn, "", "", "[Order Details].[Unit Price]"),
                   Row(qa::kColumn, "", "", "Customers.CompanyName"), Row(qa::kColumn, "", "", "Shippers.CompanyName"),
                   Row(qa::kColumn, "", "", "City")}),
            (Names{"Total", "Unit Price", "Customers.CompanyName", "Shippers.CompanyName", "City"}));
  // Not known without parsing: an expression without alias, all fields.
  EXPECT_EQ(names({Row(qa::kColumn, "", "", "A.x + 1")}), Names{});
  EXPECT_EQ(names({Row(qa::kColumn, "", "", "T.*")}), Names{});
  // T.x alone would have a name, but the flag adds the tables' own fields to the result, and their
  // names are not in the definition; a list with T.x only would be too short.
  EXPECT_EQ(names({Row(qa::kColumn, "", "", "T.x")}, query_flag::kSelectStar), Names{});
}

// A view can be created only once the views it reads exist, so the order matters to whoever
// creates them. The result holds positions in the input, not names.
TEST(DependencyOrder, PutsEveryQueryAfterTheQueriesItReads) {
  // The fourth field lists a query's inputs. Both is a union and has none there, so what it reads
  // can be found only in its SQL text: Totals and, in brackets, Sub totals. Order Details is not
  // among the five queries and so holds nothing up. Position 2 can thus go first, which frees 0,
  // and then 1; 3 and 4 wait for each other and are still returned, not dropped.
  std::vector<RebuiltQuery> queries(5);
  queries[0] = {"Totals", QueryKind::Select, "SELECT * FROM [Sub totals];", {"Sub totals"}, true, "", {}};
  queries[1] = {"Both", QueryKind::Union, "SELECT x FROM Totals UNION SELECT y FROM [Sub totals];", {}, true, "", {}};
  queries[2] = {"Sub totals", QueryKind::Select, "SELECT * FROM [Order Details];", {"Order Details"}, true, "", {}};
  queries[3] = {"Loop A", QueryKind::Select, "SELECT * FROM [Loop B];", {"Loop B"}, true, "", {}};
  queries[4] = {"Loop B", QueryKind::Select, "SELECT * FROM [Loop A] WHERE Totalsx = 1;", {"Loop A"}, true, "", {}};
  // Totals after Sub totals; Both after both; the cycle last, in its order.
  EXPECT_EQ(DependencyOrder(queries), (std::vector<std::size_t>{2, 0, 1, 3, 4}));
}

}  // namespace
}  // namespace velmora::migrate
