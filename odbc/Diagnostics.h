// What a driver says about a failure (SQLGetDiagRec records), and the one
// reading of those records into a kind of failure.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "base/Text.h"

namespace velmora::odbc {

// One diagnostic record: the five-character SQLSTATE and the message.
struct Diagnostic {
  Text state;
  Text message;
};

// The kinds of failure callers tell apart.
enum class FailureKind {
  DataSourceMissing,     // the driver manager knows no such data source (IM002)
  LoginRefused,          // the server refused the user ID or password
  TableOrColumnMissing,  // the database has no such table, view or column
  Other,
};

// What the layer was doing when it failed.
enum class Step {
  StartEnvironment,    // the driver manager's environment
  AllocateConnection,  // a connection handle
  Connect,
  MakeReadOnly,        // the statement that makes the session read-only
  AllocateStatement,
  Prepare,
  BindParameter,
  Execute,
  Fetch,
  ReadColumn,
  ListTables,   // SQLTables
  ListColumns,  // SQLColumns
  FindTable,    // no table of the name asked for in the catalogue
};

// The kind of a failure at step with these records. IM002 means a missing
// data source; a 28xxx state (invalid authorisation) a refused login, as does
// a connection failure (08xxx or HY000 while connecting) whose message speaks
// of passwords, authentication, logins or denied access; 42S02 and 42S22 a
// missing table or column; anything else is Other.
FailureKind ClassifyFailure(Step step, const std::vector<Diagnostic>& diagnostics);

// "[state] message" for each record (at most `most`), joined by "; "; whenNone
// when there is no record.
Text JoinDiagnostics(const std::vector<Diagnostic>& diagnostics, TextView whenNone = u"no diagnostic from the driver",
                     std::size_t most = std::numeric_limits<std::size_t>::max());

}  // namespace velmora::odbc
