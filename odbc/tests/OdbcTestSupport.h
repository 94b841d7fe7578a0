// Shared by the ODBC layer's tests: a small SQLite database as a data
// source of its own for each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "odbc/ConnectionPool.h"
#include "testing/TestDataSource.h"

namespace velmora::odbc::test {

// Items (id INTEGER, name VARCHAR(40), price NUMERIC, added TIMESTAMP,
// notes TEXT) with three rows, and a table "Order Details".
std::string ItemsSql();

// A fresh data source per test (its own ODBCINI, so its own pool key).
class DataSourceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  Text Dsn() const { return fromUtf8(source_->dsn()); }
  // A connection of the process's pool, as the catalogue takes it.
  std::shared_ptr<Connection> Acquire(const Text& userId = Text(), SessionUse use = SessionUse::Catalogue);

  velmora::testing::TempDir dir_;
  std::unique_ptr<velmora::testing::SqliteDataSource> source_;
};

}  // namespace velmora::odbc::test
