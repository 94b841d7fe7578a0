#include "odbc/internal/Handles.h"

#include <sqlext.h>

#include <algorithm>
#include <mutex>

#include "odbc/OdbcError.h"
#include "odbc/internal/WideText.h"

namespace velmora::odbc::internal {

SQLHENV Environment() {
  static std::mutex mutex;
  static SQLHENV env = SQL_NULL_HENV;
  std::lock_guard lock(mutex);
  if (env != SQL_NULL_HENV) return env;
  SQLHENV made = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &made)))
    throw OdbcError(FailureKind::Other, Step::StartEnvironment, {}, u"cannot start the ODBC driver manager");
  SQLSetEnvAttr(made, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  // Never freed: connections kept for the process use it until the end.
  env = made;
  return env;
}

std::vector<Diagnostic> DiagnosticsOf(SQLSMALLINT handleType, SQLHANDLE handle) {
  std::vector<Diagnostic> out;
  for (SQLSMALLINT record = 1; record <= 20; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER nativeError = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &nativeError, message,
                                        static_cast<SQLSMALLINT>(std::size(message)), &length);
    if (!SQL_SUCCEEDED(rc)) break;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)),
                                                std::size(message) - 1);
    out.push_back({FromWide(state, 5), FromWide(message, n)});
  }
  return out;
}

}  // namespace velmora::odbc::internal
