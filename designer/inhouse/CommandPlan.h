// A record source kept whole as a table of the report: the Access SELECT
// translated for the data source's server, its parameters marked.
#pragma once

#include <functional>
#include <vector>

#include "base/Text.h"
#include "sqlgate/ParametersDeclaration.h"
#include "sqlgate/SqlDialect.h"

namespace velmora::designer::inhouse {

struct CommandPlan {
  Text sql;                    // in the server's dialect, a "?" for each parameter use
  std::vector<Text> markNames; // the parameter of each "?", in order
  // Every parameter the user is asked for, in the order Access asks: the
  // declared ones first, then the others as the statement first uses them.
  std::vector<sqlgate::DeclaredParameter> parameters;
};

// The column names of a table the statement reads; throws DesignerError
// when the data source has no such table.
using ColumnNamesOf = std::function<std::vector<Text>(const Text& table)>;

// Plans accessSelect (Access SQL, possibly opened by a PARAMETERS
// declaration) for dialect. A reference is a parameter when it is declared,
// when it reads a form or a report (written with '!', or starting with Forms
// or Reports), or when it is a single name that is neither a column of a
// table the statement reads nor a name the statement gives (an alias).
// Throws DesignerError kBadCommand naming what cannot be translated, or what
// columnsOf throws.
CommandPlan PlanCommand(TextView accessSelect, sqlgate::SqlDialect dialect, const ColumnNamesOf& columnsOf);

}  // namespace velmora::designer::inhouse
