// Saved select queries as views: each rebuilt as Access SQL from the
// database's query definitions, translated for the target, created in
// dependency order; the others listed with the reason.
#pragma once

#include "migrate/AccessDatabase.h"
#include "migrate/Migration.h"
#include "migrate/Target.h"

namespace velmora::migrate {

void MigrateQueries(const AccessDatabase& source, Target& target, MigrationSummary& summary);

}  // namespace velmora::migrate
