// Access's text export of a saved query (SaveAsText acQuery): either the
// query's SQL (dbMemo "SQL", Access 2007 and later) or its design as the
// query designer keeps it (Operation, Option, InputTables, OutputColumns,
// Joins, Where, Groups, Having, OrderBy, Parameters: earlier versions).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "migrate/QueryDefinitions.h"

namespace velmora::migrate {

struct QueryExport {
  std::string name;     // the file's name without its extension
  std::string sql;      // dbMemo "SQL", "" when the export has none
  std::string connect;  // dbMemo "Connect": a pass-through query's server
  SavedQuery design;    // the designer form as MSysQueries rows
  bool hasDesign = false;
};

// Parses an export's decoded text. Throws MigrateError kNotAccess when the
// text is no query export (no SQL and no Operation line) or a string in it
// is cut.
QueryExport ParseQueryExport(std::string_view text, const std::string& name);

// The export as a query to create: its own SQL when it has one (kind and
// reason from its first words), its design rebuilt otherwise.
RebuiltQuery RebuildExport(const QueryExport& query);

// Every export in folder (*.bas, *.txt, *.qry, *.query; by name), each
// rebuilt, or listed with the reason it cannot be read. Throws MigrateError
// kCannotOpen when folder cannot be listed.
std::vector<RebuiltQuery> ReadQueryExports(const std::string& folder);

}  // namespace velmora::migrate
