// The one place where a rebuilt query's Access SQL becomes the target's
// SQL: the project's single Access SQL translator (sqlgate/), whose output
// has passed the SQL gate of the target's dialect. What it cannot translate
// faithfully comes back as the reason, and the summary lists the query as
// not migrated.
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
