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
#include "sqlgate/SqlDialect.h"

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

  // The SQL dialect of the server behind dataSource. Throws DesignerError as
  // ReadTable does when it cannot connect.
  sqlgate::SqlDialect DialectOf(const Text& dataSource, const Text& userId, const Text& password);

  // The columns the SELECT sql (in the server's own dialect, with
  // parameterCount "?" marks) gives, as the driver describes its result
  // when run with every parameter Null and no row wanted. Not cached.
  // Throws DesignerError as ReadTable does, kBadCommand with the server's
  // message when the server refuses the statement.
  std::shared_ptr<const TableSchema> DescribeQuery(const Text& dataSource, const Text& userId, const Text& password,
                                                   const Text& sql, std::size_t parameterCount);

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
