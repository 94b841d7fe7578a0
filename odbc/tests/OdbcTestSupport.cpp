#include "odbc/tests/OdbcTestSupport.h"

namespace velmora::odbc::test {

std::string ItemsSql() {
  return "CREATE TABLE Items (id INTEGER PRIMARY KEY, name VARCHAR(40), price REAL, added TIMESTAMP,"
         " notes TEXT);\n"
         "INSERT INTO Items VALUES (1, 'Chai', 18.5, '2024-02-29 13:45:10', NULL);\n"
         "INSERT INTO Items VALUES (2, 'Aniseed Syrup', 10, '1996-07-04 00:00:00', 'sweet');\n"
         "INSERT INTO Items VALUES (3, NULL, NULL, NULL, '');\n"
         "CREATE TABLE \"Order Details\" (OrderID INTEGER, ProductID INTEGER, Quantity SMALLINT);\n";
}

void DataSourceTest::SetUp() {
  // Data source names are short (SQL_MAX_DSN_LENGTH): a number per test.
  static int made = 0;
  source_ = std::make_unique<velmora::testing::SqliteDataSource>(dir_, "OdbcLayer" + std::to_string(++made),
                                                                 ItemsSql());
}

std::shared_ptr<Connection> DataSourceTest::Acquire(const Text& userId, SessionUse use) {
  return ConnectionPool::Instance().Acquire(Dsn(), userId, Text(), use);
}

}  // namespace velmora::odbc::test
