/*
 * Runs a parameterised query on a shared connection and reads its rows column by column. Prepare
 * comes first; the Set methods then only store values, Execute binds and runs them, and Fetch must
 * reach a row before the Read methods pull its values with SQLGetData. Indexes count from zero
 * here and from one at the driver. The numeric and time readers report failure in their result,
 * while ReadText throws.
 */
#include "odbc/Statement.h"

#include <algorithm>

#include "odbc/OdbcError.h"
#include "odbc/internal/Handles.h"
#include "odbc/internal/WideText.h"

namespace velmora::odbc {

using internal::DiagnosticsOf;

namespace {

// ODBC keeps column 0 for bookmarks, so index 0 becomes column 1.
SQLUSMALLINT columnNumber(std::size_t column) { return static_cast<SQLUSMALLINT>(column + 1); }

}  // namespace

// Storage for one bound value. SQLBindParameter keeps addresses and the driver reads them during
// SQLExecute, so the object must not move: parameters_ holds pointers, and growing it leaves each
// Parameter where it is.
struct Statement::Parameter {
  SQLSMALLINT cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE;
  double number = 0;
  SQL_TIMESTAMP_STRUCT timestamp{};
  std::vector<SQLWCHAR> text;
  SQLLEN indicator = SQL_NULL_DATA;
};

Statement::Statement(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {
  auto dbc = static_cast<SQLHDBC>(connection_->Handle());
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  // If this throws, the destructor does not run, and there is no handle to free.
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
    ThrowFailure(Step::AllocateStatement, DiagnosticsOf(SQL_HANDLE_DBC, dbc),
                 u"cannot open an ODBC statement on " + connection_->DataSource());
  handle_ = stmt;
}

// The body runs before connection_ is released, so the statement is freed while its connection
// still exists.
Statement::~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(handle_)); }

void Statement::Prepare(const Text& sql) {
  auto stmt = static_cast<SQLHSTMT>(handle_);
  auto text = internal::ToWide(sql);
  // A driver may put off checking the text, in which case a bad query surfaces from Execute
  // instead.
  if (!SQL_SUCCEEDED(SQLPrepareW(stmt, text.data(), SQL_NTS)))
    ThrowFailure(Step::Prepare, DiagnosticsOf(SQL_HANDLE_STMT, stmt),
                 u"the data source " + connection_->DataSource() + u" refused the query");
}

// Setting index 2 first makes three slots, with 0 and 1 left null. A slot already filled is
// reused, whatever type it held.
Statement::Parameter& Statement::parameter(std::size_t index) {
  if (parameters_.size() <= index) parameters_.resize(index + 1);
  auto& p = parameters_[index];
  if (!p) p = std::make_unique<Parameter>();
  return *p;
}

void Statement::SetNull(std::size_t index) {
  Parameter& p = parameter(index);
  // A null still needs types to bind. Execute will point it at number, which the driver does not
  // read when the indicator is SQL_NULL_DATA.
  p.cType = SQL_C_CHAR;
  p.sqlType = SQL_VARCHAR;
  p.indicator = SQL_NULL_DATA;
}

void Statement::SetNumber(std::size_t index, double value) {
  Parameter& p = parameter(index);
  p.cType = SQL_C_DOUBLE;
  p.sqlType = SQL_DOUBLE;
  p.number = value;
  p.indicator = 0;
}

void Statement::SetText(std::size_t index, TextView value) {
  Parameter& p = parameter(index);
  p.cType = SQL_C_WCHAR;
  p.sqlType = SQL_WVARCHAR;
  p.text.assign(value.begin(), value.end());
  p.text.push_back(0);
  // Counts bytes without the terminator: "abc" stores 4 units, but with a two-byte SQLWCHAR the
  // indicator is 6.
  p.indicator = static_cast<SQLLEN>(value.size() * sizeof(SQLWCHAR));
}

void Statement::SetTimestamp(std::size_t index, const Timestamp& value) {
  Parameter& p = parameter(index);
  p.cType = SQL_C_TYPE_TIMESTAMP;
  p.sqlType = SQL_TYPE_TIMESTAMP;
  // The final 0 is the fraction, so nothing finer than a second is sent.
  p.timestamp = {static_cast<SQLSMALLINT>(value.year),   static_cast<SQLUSMALLINT>(value.month),
                 static_cast<SQLUSMALLINT>(value.day),   static_cast<SQLUSMALLINT>(value.hour),
                 static_cast<SQLUSMALLINT>(value.minute), static_cast<SQLUSMALLINT>(value.second), 0};
  p.indicator = sizeof p.timestamp;
}

void Statement::Execute() {
  auto stmt = static_cast<SQLHSTMT>(handle_);
  // Closes a cursor left from an earlier run, without which the statement could not be executed
  // again; the prepared query stays.
  SQLFreeStmt(stmt, SQL_CLOSE);
  // Bound afresh on each run, because a Set call may have changed the type or reallocated the text
  // buffer since the last one.
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    auto& p = parameters_[i];
    if (!p) continue;
    SQLPOINTER data = p->cType == SQL_C_WCHAR            ? static_cast<SQLPOINTER>(p->text.data())
                      : p->cType == SQL_C_TYPE_TIMESTAMP ? static_cast<SQLPOINTER>(&p->timestamp)
                                                         : static_cast<SQLPOINTER>(&p->number);
    // The size counts units and bufferLength below counts bytes: "abc" with its terminator gives 4
    // and, with a two-byte SQLWCHAR, 8.
    const SQLULEN size = p->cType == SQL_C_WCHAR            ? std::max<SQLULEN>(1, p->text.size())
                         : p->cType == SQL_C_TYPE_TIMESTAMP ? 19
                                                            : 15;
    const SQLLEN bufferLength =
        p->cType == SQL_C_WCHAR ? static_cast<SQLLEN>(p->text.size() * sizeof(SQLWCHAR)) : 0;
    if (!SQL_SUCCEEDED(SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, p->cType,
                                        p->sqlType, size, 0, data, bufferLength, &p->indicator)))
      ThrowFailure(Step::BindParameter, DiagnosticsOf(SQL_HANDLE_STMT, stmt),
                   u"cannot bind a parameter of the query on " + connection_->DataSource());
  }
  const SQLRETURN rc = SQLExecute(stmt);
  // SQL_NO_DATA is how ODBC 3 reports an update or delete that touched no row, so it is no
  // failure.
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
    ThrowFailure(Step::Execute, DiagnosticsOf(SQL_HANDLE_STMT, stmt),
                 u"the query failed on " + connection_->DataSource());
}

bool Statement::Fetch() {
  auto stmt = static_cast<SQLHSTMT>(handle_);
  const SQLRETURN rc = SQLFetch(stmt);
  // Tested first, since SQL_SUCCEEDED is false for SQL_NO_DATA too.
  if (rc == SQL_NO_DATA) return false;
  if (!SQL_SUCCEEDED(rc))
    ThrowFailure(Step::Fetch, DiagnosticsOf(SQL_HANDLE_STMT, stmt),
                 u"reading the rows failed on " + connection_->DataSource());
  return true;
}

std::size_t Statement::ColumnCount() const {
  SQLSMALLINT n = 0;
  SQLNumResultCols(static_cast<SQLHSTMT>(handle_), &n);
  // A negative count would turn into a huge size_t, hence the clamp.
  return static_cast<std::size_t>(std::max<SQLSMALLINT>(n, 0));
}

int Statement::ColumnSqlType(std::size_t column) const {
  SQLWCHAR name[256];
  SQLSMALLINT nameLength = 0, dataType = 0, digits = 0, nullable = 0;
  SQLULEN size = 0;
  SQLDescribeColW(static_cast<SQLHSTMT>(handle_), columnNumber(column), name, 256, &nameLength, &dataType, &size,
                  &digits, &nullable);
  return dataType;
}

Text Statement::ColumnName(std::size_t column) const {
  SQLWCHAR name[256];
  SQLSMALLINT nameLength = 0, dataType = 0, digits = 0, nullable = 0;
  SQLULEN size = 0;
  const SQLRETURN rc = SQLDescribeColW(static_cast<SQLHSTMT>(handle_), columnNumber(column), name, 256, &nameLength,
                                       &dataType, &size, &digits, &nullable);
  if (!SQL_SUCCEEDED(rc)) return Text();
  // The driver reports the full length even when it cut the name: 300 characters are limited to
  // the 255 that fit beside the terminator.
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(nameLength, 0)), 255);
  return Text(name, name + length);
}

Text Statement::ColumnTypeName(std::size_t column) const {
  SQLWCHAR name[256];
  SQLSMALLINT length = 0;
  const SQLRETURN rc = SQLColAttributeW(static_cast<SQLHSTMT>(handle_), columnNumber(column), SQL_DESC_TYPE_NAME,
                                        name, sizeof name, &length, nullptr);
  if (!SQL_SUCCEEDED(rc)) return Text();
  // Here the length comes in bytes, unlike in ColumnName: with a two-byte SQLWCHAR, 14 bytes are
  // the 7 units of "varchar".
  const std::size_t chars = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)) / sizeof(SQLWCHAR), 255);
  return Text(name, name + chars);
}

// Like the other fixed-size readers, returns the value, whether it was null, and whether the call
// succeeded. Callers must check the last two, since a null leaves the value at 0.
ColumnReading<std::int32_t> Statement::ReadInt32(std::size_t column) {
  SQLINTEGER n = 0;
  SQLLEN indicator = 0;
  const SQLRETURN rc =
      SQLGetData(static_cast<SQLHSTMT>(handle_), columnNumber(column), SQL_C_SLONG, &n, sizeof n, &indicator);
  return {n, indicator == SQL_NULL_DATA, SQL_SUCCEEDED(rc) != 0};
}

ColumnReading<std::int64_t> Statement::ReadInt64(std::size_t column) {
  SQLBIGINT n = 0;
  SQLLEN indicator = 0;
  const SQLRETURN rc =
      SQLGetData(static_cast<SQLHSTMT>(handle_), columnNumber(column), SQL_C_SBIGINT, &n, sizeof n, &indicator);
  return {n, indicator == SQL_NULL_DATA, SQL_SUCCEEDED(rc) != 0};
}

ColumnReading<double> Statement::ReadDouble(std::size_t column) {
  double d = 0;
  SQLLEN indicator = 0;
  const SQLRETURN rc =
      SQLGetData(static_cast<SQLHSTMT>(handle_), columnNumber(column), SQL_C_DOUBLE, &d, sizeof d, &indicator);
  return {d, indicator == SQL_NULL_DATA, SQL_SUCCEEDED(rc) != 0};
}

// The fraction of a second is dropped.
ColumnReading<Timestamp> Statement::ReadTimestamp(std::size_t column) {
  SQL_TIMESTAMP_STRUCT t{};
  SQLLEN indicator = 0;
  const SQLRETURN rc = SQLGetData(static_cast<SQLHSTMT>(handle_), columnNumber(column), SQL_C_TYPE_TIMESTAMP, &t,
                                  sizeof t, &indicator);
  return {{t.year, t.month, t.day, t.hour, t.minute, t.second}, indicator == SQL_NULL_DATA, SQL_SUCCEEDED(rc) != 0};
}

ColumnReading<TimeOfDay> Statement::ReadTime(std::size_t column) {
  SQL_TIME_STRUCT t{};
  SQLLEN indicator = 0;
  const SQLRETURN rc =
      SQLGetData(static_cast<SQLHSTMT>(handle_), columnNumber(column), SQL_C_TYPE_TIME, &t, sizeof t, &indicator);
  return {{t.hour, t.minute, t.second}, indicator == SQL_NULL_DATA, SQL_SUCCEEDED(rc) != 0};
}

// Gathers text of any length, each SQLGetData call going on where the last one stopped. Null
// returns false and an empty string true, both with out empty. With a 1024-unit buffer, 2500 units
// arrive as 1023, 1023 and 454.
bool Statement::ReadText(std::size_t column, Text& out) {
  auto stmt = static_cast<SQLHSTMT>(handle_);
  if (textBuffer_.size() < 1024) textBuffer_.resize(1024);
  out.clear();
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN r = SQLGetData(stmt, columnNumber(column), SQL_C_WCHAR, textBuffer_.data(),
                                   static_cast<SQLLEN>(textBuffer_.size() * sizeof(SQLWCHAR)), &indicator);
    // An earlier call has already delivered the end of the value; what was gathered stands.
    if (r == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(r))
      ThrowFailure(Step::ReadColumn, DiagnosticsOf(SQL_HANDLE_STMT, stmt),
                   u"reading a text column failed on " + connection_->DataSource());
    if (indicator == SQL_NULL_DATA) {
      out.clear();
      return false;
    }
    // The driver ends each piece with a terminator, which takes one unit.
    const std::size_t room = textBuffer_.size() - 1;
    // The indicator tells what was left before this call, not what was delivered, so a larger or
    // unknown total means a full piece.
    const std::size_t got =
        (indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR) > room)
            ? room
            : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
    out.append(textBuffer_.data(), got);
    if (r == SQL_SUCCESS) break;  // SQL_SUCCESS_WITH_INFO: more to read
  }
  return true;
}

// Reads the column to its end and drops it. A null, the last piece and a driver error all end the
// loop, and none is reported.
void Statement::SkipText(std::size_t column) {
  if (textBuffer_.size() < 1024) textBuffer_.resize(1024);
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN r = SQLGetData(static_cast<SQLHSTMT>(handle_), columnNumber(column), SQL_C_WCHAR,
                                   textBuffer_.data(),
                                   static_cast<SQLLEN>(textBuffer_.size() * sizeof(SQLWCHAR)), &indicator);
    if (r != SQL_SUCCESS_WITH_INFO) break;
  }
}

// The buffer length of 0 asks for the indicator without taking data. A failed call that leaves the
// indicator at 0 reads as not null.
bool Statement::IsNullBinary(std::size_t column) {
  char probe[1];
  SQLLEN indicator = 0;
  SQLGetData(static_cast<SQLHSTMT>(handle_), columnNumber(column), SQL_C_BINARY, probe, 0, &indicator);
  return indicator == SQL_NULL_DATA;
}

}  // namespace velmora::odbc
