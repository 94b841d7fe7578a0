/*
 * Converts the query from UTF-8 for the translator and its result back, and reports a SqlGateError
 * as error text so that callers need not catch it.
 */
#include "migrate/QueryTranslation.h"

#include "sqlgate/AccessTranslation.h"

namespace velmora::migrate {

QueryTranslation TranslateQueryForTarget(const std::string& accessSql, TargetKind kind) {
  QueryTranslation result;
  try {
    result.sql = toUtf8(sqlgate::TranslateAccessSelect(fromUtf8(accessSql), DialectOf(kind)).sql);
    result.translated = true;
  } catch (const sqlgate::SqlGateError& e) {
    result.error = e.what();
  }
  return result;
}

}  // namespace velmora::migrate
