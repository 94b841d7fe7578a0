/*
 * Opens a driver connection, asks the driver once for its DBMS name, pattern escape and quote
 * character, and keeps the answers for later calls. The object is built only after the driver has
 * accepted the login, which is why the destructor disconnects without a check. MakeReadOnly picks
 * its statement by the dialect that Open stored and records the outcome in a flag guarded by
 * sessionMutex_. Failures leave through ThrowFailure, with the records read while the handle they
 * belong to still exists.
 */
#include "odbc/Connection.h"

#include <atomic>

#include "odbc/OdbcError.h"
#include "odbc/internal/Handles.h"
#include "odbc/internal/WideText.h"

namespace velmora::odbc {

using internal::DiagnosticsOf;
using internal::FromWide;
using internal::ToWide;

namespace {

// Incremented before use, so the first connection gets 1 and 0 stays the mark of a connection not
// yet numbered.
std::atomic<std::uint64_t> lastSerial{0};

// The statement that makes a session of the server read-only, or nullptr
// when the server has none. The program's own constants: no text of a
// caller goes into them.
const char16_t* readOnlyStatement(sqlgate::SqlDialect dialect) {
  switch (dialect) {
    case sqlgate::SqlDialect::Sqlite: return u"PRAGMA query_only = 1";
    case sqlgate::SqlDialect::Postgres: return u"SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY";
    case sqlgate::SqlDialect::MariaDb: return u"SET SESSION TRANSACTION READ ONLY";
    default: return nullptr;
  }
}

}  // namespace

std::shared_ptr<Connection> Connection::Open(const Text& dataSource, const Text& userId, const Text& password) {
  SQLHENV env = internal::Environment();
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)))
    ThrowFailure(Step::AllocateConnection, DiagnosticsOf(SQL_HANDLE_ENV, env), u"cannot open an ODBC connection");
  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
  const std::size_t longest = std::max({dataSource.size(), userId.size(), password.size()});
  // Taken from the longest of the three, so all get the same figure: lengths 8, 0 and 10 give 10 *
  // 4 + 64 = 104 each.
  const std::size_t padded = longest * 4 + 64;
  internal::WideBuffer dsn = ToWide(dataSource, padded), uid = ToWide(userId, padded),
                       pwd = ToWide(password, padded);
  const SQLRETURN rc = SQLConnectW(dbc, dsn.data(), SQL_NTS, uid.data(), userId.empty() ? 0 : SQL_NTS, pwd.data(),
                                   password.empty() ? 0 : SQL_NTS);
  // Wiped before the result is examined, so the throwing path is covered as well.
  internal::Wipe(pwd);
  if (!SQL_SUCCEEDED(rc)) {
    // The records go with the handle, so they are read before it is freed. No Connection owns the
    // handle yet, hence the explicit free.
    auto diagnostics = DiagnosticsOf(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    ThrowFailure(Step::Connect, std::move(diagnostics), u"cannot connect to ODBC data source " + dataSource);
  }
  // The constructor is private, which rules out std::make_shared. Once handle_ is set, an
  // exception further down disconnects through the destructor.
  std::shared_ptr<Connection> c(new Connection());
  c->dataSource_ = dataSource;
  c->handle_ = dbc;
  c->serial_ = ++lastSerial;
  c->dialect_ = sqlgate::DialectFromDbmsName(internal::InfoText(dbc, SQL_DBMS_NAME, 63));
  c->escape_ = internal::InfoText(dbc, SQL_SEARCH_PATTERN_ESCAPE, 7);
  const Text quote = internal::InfoText(dbc, SQL_IDENTIFIER_QUOTE_CHAR, 7);
  // A blank means the driver has no quoting; keep the standard quote then.
  if (!quote.empty() && quote != u" ") c->quote_ = quote;
  return c;
}

Connection::~Connection() {
  SQLDisconnect(static_cast<SQLHDBC>(handle_));
  SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(handle_));
}

// With the standard quote, a"b becomes "a""b".
Text Connection::QuoteIdentifier(TextView name) const {
  Text out = quote_;
  for (char16_t c : name) {
    out.push_back(c);
    if (quote_.size() == 1 && c == quote_[0]) out.push_back(c);
  }
  return out + quote_;
}

void Connection::MakeReadOnly() {
  // Held while the statement runs, so a second thread sharing the connection waits and then
  // returns at the flag.
  std::lock_guard lock(sessionMutex_);
  if (readOnly_) return;
  auto dbc = static_cast<SQLHDBC>(handle_);
  // Drivers may ignore the access mode; the statement below is what counts.
  SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  if (const char16_t* statement = readOnlyStatement(dialect_)) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
      ThrowFailure(Step::AllocateStatement, DiagnosticsOf(SQL_HANDLE_DBC, dbc),
                   u"cannot open an ODBC statement on " + dataSource_);
    auto text = ToWide(statement);
    const SQLRETURN rc = SQLExecDirectW(stmt, text.data(), SQL_NTS);
    // Copied out before the free, so that one SQLFreeHandle serves success and failure alike.
    auto diagnostics = SQL_SUCCEEDED(rc) ? std::vector<Diagnostic>() : DiagnosticsOf(SQL_HANDLE_STMT, stmt);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (!SQL_SUCCEEDED(rc))
      ThrowFailure(Step::MakeReadOnly, std::move(diagnostics),
                   u"cannot make the connection to ODBC data source " + dataSource_ + u" read-only");
  }
  readOnly_ = true;
}

bool Connection::IsReadOnly() const {
  std::lock_guard lock(sessionMutex_);
  return readOnly_;
}

}  // namespace velmora::odbc
