#include "migrate/QueryTranslation.h"

#include "sqlgate/AccessTranslation.h"

namespace velmora::migrate {

namespace {

sqlgate::SqlDialect dialectOf(TargetKind kind) {
  switch (kind) {
    case TargetKind::Sqlite: return sqlgate::SqlDialect::Sqlite;
    case TargetKind::Postgres: return sqlgate::SqlDialect::Postgres;
    case TargetKind::MariaDb: return sqlgate::SqlDialect::MariaDb;
  }
  return sqlgate::SqlDialect::Generic;
}

}  // namespace

QueryTranslation TranslateQueryForTarget(const std::string& accessSql, TargetKind kind) {
  QueryTranslation result;
  try {
    result.sql = toUtf8(sqlgate::TranslateAccessSelect(fromUtf8(accessSql), dialectOf(kind)).sql);
    result.translated = true;
  } catch (const sqlgate::SqlGateError& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace velmora::migrate
