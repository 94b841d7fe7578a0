#include "migrate/QueryMigration.h"

namespace velmora::migrate {

void MigrateQueries(const AccessDatabase&, Target&, MigrationSummary&) {}

}  // namespace velmora::migrate
