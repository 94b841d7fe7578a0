#include "engine/odbc/OdbcQuery.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "designer/inhouse/OdbcValueType.h"
#include "engine/DateSerial.h"
#include "engine/EngineError.h"

namespace velmora::engine::odbc {

namespace {

SQLHENV environment() {
  static SQLHENV env = [] {
    SQLHENV e = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &e)))
      throw EngineError(engine_errnum::kOdbcError, u"cannot start the ODBC driver manager");
    SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return e;
  }();
  return env;
}

// NUL-terminated UTF-16 buffer, padded (unixODBC may read past the text when converting).
std::vector<SQLWCHAR> wide(TextView text) {
  std::vector<SQLWCHAR> out(text.begin(), text.end());
  out.resize(text.size() * 4 + 64, 0);
  return out;
}

struct Diagnostic {
  Text state, message;
};

std::vector<Diagnostic> diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::vector<Diagnostic> out;
  for (SQLSMALLINT record = 1; record <= 10; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, record, state, &native, message,
                                      static_cast<SQLSMALLINT>(std::size(message)), &length)))
      break;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)),
                                                std::size(message) - 1);
    out.push_back({Text(state, state + 5), Text(message, message + n)});
  }
  return out;
}

Text joined(const std::vector<Diagnostic>& ds) {
  Text out;
  for (const auto& d : ds) out += (out.empty() ? u"" : u"; ") + (u"[" + d.state + u"] ") + d.message;
  return out.empty() ? Text(u"no message from the driver") : out;
}

}  // namespace

Connection::Connection(const Text& dsn, const Text& userId, const Text& password) : dsn_(dsn) {
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment(), &dbc)))
    throw EngineError(engine_errnum::kOdbcError, u"cannot open an ODBC connection");
  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
  auto d = wide(dsn), u = wide(userId), p = wide(password);
  const SQLRETURN rc = SQLConnectW(dbc, d.data(), SQL_NTS, u.data(), userId.empty() ? 0 : SQL_NTS, p.data(),
                                   password.empty() ? 0 : SQL_NTS);
  std::fill(p.begin(), p.end(), 0);
  if (!SQL_SUCCEEDED(rc)) {
    auto ds = diagnostics(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    for (const auto& x : ds)
      if (x.state == u"IM002")
        throw EngineError(engine_errnum::kDataSourceNotFound, u"ODBC data source " + dsn + u" not found");
    for (const auto& x : ds)
      if (x.state.starts_with(u"28") || findIgnoreCase(x.message, u"password") != Text::npos ||
          findIgnoreCase(x.message, u"authentication") != Text::npos)
        throw EngineError(engine_errnum::kLoginRefused,
                          u"ODBC data source " + dsn + u" refused the login of user " +
                              (userId.empty() ? Text(u"(none)") : userId) + u" (" + joined(ds) + u")");
    throw EngineError(engine_errnum::kOdbcError, u"cannot connect to ODBC data source " + dsn + u": " + joined(ds));
  }
  dbc_ = dbc;
  // Reports only read: ask for a read-only connection (drivers may ignore it).
  SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  SQLWCHAR dbms[64] = {};
  SQLSMALLINT dbmsLength = 0;
  if (SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &dbmsLength)) && dbmsLength > 0)
    dialect_ = sqlgate::DialectFromDbmsName(
        Text(dbms, dbms + std::min<std::size_t>(static_cast<std::size_t>(dbmsLength) / sizeof(SQLWCHAR), 63)));
  try {
    makeReadOnly();
  } catch (...) {
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    dbc_ = nullptr;
    throw;
  }
  SQLWCHAR q[8] = {};
  SQLSMALLINT length = 0;
  if (SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_IDENTIFIER_QUOTE_CHAR, q, sizeof q, &length)) && length > 0) {
    Text quote(q, q + std::min<std::size_t>(static_cast<std::size_t>(length) / sizeof(SQLWCHAR), 7));
    // A blank means the driver has no quoting; keep the standard quote then.
    if (!quote.empty() && quote != u" ") quote_ = quote;
  }
}

// Whatever a report's SQL asks, the server itself refuses to write. The
// statements are the program's own constants.
void Connection::makeReadOnly() {
  const char16_t* statement = nullptr;
  switch (dialect_) {
    case sqlgate::SqlDialect::Sqlite: statement = u"PRAGMA query_only = 1"; break;
    case sqlgate::SqlDialect::Postgres: statement = u"SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"; break;
    case sqlgate::SqlDialect::MariaDb: statement = u"SET SESSION TRANSACTION READ ONLY"; break;
    default: return;
  }
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc_), &stmt)))
    throw EngineError(engine_errnum::kOdbcError, u"cannot open an ODBC statement on " + dsn_);
  auto text = wide(statement);
  const SQLRETURN rc = SQLExecDirectW(stmt, text.data(), SQL_NTS);
  const Text why = SQL_SUCCEEDED(rc) ? Text() : joined(diagnostics(SQL_HANDLE_STMT, stmt));
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  if (!SQL_SUCCEEDED(rc))
    throw EngineError(engine_errnum::kOdbcError,
                      u"cannot make the connection to ODBC data source " + dsn_ + u" read-only: " + why);
}

Connection::~Connection() {
  if (dbc_) {
    SQLDisconnect(static_cast<SQLHDBC>(dbc_));
    SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_));
  }
}

Text Connection::Quote(TextView name) const {
  Text out = quote_;
  for (char16_t c : name) {
    out.push_back(c);
    if (quote_.size() == 1 && c == quote_[0]) out.push_back(c);
  }
  return out + quote_;
}

struct Statement::Parameter {
  SQLSMALLINT cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE;
  double number = 0;
  SQL_TIMESTAMP_STRUCT timestamp{};
  std::vector<SQLWCHAR> text;
  SQLLEN indicator = SQL_NULL_DATA;
};

Statement::Statement(Connection& connection, const Text& sql) : connection_(connection), sql_(sql) {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(connection.Handle()), &stmt)))
    throw EngineError(engine_errnum::kOdbcError, u"cannot open an ODBC statement on " + connection.DataSource());
  stmt_ = stmt;
  auto text = wide(sql);
  if (!SQL_SUCCEEDED(SQLPrepareW(stmt, text.data(), SQL_NTS)))
    throw EngineError(engine_errnum::kQueryFailed, u"the data source " + connection.DataSource() +
                                                       u" refused the query: " + joined(diagnostics(SQL_HANDLE_STMT, stmt)) +
                                                       u"\n  query: " + sql);
}

Statement::~Statement() {
  if (stmt_) SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(stmt_));
}

void Statement::SetParameter(std::size_t index, const Value& v) {
  if (parameters_.size() <= index) parameters_.resize(index + 1);
  auto& p = parameters_[index];
  if (!p) p = std::make_unique<Parameter>();
  p->indicator = 0;
  switch (v.kind) {
    case ValueKind::Null:
    case ValueKind::Error:
      p->cType = SQL_C_CHAR;
      p->sqlType = SQL_VARCHAR;
      p->indicator = SQL_NULL_DATA;
      break;
    case ValueKind::String:
      p->cType = SQL_C_WCHAR;
      p->sqlType = SQL_WVARCHAR;
      p->text.assign(v.text.begin(), v.text.end());
      p->text.push_back(0);
      p->indicator = static_cast<SQLLEN>(v.text.size() * sizeof(SQLWCHAR));
      break;
    case ValueKind::Date: {
      const CivilDateTime c = FromSerial(v.number);
      p->cType = SQL_C_TYPE_TIMESTAMP;
      p->sqlType = SQL_TYPE_TIMESTAMP;
      p->timestamp = {static_cast<SQLSMALLINT>(c.year), static_cast<SQLUSMALLINT>(c.month),
                      static_cast<SQLUSMALLINT>(c.day), static_cast<SQLUSMALLINT>(c.hour),
                      static_cast<SQLUSMALLINT>(c.minute), static_cast<SQLUSMALLINT>(c.second), 0};
      p->indicator = sizeof p->timestamp;
      break;
    }
    default:
      p->cType = SQL_C_DOUBLE;
      p->sqlType = SQL_DOUBLE;
      p->number = v.kind == ValueKind::Boolean ? (v.boolean ? -1 : 0)
                  : v.kind == ValueKind::Currency ? static_cast<double>(v.currency) / 10000.0
                                                   : v.number;
      p->indicator = 0;
      break;
  }
}

void Statement::Execute() {
  auto stmt = static_cast<SQLHSTMT>(stmt_);
  SQLFreeStmt(stmt, SQL_CLOSE);
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    auto& p = parameters_[i];
    if (!p) continue;
    SQLPOINTER data = p->cType == SQL_C_WCHAR ? static_cast<SQLPOINTER>(p->text.data())
                      : p->cType == SQL_C_TYPE_TIMESTAMP ? static_cast<SQLPOINTER>(&p->timestamp)
                                                         : static_cast<SQLPOINTER>(&p->number);
    const SQLULEN size = p->cType == SQL_C_WCHAR ? std::max<SQLULEN>(1, p->text.size()) : p->cType == SQL_C_TYPE_TIMESTAMP ? 19 : 15;
    const SQLLEN bufferLength = p->cType == SQL_C_WCHAR ? static_cast<SQLLEN>(p->text.size() * sizeof(SQLWCHAR)) : 0;
    if (!SQL_SUCCEEDED(SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, p->cType,
                                        p->sqlType, size, 0, data, bufferLength, &p->indicator)))
      throw EngineError(engine_errnum::kQueryFailed, u"cannot bind a parameter of the query on " +
                                                         connection_.DataSource() + u": " +
                                                         joined(diagnostics(SQL_HANDLE_STMT, stmt)));
  }
  const SQLRETURN rc = SQLExecute(stmt);
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
    throw EngineError(engine_errnum::kQueryFailed, u"the query failed on " + connection_.DataSource() + u": " +
                                                       joined(diagnostics(SQL_HANDLE_STMT, stmt)) + u"\n  query: " + sql_);
  if (decided_.empty()) decided_.assign(ColumnCount(), ColumnRead::Auto);
}

std::size_t Statement::ColumnCount() const {
  SQLSMALLINT n = 0;
  SQLNumResultCols(static_cast<SQLHSTMT>(stmt_), &n);
  return static_cast<std::size_t>(std::max<SQLSMALLINT>(n, 0));
}

ColumnRead Statement::decide(std::size_t column) {
  SQLWCHAR name[256];
  SQLSMALLINT nameLength = 0, dataType = 0, digits = 0, nullable = 0;
  SQLULEN size = 0;
  SQLDescribeColW(static_cast<SQLHSTMT>(stmt_), static_cast<SQLUSMALLINT>(column + 1), name, 256, &nameLength,
                  &dataType, &size, &digits, &nullable);
  switch (designer::inhouse::ValueTypeOfOdbcType(dataType, u"")) {
    case 2: case 3: case 4: case 5: case 6: return ColumnRead::Whole;
    case 7: return ColumnRead::Real;
    case 8: return ColumnRead::Currency;
    case 9: return ColumnRead::Boolean;
    case 10: return ColumnRead::Date;
    case 11: return ColumnRead::Time;
    case 16: return ColumnRead::DateTime;
    case 15: return ColumnRead::Binary;
    default: return ColumnRead::Text;
  }
}

bool Statement::Fetch(std::vector<Value>& row, const std::vector<ColumnRead>& reads) {
  auto stmt = static_cast<SQLHSTMT>(stmt_);
  const SQLRETURN rc = SQLFetch(stmt);
  if (rc == SQL_NO_DATA) return false;
  if (!SQL_SUCCEEDED(rc))
    throw EngineError(engine_errnum::kQueryFailed, u"reading the rows failed on " + connection_.DataSource() +
                                                       u": " + joined(diagnostics(SQL_HANDLE_STMT, stmt)));
  row.resize(reads.size());
  for (std::size_t i = 0; i < reads.size(); ++i) {
    const auto column = static_cast<SQLUSMALLINT>(i + 1);
    ColumnRead read = reads[i];
    if (read == ColumnRead::Auto) {
      if (decided_[i] == ColumnRead::Auto) decided_[i] = decide(i);
      read = decided_[i];
    }
    Value& v = row[i];
    SQLLEN indicator = 0;
    switch (read) {
      case ColumnRead::Whole:
      case ColumnRead::Boolean: {
        SQLBIGINT n = 0;
        SQLGetData(stmt, column, SQL_C_SBIGINT, &n, sizeof n, &indicator);
        if (indicator == SQL_NULL_DATA) v = Value::Null();
        else if (read == ColumnRead::Boolean) v = Value::Bool(n != 0);
        else v = Value::Num(static_cast<double>(n));
        break;
      }
      case ColumnRead::Real:
      case ColumnRead::Currency: {
        double d = 0;
        SQLGetData(stmt, column, SQL_C_DOUBLE, &d, sizeof d, &indicator);
        if (indicator == SQL_NULL_DATA) v = Value::Null();
        else if (read == ColumnRead::Currency) v = Value::Cur(std::llround(d * 10000.0));
        else v = Value::Num(d);
        break;
      }
      case ColumnRead::Date:
      case ColumnRead::DateTime: {
        SQL_TIMESTAMP_STRUCT t{};
        const SQLRETURN r = SQLGetData(stmt, column, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &indicator);
        if (indicator == SQL_NULL_DATA || !SQL_SUCCEEDED(r)) {
          v = Value::Null();
        } else {
          CivilDateTime c{t.year, t.month, t.day, read == ColumnRead::Date ? 0 : t.hour,
                          read == ColumnRead::Date ? 0 : t.minute, read == ColumnRead::Date ? 0 : t.second};
          v = Value::DateSerial(ToSerial(c));
        }
        break;
      }
      case ColumnRead::Time: {
        SQL_TIME_STRUCT t{};
        const SQLRETURN r = SQLGetData(stmt, column, SQL_C_TYPE_TIME, &t, sizeof t, &indicator);
        if (indicator == SQL_NULL_DATA || !SQL_SUCCEEDED(r)) v = Value::Null();
        else v = Value::DateSerial((t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0);
        break;
      }
      case ColumnRead::Binary: {
        char probe[1];
        SQLGetData(stmt, column, SQL_C_BINARY, probe, 0, &indicator);
        v = indicator == SQL_NULL_DATA ? Value::Null() : Value::Str(u"[binary]");
        break;
      }
      default: {
        // Text, read in pieces until the whole value is in.
        if (textBuffer_.size() < 1024) textBuffer_.resize(1024);
        v.kind = ValueKind::String;
        v.text.clear();
        for (;;) {
          const SQLRETURN r = SQLGetData(stmt, column, SQL_C_WCHAR, textBuffer_.data(),
                                         static_cast<SQLLEN>(textBuffer_.size() * sizeof(SQLWCHAR)), &indicator);
          if (r == SQL_NO_DATA) break;
          if (!SQL_SUCCEEDED(r))
            throw EngineError(engine_errnum::kQueryFailed, u"reading a text column failed on " +
                                                               connection_.DataSource() + u": " +
                                                               joined(diagnostics(SQL_HANDLE_STMT, stmt)));
          if (indicator == SQL_NULL_DATA) {
            v = Value::Null();
            break;
          }
          const std::size_t room = textBuffer_.size() - 1;
          std::size_t got = (indicator == SQL_NO_TOTAL || static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR) > room)
                                ? room
                                : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
          v.text.append(textBuffer_.data(), got);
          if (r == SQL_SUCCESS) break;
        }
        break;
      }
    }
  }
  return true;
}

bool Statement::FetchRaw(const std::vector<ColumnRead>& reads) {
  auto stmt = static_cast<SQLHSTMT>(stmt_);
  const SQLRETURN rc = SQLFetch(stmt);
  if (rc == SQL_NO_DATA) return false;
  if (!SQL_SUCCEEDED(rc)) throw EngineError(engine_errnum::kQueryFailed, u"reading the rows failed");
  if (textBuffer_.size() < 1024) textBuffer_.resize(1024);
  for (std::size_t i = 0; i < reads.size(); ++i) {
    const auto column = static_cast<SQLUSMALLINT>(i + 1);
    ColumnRead read = reads[i];
    if (read == ColumnRead::Auto) {
      if (decided_[i] == ColumnRead::Auto) decided_[i] = decide(i);
      read = decided_[i];
    }
    SQLLEN indicator = 0;
    switch (read) {
      case ColumnRead::Whole:
      case ColumnRead::Boolean: {
        SQLBIGINT n = 0;
        SQLGetData(stmt, column, SQL_C_SBIGINT, &n, sizeof n, &indicator);
        break;
      }
      case ColumnRead::Real:
      case ColumnRead::Currency: {
        double d = 0;
        SQLGetData(stmt, column, SQL_C_DOUBLE, &d, sizeof d, &indicator);
        break;
      }
      case ColumnRead::Date:
      case ColumnRead::DateTime: {
        SQL_TIMESTAMP_STRUCT t{};
        SQLGetData(stmt, column, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &indicator);
        break;
      }
      case ColumnRead::Time: {
        SQL_TIME_STRUCT t{};
        SQLGetData(stmt, column, SQL_C_TYPE_TIME, &t, sizeof t, &indicator);
        break;
      }
      case ColumnRead::Binary: break;
      default: {
        for (;;) {
          const SQLRETURN r = SQLGetData(stmt, column, SQL_C_WCHAR, textBuffer_.data(),
                                         static_cast<SQLLEN>(textBuffer_.size() * sizeof(SQLWCHAR)), &indicator);
          if (r != SQL_SUCCESS_WITH_INFO) break;
        }
        break;
      }
    }
  }
  return true;
}

}  // namespace velmora::engine::odbc
