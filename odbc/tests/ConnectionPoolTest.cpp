// The pool of the process: which requests share a connection, what a failed
// connect is classified as, and the read-only session.
#include <gtest/gtest.h>

#include "odbc/OdbcError.h"
#include "odbc/Statement.h"
#include "odbc/tests/OdbcTestSupport.h"

namespace velmora::odbc::test {
namespace {

using ConnectionPoolTest = DataSourceTest;

TEST_F(ConnectionPoolTest, SameDataSourceAndUserShareOneConnection) {
  auto& pool = ConnectionPool::Instance();
  const std::size_t before = pool.ConnectionsOpened();
  auto first = Acquire(u"reporter");
  auto second = Acquire(u"reporter", SessionUse::ReadOnly);
  EXPECT_EQ(first, second);
  EXPECT_EQ(pool.ConnectionsOpened(), before + 1);
  EXPECT_EQ(first->DataSource(), Dsn());
  EXPECT_EQ(first->Dialect(), sqlgate::SqlDialect::Sqlite);
}

TEST_F(ConnectionPoolTest, AnotherUserPasswordOrConfigurationGetsItsOwnConnection) {
  auto& pool = ConnectionPool::Instance();
  const std::size_t before = pool.ConnectionsOpened();
  auto reporter = Acquire(u"reporter");
  auto auditor = Acquire(u"auditor");
  EXPECT_NE(reporter, auditor);
  EXPECT_NE(reporter->Serial(), auditor->Serial());
  // A connection opened with one password is never handed to another.
  auto otherPassword = pool.Acquire(Dsn(), u"reporter", u"another", SessionUse::Catalogue);
  EXPECT_NE(otherPassword, reporter);
  EXPECT_EQ(pool.ConnectionsOpened(), before + 3);

  // The same data source name under other configuration files is another
  // data source.
  velmora::testing::TempDir otherDir;
  velmora::testing::SqliteDataSource other(otherDir, source_->dsn(), ItemsSql());
  EXPECT_NE(Acquire(u"reporter"), reporter);
  EXPECT_EQ(pool.ConnectionsOpened(), before + 4);
}

TEST_F(ConnectionPoolTest, MissingDataSourceIsClassifiedAsSuch) {
  try {
    ConnectionPool::Instance().Acquire(u"NoSuchDataSource", Text(), Text(), SessionUse::Catalogue);
    FAIL() << "connected";
  } catch (const OdbcError& e) {
    EXPECT_EQ(e.Kind(), FailureKind::DataSourceMissing);
    EXPECT_EQ(e.FailedStep(), Step::Connect);
    EXPECT_EQ(e.number(), odbc_errnum::kDataSourceMissing);
    EXPECT_NE(e.description().find(u"NoSuchDataSource"), Text::npos);
  }
}

TEST_F(ConnectionPoolTest, DataSourceWhoseDriverCannotBeLoadedIsAnotherFailure) {
  dir_.write("odbc.ini", "[NoDriver]\nDriver=" + (dir_.path() / "no-such-driver.so").string() + "\n");
  try {
    ConnectionPool::Instance().Acquire(u"NoDriver", Text(), Text(), SessionUse::Catalogue);
    FAIL() << "connected";
  } catch (const OdbcError& e) {
    EXPECT_EQ(e.Kind(), FailureKind::Other) << e.what();
    EXPECT_EQ(e.FailedStep(), Step::Connect);
  }
}

TEST_F(ConnectionPoolTest, ReadOnlyUseMakesTheSharedSessionRefuseWrites) {
  auto catalogue = Acquire(u"writer-test");
  EXPECT_FALSE(catalogue->IsReadOnly());
  auto query = Acquire(u"writer-test", SessionUse::ReadOnly);
  ASSERT_EQ(query, catalogue);
  EXPECT_TRUE(catalogue->IsReadOnly());
  for (const char16_t* sql : {u"DELETE FROM Items", u"CREATE TABLE Intruder (a INTEGER)"}) {
    SCOPED_TRACE(toUtf8(sql));
    Statement statement(query);
    try {
      statement.Prepare(sql);
      statement.Execute();
      ADD_FAILURE() << "the statement ran";
    } catch (const OdbcError& e) {
      EXPECT_EQ(e.Kind(), FailureKind::Other);
      EXPECT_NE(std::string(e.what()).find("readonly"), std::string::npos) << e.what();
    }
  }
  Statement count(query);
  count.Prepare(u"SELECT count(*) FROM Items");
  count.Execute();
  ASSERT_TRUE(count.Fetch());
  EXPECT_EQ(count.ReadInt64(0).value, 3);
}

TEST_F(ConnectionPoolTest, DiscardedConnectionIsReplacedAndLivesOnForItsHolder) {
  auto& pool = ConnectionPool::Instance();
  auto kept = Acquire(u"discard-test");
  const std::size_t before = pool.ConnectionsOpened();
  pool.Discard(*kept);
  auto fresh = Acquire(u"discard-test");
  EXPECT_NE(fresh, kept);
  EXPECT_EQ(pool.ConnectionsOpened(), before + 1);
  EXPECT_EQ(Acquire(u"discard-test"), fresh);
  Statement statement(kept);
  statement.Prepare(u"SELECT name FROM Items WHERE id = 2");
  statement.Execute();
  ASSERT_TRUE(statement.Fetch());
  Text name;
  EXPECT_TRUE(statement.ReadText(0, name));
  EXPECT_EQ(name, u"Aniseed Syrup");
}

TEST_F(ConnectionPoolTest, QuotesIdentifiersWithTheDriversQuoteDoubledInside) {
  auto c = Acquire();
  EXPECT_EQ(c->QuoteIdentifier(u"Order Details"), u"\"Order Details\"");
  EXPECT_EQ(c->QuoteIdentifier(u"a\"b"), u"\"a\"\"b\"");
}

}  // namespace
}  // namespace velmora::odbc::test
