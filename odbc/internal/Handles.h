// The process's ODBC environment and the diagnostic records of a handle.
#pragma once

#include <sql.h>

#include <vector>

#include "odbc/Diagnostics.h"

namespace velmora::odbc::internal {

// The one environment of the process (ODBC 3), made on first use and kept
// until the process ends. Throws OdbcError (Step::StartEnvironment) when the
// driver manager cannot make it.
SQLHENV Environment();

// The diagnostic records of handle (at most twenty).
std::vector<Diagnostic> DiagnosticsOf(SQLSMALLINT handleType, SQLHANDLE handle);

}  // namespace velmora::odbc::internal
