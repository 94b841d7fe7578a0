// The engine's connection and prepared statements over the ODBC layer: one
// SELECT prepared once, parameters bound, executed as often as needed, rows
// read as Values. Failures of the layer become EngineErrors here.
#pragma once

#include <memory>
#include <vector>

#include "engine/Value.h"
#include "odbc/Connection.h"
#include "odbc/Statement.h"
#include "sqlgate/SqlDialect.h"

namespace velmora::engine::odbc {

// How a result column is read and what value it gives.
enum class ColumnRead {
  Whole,     // SQL_C_SBIGINT → Number
  Real,      // SQL_C_DOUBLE → Number
  Currency,  // SQL_C_DOUBLE → Currency (rounded to ten-thousandths)
  Boolean,   // SQL_C_SBIGINT → Boolean
  Date,      // SQL_C_TYPE_TIMESTAMP → Date (date part)
  DateTime,  // SQL_C_TYPE_TIMESTAMP → Date
  Time,      // SQL_C_TYPE_TIME → Date (time only)
  Text,      // SQL_C_WCHAR → String
  Binary,    // not read → String "[binary]"
  Auto,      // decided from the column's described SQL type
};

class Connection {
 public:
  // The pooled connection to dsn for userId and password (the one the
  // designer's catalogue read the tables through, when it did), its session
  // made read-only where the server allows it (SQLite: PRAGMA query_only;
  // PostgreSQL and MariaDB: read-only transactions for the session). Throws
  // EngineError: data source not found, login refused, a session that could
  // not be made read-only, or any other connect failure.
  Connection(const Text& dsn, const Text& userId, const Text& password);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // name as a quoted identifier with the driver's quote character
  // (SQLGetInfo SQL_IDENTIFIER_QUOTE_CHAR), the quote doubled inside.
  Text Quote(TextView name) const { return shared_->QuoteIdentifier(name); }
  // The data source name as the report spells it (for messages).
  const Text& DataSource() const { return dsn_; }
  // The server's SQL dialect, from the DBMS name the driver reports.
  sqlgate::SqlDialect Dialect() const { return shared_->Dialect(); }
  const std::shared_ptr<velmora::odbc::Connection>& Shared() const { return shared_; }

 private:
  Text dsn_;
  std::shared_ptr<velmora::odbc::Connection> shared_;
};

class Statement {
 public:
  // Prepares sql on connection. Throws EngineError kQueryFailed with the
  // driver's message.
  Statement(Connection& connection, const Text& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Sets parameter index (0-based) for the next Execute: numbers and
  // booleans as doubles, strings as text, dates as timestamps, Null as NULL.
  void SetParameter(std::size_t index, const Value& value);
  // Runs the statement with the parameters set, closing an open cursor first.
  void Execute();
  // Reads the next row into row (one Value per column, read as reads says;
  // Auto columns are decided on the first row). False at the end.
  bool Fetch(std::vector<Value>& row, const std::vector<ColumnRead>& reads);
  // Number of result columns (after Execute).
  std::size_t ColumnCount() const;
  // Reads the next row without making values: every column with
  // SQLGetData into a scratch buffer, as Fetch would. The floor of the
  // engine's benchmark. False at the end.
  bool FetchRaw(const std::vector<ColumnRead>& reads);

 private:
  ColumnRead decide(std::size_t column);
  ColumnRead readOf(std::size_t column, ColumnRead asked);
  Connection& connection_;
  Text sql_;
  std::unique_ptr<velmora::odbc::Statement> statement_;
  std::vector<ColumnRead> decided_;
};

}  // namespace velmora::engine::odbc
