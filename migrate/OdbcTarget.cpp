/*
 * Writes to a database through ODBC. OdbcTarget owns the connection; Execute and QueryInteger
 * prepare a statement for one call, while PrepareInsert gives an inserter that keeps its statement
 * for all the rows and must not outlive the target. OdbcStatement binds values as parameters,
 * choosing the ODBC types from the kind of value and the Access type. Begin turns autocommit off,
 * and a completed Commit or Rollback turns it on again. Errors are raised as MigrateError, where
 * possible with the driver's own text.
 */
#include "migrate/OdbcTarget.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "migrate/MigrateError.h"
#include "base/Text.h"

namespace velmora::migrate {

namespace {

using Wide = std::basic_string<SQLWCHAR>;

// Sizes taken from the result count SQLWCHAR units, not bytes.
Wide ToWide(const std::string& utf8) {
  const Text text = fromUtf8(utf8);
  return Wide(text.begin(), text.end());
}

// Joins up to five diagnostic records as "[state] message". Call it before another ODBC call on
// the same handle, which would clear them. firstState is left untouched when there is no record.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, std::string* firstState = nullptr) {
  std::string out;
  for (SQLSMALLINT record = 1; record <= 5; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, record, state, &native, message,
                                      static_cast<SQLSMALLINT>(std::size(message)), &length))) {
      break;
    }
    // length is that of the full message, which may exceed the buffer: 3000 is cut to 1023, the
    // units before the terminator.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)),
                                         std::size(message) - 1);
    const std::string s = toUtf8(Text(state, state + 5));
    if (firstState != nullptr && record == 1) *firstState = s;
    if (!out.empty()) out += "; ";
    out += "[" + s + "] " + toUtf8(Text(message, message + n));
  }
  return out.empty() ? "no message from the driver" : out;
}

// One environment for the whole process, made at the first call and kept. The ODBC version has to
// be set before a connection is allocated from it.
SQLHENV Environment() {
  static SQLHENV env = [] {
    SQLHENV e = SQL_NULL_HENV;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &e);
    SQLSetEnvAttr(e, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return e;
  }();
  return env;
}

// One bound parameter's buffer, alive until the statement has run.
struct ParameterBuffer {
  Wide wide;
  std::string bytes;
  SQLBIGINT integer = 0;
  double real = 0;
  unsigned char bit = 0;
  SQL_TIMESTAMP_STRUCT timestamp{};
  // Length in bytes of the data, or SQL_NULL_DATA. The driver reads it through its address when
  // the statement runs.
  SQLLEN indicator = 0;
};

// Needs all six numbers: "2024-03-05 14:30:00" is taken, while "2024-03-05" yields three and
// returns false, after which Bind sends the value as text. The fraction stays 0.
bool ParseTimestamp(const std::string& text, SQL_TIMESTAMP_STRUCT& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return false;
  out = {};
  out.year = static_cast<SQLSMALLINT>(y);
  out.month = static_cast<SQLUSMALLINT>(mo);
  out.day = static_cast<SQLUSMALLINT>(d);
  out.hour = static_cast<SQLUSMALLINT>(h);
  out.minute = static_cast<SQLUSMALLINT>(mi);
  out.second = static_cast<SQLUSMALLINT>(s);
  return true;
}

// A prepared statement and the buffers of its parameters. The constructor prepares, Run may be
// called once per row, and the destructor frees the handle; a copy would free it twice, so copying
// is deleted.
class OdbcStatement {
 public:
  OdbcStatement(SQLHDBC dbc, const std::string& sql, TargetKind kind) : sql_(sql), kind_(kind) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_))) {
      throw MigrateError(migrate_errnum::kTargetFailed, "cannot allocate an ODBC statement");
    }
    SQLRETURN rc;
    if (kind == TargetKind::Sqlite) {
      // The SQLite driver takes narrow text as the UTF-8 SQLite keeps; its
      // wide entry points go through the driver manager, which narrows them
      // to the locale's character set (not UTF-8 in the C locale).
      std::string text = sql;
      rc = SQLPrepareA(stmt_, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
    } else {
      Wide text = ToWide(sql);
      rc = SQLPrepareW(stmt_, text.data(), static_cast<SQLINTEGER>(text.size()));
    }
    if (!SQL_SUCCEEDED(rc)) Fail("preparing");
  }
  ~OdbcStatement() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }
  OdbcStatement(const OdbcStatement&) = delete;
  OdbcStatement& operator=(const OdbcStatement&) = delete;

  // Reads the diagnostics of this statement, so it must directly follow the failed call. The SQL
  // is cut to 300 bytes to keep the message short.
  [[noreturn]] void Fail(const std::string& what) const {
    throw MigrateError(migrate_errnum::kTargetFailed,
                       Diagnostics(SQL_HANDLE_STMT, stmt_) + " (" + what + ": " + sql_.substr(0, 300) + ")");
  }

  // Binds values (types: their Access types, Text when not known) and runs.
  void Run(const std::vector<FieldValue>& values, const std::vector<AccessType>& types) {
    // Sized before the first Bind: growing the vector later would move buffers whose addresses the
    // driver already holds.
    buffers_.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      const AccessType type = i < types.size() ? types[i] : AccessType::Text;
      Bind(static_cast<SQLUSMALLINT>(i + 1), values[i], type, buffers_[i]);
    }
    // Closes an open cursor but keeps the prepared statement, so that it can run again.
    SQLFreeStmt(stmt_, SQL_CLOSE);
    const SQLRETURN rc = SQLExecute(stmt_);
    // ODBC 3 returns SQL_NO_DATA for a DELETE or UPDATE that matches no row, which is no error
    // here.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) Fail("running");
  }

  // Reads column 1 of the first row as a 64-bit integer. No row and NULL both give 0, so the
  // result always holds a value.
  std::optional<std::int64_t> FirstInteger() {
    SQLFreeStmt(stmt_, SQL_CLOSE);
    if (!SQL_SUCCEEDED(SQLExecute(stmt_))) Fail("running");
    SQLBIGINT value = 0;
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) return 0;
    if (!SQL_SUCCEEDED(rc)) Fail("reading");
    if (!SQL_SUCCEEDED(SQLGetData(stmt_, 1, SQL_C_SBIGINT, &value, 0, &indicator))) Fail("reading");
    SQLFreeStmt(stmt_, SQL_CLOSE);
    return indicator == SQL_NULL_DATA ? 0 : value;
  }

 private:
  // Binds one value as parameter n, counted from 1. The driver keeps pointers into b and reads
  // them only when the statement runs, so b must stay in place until then.
  void Bind(SQLUSMALLINT n, const FieldValue& value, AccessType type, ParameterBuffer& b) {
    SQLSMALLINT cType = SQL_C_WCHAR, sqlType = SQL_WVARCHAR;
    SQLULEN size = 1;
    SQLSMALLINT digits = 0;
    SQLPOINTER data = nullptr;
    SQLLEN length = 0;
    b.indicator = 0;
    switch (value.kind) {
      case FieldValue::Kind::Null:
        b.indicator = SQL_NULL_DATA;
        // NULL still needs a type: binary for these three, wide text for the rest.
        if (type == AccessType::OleObject || type == AccessType::Binary || type == AccessType::Attachment) {
          cType = SQL_C_BINARY;
          sqlType = SQL_LONGVARBINARY;
        }
        break;
      case FieldValue::Kind::Integer:
        if (type == AccessType::YesNo) {
          // Access stores true as -1; any value but 0 becomes 1.
          b.bit = value.integer != 0 ? 1 : 0;
          cType = SQL_C_BIT;
          sqlType = SQL_BIT;
          data = &b.bit;
        } else {
          b.integer = value.integer;
          cType = SQL_C_SBIGINT;
          // The buffer is 64 bits wide in each case; only the declared SQL type follows the
          // column, with SQL_BIGINT for types not named here.
          sqlType = type == AccessType::Long ? SQL_INTEGER : type == AccessType::Integer || type == AccessType::Byte
                                                                 ? SQL_SMALLINT
                                                                 : SQL_BIGINT;
          data = &b.integer;
        }
        break;
      case FieldValue::Kind::Real:
        b.real = value.real;
        cType = SQL_C_DOUBLE;
        sqlType = type == AccessType::Single ? SQL_REAL : SQL_DOUBLE;
        size = 15;
        data = &b.real;
        break;
      case FieldValue::Kind::Text:
        // SQLite keeps dates as text: the same text the SQLite target writes.
        if (type == AccessType::DateTime && kind_ != TargetKind::Sqlite && ParseTimestamp(value.bytes, b.timestamp)) {
          cType = SQL_C_TYPE_TIMESTAMP;
          sqlType = SQL_TYPE_TIMESTAMP;
          // The length of a timestamp without a fraction, as in "2024-03-05 14:30:00".
          size = 19;
          data = &b.timestamp;
          break;
        }
        if (type == AccessType::Currency || type == AccessType::Decimal) {
          // Sent as characters, so the value does not pass through a double and lose digits.
          b.bytes = value.bytes;
          cType = SQL_C_CHAR;
          sqlType = SQL_NUMERIC;
          size = 38;
          digits = type == AccessType::Currency ? 4 : 0;
          const auto point = b.bytes.find('.');
          // The scale follows the text: "12.345" has size 6 and its point at 2, which gives 3.
          // Without a point it stays 4 for Currency and 0 for Decimal.
          if (point != std::string::npos) digits = static_cast<SQLSMALLINT>(b.bytes.size() - point - 1);
          data = b.bytes.data();
          b.indicator = static_cast<SQLLEN>(b.bytes.size());
          length = b.indicator;
          break;
        }
        b.wide = ToWide(value.bytes);
        sqlType = type == AccessType::Memo ? SQL_WLONGVARCHAR : type == AccessType::ReplicationId ? SQL_GUID : SQL_WVARCHAR;
        // size counts units and the indicator bytes: "abc" gives 3 and, with two-byte units, 6. An
        // empty text has size 1 and indicator 0, which keeps it an empty string rather than NULL.
        size = std::max<SQLULEN>(1, b.wide.size());
        data = b.wide.data();
        b.indicator = static_cast<SQLLEN>(b.wide.size() * sizeof(SQLWCHAR));
        length = b.indicator;
        break;
      case FieldValue::Kind::Blob:
        b.bytes = value.bytes;
        cType = SQL_C_BINARY;
        sqlType = SQL_LONGVARBINARY;
        size = std::max<SQLULEN>(1, b.bytes.size());
        data = b.bytes.data();
        b.indicator = static_cast<SQLLEN>(b.bytes.size());
        length = b.indicator;
        break;
    }
    if (!SQL_SUCCEEDED(SQLBindParameter(stmt_, n, SQL_PARAM_INPUT, cType, sqlType, size, digits, data, length,
                                        &b.indicator))) {
      Fail("binding a value");
    }
  }

  // Kept for the error text of Fail.
  std::string sql_;
  TargetKind kind_;
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  std::vector<ParameterBuffer> buffers_;
};

// Prepares the INSERT once and runs it for each row. types_ is in column order, like the values of
// a row.
class OdbcInserter : public RowInserter {
 public:
  OdbcInserter(SQLHDBC dbc, const std::string& sql, TargetKind kind, std::vector<AccessType> types)
      : statement_(dbc, sql, kind), types_(std::move(types)) {}
  void Insert(const std::vector<FieldValue>& row) override { statement_.Run(row, types_); }

 private:
  OdbcStatement statement_;
  std::vector<AccessType> types_;
};

// One connection and its transaction state. Outside Begin and Commit or Rollback, autocommit makes
// each statement permanent by itself.
class OdbcTarget : public Target {
 public:
  // Connects and settles the dialect. password is overwritten as soon as it is converted, so the
  // caller cannot use it afterwards.
  OdbcTarget(const std::string& dsn, const std::string& user, std::string& password,
             std::optional<TargetKind> dialect)
      : dsn_(dsn) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, Environment(), &dbc_))) {
      throw MigrateError(migrate_errnum::kTargetFailed, "cannot open an ODBC connection");
    }
    // In seconds; it takes effect only when set before connecting.
    SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    Wide d = ToWide(dsn), u = ToWide(user), p = ToWide(password);
    std::fill(password.begin(), password.end(), '\0');
    const SQLRETURN rc = SQLConnectW(dbc_, d.data(), SQL_NTS, u.data(), user.empty() ? 0 : SQL_NTS, p.data(),
                                     p.empty() ? 0 : SQL_NTS);
    std::fill(p.begin(), p.end(), 0);
    if (!SQL_SUCCEEDED(rc)) {
      std::string state;
      // Must come before the handle is freed, since the diagnostics belong to it.
      const std::string message = Diagnostics(SQL_HANDLE_DBC, dbc_, &state);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
      dbc_ = SQL_NULL_HDBC;
      // IM002 is the driver manager's state for a data source name it cannot find.
      if (state == "IM002") throw MigrateError(migrate_errnum::kTargetFailed, "ODBC data source " + dsn + " not found");
      throw MigrateError(migrate_errnum::kTargetFailed, "cannot connect to ODBC data source " + dsn + ": " + message);
    }
    connected_ = true;
    SQLWCHAR name[128] = {};
    SQLSMALLINT length = 0;
    SQLGetInfoW(dbc_, SQL_DBMS_NAME, name, sizeof name, &length);
    // SQLGetInfoW gives the length in bytes: "PostgreSQL" in two-byte units is 20, which the
    // division turns into 10.
    dbms_ = toUtf8(Text(name, name + std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)) /
                                                               sizeof(SQLWCHAR),
                                                           std::size(name) - 1)));
    // A named dialect wins over the reported DBMS name, which is otherwise searched for a known
    // word.
    if (dialect) {
      kind_ = *dialect;
    } else if (dbms_.find("PostgreSQL") != std::string::npos) {
      kind_ = TargetKind::Postgres;
    } else if (dbms_.find("MySQL") != std::string::npos || dbms_.find("MariaDB") != std::string::npos) {
      kind_ = TargetKind::MariaDb;
    } else if (dbms_.find("SQLite") != std::string::npos) {
      kind_ = TargetKind::Sqlite;
    } else {
      throw MigrateError(migrate_errnum::kTargetFailed,
                         "ODBC data source " + dsn + " is a " + dbms_ +
                             " database, whose SQL dialect is not known; name one with --dialect");
    }
  }

  ~OdbcTarget() override {
    if (dbc_ != SQL_NULL_HDBC) {
      // An open transaction has to end first, because SQLDisconnect refuses a connection that has
      // one.
      if (inTransaction_) Rollback();
      if (connected_) SQLDisconnect(dbc_);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
  }

  TargetKind Kind() const override { return kind_; }
  std::string Description() const override { return "ODBC data source " + dsn_ + " (" + dbms_ + ")"; }

  void Execute(const std::string& sql, const std::vector<FieldValue>& parameters) override {
    OdbcStatement statement(dbc_, sql, kind_);
    // No Access types are known here, so text goes as wide text and integers as SQL_BIGINT.
    statement.Run(parameters, {});
  }

  std::optional<std::int64_t> QueryInteger(const std::string& sql) override {
    OdbcStatement statement(dbc_, sql, kind_);
    return statement.FirstInteger();
  }

  // ODBC has no call to begin a transaction: with autocommit off, the next statement opens one.
  void Begin() override {
    SetAutocommit(false);
    inTransaction_ = true;
  }
  void Commit() override { End(SQL_COMMIT); }
  void Rollback() override {
    // Does nothing without an open transaction, so a catch block can call it without checking.
    if (inTransaction_) End(SQL_ROLLBACK);
  }

  std::unique_ptr<RowInserter> PrepareInsert(const std::string& sql,
                                             const std::vector<AccessType>& columnTypes) override {
    return std::make_unique<OdbcInserter>(dbc_, sql, kind_, columnTypes);
  }

  // Nothing is left to do: batches were committed as they filled, and other statements ran under
  // autocommit or in their own transaction.
  void Finish() override {}

 private:
  void SetAutocommit(bool on) {
    const SQLRETURN rc = SQLSetConnectAttr(
        dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
    if (!SQL_SUCCEEDED(rc)) {
      throw MigrateError(migrate_errnum::kTargetFailed, "cannot set autocommit: " + Diagnostics(SQL_HANDLE_DBC, dbc_));
    }
  }

  // Commits or rolls back, then restores autocommit for the statements that follow. A failed
  // commit throws, as its rows cannot be counted; the result of a rollback is not reported.
  void End(SQLSMALLINT completion) {
    inTransaction_ = false;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, completion);
    if (!SQL_SUCCEEDED(rc) && completion == SQL_COMMIT) {
      throw MigrateError(migrate_errnum::kTargetFailed, "commit failed: " + Diagnostics(SQL_HANDLE_DBC, dbc_));
    }
    SetAutocommit(true);
  }

  std::string dsn_;
  std::string dbms_;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  // Tells an allocated handle from a connected one; only the latter is disconnected.
  bool connected_ = false;
  bool inTransaction_ = false;
  TargetKind kind_ = TargetKind::Postgres;
};

}  // namespace

// Takes the password by value, so that the constructor overwrites this copy and not the caller's
// string.
std::unique_ptr<Target> OpenOdbcTarget(const std::string& dsn, const std::string& user, std::string password,
                                       std::optional<TargetKind> dialect) {
  return std::make_unique<OdbcTarget>(dsn, user, password, dialect);
}

}  // namespace velmora::migrate
