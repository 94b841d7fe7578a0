// Reading table definitions from ODBC data sources, through the ODBC layer.
//
// The connection is the layer's pooled one for the data source, user ID and
// password (and ODBC configuration files in force), shared with everyone
// else who reads that data source in the process and kept for its life; the
// column list of each table is read once per connection with the catalogue
// functions SQLTables and SQLColumns. No SQL text is ever built from the
// names passed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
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
  // The process-wide catalogue with its cache of column lists.
  static OdbcCatalog& Instance();

  // The columns of table tableName in data source dataSource, connecting with
  // userId and password when no pooled connection fits. The table name is
  // matched exactly first, then without regard to case. Throws DesignerError:
  // kDataSourceNotFound, kLoginRefused (refused or missing credentials),
  // kTableNotFound, or kOdbcError for any other ODBC failure.
  std::shared_ptr<const TableSchema> ReadTable(const Text& dataSource, const Text& userId,
                                               const Text& password, const Text& tableName);

  // Counters, for tests and benchmarks of the cache: the connections the
  // process's pool has opened, and the catalogue queries run.
  std::size_t ConnectCount() const;
  std::size_t CatalogueQueryCount() const;

 private:
  OdbcCatalog() = default;
  std::mutex mutex_;
  // key: the connection's serial number and the folded table name
  std::map<std::pair<std::uint64_t, Text>, std::shared_ptr<const TableSchema>> tables_;
};

}  // namespace velmora::designer::inhouse
