// What the options choose: a subset of tables (and the relationships
// between them), the schema alone, then the rows alone into it.
#include <gtest/gtest.h>

#include <sstream>

#include "MigrateTestSupport.h"
#include "migrate/MigrateCommand.h"

namespace velmora::migrate {
namespace {

using namespace testing;

// The name goes between the quotes as it is, so one with a space such as Order Details works, but
// one holding a double quote would not.
std::int64_t Rows(const SqliteFile& db, const char* table) {
  return db.Integer(std::string("SELECT COUNT(*) FROM \"") + table + "\"");
}

// Names two tables and expects just the one foreign key that has both ends among them. The second
// run names a table the source lacks and has to fail with that name in its message.
TEST(Options, NamedTablesComeWithTheRelationshipsBetweenThem) {
  std::string reason;
  const std::string source = SharedDatabase("nwind.mdb", reason);
  if (source.empty()) GTEST_SKIP() << reason;
  TempFolder folder;
  const auto target = folder.path() / "two.db";
  std::ostringstream out, err;
  EXPECT_EQ(RunMigrateCommand({source, "sqlite:" + target.string(), "--tables=Orders,Customers"}, out, err, false),
            kExitComplete)
      << err.str() << out.str();
  SqliteFile db(target);
  // The pattern leaves out SQLite's own tables, such as sqlite_sequence, which would otherwise
  // stand beside the two asked for.
  EXPECT_EQ(db.Rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"),
            (std::vector<std::vector<std::string>>{{"Customers"}, {"Orders"}}));
  EXPECT_EQ(db.Rows("SELECT \"table\" FROM pragma_foreign_key_list('Orders')"),
            (std::vector<std::vector<std::string>>{{"Customers"}}));
  EXPECT_EQ(Rows(db, "Orders"), 830);

  std::ostringstream out2, err2;
  EXPECT_EQ(RunMigrateCommand({source, "sqlite:" + target.string(), "--tables=Orders,Nowhere"}, out2, err2, false),
            kExitFailed);
  EXPECT_NE(err2.str().find("the database has no user table Nowhere"), std::string::npos) << err2.str();
}

// Two runs share one target file: the first makes empty tables with their keys, the second fills
// those same tables. Both halves are checked, since a first run that also copied rows would make
// the second one pointless.
TEST(Options, TheSchemaAloneThenTheRowsAloneMakeTheWholeDatabase) {
  std::string reason;
  const std::string source = SharedDatabase("nwind.mdb", reason);
  if (source.empty()) GTEST_SKIP() << reason;
  TempFolder folder;
  const auto target = folder.path() / "nw.db";
  {
    // The block ends the life of this db object before the second run writes to the same file.
    std::ostringstream out, err;
    EXPECT_EQ(RunMigrateCommand({source, "sqlite:" + target.string(), "--tables", "--schema-only"}, out, err, false),
              kExitComplete)
        << err.str() << out.str();
    SqliteFile db(target);
    EXPECT_EQ(Rows(db, "Order Details"), 0);
    EXPECT_EQ(db.Integer("SELECT COUNT(*) FROM pragma_foreign_key_list('Order Details')"), 2);
    // Access's own counter, with no rows to go by.
    EXPECT_EQ(db.Integer("SELECT seq FROM sqlite_sequence WHERE name = 'Umsätze'"), 11159);
  }
  std::ostringstream out, err;
  EXPECT_EQ(RunMigrateCommand({source, "sqlite:" + target.string(), "--tables", "--data-only", "--batch", "100"}, out,
                              err, false),
            kExitComplete)
      << err.str() << out.str();
  SqliteFile db(target);
  EXPECT_EQ(Rows(db, "Order Details"), 2155);
  EXPECT_EQ(Rows(db, "Umsätze"), 830);
  EXPECT_EQ(db.Integer("SELECT COUNT(*) FROM pragma_foreign_key_check"), 0);
}

TEST(Options, QueriesAloneBecomeViewsOfTheTablesMadeBefore) {
  std::string reason;
  const std::string source = SharedDatabase("nwind.mdb", reason);
  if (source.empty()) GTEST_SKIP() << reason;
  TempFolder folder;
  const auto target = folder.path() / "nw.db";
  std::ostringstream out, err;
  EXPECT_EQ(RunMigrateCommand({source, "sqlite:" + target.string(), "--tables"}, out, err, false), kExitComplete);
  std::ostringstream out2, err2;
  // Incomplete, not failed, is the status expected when the run goes through but leaves some
  // queries out.
  EXPECT_EQ(RunMigrateCommand({source, "sqlite:" + target.string(), "--queries"}, out2, err2, false), kExitIncomplete)
      << err2.str();
  // The report must have no section on tables, as this run was asked for queries only.
  EXPECT_EQ(out2.str().find("Tables:"), std::string::npos) << out2.str();
  SqliteFile db(target);
  EXPECT_EQ(Rows(db, "Orders"), 830);
  std::int64_t listed = 0;
  // Counts the lines of the report that begin with the word migrated; the leading newline keeps
  // out the "not migrated" lines. The count must equal the number of views in the file, so the
  // report can neither leave out a view nor claim one too many.
  for (std::size_t at = out2.str().find("\n  migrated      "); at != std::string::npos;
       at = out2.str().find("\n  migrated      ", at + 1)) {
    ++listed;
  }
  EXPECT_GT(listed, 0);
  EXPECT_EQ(db.Integer("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view'"), listed);
  // The view gives one row for each order, hence the same 830 as Orders.
  EXPECT_EQ(Rows(db, "Order Subtotals"), 830);
}

}  // namespace
}  // namespace velmora::migrate
