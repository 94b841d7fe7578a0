// Northwind's saved queries as SQLite views: each view's rows equal the
// same result computed in plain SQL over the migrated tables.
#include <gtest/gtest.h>

#include <sstream>

#include "MigrateTestSupport.h"
#include "ViewCases.h"
#include "migrate/MigrateCommand.h"

namespace velmora::migrate {
namespace {

using namespace testing;

// SqliteFile gives a NULL as the text "<null>"; this turns it back into an empty optional, the
// form CompareRows takes.
TextRows Optional(const std::vector<std::vector<std::string>>& rows) {
  TextRows out;
  for (const auto& row : rows) {
    std::vector<std::optional<std::string>> values;
    for (const std::string& value : row) {
      values.push_back(value == "<null>" ? std::nullopt : std::optional<std::string>(value));
    }
    out.push_back(std::move(values));
  }
  return out;
}

// One migration serves all the cases, and both selects of a case are run on the file it made.
TEST(Views, NorthwindsQueriesGiveWhatPlainSqlOverTheTablesGives) {
  std::string reason;
  const std::string source = SharedDatabase("nwind.mdb", reason);
  if (source.empty()) GTEST_SKIP() << reason;
  TempFolder folder;
  const auto target = folder.path() / "nw.db";
  std::ostringstream out, err;
  RunMigrateCommand({source, "sqlite:" + target.string()}, out, err, false);
  SqliteFile db(target);
  for (const ViewCase& c : NorthwindViewCases()) {
    // An assertion that ends the test, because the select below cannot be run without the view.
    ASSERT_NE(out.str().find(std::string("\n  migrated      ") + c.view + "\n"), std::string::npos)
        << c.view << " is not a view:\n" << out.str();
    const TextRows view = Optional(db.Rows(c.viewSelect));
    // Two empty results would compare equal and prove nothing.
    EXPECT_FALSE(view.empty()) << c.view;
    EXPECT_EQ(CompareRows(view, Optional(db.Rows(c.independentSelect))), "") << c.view;
  }
}

}  // namespace
}  // namespace velmora::migrate
