// Attaching a report's tables through ODBC (with the one-time login), mapping
// its select list and linking its tables.
#pragma once

#include "converter/core/ConversionContext.h"
#include "converter/report/RecordSource.h"
#include "base/Text.h"

namespace velmora {

// The message that ends table attachment for a report; the password is
// never part of it.
Text CannotAccessTableMessage(const ConversionContext& ctx, const Text& description,
                              const Text& source, std::int32_t number, const Text& dsn);

// Attaches the tables of plan to ctx.Report().currentReport through the data source
// dsn with ctx.Settings().odbcDriverDll and the run's credentials, sets ctx.Report().columnMap
// from the select list and adds a table link per join condition.
//
// The first failure of a run while no user ID is known logs two lines, shows
// the login form once (ctx.Run().loginShown), pauses 1000 ms and retries the same
// step with the credentials entered. Later, the designer's pass-over error is
// skipped and any other failure logs the long "error: creating report"
// message and ends attachment. A failed link logs two lines and ends linking.
void AttachAndLinkTables(ConversionContext& ctx, const RecordSourcePlan& plan, const Text& dsn);

}  // namespace velmora
