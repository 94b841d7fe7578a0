// The saved queries of the shared databases: every one listed in the
// summary, migrated or with its reason; Northwind's rebuilt as Access
// itself writes them.
#include <gtest/gtest.h>

#include <sstream>

#include "MigrateTestSupport.h"
#include "migrate/AccessDatabase.h"
#include "migrate/MigrateCommand.h"
#include "migrate/QueryDefinitions.h"

namespace velmora::migrate {
namespace {

using namespace testing;

// The parameter is the file name of a shared database. The plain TEST further down may use the
// same suite name because the parameterised tests run as SharedDatabases/SavedQueries.
class SavedQueries : public ::testing::TestWithParam<const char*> {};

// Migrates into a fresh SQLite file, then takes the query names from mdb-queries, a second reader
// of the same database, so that a query the migration overlooked shows up as missing from the
// summary.
TEST_P(SavedQueries, EveryQueryIsListedAsMigratedOrWithItsReason) {
  std::string reason;
  const std::string source = SharedDatabase(GetParam(), reason);
  if (source.empty()) GTEST_SKIP() << reason;
  TempFolder folder;
  std::ostringstream out, err;
  // Either status will do, since a query that cannot be a view is an expected outcome here.
  const int status = RunMigrateCommand({source, "sqlite:" + (folder.path() / "q.db").string(), "--queries"}, out, err,
                                       false);
  EXPECT_TRUE(status == kExitComplete || status == kExitIncomplete) << err.str();
  // One name per line, which the loop relies on because names contain spaces. The path passes
  // through a shell and so has to be quoted.
  std::istringstream names(RunCommand("mdb-queries -L -1 " + ShellQuote(source)));
  int listed = 0;
  for (std::string name; std::getline(names, name);) {
    if (name.empty() || name[0] == '~') continue;  // the hidden record sources of forms and reports
    ++listed;
    // The line breaks on both sides make the whole line match: "Sales" would not be found in the
    // line of "Sales by Year".
    const bool migrated = out.str().find("\n  migrated      " + name + "\n") != std::string::npos;
    const bool withReason = out.str().find("\n  not migrated  " + name + ": ") != std::string::npos;
    EXPECT_TRUE(migrated || withReason) << name << " is not in the summary:\n" << out.str();
  }
  // With no names the loop would check nothing and the test would pass.
  EXPECT_GT(listed, 0);
  EXPECT_NE(out.str().find("Queries: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(SharedDatabases, SavedQueries, ::testing::Values("nwind.mdb", "sample.accdb"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // GoogleTest allows only letters, digits and underscores in a parameter
                           // name, so "nwind.mdb" is cut at the dot to "nwind".
                           return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

TEST(SavedQueries, NorthwindsQueriesAreRebuiltAsAccessWritesThem) {
  std::string reason;
  const std::string source = SharedDatabase("nwind.mdb", reason);
  if (source.empty()) GTEST_SKIP() << reason;
  auto database = AccessDatabase::Open(source);
  std::map<std::string, RebuiltQuery> byName;
  for (const SavedQuery& saved : ReadSavedQueries(*database)) byName[saved.name] = RebuildQuery(saved);
  // Checked before any lookup by name: operator[] adds an empty entry for a name it does not find,
  // which would change the count. Two queries of one name would share an entry and lower it.
  ASSERT_EQ(byName.size(), 22u);

  EXPECT_EQ(byName["Order Subtotals"].accessSql,
            "SELECT DISTINCTROW [Order Details].OrderID, Sum(CCur([UnitPrice]*[Quantity]*(1-[Discount])/100)*100) "
            "AS Subtotal\nFROM [Order Details]\nGROUP BY [Order Details].OrderID;");
  const std::string& invoices = byName["Invoices"].accessSql;
  // The clause is matched from FROM to the final semicolon, so the nesting of the joins is fixed
  // and nothing may follow them.
  EXPECT_NE(invoices.find("\nFROM Shippers INNER JOIN (Products INNER JOIN ((Employees INNER JOIN (Customers INNER "
                          "JOIN Orders ON Customers.CustomerID = Orders.CustomerID) ON Employees.EmployeeID = "
                          "Orders.EmployeeID) INNER JOIN [Order Details] ON Orders.OrderID = [Order "
                          "Details].OrderID) ON Products.ProductID = [Order Details].ProductID) ON "
                          "Shippers.ShipperID = Orders.ShipVia;"),
            std::string::npos)
      << invoices;
  EXPECT_EQ(byName["Ten Most Expensive Products"].accessSql,
            "SELECT DISTINCTROW TOP 10 Products.ProductName AS TenMostExpensiveProducts, Products.UnitPrice\n"
            "FROM Products\nORDER BY Products.UnitPrice DESC;");

  const std::pair<const char*, const char*> notViews[] = {
      {"Quarterly Orders by Product", "a crosstab query"},
      {"Employee Sales by Country", "a parameter query ([Beginning Date] DateTime, [Ending Date] DateTime)"},
      {"Sales by Year", "a parameter query (Forms![Sales by Year Dialog]!BeginningDate DateTime"},
      {"Invoices Filter", "it reads a form's control"},
  };
  for (const auto& [name, why] : notViews) {
    EXPECT_FALSE(byName[name].viewable) << name;
    // rfind from position 0 matches only at the start, so each expected text may stop early, as
    // the one for "Sales by Year" does after its first parameter.
    EXPECT_EQ(byName[name].reason.rfind(why, 0), 0u) << name << ": " << byName[name].reason;
  }
  for (const char* name : {"Invoices", "Order Subtotals", "Product Sales for 1995", "Sales by Category",
                           "Customers and Suppliers by City", "Category Sales for 1995"}) {
    EXPECT_TRUE(byName[name].viewable) << name << ": " << byName[name].reason;
  }
}

}  // namespace
}  // namespace velmora::migrate
