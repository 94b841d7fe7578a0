// One open ODBC connection, as the pool hands it out: the driver's handle,
// what the driver reports about itself, and the read-only session setup.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "base/Text.h"
#include "sqlgate/SqlDialect.h"

namespace velmora::odbc {

class Connection {
 public:
  // Connects to dataSource with userId and password (an empty user ID or
  // password is passed as absent); the copy of the password handed to the
  // driver is wiped after use. Throws OdbcError: Step::StartEnvironment,
  // Step::AllocateConnection, or Step::Connect classified by
  // ClassifyFailure (missing data source, refused login, other).
  static std::shared_ptr<Connection> Open(const Text& dataSource, const Text& userId, const Text& password);

  ~Connection();  // disconnects
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The data source name as given when connecting.
  const Text& DataSource() const { return dataSource_; }
  // A number no other connection of the process has.
  std::uint64_t Serial() const { return serial_; }
  // The server's SQL dialect, from the DBMS name the driver reports.
  sqlgate::SqlDialect Dialect() const { return dialect_; }
  // The escape of the catalogue functions' search patterns ("" when none).
  const Text& SearchPatternEscape() const { return escape_; }
  // name as a quoted identifier with the driver's quote character
  // (SQL_IDENTIFIER_QUOTE_CHAR; the standard quote when the driver has
  // none), the quote doubled inside.
  Text QuoteIdentifier(TextView name) const;

  // Makes the session read-only where the server allows it, once: asks the
  // driver for SQL_MODE_READ_ONLY and runs the server's own statement
  // (SQLite: PRAGMA query_only; PostgreSQL and MariaDB: read-only
  // transactions for the session). Throws OdbcError (Step::AllocateStatement
  // or Step::MakeReadOnly) when the statement fails; the session is then
  // not read-only and a later call tries again.
  void MakeReadOnly();
  bool IsReadOnly() const;

  // The driver's connection handle (SQLHDBC).
  void* Handle() const { return handle_; }

 private:
  Connection() = default;
  Text dataSource_;
  std::uint64_t serial_ = 0;
  void* handle_ = nullptr;
  sqlgate::SqlDialect dialect_ = sqlgate::SqlDialect::Generic;
  Text escape_;
  Text quote_ = u"\"";
  mutable std::mutex sessionMutex_;
  bool readOnly_ = false;
};

}  // namespace velmora::odbc
