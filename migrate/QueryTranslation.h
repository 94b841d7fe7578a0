// The one place where a rebuilt query's Access SQL becomes the target's
// SQL. The project keeps a single Access SQL translator (sqlgate/); until
// it can be called from here, every translation answers that it is not
// available, and the summary lists the query as not migrated.
#pragma once

#include <string>

#include "migrate/TargetDialect.h"

namespace velmora::migrate {

struct QueryTranslation {
  bool translated = false;
  std::string sql;    // the SELECT for CREATE VIEW, when translated
  std::string error;  // why not, when not
};

// accessSql (a SELECT or UNION as RebuildQuery writes it, ending in ";")
// in kind's dialect.
QueryTranslation TranslateQueryForTarget(const std::string& accessSql, TargetKind kind);

}  // namespace velmora::migrate
