// The SQL gate: what report SQL may hold, per dialect, and what is sent.
#include <gtest/gtest.h>

#include <string>

#include "sqlgate/SqlGate.h"
#include "sqlgate/SqlParser.h"
#include "sqlgate/SqlWriter.h"

namespace velmora::sqlgate {
namespace {

using D = SqlDialect;

std::string dialectLabel(D d) { return toUtf8(DialectName(d)); }

// Accepted text, written back, reads back to the same tree.
void expectRoundTrip(const GatedSql& g, D d, bool select) {
  const SqlNode again = select ? ParseSqlSelect(g.sql, d) : ParseSqlExpression(g.sql, d);
  EXPECT_EQ(again, g.tree) << toUtf8(g.sql);
  EXPECT_EQ(WriteSql(again, d), g.sql);
}

struct Hostile {
  D dialect;
  const char* text;
  const char* named;  // the refusal names this
};

// Each of these, given as an SQL expression, is refused before any server
// sees it, with a message naming what refused it.
const Hostile kHostileExpressions[] = {
    // Extensions and files.
    {D::Sqlite, "load_extension('/tmp/x.so')", "load_extension"},
    {D::Sqlite, "LOAD_EXTENSION('/tmp/x.so', 'init')", "LOAD_EXTENSION"},
    {D::Sqlite, "readfile('/etc/passwd')", "readfile"},
    {D::Sqlite, "writefile('/tmp/x', 'y')", "writefile"},
    {D::Sqlite, "edit('x')", "edit"},
    {D::Sqlite, "fts3_tokenizer('simple')", "fts3_tokenizer"},
    {D::Sqlite, "randomblob(1000000000)", "randomblob"},
    {D::Sqlite, "\"load_extension\"('/tmp/x.so')", "quoted"},
    {D::Sqlite, "main.load_extension('/tmp/x.so')", "qualified"},
    {D::Sqlite, "upper(load_extension('/tmp/x.so'))", "load_extension"},
    {D::Sqlite, "(SELECT load_extension('/tmp/x.so'))", "load_extension"},
    {D::Sqlite, "CASE WHEN 1 THEN readfile('x') END", "readfile"},
    // Catalogues, pragmas and table functions.
    {D::Sqlite, "(SELECT sql FROM sqlite_master)", "sqlite_master"},
    {D::Sqlite, "(SELECT name FROM pragma_database_list)", "pragma_database_list"},
    {D::Sqlite, "(SELECT count(*) FROM pragma_table_info('t'))", "table function"},
    {D::Sqlite, "(SELECT value FROM json_each('[1]'))", "table function"},
    {D::Sqlite, "(SELECT 1 FROM temp.t)", "temp"},
    // Statements, comments, parameters.
    {D::Sqlite, "1; DROP TABLE Sales", "';'"},
    {D::Sqlite, "1 -- and the rest", "comment"},
    {D::Sqlite, "1 /* hidden */ + 2", "comment"},
    {D::Sqlite, "amount */", "comment end"},
    {D::Sqlite, "?", "parameter"},
    {D::Sqlite, ":name", "parameter"},
    {D::Sqlite, "$name", "parameter"},
    {D::Sqlite, "@name", "parameter"},
    {D::Sqlite, "(WITH d AS (DELETE FROM t RETURNING *) SELECT 1)", "must be a SELECT"},
    {D::Sqlite, "(SELECT 1 FROM t WHERE (DELETE FROM t))", "expected ')'"},
    {D::Sqlite, "(SELECT a INTO b FROM t)", "INTO"},
    {D::Sqlite, "x'41'", "unexpected"},
    {D::Sqlite, "0x41", "number 0x"},
    // A second statement hidden behind a string or a name that ends early.
    {D::Sqlite, "'a'; DROP TABLE Sales; --'", "';'"},
    {D::Sqlite, "'a\\'; DROP TABLE Sales; --'", "';'"},
    {D::Sqlite, "\"a\"; DROP TABLE Sales; --\"", "';'"},
    {D::Sqlite, "[a]; DROP TABLE Sales; --]", "';'"},
    {D::Sqlite, "'unfinished", "not closed"},
    {D::Sqlite, "\"unfinished", "not closed"},
    // Look-alike quotes, separators and spaces.
    {D::Sqlite, "\u2019a\u2019; DROP TABLE Sales", "U+2019"},
    {D::Sqlite, "\uFF07a\uFF07", "U+FF07"},
    {D::Sqlite, "a\u02BC", "U+02BC"},
    {D::Sqlite, "a \u037E DROP TABLE Sales", "U+037E"},
    {D::Sqlite, "a\u00A0+ 1", "U+00A0"},
    {D::Sqlite, "a\u2028+ 1", "U+2028"},
    {D::Sqlite, "\u201Ca\u201D", "U+201C"},
    {D::Sqlite, "'a\x01'", "control character"},
    // PostgreSQL's files, network, sleep, settings and catalogues.
    {D::Postgres, "pg_read_file('/etc/passwd')", "pg_read_file"},
    {D::Postgres, "pg_read_binary_file('/etc/passwd')", "pg_read_binary_file"},
    {D::Postgres, "pg_ls_dir('.')", "pg_ls_dir"},
    {D::Postgres, "lo_import('/etc/passwd')", "lo_import"},
    {D::Postgres, "lo_export(1, '/tmp/x')", "lo_export"},
    {D::Postgres, "dblink('host=h', 'SELECT 1')", "dblink"},
    {D::Postgres, "pg_sleep(10)", "pg_sleep"},
    {D::Postgres, "current_setting('data_directory')", "current_setting"},
    {D::Postgres, "set_config('a', 'b', false)", "set_config"},
    {D::Postgres, "query_to_xml('SELECT 1', true, true, '')", "query_to_xml"},
    {D::Postgres, "(SELECT passwd FROM pg_shadow)", "pg_shadow"},
    {D::Postgres, "(SELECT 1 FROM pg_catalog.pg_user)", "pg_catalog"},
    {D::Postgres, "(SELECT 1 FROM information_schema.tables)", "information_schema"},
    {D::Postgres, "current_user", "current_user"},
    {D::Postgres, "amount::text", "parameter or variable"},
    {D::Postgres, "$$x$$", "parameter or variable"},
    {D::Postgres, "E'\\x41'", "unexpected"},
    {D::Postgres, "(SELECT * FROM generate_series(1, 1000000000))", "table function"},
    {D::Postgres, "[a]", "bracket"},
    {D::Postgres, "`a`", "quote `"},
    {D::Postgres, "count(*) OVER ()", "unexpected"},
    // MariaDB's.
    {D::MariaDb, "LOAD_FILE('/etc/passwd')", "LOAD_FILE"},
    {D::MariaDb, "SLEEP(5)", "SLEEP"},
    {D::MariaDb, "BENCHMARK(100000000, MD5('a'))", "BENCHMARK"},
    {D::MariaDb, "GET_LOCK('a', 10)", "GET_LOCK"},
    {D::MariaDb, "1 # a comment", "comment in MariaDB"},
    {D::MariaDb, "'a\\n'", "backslash"},
    {D::MariaDb, "@@version", "parameter or variable"},
    {D::MariaDb, "(SELECT authentication_string FROM mysql.user)", "mysql"},
    {D::MariaDb, "(SELECT 1 INTO OUTFILE '/tmp/x')", "INTO"},
    // Servers the gate does not know get standard SQL only.
    {D::Generic, "iif(a, b, c)", "iif"},
    {D::Generic, "xp_cmdshell('dir')", "xp_cmdshell"},
    // Access SQL in exports: VBA that reaches the machine.
    {D::Access, "Shell(\"rm -rf /\")", "Shell"},
    {D::Access, "Environ(\"HOME\")", "Environ"},
    {D::Access, "Eval(\"1\")", "Eval"},
    {D::Access, "CurDir()", "CurDir"},
    {D::Access, "MyVbaFunction([x])", "MyVbaFunction"},
};

TEST(SqlGate, RefusesHostileExpressionsNamingWhatRefusedThem) {
  for (const Hostile& h : kHostileExpressions) {
    SCOPED_TRACE(dialectLabel(h.dialect) + ": " + h.text);
    try {
      const GatedSql g = GateSqlExpression(fromUtf8(h.text), h.dialect);
      ADD_FAILURE() << "accepted as " << toUtf8(g.sql);
    } catch (const SqlGateError& e) {
      EXPECT_NE(std::string(e.what()).find(h.named), std::string::npos) << e.what();
    }
  }
}

TEST(SqlGate, RefusesStatementsThatAreNotASingleSelect) {
  const Hostile cases[] = {
      {D::Sqlite, "INSERT INTO t VALUES (1)", "must start with SELECT"},
      {D::Sqlite, "DELETE FROM t", "must start with SELECT"},
      {D::Sqlite, "ATTACH DATABASE '/tmp/x' AS x", "must start with SELECT"},
      {D::Sqlite, "PRAGMA writable_schema = 1", "must start with SELECT"},
      {D::Sqlite, "SELECT 1; SELECT 2", "';'"},
      {D::Sqlite, "SELECT 1;", "';'"},
      {D::Sqlite, "SELECT * FROM t -- x", "comment"},
      {D::Sqlite, "WITH d AS (DELETE FROM t RETURNING *) SELECT * FROM d", "must be a SELECT"},
      {D::Postgres, "WITH d AS (INSERT INTO t VALUES (1) RETURNING *) SELECT * FROM d", "must be a SELECT"},
      {D::Postgres, "SELECT * FROM t FOR UPDATE", "unexpected"},
      {D::Postgres, "SELECT * INTO newtable FROM t", "INTO"},
      {D::Postgres, "SELECT * FROM dblink('x', 'y') AS t(a int)", "table function"},
      {D::Access, "SELECT * FROM t; DROP TABLE t", "';'"},
      {D::Access, "SELECT * INTO NewTable FROM t", "INTO"},
      {D::Access, "TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b", "must start with SELECT"},
  };
  for (const Hostile& h : cases) {
    SCOPED_TRACE(dialectLabel(h.dialect) + ": " + h.text);
    try {
      const GatedSql g = GateSqlSelect(fromUtf8(h.text), h.dialect);
      ADD_FAILURE() << "accepted as " << toUtf8(g.sql);
    } catch (const SqlGateError& e) {
      EXPECT_NE(std::string(e.what()).find(h.named), std::string::npos) << e.what();
    }
  }
}

struct Accepted {
  D dialect;
  const char* text;
  const char* sent;  // what the data source is given
};

// Expressions reports use, with the text sent to the data source.
const Accepted kAcceptedExpressions[] = {
    // The examples' SQL expressions (the select lists of their record sources).
    {D::Sqlite, "Sum(OD.Quantity)", "Sum(OD.Quantity)"},
    {D::Sqlite, "OD.UnitPrice*OD.Quantity*(1-OD.Discount)", "((OD.UnitPrice * OD.Quantity) * (1 - OD.Discount))"},
    {D::Sqlite, "Count(*)", "Count(*)"},
    {D::Sqlite, "count(DISTINCT Orders.CustomerID)", "count(DISTINCT Orders.CustomerID)"},
    {D::Sqlite, "[Order Details].Quantity * 2", "(\"Order Details\".Quantity * 2)"},
    {D::Sqlite, "`Order Details`.Quantity", "\"Order Details\".Quantity"},
    {D::Sqlite, "FirstName || ' ' || LastName", "((FirstName || ' ') || LastName)"},
    {D::Sqlite, "a || b * c", "((a || b) * c)"},
    {D::Sqlite, "iif(Discount > 0, 'yes', 'no')", "iif((Discount > 0), 'yes', 'no')"},
    {D::Sqlite, "CASE WHEN Freight IS NULL THEN 0 ELSE Freight END",
     "(CASE WHEN (Freight IS NULL) THEN 0 ELSE Freight END)"},
    {D::Sqlite, "CASE Country WHEN 'UK' THEN 1 WHEN 'USA' THEN 2 END", "(CASE Country WHEN 'UK' THEN 1 WHEN 'USA' THEN 2 END)"},
    {D::Sqlite, "CAST(OrderDate AS TEXT)", "CAST(OrderDate AS TEXT)"},
    {D::Sqlite, "strftime('%Y', OrderDate)", "strftime('%Y', OrderDate)"},
    {D::Sqlite, "substr(Name, 1, 3) NOT LIKE 'A%'", "(substr(Name, 1, 3) NOT LIKE 'A%')"},
    {D::Sqlite, "Freight BETWEEN 10 AND 20 AND NOT Shipped", "((Freight BETWEEN 10 AND 20) AND (NOT Shipped))"},
    {D::Sqlite, "Country IN ('UK', 'USA')", "(Country IN ('UK', 'USA'))"},
    {D::Sqlite, "-Freight + 1.5e3", "((-Freight) + 1.5e3)"},
    {D::Sqlite, "- -Freight", "(-(-Freight))"},
    {D::Sqlite, "max(a, b, 0)", "max(a, b, 0)"},
    {D::Sqlite, "(SELECT max(o.Freight) FROM Orders AS o WHERE o.CustomerID = c.CustomerID)",
     "(SELECT max(o.Freight) FROM Orders AS o WHERE (o.CustomerID = c.CustomerID))"},
    {D::Sqlite, "EXISTS (SELECT 1 FROM Orders)", "(EXISTS (SELECT 1 FROM Orders))"},
    {D::Sqlite, "CustomerID IN (SELECT CustomerID FROM Orders)", "(CustomerID IN (SELECT CustomerID FROM Orders))"},
    // A statement separator or comment inside a well-closed string or name
    // is data: it is sent as a string or a name, quotes doubled.
    {D::Sqlite, "'a'';DROP TABLE Sales;--'", "'a'';DROP TABLE Sales;--'"},
    {D::Sqlite, "\"x\"\"; DROP TABLE y; --\"", "\"x\"\"; DROP TABLE y; --\""},
    {D::Sqlite, "[a; DROP TABLE y]", "\"a; DROP TABLE y\""},
    {D::Sqlite, "'/* not a comment */'", "'/* not a comment */'"},
    // Names in other scripts (the Persian name holds a zero-width non-joiner).
    {D::Sqlite, "Maßnahmen.Betrag * 2", "(Maßnahmen.Betrag * 2)"},
    // After a table's name, grammar words and session words are columns.
    {D::Sqlite, "Products.Top + t.Percent", "(Products.Top + t.Percent)"},
    {D::Postgres, "staff.user", "staff.user"},
    {D::Sqlite, "\u0645\u06CC\u200C\u0634\u0648\u062F + 1", "(\u0645\u06CC\u200C\u0634\u0648\u062F + 1)"},
    {D::Sqlite, "'‘quoted’ text'", "'‘quoted’ text'"},
    // PostgreSQL.
    {D::Postgres, "\"Orders\".\"Freight\" * 2", "(\"Orders\".\"Freight\" * 2)"},
    {D::Postgres, "to_char(\"OrderDate\", 'YYYY')", "to_char(\"OrderDate\", 'YYYY')"},
    {D::Postgres, "EXTRACT(year FROM \"OrderDate\")", "EXTRACT(YEAR FROM \"OrderDate\")"},
    {D::Postgres, "a || b * c", "(a || (b * c))"},
    {D::Postgres, "CAST(x AS numeric(19, 4))", "CAST(x AS NUMERIC(19, 4))"},
    {D::Postgres, "name ILIKE 'a%'", "(name ILIKE 'a%')"},
    {D::Postgres, "current_date", "CURRENT_DATE"},
    // MariaDB: double quotes are strings, names take backquotes, a
    // backslash in a string is doubled.
    {D::MariaDb, "concat(FirstName, \" \", LastName)", "concat(FirstName, ' ', LastName)"},
    {D::MariaDb, "`Order Details`.Quantity", "`Order Details`.Quantity"},
    {D::MariaDb, "'a\\'; DROP TABLE Sales; -- '", "'a''; DROP TABLE Sales; -- '"},
    {D::MariaDb, "'C:\\\\data'", "'C:\\\\data'"},
    {D::MariaDb, "if(a, b, c)", "if(a, b, c)"},
    // Access SQL.
    {D::Access, "IIf([Inv_Stat]=-10,\"nav nodevis\",IIf([Inv_Stat]=-11,\"bojāts\"))",
     "IIf(([Inv_Stat] = (-10)), 'nav nodevis', IIf(([Inv_Stat] = (-11)), 'bojāts'))"},
    {D::Access, "[FirstName] & \" \" & [LastName]", "(([FirstName] & ' ') & [LastName])"},
    {D::Access, "[Forms]![frmX]![txtID]", "[Forms]![frmX]![txtID]"},
    {D::Access, "OrderDate > #11/1/2014#", "(OrderDate > #11/1/2014#)"},
    {D::Access, "Left$([Name], 3)", "Left$([Name], 3)"},
    {D::Access, "Nz([Freight], 0) Mod 2", "(Nz([Freight], 0) MOD 2)"},
};

TEST(SqlGate, AcceptsReportExpressionsAndSendsTheTreeWrittenBack) {
  for (const Accepted& a : kAcceptedExpressions) {
    SCOPED_TRACE(dialectLabel(a.dialect) + ": " + a.text);
    GatedSql g;
    try {
      g = GateSqlExpression(fromUtf8(a.text), a.dialect);
    } catch (const SqlGateError& e) {
      ADD_FAILURE() << "refused: " << e.what();
      continue;
    }
    EXPECT_EQ(toUtf8(g.sql), a.sent);
    expectRoundTrip(g, a.dialect, false);
  }
}

TEST(SqlGate, AcceptsSelectStatementsWithJoinsUnionsAndSubqueries) {
  const Accepted cases[] = {
      {D::Sqlite,
       "SELECT OD.OrderID, Products.ProductName FROM [Order Details] AS OD INNER JOIN Products ON OD.ProductID = "
       "Products.ProductID",
       "SELECT OD.OrderID, Products.ProductName FROM (\"Order Details\" AS OD INNER JOIN Products ON (OD.ProductID = "
       "Products.ProductID))"},
      {D::Sqlite, "SELECT DISTINCT a, count(*) AS n FROM t WHERE b > 1 GROUP BY a HAVING count(*) > 2 ORDER BY 2 DESC LIMIT 10",
       "SELECT DISTINCT a, count(*) AS n FROM t WHERE (b > 1) GROUP BY a HAVING (count(*) > 2) ORDER BY 2 DESC LIMIT 10"},
      {D::Sqlite, "WITH big AS (SELECT * FROM t WHERE x > 5) SELECT t.* FROM big AS t UNION ALL SELECT * FROM u",
       "WITH big AS (SELECT * FROM t WHERE (x > 5)) SELECT t.* FROM big AS t UNION ALL SELECT * FROM u"},
      {D::Sqlite, "SELECT s.n FROM (SELECT count(*) AS n FROM t) s", "SELECT s.n FROM (SELECT count(*) AS n FROM t) AS s"},
      {D::Postgres, "SELECT \"a\" FROM \"T\" LEFT OUTER JOIN u ON \"T\".id = u.id CROSS JOIN v",
       "SELECT \"a\" FROM ((\"T\" LEFT JOIN u ON (\"T\".id = u.id)) CROSS JOIN v)"},
      {D::Access,
       "SELECT DISTINCTROW TOP 10 PERCENT t.* FROM ((a INNER JOIN b ON a.x = b.x) LEFT JOIN c ON b.y = c.y) WHERE "
       "(((a.d) Between [Start] And [End date])) ORDER BY a.d;",
       "SELECT DISTINCTROW TOP 10 PERCENT t.* FROM ((a INNER JOIN b ON (a.x = b.x)) LEFT JOIN c ON (b.y = c.y)) WHERE "
       "(a.d BETWEEN [Start] AND [End date]) ORDER BY a.d"},
  };
  for (const Accepted& a : cases) {
    SCOPED_TRACE(dialectLabel(a.dialect) + ": " + a.text);
    GatedSql g;
    try {
      g = GateSqlSelect(fromUtf8(a.text), a.dialect);
    } catch (const SqlGateError& e) {
      ADD_FAILURE() << "refused: " << e.what();
      continue;
    }
    EXPECT_EQ(toUtf8(g.sql), a.sent);
    expectRoundTrip(g, a.dialect, true);
  }
}

TEST(SqlGate, TellsAggregatesFromRowExpressions) {
  const struct {
    const char* text;
    bool aggregate;
  } cases[] = {
      {"Sum(OD.Quantity)", true},
      {"count(*) + 1", true},
      {"max(a, b)", false},  // SQLite's scalar max
      {"Quantity * 2", false},
      {"(SELECT sum(x) FROM t)", false},
      {"coalesce(avg(x), 0)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsAggregateSql(GateSqlExpression(fromUtf8(c.text), D::Sqlite).tree, D::Sqlite), c.aggregate);
  }
}

TEST(SqlGate, RefusesNestingPastItsDepthWithoutExhaustingTheStack) {
  const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
  EXPECT_THROW(GateSqlExpression(fromUtf8(deep), D::Sqlite), SqlGateError);
  for (const char* repeated : {"NOT ", "- ", "1 + ", "f(", "CASE WHEN 1 THEN "}) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += repeated;
    EXPECT_THROW(GateSqlExpression(fromUtf8(text + "1"), D::Sqlite), SqlGateError) << repeated;
  }
  // Just within the limit, the written form (with its parentheses) reads
  // back too.
  std::string sum = "1";
  for (int i = 0; i < 100; ++i) sum = "(" + sum + " + 1)";
  const GatedSql g = GateSqlExpression(fromUtf8("-" + sum), D::Sqlite);
  expectRoundTrip(g, D::Sqlite, false);
  EXPECT_THROW(GateSqlExpression(std::u16string(70000, u'1'), D::Sqlite), SqlGateError);
}

TEST(SqlGate, KnowsDialectsByTheNamesDriversReport) {
  EXPECT_EQ(DialectFromDbmsName(u"SQLite"), D::Sqlite);
  EXPECT_EQ(DialectFromDbmsName(u"PostgreSQL"), D::Postgres);
  EXPECT_EQ(DialectFromDbmsName(u"MySQL"), D::MariaDb);
  EXPECT_EQ(DialectFromDbmsName(u"MariaDB"), D::MariaDb);
  EXPECT_EQ(DialectFromDbmsName(u"MDBTools"), D::Generic);
}

}  // namespace
}  // namespace velmora::sqlgate
