// Views made in a SQLite file: each is read once when made, so that a view
// naming what does not exist is refused there and then (SQLite itself would
// accept it, and read a double-quoted unknown name as a string).
#include <gtest/gtest.h>

#include "MigrateTestSupport.h"
#include "migrate/QueryMigration.h"
#include "migrate/SqliteTarget.h"

namespace velmora::migrate {
namespace {

using testing::SqliteFile;
using testing::TempFolder;

RebuiltQuery Viewable(const char* name, const char* accessSql) {
  RebuiltQuery query;
  query.name = name;
  query.accessSql = accessSql;
  query.viewable = true;
  return query;
}

TEST(ViewCreation, AViewNamingNoColumnIsRefusedAndLeftOut) {
  TempFolder folder;
  const auto path = folder.path() / "views.db";
  MigrationSummary summary;
  {
    auto target = OpenSqliteTarget(path.string(), false);
    target->Execute("CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (1), (2)", {});
    CreateViews({Viewable("Good", "SELECT T.a FROM T;"), Viewable("Unknown column", "SELECT [Nothing] FROM T;"),
                 Viewable("Reads the refused one", "SELECT * FROM [Unknown column];")},
                *target, summary);
    target->Finish();
  }
  ASSERT_EQ(summary.queries.size(), 3u);
  EXPECT_TRUE(summary.queries[0].migrated) << summary.queries[0].reason;
  EXPECT_FALSE(summary.queries[1].migrated);
  EXPECT_NE(summary.queries[1].reason.find("no such column: Nothing"), std::string::npos) << summary.queries[1].reason;
  EXPECT_EQ(summary.queries[2].reason, "it reads query Unknown column, which is not migrated");
  SqliteFile db(path);
  EXPECT_EQ(db.Rows("SELECT name FROM sqlite_master WHERE type = 'view'"), (std::vector<std::vector<std::string>>{{"Good"}}));
  EXPECT_EQ(db.Integer("SELECT COUNT(*) FROM \"Good\""), 2);
}

}  // namespace
}  // namespace velmora::migrate
