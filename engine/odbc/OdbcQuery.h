// The engine's own ODBC connection and prepared statements: one SELECT
// prepared once, parameters bound, executed as often as needed, rows read
// as Values.
#pragma once

#include <memory>
#include <vector>

#include "engine/Value.h"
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
  // Connects to dsn with userId and password (the password buffer is wiped
  // after use), and makes the session read-only where the server allows it
  // (SQLite: PRAGMA query_only; PostgreSQL and MariaDB: read-only
  // transactions for the session). Throws EngineError: data source not
  // found, login refused, a session that could not be made read-only, or
  // any other connect failure.
  Connection(const Text& dsn, const Text& userId, const Text& password);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // name as a quoted identifier with the driver's quote character
  // (SQLGetInfo SQL_IDENTIFIER_QUOTE_CHAR), the quote doubled inside.
  Text Quote(TextView name) const;
  const Text& DataSource() const { return dsn_; }
  // The server's SQL dialect, from the DBMS name the driver reports.
  sqlgate::SqlDialect Dialect() const { return dialect_; }
  void* Handle() const { return dbc_; }

 private:
  void makeReadOnly();
  Text dsn_;
  void* dbc_ = nullptr;
  Text quote_ = u"\"";
  sqlgate::SqlDialect dialect_ = sqlgate::SqlDialect::Generic;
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
  struct Parameter;
  ColumnRead decide(std::size_t column);
  Connection& connection_;
  Text sql_;
  void* stmt_ = nullptr;
  std::vector<std::unique_ptr<Parameter>> parameters_;
  std::vector<ColumnRead> decided_;
  std::vector<char16_t> textBuffer_;
};

}  // namespace velmora::engine::odbc
