// Access SQL turned into each server's SQL: what every construct becomes,
// what is refused, and that SQLite takes what is written for it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "sqlgate/AccessTranslation.h"

namespace velmora::sqlgate {
namespace {

using D = SqlDialect;

struct Case {
  const char* access;
  const char* sqlite;
  const char* postgres;
  const char* mariadb;
};

const Case kExpressions[] = {
    {"[Order Details].UnitPrice * Quantity", "(\"Order Details\".\"UnitPrice\" * \"Quantity\")",
     "(\"Order Details\".\"UnitPrice\" * \"Quantity\")", "(`Order Details`.`UnitPrice` * `Quantity`)"},
    {"[FirstName] & \" \" & [LastName]",
     "((coalesce(\"FirstName\", '') || ' ') || coalesce(\"LastName\", ''))",
     "((coalesce(CAST(\"FirstName\" AS TEXT), '') || ' ') || coalesce(CAST(\"LastName\" AS TEXT), ''))",
     "concat(concat(coalesce(`FirstName`, ''), ' '), coalesce(`LastName`, ''))"},
    {"IIf([Discount] > 0, \"yes\", \"no\")", "(CASE WHEN (\"Discount\" > 0) THEN 'yes' ELSE 'no' END)",
     "(CASE WHEN (\"Discount\" > 0) THEN 'yes' ELSE 'no' END)", "(CASE WHEN (`Discount` > 0) THEN 'yes' ELSE 'no' END)"},
    {"IIf([Inv_Stat]=-12,\"lost\")", "(CASE WHEN (\"Inv_Stat\" = (-12)) THEN 'lost' END)",
     "(CASE WHEN (\"Inv_Stat\" = (-12)) THEN 'lost' END)", "(CASE WHEN (`Inv_Stat` = (-12)) THEN 'lost' END)"},
    {"Nz([Freight], 0)", "coalesce(\"Freight\", 0)", "coalesce(\"Freight\", 0)", "coalesce(`Freight`, 0)"},
    {"Switch([x] = 1, \"one\", [x] = 2, \"two\")", "(CASE WHEN (\"x\" = 1) THEN 'one' WHEN (\"x\" = 2) THEN 'two' END)",
     "(CASE WHEN (\"x\" = 1) THEN 'one' WHEN (\"x\" = 2) THEN 'two' END)",
     "(CASE WHEN (`x` = 1) THEN 'one' WHEN (`x` = 2) THEN 'two' END)"},
    {"Choose([q], \"a\", \"b\")", "(CASE \"q\" WHEN 1 THEN 'a' WHEN 2 THEN 'b' END)",
     "(CASE \"q\" WHEN 1 THEN 'a' WHEN 2 THEN 'b' END)", "(CASE `q` WHEN 1 THEN 'a' WHEN 2 THEN 'b' END)"},
    {"OrderDate > #11/1/2014#", "(\"OrderDate\" > '2014-11-01 00:00:00')", "(\"OrderDate\" > '2014-11-01 00:00:00')",
     "(`OrderDate` > '2014-11-01 00:00:00')"},
    {"Name Like \"A*\"", "(\"Name\" LIKE 'A%')", "(\"Name\" ILIKE 'A%')", "(`Name` LIKE 'A%')"},
    {"Name Not Like \"?b*\"", "(\"Name\" NOT LIKE '_b%')", "(\"Name\" NOT ILIKE '_b%')", "(`Name` NOT LIKE '_b%')"},
    {"Len(Trim([Name]))", "length(trim(\"Name\"))", "length(trim(\"Name\"))", "char_length(trim(`Name`))"},
    {"Left$([Name], 3) & Mid([Name], 2, 1)", "(coalesce(substr(\"Name\", 1, 3), '') || coalesce(substr(\"Name\", 2, 1), ''))",
     "(coalesce(CAST(left(\"Name\", 3) AS TEXT), '') || coalesce(CAST(substr(\"Name\", 2, 1) AS TEXT), ''))",
     "concat(coalesce(left(`Name`, 3), ''), coalesce(substr(`Name`, 2, 1), ''))"},
    {"Right([Code], 2)", "substr(\"Code\", (-2))", "right(\"Code\", 2)", "right(`Code`, 2)"},
    {"Chr(34) & [a]", "(coalesce(char(34), '') || coalesce(\"a\", ''))",
     "(coalesce(CAST(chr(34) AS TEXT), '') || coalesce(CAST(\"a\" AS TEXT), ''))",
     "concat(coalesce(char(34), ''), coalesce(`a`, ''))"},
    {"UCase([a]) = LCase([b])", "(upper(\"a\") = lower(\"b\"))", "(upper(\"a\") = lower(\"b\"))", "(upper(`a`) = lower(`b`))"},
    {"InStr([a], \"x\")", "instr(\"a\", 'x')", "strpos(\"a\", 'x')", "instr(`a`, 'x')"},
    {"Year([OrderDate])", "CAST(strftime('%Y', \"OrderDate\") AS INTEGER)",
     "CAST(EXTRACT(YEAR FROM \"OrderDate\") AS INTEGER)", "year(`OrderDate`)"},
    {"DatePart(\"m\", [OrderDate])", "CAST(strftime('%m', \"OrderDate\") AS INTEGER)",
     "CAST(EXTRACT(MONTH FROM \"OrderDate\") AS INTEGER)", "month(`OrderDate`)"},
    {"Format([OrderDate], \"yyyy\")", "strftime('%Y', \"OrderDate\")", "to_char(\"OrderDate\", 'YYYY')",
     "date_format(`OrderDate`, '%Y')"},
    {"Format([d], \"yyyy-mm-dd hh:nn\")", "strftime('%Y-%m-%d %H:%M', \"d\")", "to_char(\"d\", 'YYYY-MM-DD HH24:MI')",
     "date_format(`d`, '%Y-%m-%d %H:%i')"},
    {"CCur([UnitPrice]*[Quantity]*(1-[Discount])/100)*100",
     "(round((((\"UnitPrice\" * \"Quantity\") * (1 - \"Discount\")) / 100), 4) * 100)",
     "(CAST((((\"UnitPrice\" * \"Quantity\") * (1 - \"Discount\")) / 100) AS NUMERIC(19, 4)) * 100)",
     "(CAST((((`UnitPrice` * `Quantity`) * (1 - `Discount`)) / 100) AS DECIMAL(19, 4)) * 100)"},
    {"CStr([n]) & CInt([x])", "(coalesce(CAST(\"n\" AS TEXT), '') || coalesce(CAST(round(\"x\") AS INTEGER), ''))",
     "(coalesce(CAST(CAST(\"n\" AS TEXT) AS TEXT), '') || coalesce(CAST(CAST(round(\"x\") AS INTEGER) AS TEXT), ''))",
     "concat(coalesce(CAST(`n` AS CHAR), ''), coalesce(CAST(round(`x`) AS SIGNED), ''))"},
    {"[a] Mod 3 + 2 ^ 2", "((\"a\" % 3) + power(2, 2))", "((\"a\" % 3) + (2 ^ 2))", "((`a` % 3) + power(2, 2))"},
    {"IsNull([ShippedDate]) And Int([x]) = Fix([y])", "((\"ShippedDate\" IS NULL) AND (floor(\"x\") = trunc(\"y\")))",
     "((\"ShippedDate\" IS NULL) AND (floor(\"x\") = trunc(\"y\")))",
     "((`ShippedDate` IS NULL) AND (floor(`x`) = truncate(`y`, 0)))"},
    {"[Discontinued] = No Or [Shipped] = Yes Or [No] = 1", "(((\"Discontinued\" = FALSE) OR (\"Shipped\" = TRUE)) OR (\"No\" = 1))",
     "(((\"Discontinued\" = FALSE) OR (\"Shipped\" = TRUE)) OR (\"No\" = 1))",
     "(((`Discontinued` = FALSE) OR (`Shipped` = TRUE)) OR (`No` = 1))"},
    {"Now() > Date()", "(CURRENT_TIMESTAMP > CURRENT_DATE)", "(CURRENT_TIMESTAMP > CURRENT_DATE)",
     "(CURRENT_TIMESTAMP > CURRENT_DATE)"},
    {"[ShippedDate] Between #1/1/1995# And #12/31/1995#", "(\"ShippedDate\" BETWEEN '1995-01-01 00:00:00' AND '1995-12-31 00:00:00')",
     "(\"ShippedDate\" BETWEEN '1995-01-01 00:00:00' AND '1995-12-31 00:00:00')", "(`ShippedDate` BETWEEN '1995-01-01 00:00:00' AND '1995-12-31 00:00:00')"},
};

TEST(AccessTranslation, EachConstructBecomesItsEquivalentInEachServer) {
  for (const Case& c : kExpressions) {
    SCOPED_TRACE(c.access);
    const std::pair<D, const char*> targets[] = {{D::Sqlite, c.sqlite}, {D::Postgres, c.postgres}, {D::MariaDb, c.mariadb}};
    for (const auto& [dialect, expected] : targets) {
      try {
        EXPECT_EQ(toUtf8(TranslateAccessExpression(fromUtf8(c.access), dialect).sql), expected)
            << toUtf8(DialectName(dialect));
      } catch (const SqlGateError& e) {
        ADD_FAILURE() << toUtf8(DialectName(dialect)) << ": " << e.what();
      }
    }
  }
}

TEST(AccessTranslation, RefusesWhatHasNoFaithfulEquivalent) {
  const struct {
    const char* access;
    const char* named;
  } cases[] = {
      {"[Forms]![frmOrders]![txtID]", "form or parameter reference"},
      {"First([x])", "First"},
      {"DLookup(\"[a]\", \"t\")", "DLookup"},
      {"Nz([x])", "Nz without"},
      {"[a] \\ 2", "integer division"},
      {"[a] Xor [b]", "XOR"},
      {"[Name] Like \"[A-C]*\"", "Like pattern"},
      {"[Name] Like [Enter a name]", "not a plain text"},
      {"Format([d], \"dddd\")", "Format with the pattern"},
      {"DateAdd(\"d\", 1, [d])", "DateAdd"},
      {"#31/31/2014#", "the date"},
      {"Shell(\"x\")", "Shell"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.access);
    try {
      const GatedSql g = TranslateAccessExpression(fromUtf8(c.access), D::Sqlite);
      ADD_FAILURE() << "translated as " << toUtf8(g.sql);
    } catch (const SqlGateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
  const char* statements[][2] = {
      {"SELECT TOP 10 PERCENT * FROM t", "PERCENT"},
      {"SELECT TOP 1 a FROM t UNION SELECT TOP 1 b FROM u", "TOP in a UNION"},
  };
  for (const auto& s : statements) {
    SCOPED_TRACE(s[0]);
    EXPECT_THROW(
        {
          try {
            TranslateAccessSelect(fromUtf8(s[0]), D::Postgres);
          } catch (const SqlGateError& e) {
            EXPECT_NE(std::string(e.what()).find(s[1]), std::string::npos) << e.what();
            throw;
          }
        },
        SqlGateError);
  }
}

// Saved queries of the Northwind kind, as SQLite reads them.
TEST(AccessTranslation, SqlitePreparesTheTranslatedStatements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  const char* schema =
      "CREATE TABLE Customers (CustomerID TEXT, CompanyName TEXT, City TEXT, Country TEXT);"
      "CREATE TABLE Orders (OrderID INTEGER, CustomerID TEXT, OrderDate TEXT, ShippedDate TEXT, Freight REAL);"
      "CREATE TABLE \"Order Details\" (OrderID INTEGER, ProductID INTEGER, UnitPrice REAL, Quantity INTEGER, "
      "Discount REAL);"
      "CREATE TABLE Products (ProductID INTEGER, ProductName TEXT, UnitPrice REAL, CategoryID INTEGER);"
      "CREATE TABLE Categories (CategoryID INTEGER, CategoryName TEXT);";
  ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
  const char* queries[] = {
      "SELECT DISTINCTROW [Order Details].OrderID, Sum(CCur([UnitPrice]*[Quantity]*(1-[Discount])/100)*100) AS "
      "Subtotal FROM [Order Details] GROUP BY [Order Details].OrderID;",
      "SELECT DISTINCTROW Categories.CategoryName, Products.ProductName, Sum(CCur([Order Details].[UnitPrice]*"
      "[Quantity]*(1-[Discount])/100)*100) AS ProductSales FROM (Categories INNER JOIN Products ON "
      "Categories.CategoryID = Products.CategoryID) INNER JOIN (Orders INNER JOIN [Order Details] ON Orders.OrderID "
      "= [Order Details].OrderID) ON Products.ProductID = [Order Details].ProductID WHERE (((Orders.ShippedDate) "
      "Between #1/1/1995# And #12/31/1995#)) GROUP BY Categories.CategoryName, Products.ProductName;",
      "SELECT TOP 10 Products.ProductName AS TenMostExpensiveProducts, Products.UnitPrice FROM Products ORDER BY "
      "Products.UnitPrice DESC;",
      "SELECT City, CompanyName, \"Customers\" AS Relationship FROM Customers UNION SELECT City, CompanyName, "
      "\"Suppliers\" FROM Customers ORDER BY City, CompanyName;",
      "SELECT Orders.OrderID, Format([OrderDate],\"yyyy\") AS Yr FROM Orders WHERE Customers.Country Like \"U*\" "
      "And Year([OrderDate]) = 1995;",
  };
  for (const char* q : queries) {
    SCOPED_TRACE(q);
    std::string sql;
    try {
      sql = toUtf8(TranslateAccessSelect(fromUtf8(q), D::Sqlite).sql);
    } catch (const SqlGateError& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    // The last query names a table it does not read: SQLite says so, which
    // shows it parsed the rest.
    if (std::string(q).find("Customers.Country") != std::string::npos) {
      EXPECT_NE(std::string(sqlite3_errmsg(db)).find("no such column: Customers.Country"), std::string::npos)
          << sqlite3_errmsg(db) << "\n" << sql;
    } else {
      EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db) << "\n" << sql;
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
}

}  // namespace
}  // namespace velmora::sqlgate
