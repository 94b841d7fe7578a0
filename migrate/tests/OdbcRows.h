// Rows read from an ODBC data source by the migration tests, as text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::migrate::testing {

using OdbcRows = std::vector<std::vector<std::optional<std::string>>>;

struct OdbcLogin {
  std::string dsn, user, password;
  // Run on the connection before each query ("" for nothing): a session
  // setting such as MariaDB's sql_mode.
  std::string sessionSetup;
};

// Every row of sql, each value as text (NULL as nullopt). A query or a
// connection that fails is a test failure naming it, and gives no rows.
OdbcRows QueryRows(const OdbcLogin& login, const std::string& sql);

// The first value of the first row ("" when there is none).
std::string FirstValue(const OdbcRows& rows);

}  // namespace velmora::migrate::testing
