// The catalogue functions callers need: finding a table by name and reading
// its columns, with SQLTables and SQLColumns. Names are passed as escaped
// catalogue arguments; no SQL text is ever built from them.
#pragma once

#include <cstddef>
#include <vector>

#include "base/Text.h"
#include "odbc/Connection.h"

namespace velmora::odbc {

// A table or view as the catalogue lists it.
struct CatalogueTable {
  Text catalogue;
  Text schema;
  Text name;  // as the data source spells it
};

// A column as the catalogue describes it.
struct CatalogueColumn {
  Text name;
  int sqlType = 0;  // ODBC SQL data type
  Text typeName;    // the driver's name for the type
};

// The table or view named name: the exact name first, then one whose name
// differs only in case. Throws OdbcError: FailureKind::TableOrColumnMissing
// (Step::FindTable) when there is none; Step::AllocateStatement,
// Step::ListTables, Step::Fetch or Step::ReadColumn when the driver fails.
CatalogueTable FindTable(const std::shared_ptr<Connection>& connection, const Text& name);

// The columns of table in their ordinal order. Throws OdbcError
// (Step::AllocateStatement, Step::ListColumns, Step::Fetch, Step::ReadColumn).
std::vector<CatalogueColumn> ReadColumns(const std::shared_ptr<Connection>& connection, const CatalogueTable& table);

// The catalogue queries (SQLTables, SQLColumns) run so far in the process,
// for tests and benchmarks of the callers' caches.
std::size_t CatalogueQueryCount();

}  // namespace velmora::odbc
