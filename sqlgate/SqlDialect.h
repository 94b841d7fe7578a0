// The SQL dialects the gate reads and writes.
#pragma once

#include <cstdint>

#include "base/Text.h"

namespace velmora::sqlgate {

enum class SqlDialect : std::uint8_t {
  Access,    // Access SQL: [names], "strings", #dates#, & concatenation, IIf
  Sqlite,
  Postgres,
  MariaDb,   // MariaDB and MySQL
  Generic,   // any other server: only what standard SQL has
};

// The dialect of a server from the DBMS name its ODBC driver reports
// (SQLGetInfo SQL_DBMS_NAME): "SQLite", "PostgreSQL", "MySQL", "MariaDB";
// Generic for anything else.
SqlDialect DialectFromDbmsName(TextView dbmsName);

// "Access", "SQLite", "PostgreSQL", "MariaDB" or "standard SQL", for messages.
Text DialectName(SqlDialect dialect);

// One bit per dialect, for tables that list where something is allowed.
constexpr std::uint8_t DialectBit(SqlDialect d) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(d)); }

}  // namespace velmora::sqlgate
