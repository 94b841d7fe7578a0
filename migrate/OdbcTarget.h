// An ODBC data source as a migration target, through unixODBC: statements
// run with bound parameters, rows inserted in transactions.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "migrate/Target.h"

namespace velmora::migrate {

// Connects to dsn (user and password when given; the password buffer is
// wiped after use). The dialect is dialect when given, otherwise the one
// the driver's DBMS name says (PostgreSQL, MariaDB/MySQL, SQLite). Throws
// MigrateError kTargetFailed: no such data source, login refused, a DBMS of
// no known dialect.
std::unique_ptr<Target> OpenOdbcTarget(const std::string& dsn, const std::string& user,
                                       std::string password, std::optional<TargetKind> dialect);

}  // namespace velmora::migrate
