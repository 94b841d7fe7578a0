#include "designer/inhouse/OdbcCatalog.h"

#include "designer/DesignerError.h"
#include "designer/inhouse/Checks.h"
#include "designer/inhouse/OdbcValueType.h"
#include "odbc/Catalogue.h"
#include "odbc/ConnectionPool.h"
#include "odbc/OdbcError.h"
#include "odbc/Statement.h"

namespace velmora::designer::inhouse {

namespace {

Text joined(const odbc::OdbcError& e) { return odbc::JoinDiagnostics(e.Diagnostics()); }

// The designer's error for a failure to connect to dataSource.
DesignerError connectError(const odbc::OdbcError& e, const Text& dataSource) {
  switch (e.FailedStep()) {
    case odbc::Step::StartEnvironment:
      return DesignerError(designer_errnum::kOdbcError, u"Cannot start the ODBC driver manager");
    case odbc::Step::AllocateConnection:
      return DesignerError(designer_errnum::kOdbcError, u"Cannot open an ODBC connection: " + joined(e));
    default: break;
  }
  switch (e.Kind()) {
    case odbc::FailureKind::DataSourceMissing:
      return DesignerError(designer_errnum::kDataSourceNotFound,
                           u"ODBC data source not found: " + dataSource + u" (" + joined(e) + u")");
    case odbc::FailureKind::LoginRefused:
      return DesignerError(designer_errnum::kLoginRefused,
                           u"Login to ODBC data source " + dataSource +
                               u" refused: user ID or password missing or wrong (" + joined(e) + u")");
    default:
      return DesignerError(designer_errnum::kOdbcError,
                           u"Cannot connect to ODBC data source " + dataSource + u": " + joined(e));
  }
}

// The designer's error for a failure while reading the catalogue.
DesignerError catalogueError(const odbc::OdbcError& e, const Text& dataSource, const Text& tableName) {
  Text what;
  switch (e.FailedStep()) {
    case odbc::Step::FindTable:
      return DesignerError(designer_errnum::kTableNotFound,
                           u"Table or view not found: " + tableName + u" in ODBC data source " + dataSource);
    case odbc::Step::AllocateStatement:
      return DesignerError(designer_errnum::kOdbcError, u"Cannot open an ODBC statement: " + joined(e));
    case odbc::Step::ListTables: what = u"Listing the tables of the data source"; break;
    case odbc::Step::ListColumns: what = u"Reading the columns of " + tableName; break;
    case odbc::Step::Fetch: what = u"Reading the catalogue"; break;
    default: what = u"Reading a catalogue column"; break;
  }
  return DesignerError(designer_errnum::kOdbcError, what + u" failed: " + joined(e));
}

std::shared_ptr<const TableSchema> readSchema(const std::shared_ptr<odbc::Connection>& connection,
                                              const Text& tableName) {
  const odbc::CatalogueTable table = odbc::FindTable(connection, tableName);
  auto schema = std::make_shared<TableSchema>();
  schema->catalogueName = table.name;
  for (auto& column : odbc::ReadColumns(connection, table)) {
    ColumnInfo info;
    info.valueType = ValueTypeOfOdbcType(column.sqlType, column.typeName);
    info.name = std::move(column.name);
    info.sqlType = column.sqlType;
    info.typeName = std::move(column.typeName);
    schema->columns.push_back(std::move(info));
  }
  return schema;
}

}  // namespace

OdbcCatalog& OdbcCatalog::Instance() {
  // Never destroyed, as the pool whose connections its cache belongs to.
  static OdbcCatalog* catalogue = new OdbcCatalog();
  return *catalogue;
}

std::shared_ptr<const TableSchema> OdbcCatalog::ReadTable(const Text& dataSource, const Text& userId,
                                                          const Text& password, const Text& tableName) {
  if (trimSpaces(dataSource).empty())
    throw DesignerError(designer_errnum::kDataSourceNotFound, u"No ODBC data source name given");
  if (trimSpaces(tableName).empty())
    throw DesignerError(designer_errnum::kInvalidArgument, u"A table needs a name");
  requireNoNul(dataSource, u"The data source name");
  requireNoNul(tableName, u"The table name");
  requireNoNul(userId, u"The user ID");
  requireNoNul(password, u"The password");
  std::lock_guard lock(mutex_);
  auto& pool = odbc::ConnectionPool::Instance();
  const Text folded = foldCase(tableName);
  for (int attempt = 1;; ++attempt) {
    std::shared_ptr<odbc::Connection> connection;
    try {
      connection = pool.Acquire(dataSource, userId, password, odbc::SessionUse::Catalogue);
    } catch (const odbc::OdbcError& e) {
      throw connectError(e, dataSource);
    }
    const auto key = std::make_pair(connection->Serial(), folded);
    if (auto it = tables_.find(key); it != tables_.end()) return it->second;
    try {
      auto schema = readSchema(connection, tableName);
      tables_.emplace(key, schema);
      return schema;
    } catch (const odbc::OdbcError& e) {
      DesignerError error = catalogueError(e, dataSource, tableName);
      // A connection kept for a long run may have been closed by the server:
      // drop it and try once more on a new one.
      if (error.number() != designer_errnum::kOdbcError || attempt > 1) throw error;
      pool.Discard(*connection);
    }
  }
}

namespace {

std::shared_ptr<odbc::Connection> connectFor(const Text& dataSource, const Text& userId, const Text& password) {
  if (trimSpaces(dataSource).empty())
    throw DesignerError(designer_errnum::kDataSourceNotFound, u"No ODBC data source name given");
  requireNoNul(dataSource, u"The data source name");
  requireNoNul(userId, u"The user ID");
  requireNoNul(password, u"The password");
  try {
    return odbc::ConnectionPool::Instance().Acquire(dataSource, userId, password, odbc::SessionUse::ReadOnly);
  } catch (const odbc::OdbcError& e) {
    throw connectError(e, dataSource);
  }
}

}  // namespace

sqlgate::SqlDialect OdbcCatalog::DialectOf(const Text& dataSource, const Text& userId, const Text& password) {
  std::lock_guard lock(mutex_);
  return connectFor(dataSource, userId, password)->Dialect();
}

std::shared_ptr<const TableSchema> OdbcCatalog::DescribeQuery(const Text& dataSource, const Text& userId,
                                                              const Text& password, const Text& sql,
                                                              std::size_t parameterCount) {
  std::lock_guard lock(mutex_);
  const auto connection = connectFor(dataSource, userId, password);
  auto schema = std::make_shared<TableSchema>();
  try {
    odbc::Statement st(connection);
    // Wrapped so that every server gives the description of a result with
    // no rows, without reading the records.
    st.Prepare(u"SELECT * FROM (" + sql + u") " + connection->QuoteIdentifier(u"described") + u" WHERE 1 = 0");
    for (std::size_t i = 0; i < parameterCount; ++i) st.SetNull(i);
    st.Execute();
    for (std::size_t c = 0; c < st.ColumnCount(); ++c) {
      ColumnInfo info;
      info.name = st.ColumnName(c);
      info.sqlType = st.ColumnSqlType(c);
      info.typeName = st.ColumnTypeName(c);
      info.valueType = ValueTypeOfOdbcType(info.sqlType, info.typeName);
      schema->columns.push_back(std::move(info));
    }
  } catch (const odbc::OdbcError& e) {
    throw DesignerError(designer_errnum::kBadCommand,
                        u"ODBC data source " + dataSource + u" refused the record source: " + joined(e));
  }
  return schema;
}

std::size_t OdbcCatalog::ConnectCount() const { return odbc::ConnectionPool::Instance().ConnectionsOpened(); }

std::size_t OdbcCatalog::CatalogueQueryCount() const { return odbc::CatalogueQueryCount(); }

}  // namespace velmora::designer::inhouse
