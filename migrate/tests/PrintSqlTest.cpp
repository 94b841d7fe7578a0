// --print-sql writes statements that, run by SQLite itself, make the same
// tables with the same rows; nothing is written where the target names.
#include <gtest/gtest.h>

#include <sstream>

#include "MigrateTestSupport.h"
#include "migrate/MigrateCommand.h"

namespace velmora::migrate {
namespace {

using namespace testing;

// Feeds the printed text to an in-memory SQLite database and compares each table's row count with
// the source's. The target path is given to the command only to show that no such file comes to
// be.
TEST(PrintSql, TheStatementsMakeEveryTableWithMdbCountsRows) {
  std::string reason;
  const std::string source = SharedDatabase("nwind.mdb", reason);
  if (source.empty()) GTEST_SKIP() << reason;
  TempFolder folder;
  const auto target = folder.path() / "never.db";
  std::ostringstream out, err;
  const int status = RunMigrateCommand({source, "sqlite:" + target.string(), "--print-sql", "--tables"}, out, err, false);
  EXPECT_EQ(status, kExitComplete) << err.str();
  EXPECT_FALSE(std::filesystem::exists(target));
  // Also rules out a side file, such as a journal, next to the target.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  char* message = nullptr;
  // One call runs the whole script and stops at the first statement that fails; message is set
  // only then, which is the only time it is printed.
  ASSERT_EQ(sqlite3_exec(db, out.str().c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
  std::istringstream tables(RunCommand("mdb-tables -1 " + ShellQuote(source)));
  for (std::string table; std::getline(tables, table);) {
    if (table.empty()) continue;
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM \"" + table + "\"").c_str(), -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(count, 0),
              std::stoll(RunCommand("mdb-count " + ShellQuote(source) + " " + ShellQuote(table))))
        << table;
    // sqlite3_close refuses to close a database that still has unfinalized statements.
    sqlite3_finalize(count);
  }
  sqlite3_close(db);
}

}  // namespace
}  // namespace velmora::migrate
