// A statement on a pooled connection: prepared once, parameters bound,
// executed as often as needed, and its rows read column by column. The
// layer knows no value type of its callers: each column is read as the
// caller asks (integer, double, timestamp, time, text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Text.h"
#include "odbc/Connection.h"

namespace velmora::odbc {

struct Timestamp {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
};

// A column as read: its value unless it is NULL. succeeded is false when the
// driver could not give the column in the type asked for (value is then
// whatever the driver left, zero as a rule).
template <class T>
struct ColumnReading {
  T value{};
  bool isNull = false;
  bool succeeded = true;
};

class Statement {
 public:
  // A statement handle on connection, which it keeps open while it lives.
  // Throws OdbcError (Step::AllocateStatement).
  explicit Statement(std::shared_ptr<Connection> connection);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Prepares sql. Throws OdbcError (Step::Prepare).
  void Prepare(const Text& sql);

  // Parameter index (0-based) for the next Execute.
  void SetNull(std::size_t index);
  void SetNumber(std::size_t index, double value);
  void SetText(std::size_t index, TextView value);
  void SetTimestamp(std::size_t index, const Timestamp& value);

  // Runs the prepared statement with the parameters set, closing an open
  // cursor first. Throws OdbcError (Step::BindParameter, Step::Execute).
  void Execute();

  // Moves to the next row; false at the end. Throws OdbcError (Step::Fetch).
  bool Fetch();

  // Number of result columns (after Execute).
  std::size_t ColumnCount() const;
  // The ODBC SQL type the driver describes column (0-based) as.
  int ColumnSqlType(std::size_t column) const;
  // The column's name (its alias when the statement gives one) and the
  // driver's name of its type, as the driver describes them; "" when the
  // driver gives none.
  Text ColumnName(std::size_t column) const;
  Text ColumnTypeName(std::size_t column) const;

  // Column readers of the current row (0-based columns, each read once, in
  // increasing order).
  ColumnReading<std::int32_t> ReadInt32(std::size_t column);
  ColumnReading<std::int64_t> ReadInt64(std::size_t column);
  ColumnReading<double> ReadDouble(std::size_t column);
  ColumnReading<Timestamp> ReadTimestamp(std::size_t column);
  ColumnReading<TimeOfDay> ReadTime(std::size_t column);
  // The whole text of column into out, read in pieces; false (out empty)
  // when it is NULL. Throws OdbcError (Step::ReadColumn).
  bool ReadText(std::size_t column, Text& out);
  // Reads the text of column into a scratch buffer and drops it (the cost
  // of reading a row without keeping it).
  void SkipText(std::size_t column);
  // True when the (binary) column is NULL; its bytes are not read.
  bool IsNullBinary(std::size_t column);

  // The driver's statement handle (SQLHSTMT), for the layer's catalogue functions.
  void* Handle() const { return handle_; }

 private:
  struct Parameter;
  Parameter& parameter(std::size_t index);
  std::shared_ptr<Connection> connection_;
  void* handle_ = nullptr;
  std::vector<std::unique_ptr<Parameter>> parameters_;
  std::vector<char16_t> textBuffer_;
};

}  // namespace velmora::odbc
