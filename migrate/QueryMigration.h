// Saved select queries as views: each rebuilt as Access SQL from the
// database's query definitions, translated for the target, created in
// dependency order; the others listed with the reason.
#pragma once

#include <vector>

#include "migrate/AccessDatabase.h"
#include "migrate/Migration.h"
#include "migrate/QueryDefinitions.h"
#include "migrate/Target.h"

namespace velmora::migrate {

// The saved queries of source as views of target.
void MigrateQueries(const AccessDatabase& source, Target& target, MigrationSummary& summary);

// queries as views of target, in dependency order, each outcome in summary.
void CreateViews(const std::vector<RebuiltQuery>& queries, Target& target, MigrationSummary& summary);

}  // namespace velmora::migrate
