// Reading table definitions from ODBC data sources through unixODBC.
//
// One connection is made per data source name and credentials (and ODBC
// configuration files in force) and kept for the life of the process; the
// column list of each table is read once per connection with the catalogue
// functions SQLTables and SQLColumns. No SQL text is ever built from the
// names passed in.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Text.h"

namespace velmora::designer::inhouse {

struct ColumnInfo {
  Text name;
  int sqlType = 0;  // ODBC SQL data type as the catalogue reports it
  Text typeName;    // the driver's name for the type
  int valueType = 0;
};

struct TableSchema {
  Text catalogueName;  // the name as the data source spells it
  std::vector<ColumnInfo> columns;
};

class OdbcCatalog {
 public:
  // The process-wide catalogue with its connection cache.
  static OdbcCatalog& Instance();

  // The columns of table tableName in data source dataSource, connecting with
  // userId and password when no cached connection fits. The table name is
  // matched exactly first, then without regard to case. Throws DesignerError:
  // kDataSourceNotFound, kLoginRefused (refused or missing credentials),
  // kTableNotFound, or kOdbcError for any other ODBC failure.
  std::shared_ptr<const TableSchema> ReadTable(const Text& dataSource, const Text& userId,
                                               const Text& password, const Text& tableName);

  // Closes every cached connection.
  void Clear();

  // Counters, for tests and benchmarks of the cache.
  std::size_t ConnectCount() const;
  std::size_t CatalogueQueryCount() const;

  ~OdbcCatalog();

 private:
  OdbcCatalog() = default;
  struct Impl;
  mutable std::mutex mutex_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::designer::inhouse
