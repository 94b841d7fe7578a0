/*
 * Looks up a table by name through ODBC's catalogue functions and reads its columns in their
 * declared order. FindTable turns a name into the driver's own spelling with catalogue and schema,
 * and ReadColumns expects that result, because it compares names exactly. Names are sent as search
 * patterns, so the rows that come back are checked again here. Each catalogue query uses a
 * statement of its own and adds to a counter shared by all connections.
 */
#include "odbc/Catalogue.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "odbc/OdbcError.h"
#include "odbc/Statement.h"
#include "odbc/internal/Handles.h"
#include "odbc/internal/WideText.h"

namespace velmora::odbc {

namespace {

std::atomic<std::size_t> catalogueQueries{0};

// Columns of the result sets of SQLTables and SQLColumns (0-based).
constexpr std::size_t kCatalogueColumn = 0;
constexpr std::size_t kSchemaColumn = 1;
constexpr std::size_t kTableNameColumn = 2;
constexpr std::size_t kColumnNameColumn = 3;
constexpr std::size_t kDataTypeColumn = 4;
constexpr std::size_t kTypeNameColumn = 5;
// ODBC counts these columns from 1, so its column 17 is 16 here.
constexpr std::size_t kOrdinalPositionColumn = 16;

// Escapes the search-pattern characters of a catalogue argument.
Text escapePattern(TextView text, TextView escape) {
  // Without an escape the name goes out as it is, and an underscore in it matches any character;
  // the callers sort out the surplus rows.
  if (escape.empty()) return Text(text);
  Text out;
  for (char16_t c : text) {
    // With a backslash as the escape, ORDER_ITEMS becomes ORDER\_ITEMS, and a backslash in the
    // name is itself doubled.
    if (c == u'_' || c == u'%' || TextView(&c, 1) == escape) out += escape;
    out += c;
  }
  return out;
}

// A catalogue argument: absent (a null pointer) or a NUL-terminated text.
class Argument {
 public:
  // Absent and empty differ to ODBC: a null pointer sets no restriction, while an empty catalogue
  // or schema asks for tables that have none.
  explicit Argument(const Text* text) : present_(text != nullptr) {
    if (text) buffer_ = internal::ToWide(*text);
  }
  // Points into this object's buffer, so the Argument has to outlive the ODBC call.
  SQLWCHAR* Pointer() { return present_ ? buffer_.data() : nullptr; }
  SQLSMALLINT Length() const { return present_ ? SQL_NTS : 0; }

 private:
  bool present_;
  internal::WideBuffer buffer_;
};

// Success with information passes as success. The diagnostics are fetched at once, since the next
// call on the handle would replace them.
void check(Statement& statement, SQLRETURN rc, Step step, TextView what) {
  if (!SQL_SUCCEEDED(rc))
    ThrowFailure(step, internal::DiagnosticsOf(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(statement.Handle())), what);
}

// A text column of a catalogue row; NULL reads as the empty text.
Text text(Statement& statement, std::size_t column) {
  Text out;
  statement.ReadText(column, out);
  return out;
}

// An integer column of a catalogue row; NULL reads as 0.
long integer(Statement& statement, std::size_t column) {
  const auto r = statement.ReadInt32(column);
  if (!r.succeeded)
    ThrowFailure(Step::ReadColumn,
                 internal::DiagnosticsOf(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(statement.Handle())),
                 u"reading a catalogue column failed");
  return r.isNull ? 0 : r.value;
}

// Only the name restricts the search, so tables and views of every schema can come back.
std::vector<CatalogueTable> listTables(const std::shared_ptr<Connection>& connection, const Text& pattern) {
  ++catalogueQueries;
  Statement st(connection);
  Argument name(&pattern);
  check(st,
        SQLTablesW(static_cast<SQLHSTMT>(st.Handle()), nullptr, 0, nullptr, 0, name.Pointer(), name.Length(),
                   nullptr, 0),
        Step::ListTables, u"listing the tables of the data source failed");
  std::vector<CatalogueTable> rows;
  while (st.Fetch()) {
    CatalogueTable row;
    row.catalogue = text(st, kCatalogueColumn);
    row.schema = text(st, kSchemaColumn);
    row.name = text(st, kTableNameColumn);
    rows.push_back(std::move(row));
  }
  return rows;
}

// An exact match anywhere in the list wins over one that differs in case: for Orders, the list
// orders, Orders gives the second. The result points into candidates, and is null when nothing
// matches.
const CatalogueTable* pick(const std::vector<CatalogueTable>& candidates, const Text& name) {
  for (const auto& r : candidates)
    if (r.name == name) return &r;
  for (const auto& r : candidates)
    if (equalsIgnoreCase(r.name, name)) return &r;
  return nullptr;
}

}  // namespace

CatalogueTable FindTable(const std::shared_ptr<Connection>& connection, const Text& name) {
  const Text escaped = escapePattern(name, connection->SearchPatternEscape());
  std::vector<CatalogueTable> rows = listTables(connection, escaped);
  // Returned as a copy, since found points into rows.
  if (const CatalogueTable* found = pick(rows, name)) return *found;
  // The driver may match patterns by case or not support the escape.
  rows = listTables(connection, u"%");
  // The second, unrestricted listing is searched by the same rules, so a table missed by the
  // pattern is still found at the cost of reading all names.
  if (const CatalogueTable* found = pick(rows, name)) return *found;
  throw OdbcError(FailureKind::TableOrColumnMissing, Step::FindTable, {},
                  u"table or view not found: " + name + u" in ODBC data source " + connection->DataSource());
}

// A table without matching columns gives an empty list, not an error.
std::vector<CatalogueColumn> ReadColumns(const std::shared_ptr<Connection>& connection, const CatalogueTable& table) {
  ++catalogueQueries;
  Statement st(connection);
  const Text& escape = connection->SearchPatternEscape();
  const Text escapedName = escapePattern(table.name, escape);
  const Text escapedSchema = escapePattern(table.schema, escape);
  const Text allColumns = u"%";
  // Not escaped, because SQLColumns takes the catalogue as a plain name and not as a pattern.
  Argument catalogue(table.catalogue.empty() ? nullptr : &table.catalogue);
  Argument schema(table.schema.empty() ? nullptr : &escapedSchema);
  Argument name(&escapedName);
  Argument columns(&allColumns);
  check(st,
        SQLColumnsW(static_cast<SQLHSTMT>(st.Handle()), catalogue.Pointer(), catalogue.Length(), schema.Pointer(),
                    schema.Length(), name.Pointer(), name.Length(), columns.Pointer(), columns.Length()),
        Step::ListColumns, u"reading the columns of " + table.name + u" failed");
  std::vector<std::pair<long, CatalogueColumn>> found;
  while (st.Fetch()) {
    // Read in column order: not every driver reads columns in any order.
    const Text rowSchema = text(st, kSchemaColumn);
    // Drops what an unescaped pattern lets in, such as ORDERXITEMS for ORDER_ITEMS.
    if (text(st, kTableNameColumn) != table.name) continue;
    if (!table.schema.empty() && rowSchema != table.schema) continue;
    CatalogueColumn column;
    column.name = text(st, kColumnNameColumn);
    column.sqlType = static_cast<int>(integer(st, kDataTypeColumn));
    column.typeName = text(st, kTypeNameColumn);
    found.emplace_back(integer(st, kOrdinalPositionColumn), std::move(column));
  }
  // Positions that are NULL read as 0; the stable sort leaves such columns in the order the driver
  // gave them.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CatalogueColumn> out;
  out.reserve(found.size());
  for (auto& [position, column] : found) out.push_back(std::move(column));
  return out;
}

// FindTable adds one or two to this count and ReadColumns one; a query is counted before it runs,
// so failed ones are included.
std::size_t CatalogueQueryCount() { return catalogueQueries; }

}  // namespace velmora::odbc
