#include "sqlgate/SqlDialect.h"

namespace velmora::sqlgate {

SqlDialect DialectFromDbmsName(TextView dbmsName) {
  if (findIgnoreCase(dbmsName, u"sqlite") != TextView::npos) return SqlDialect::Sqlite;
  if (findIgnoreCase(dbmsName, u"postgres") != TextView::npos) return SqlDialect::Postgres;
  if (findIgnoreCase(dbmsName, u"mariadb") != TextView::npos || findIgnoreCase(dbmsName, u"mysql") != TextView::npos)
    return SqlDialect::MariaDb;
  return SqlDialect::Generic;
}

Text DialectName(SqlDialect dialect) {
  switch (dialect) {
    case SqlDialect::Access: return u"Access";
    case SqlDialect::Sqlite: return u"SQLite";
    case SqlDialect::Postgres: return u"PostgreSQL";
    case SqlDialect::MariaDb: return u"MariaDB";
    case SqlDialect::Generic: break;
  }
  return u"standard SQL";
}

}  // namespace velmora::sqlgate
