#include "designer/inhouse/OdbcCatalog.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "designer/DesignerError.h"
#include "designer/inhouse/Checks.h"
#include "designer/inhouse/OdbcValueType.h"

namespace velmora::designer::inhouse {

namespace {

using WideBuffer = std::vector<SQLWCHAR>;

// Copies a text into a NUL-terminated SQLWCHAR buffer (both UTF-16),
// padded with zeros to at least minimumUnits. When it converts texts for a
// driver, unixODBC hands iconv an input length of several bytes per
// character, at times taken from a neighbouring argument, and so reads past
// the terminating zero of a buffer of the text's own size.
WideBuffer toWide(TextView text, std::size_t minimumUnits = 0) {
  WideBuffer out(text.begin(), text.end());
  out.resize(std::max(text.size() * 4 + 8, minimumUnits), 0);
  return out;
}

Text fromWide(const SQLWCHAR* data, std::size_t length) {
  return Text(data, data + length);
}

struct Diagnostic {
  Text state;
  Text message;
};

std::vector<Diagnostic> diagnosticsOf(SQLSMALLINT handleType, SQLHANDLE handle) {
  std::vector<Diagnostic> out;
  for (SQLSMALLINT record = 1; record <= 20; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER nativeError = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &nativeError, message,
                                  static_cast<SQLSMALLINT>(std::size(message)), &length);
    if (!SQL_SUCCEEDED(rc)) break;
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)),
                                          std::size(message) - 1);
    out.push_back({fromWide(state, 5), fromWide(message, n)});
  }
  return out;
}

Text joinMessages(const std::vector<Diagnostic>& diagnostics) {
  Text out;
  for (const auto& d : diagnostics) {
    if (!out.empty()) out += u"; ";
    out += u"[" + d.state + u"] " + d.message;
  }
  return out.empty() ? Text(u"no diagnostic from the driver") : out;
}

bool mentionsCredentials(const Diagnostic& d) {
  for (TextView word : {u"password", u"authentication", u"login", u"access denied", u"user name",
                        u"no user", u"permission denied"}) {
    if (findIgnoreCase(d.message, word) != TextView::npos) return true;
  }
  return false;
}

[[noreturn]] void throwConnectError(const Text& dataSource, const std::vector<Diagnostic>& diags) {
  for (const auto& d : diags) {
    if (d.state == u"IM002")
      throw DesignerError(designer_errnum::kDataSourceNotFound,
                          u"ODBC data source not found: " + dataSource + u" (" + joinMessages(diags) + u")");
  }
  for (const auto& d : diags) {
    if (d.state.starts_with(u"28") || ((d.state.starts_with(u"08") || d.state == u"HY000") &&
                                       mentionsCredentials(d)))
      throw DesignerError(designer_errnum::kLoginRefused,
                          u"Login to ODBC data source " + dataSource +
                              u" refused: user ID or password missing or wrong (" + joinMessages(diags) + u")");
  }
  throw DesignerError(designer_errnum::kOdbcError,
                      u"Cannot connect to ODBC data source " + dataSource + u": " + joinMessages(diags));
}

// Escapes the search-pattern characters of a catalogue argument.
Text escapePattern(TextView text, TextView escape) {
  if (escape.empty()) return Text(text);
  Text out;
  for (char16_t c : text) {
    if (c == u'_' || c == u'%' || TextView(&c, 1) == escape) out += escape;
    out += c;
  }
  return out;
}

class Statement {
 public:
  explicit Statement(SQLHDBC dbc) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_))) {
      auto diags = diagnosticsOf(SQL_HANDLE_DBC, dbc);
      stmt_ = SQL_NULL_HSTMT;
      throw DesignerError(designer_errnum::kOdbcError,
                          u"Cannot open an ODBC statement: " + joinMessages(diags));
    }
  }
  ~Statement() {
    if (stmt_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  SQLHSTMT get() const { return stmt_; }

  void check(SQLRETURN rc, TextView what) const {
    if (!SQL_SUCCEEDED(rc))
      throw DesignerError(designer_errnum::kOdbcError,
                          Text(what) + u" failed: " + joinMessages(diagnosticsOf(SQL_HANDLE_STMT, stmt_)));
  }

  // True when a row was fetched.
  bool fetch() const {
    SQLRETURN rc = SQLFetch(stmt_);
    if (rc == SQL_NO_DATA) return false;
    check(rc, u"Reading the catalogue");
    return true;
  }

  // A text column of the current row; NULL reads as the empty text.
  Text text(SQLUSMALLINT column) const {
    Text out;
    SQLWCHAR buffer[512];
    for (;;) {
      SQLLEN indicator = 0;
      SQLRETURN rc = SQLGetData(stmt_, column, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
      if (rc == SQL_NO_DATA) break;
      check(rc, u"Reading a catalogue column");
      if (indicator == SQL_NULL_DATA) break;
      std::size_t units = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer))
                              ? std::size(buffer) - 1
                              : static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
      out += fromWide(buffer, units);
      if (rc == SQL_SUCCESS) break;  // SQL_SUCCESS_WITH_INFO: more to read
    }
    return out;
  }

  // An integer column of the current row; NULL reads as 0.
  long integer(SQLUSMALLINT column) const {
    SQLINTEGER value = 0;
    SQLLEN indicator = 0;
    check(SQLGetData(stmt_, column, SQL_C_SLONG, &value, sizeof value, &indicator),
          u"Reading a catalogue column");
    return indicator == SQL_NULL_DATA ? 0 : value;
  }

 private:
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

// Catalogue argument: nullptr for an absent one.
struct Arg {
  explicit Arg(const Text* text) : present(text != nullptr) {
    if (text) buffer = toWide(*text);
  }
  SQLWCHAR* ptr() { return present ? buffer.data() : nullptr; }
  SQLSMALLINT len() const { return present ? SQL_NTS : 0; }
  bool present;
  WideBuffer buffer;
};

struct TableRow {
  Text catalogue, schema, name;
};

}  // namespace

struct OdbcCatalog::Impl {
  struct Connection {
    SQLHDBC dbc = SQL_NULL_HDBC;
    Text escape;
    std::map<Text, std::shared_ptr<const TableSchema>> tables;  // key: folded table name
  };

  SQLHENV env = SQL_NULL_HENV;
  std::map<std::vector<Text>, std::unique_ptr<Connection>> connections;
  std::size_t connects = 0;
  std::size_t catalogueQueries = 0;

  ~Impl() {
    for (auto& [key, c] : connections) {
      SQLDisconnect(c->dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, c->dbc);
    }
    if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }

  void ensureEnvironment() {
    if (env != SQL_NULL_HENV) return;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
      env = SQL_NULL_HENV;
      throw DesignerError(designer_errnum::kOdbcError, u"Cannot start the ODBC driver manager");
    }
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  }

  Connection& connect(const Text& dataSource, const Text& userId, const Text& password) {
    // The configuration files in force are part of the key: unixODBC reads
    // them at connect time, so another ODBCINI names other data sources.
    auto envText = [](const char* name) {
      const char* v = std::getenv(name);
      return v ? fromUtf8(v) : Text(u"\x1f");
    };
    std::vector<Text> key{dataSource, userId, password, envText("ODBCINI"), envText("ODBCSYSINI")};
    if (auto it = connections.find(key); it != connections.end()) return *it->second;

    ensureEnvironment();
    auto c = std::make_unique<Connection>();
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &c->dbc)))
      throw DesignerError(designer_errnum::kOdbcError,
                          u"Cannot open an ODBC connection: " + joinMessages(diagnosticsOf(SQL_HANDLE_ENV, env)));
    SQLSetConnectAttr(c->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    const std::size_t longest = std::max({dataSource.size(), userId.size(), password.size()});
    const std::size_t padded = longest * 4 + 64;
    WideBuffer dsn = toWide(dataSource, padded), uid = toWide(userId, padded), pwd = toWide(password, padded);
    SQLRETURN rc = SQLConnectW(c->dbc, dsn.data(), SQL_NTS, uid.data(),
                               userId.empty() ? 0 : SQL_NTS, pwd.data(), password.empty() ? 0 : SQL_NTS);
    std::fill(pwd.begin(), pwd.end(), 0);
    if (!SQL_SUCCEEDED(rc)) {
      auto diags = diagnosticsOf(SQL_HANDLE_DBC, c->dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, c->dbc);
      throwConnectError(dataSource, diags);
    }
    ++connects;
    SQLWCHAR escape[8] = {};
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLGetInfoW(c->dbc, SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, &length)) &&
        length > 0)
      c->escape = fromWide(escape, std::min<std::size_t>(static_cast<std::size_t>(length) / sizeof(SQLWCHAR), 7));
    Connection& ref = *c;
    connections.emplace(std::move(key), std::move(c));
    return ref;
  }

  void drop(Connection& c) {
    for (auto it = connections.begin(); it != connections.end(); ++it) {
      if (it->second.get() == &c) {
        SQLDisconnect(c.dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, c.dbc);
        connections.erase(it);
        return;
      }
    }
  }

  std::vector<TableRow> listTables(Connection& c, const Text* pattern) {
    ++catalogueQueries;
    Statement st(c.dbc);
    Arg name(pattern);
    st.check(SQLTablesW(st.get(), nullptr, 0, nullptr, 0, name.ptr(), name.len(), nullptr, 0),
             u"Listing the tables of the data source");
    std::vector<TableRow> rows;
    while (st.fetch()) rows.push_back({st.text(1), st.text(2), st.text(3)});
    return rows;
  }

  std::shared_ptr<const TableSchema> readTable(Connection& c, const Text& dataSource,
                                               const Text& tableName) {
    const Text escaped = escapePattern(tableName, c.escape);
    std::vector<TableRow> rows = listTables(c, &escaped);
    auto pick = [&](const std::vector<TableRow>& candidates) -> const TableRow* {
      for (const auto& r : candidates)
        if (r.name == tableName) return &r;
      for (const auto& r : candidates)
        if (equalsIgnoreCase(r.name, tableName)) return &r;
      return nullptr;
    };
    const TableRow* found = pick(rows);
    std::vector<TableRow> all;
    if (!found) {
      // The driver may match patterns by case or not support the escape.
      const Text everything = u"%";
      all = listTables(c, &everything);
      found = pick(all);
    }
    if (!found)
      throw DesignerError(designer_errnum::kTableNotFound,
                          u"Table or view not found: " + tableName + u" in ODBC data source " + dataSource);

    auto schema = std::make_shared<TableSchema>();
    schema->catalogueName = found->name;
    ++catalogueQueries;
    Statement st(c.dbc);
    const Text escapedName = escapePattern(found->name, c.escape);
    const Text escapedSchema = escapePattern(found->schema, c.escape);
    const Text allColumns = u"%";
    Arg cat(found->catalogue.empty() ? nullptr : &found->catalogue);
    Arg sch(found->schema.empty() ? nullptr : &escapedSchema);
    Arg tab(&escapedName);
    Arg col(&allColumns);
    st.check(SQLColumnsW(st.get(), cat.ptr(), cat.len(), sch.ptr(), sch.len(), tab.ptr(), tab.len(),
                         col.ptr(), col.len()),
             u"Reading the columns of " + tableName);
    std::vector<std::pair<long, ColumnInfo>> columns;
    while (st.fetch()) {
      if (st.text(3) != found->name) continue;
      if (!found->schema.empty() && st.text(2) != found->schema) continue;
      ColumnInfo info;
      info.name = st.text(4);
      info.sqlType = static_cast<int>(st.integer(5));
      info.typeName = st.text(6);
      info.valueType = ValueTypeOfOdbcType(info.sqlType, info.typeName);
      columns.emplace_back(st.integer(17), std::move(info));
    }
    std::stable_sort(columns.begin(), columns.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [position, info] : columns) schema->columns.push_back(std::move(info));
    return schema;
  }
};

OdbcCatalog& OdbcCatalog::Instance() {
  // Never destroyed: the connections stay open until the process ends. Closing
  // them from a static destructor would unload drivers while the driver
  // manager may still be tearing down, and gains nothing at exit.
  static OdbcCatalog* catalogue = new OdbcCatalog();
  return *catalogue;
}

OdbcCatalog::~OdbcCatalog() = default;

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
  if (!impl_) impl_ = std::make_unique<Impl>();
  const Text key = foldCase(tableName);
  for (int attempt = 1;; ++attempt) {
    Impl::Connection& c = impl_->connect(dataSource, userId, password);
    if (auto it = c.tables.find(key); it != c.tables.end()) return it->second;
    try {
      auto schema = impl_->readTable(c, dataSource, tableName);
      c.tables.emplace(key, schema);
      return schema;
    } catch (const DesignerError& e) {
      // A connection kept for a long run may have been closed by the server:
      // drop it and try once more on a new one.
      if (e.number() != designer_errnum::kOdbcError || attempt > 1) throw;
      impl_->drop(c);
    }
  }
}

void OdbcCatalog::Clear() {
  std::lock_guard lock(mutex_);
  impl_.reset();
}

std::size_t OdbcCatalog::ConnectCount() const {
  std::lock_guard lock(mutex_);
  return impl_ ? impl_->connects : 0;
}

std::size_t OdbcCatalog::CatalogueQueryCount() const {
  std::lock_guard lock(mutex_);
  return impl_ ? impl_->catalogueQueries : 0;
}

}  // namespace velmora::designer::inhouse
