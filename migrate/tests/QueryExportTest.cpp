// Query exports (SaveAsText of a query) read in both forms: the SQL Access
// 2007 and later write, and the designer form earlier versions write.
#include <gtest/gtest.h>

#include "migrate/MigrateError.h"
#include "migrate/QueryExport.h"

namespace velmora::migrate {
namespace {

// A query that cannot be a view still has its SQL checked; the crosstab in designer form is the
// one case that expects none.
struct ExportCase {
  const char* what;
  const char* text;
  // Compared whole, line breaks included. A \015\012 pair in the export comes out as one line feed
  // and a closing pair is dropped, so "SELECT a\015\012FROM [My T" continued by "able];\015\012"
  // gives two lines, the second ending in "];".
  const char* sql;     // the Access SQL of the view
  const char* reason;  // "" when it can be a view
};

// Each text goes through ParseQueryExport and then RebuildExport. A query that cannot be a view is
// an ordinary result with a reason here, not an exception.
TEST(QueryExport, BothFormsGiveTheQueryAndItsReason) {
  // In the first case the place of Alias matters: under InputTables it follows the Name it belongs
  // to, so Order Details becomes OD, while under OutputColumns it precedes its Expression, so
  // Total names the Sum and OrderID stays bare. Strings on consecutive lines are joined,
  // "Orders.Year>19" and "95)" giving 1995. RowCount "5," gives TOP 5, Flag =2 of the join gives
  // LEFT JOIN and Flag =1 of the order gives DESC. The nameless Begin blocks at the end repeat the
  // Name Orders, which must not add a second table to FROM.
  const ExportCase cases[] = {
      {"the designer form: aliases, split strings, joins, groups, order",
       "Operation =1\n"
       "Option =24\n"
       "RowCount =\"5,\"\n"
       "Where =\"((Orders.Note)<>\\\"a \\\\ b\\\") AND (Orders.Year>19\"\n"
       "    \"95)\"\n"
       "Begin InputTables\n"
       "    Name =\"Orders\"\n"
       "    Name =\"Order Details\"\n"
       "    Alias =\"OD\"\n"
       "End\n"
       "Begin OutputColumns\n"
       "    Expression =\"Orders.OrderID\"\n"
       "    Alias =\"Total\"\n"
       "    Expression =\"Sum(OD.Quantity)\"\n"
       "End\n"
       "Begin Joins\n"
       "    LeftTable =\"Orders\"\n"
       "    RightTable =\"OD\"\n"
       "    Expression =\"Orders.OrderID = OD.OrderID\"\n"
       "    Flag =2\n"
       "End\n"
       "Begin Groups\n"
       "    Expression =\"Orders.OrderID\"\n"
       "    GroupLevel =0\n"
       "End\n"
       "Begin OrderBy\n"
       "    Expression =\"Sum(OD.Quantity)\"\n"
       "    Flag =1\n"
       "End\n"
       "dbText \"Description\" =\"two\"\n"
       "    \" lines\"\n"
       "Begin\n"
       "    Begin\n"
       "        Name =\"Orders\"\n"
       "    End\n"
       "End\n",
       "SELECT DISTINCTROW TOP 5 Orders.OrderID, Sum(OD.Quantity) AS Total\n"
       "FROM Orders LEFT JOIN [Order Details] AS OD ON Orders.OrderID = OD.OrderID\n"
       "WHERE ((Orders.Note)<>\"a \\ b\") AND (Orders.Year>1995)\nGROUP BY Orders.OrderID\n"
       "ORDER BY Sum(OD.Quantity) DESC;",
       ""},
      {"the designer form of a crosstab", "Operation =6\nBegin InputTables\n    Name =\"T\"\nEnd\n", "",
       "a crosstab query: its columns come from the data, which a view cannot do"},
      {"the SQL form, split with CR LF escapes",
       "dbMemo \"SQL\" =\"SELECT a\\015\\012FROM [My T\"\n    \"able];\\015\\012\"\ndbMemo \"Connect\" =\"\"\n",
       "SELECT a\nFROM [My Table];", ""},
      {"a parameter declaration", "dbMemo \"SQL\" =\"PARAMETERS [Start] DateTime;\\015\\012SELECT * FROM T\"\n",
       "PARAMETERS [Start] DateTime;\nSELECT * FROM T", "a parameter query ([Start] DateTime): a view takes no parameters"},
      {"a declaration cut short", "dbMemo \"SQL\" =\"PARAMETERS\"\n", "PARAMETERS",
       "a parameter query (): a view takes no parameters"},
      {"a crosstab", "dbMemo \"SQL\" =\"TRANSFORM Sum(x) SELECT y FROM T GROUP BY y PIVOT z\"\n",
       "TRANSFORM Sum(x) SELECT y FROM T GROUP BY y PIVOT z",
       "a crosstab query: its columns come from the data, which a view cannot do"},
      {"a make-table", "dbMemo \"SQL\" =\"SELECT * INTO Copy FROM T\"\n", "SELECT * INTO Copy FROM T",
       "a make-table query (an action, not a view)"},
      {"an append", "dbMemo \"SQL\" =\"INSERT INTO A (x) SELECT x FROM B\"\n", "INSERT INTO A (x) SELECT x FROM B",
       "an append query (an action, not a view)"},
      {"a pass-through", "dbMemo \"SQL\" =\"EXEC p\"\ndbMemo \"Connect\" =\"ODBC;DSN=Server\"\n", "EXEC p",
       "a pass-through query: its SQL is the server's own, not Access SQL"},
      {"a form's control", "dbMemo \"SQL\" =\"SELECT * FROM T WHERE x=Forms!F!C\"\n",
       "SELECT * FROM T WHERE x=Forms!F!C", "it reads a form's control ([Forms]!...), which only Access has"},
      {"a union", "dbMemo \"SQL\" =\"SELECT a FROM T UNION ALL SELECT a FROM U;\"\n",
       "SELECT a FROM T UNION ALL SELECT a FROM U;", ""},
  };
  for (const ExportCase& c : cases) {
    const RebuiltQuery query = RebuildExport(ParseQueryExport(c.text, "q"));
    EXPECT_EQ(query.accessSql, c.sql) << c.what;
    EXPECT_EQ(query.reason, c.reason) << c.what;
    // The flag must agree with the reason: a view that carries a reason, or a refusal without one,
    // fails here.
    EXPECT_EQ(query.viewable, std::string(c.reason).empty()) << c.what;
  }
}

// These texts fail while being parsed, so there is no RebuiltQuery to hold a reason and
// MigrateError carries the message. An exception of another type is not caught here and fails the
// test.
TEST(QueryExport, RefusesWhatIsNoQueryExport) {
  const std::pair<const char*, const char*> cases[] = {
      {"Version =20\nBegin Report\nEnd\n", "not a query export"},
      {"", "not a query export"},
      {"dbMemo \"SQL\" =\"SELECT 1\n", "a string is not closed"},
      {"Operation =1\nBegin InputTables\n    Name =\"T\"\n", "has no End"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ParseQueryExport(text, "q");
      // Reached when nothing was thrown. The failure is recorded without leaving the loop, so the
      // remaining texts are tried too.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const MigrateError& error) {
      // A fragment is enough, so the message may say more around it.
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace velmora::migrate
