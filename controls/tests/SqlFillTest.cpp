// Fills from real databases through Qt SQL: SQLite directly (QSQLITE) and
// through the SQLite ODBC driver (QODBC).
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>


#include <gtest/gtest.h>

#include "QvMultiColumn/QvSqlDataSource.h"
#include "TestHelpers.h"
#include "testing/TestDataSource.h"

// Under AddressSanitizer, allocation stacks are unwound in full: the ODBC
// driver manager and driver are built without frame pointers, and only full
// stacks let the leak checker see that what they keep for the process is
// theirs (scripts/lsan.supp names them).
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace velmora {
namespace {

using testing::ModelFixture;

const char kSchema[] =
    "CREATE TABLE People (Id INTEGER PRIMARY KEY, Name TEXT, Born DATE, Note TEXT);"
    "INSERT INTO People VALUES (1, 'Ann', '1992-05-01', 'tall   ');"
    "INSERT INTO People VALUES (2, 'Bob', NULL, NULL);"
    "INSERT INTO People VALUES (3, 'Cy', '2005-05-16', '  quiet');";

// A named Qt SQL connection, removed again when the test ends.
class Connection {
 public:
  Connection(const QString& driver, const QString& name, const QString& database) : name_(name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    db.setDatabaseName(database);
    ok_ = db.open();
    error_ = db.lastError().text();
  }
  ~Connection() {
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
  }
  bool ok() const { return ok_; }
  const QString& error() const { return error_; }
  void exec(const QString& statements) {
    QSqlDatabase db = QSqlDatabase::database(name_);
    for (const QString& s : statements.split(';', Qt::SkipEmptyParts)) {
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString();
    }
  }

 private:
  QString name_;
  bool ok_ = false;
  QString error_;
};

void expectPeople(const ModelFixture& f) {
  EXPECT_EQ(f.headings(), (QStringList{"Id", "Name", "Born", "Note"}));
  ASSERT_EQ(f.model.ListCount(), 3);
  EXPECT_EQ(f.row(0), (QStringList{"1", "Ann", "5/1/1992", "tall"}));
  EXPECT_EQ(f.row(1), (QStringList{"2", "Bob", "", ""}));
  EXPECT_EQ(f.row(2), (QStringList{"3", "Cy", "5/16/2005", "  quiet"}));
}

TEST(SqlFill, FillsFromSqliteThroughQtSql) {
  velmora::testing::TempDir dir;
  Connection c("QSQLITE", "qv-sqlite", QString::fromStdString((dir.path() / "people.db").string()));
  ASSERT_TRUE(c.ok()) << c.error().toStdString();
  c.exec(kSchema);
  ModelFixture f;
  f.model.setColumnHeads(true);
  f.model.setRowSource(std::make_shared<QvSqlDataSource>("qv-sqlite", "SELECT Id, Name, Born, Note FROM People ORDER BY Id"));
  expectPeople(f);
  EXPECT_FALSE(f.view.hideColumnHeaders());
}

TEST(SqlFill, FillsFromSqliteThroughOdbc) {
  velmora::testing::TempDir dir;
  velmora::testing::SqliteDataSource dsn(dir, "QvPeople", kSchema);
  // A bare data source name: QODBC connects with SQLConnect, as hosts usually do.
  Connection c("QODBC", "qv-odbc", "QvPeople");
  ASSERT_TRUE(c.ok()) << c.error().toStdString();
  ModelFixture f;
  f.model.setRowSource(std::make_shared<QvSqlDataSource>("qv-odbc", "SELECT Id, Name, Born, Note FROM People ORDER BY Id"));
  expectPeople(f);
}

TEST(SqlFill, AnEmptyResultGivesColumnsWithoutRows) {
  velmora::testing::TempDir dir;
  Connection c("QSQLITE", "qv-empty", QString::fromStdString((dir.path() / "e.db").string()));
  ASSERT_TRUE(c.ok());
  c.exec(kSchema);
  ModelFixture f;
  f.model.setColumnHeads(true);
  f.model.setRowSource(std::make_shared<QvSqlDataSource>("qv-empty", "SELECT Id, Name FROM People WHERE Id > 99"));
  EXPECT_EQ(f.model.ColumnCount(), 2);
  EXPECT_EQ(f.model.ListCount(), 0);
  EXPECT_TRUE(f.view.hideColumnHeaders());
}

TEST(SqlFill, AFailingQueryReachesTheCallerAndLeavesTheList) {
  velmora::testing::TempDir dir;
  Connection c("QSQLITE", "qv-bad", QString::fromStdString((dir.path() / "b.db").string()));
  ASSERT_TRUE(c.ok());
  ModelFixture f;
  f.model.setColumnCount(2);
  f.model.setRowValueList("1;Ann");
  try {
    f.model.setRowSource(std::make_shared<QvSqlDataSource>("qv-bad", "SELECT * FROM Missing"));
    ADD_FAILURE() << "expected an error";
  } catch (const QvError& e) {
    EXPECT_EQ(e.number(), qverr::kDataSourceFailed);
    EXPECT_TRUE(e.descriptionText().contains("Missing")) << e.what();
  }
  EXPECT_EQ(f.model.ListCount(), 1);
  EXPECT_EQ(f.model.ColumnCount(), 2);
  EXPECT_QV_ERROR(f.model.setRowSource(std::make_shared<QvSqlDataSource>("no-such-connection", "SELECT 1")),
                  qverr::kDataSourceFailed);
}

}  // namespace
}  // namespace velmora
