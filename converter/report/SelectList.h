// The column map of a report: what each name of the SQL select list stands
// for.
#pragma once

#include "converter/core/ConversionContext.h"
#include "designer/ReportDesigner.h"
#include "base/KeyedList.h"
#include "base/Text.h"

namespace velmora {

// Builds the ColumnMap from the SELECT list of statement. A plain column
// maps its alias (or its name) to MakeSafeName(table) + "." + field; an
// expression (holding "&", " ", "(" or "+" after its first character) is
// added to report's SQL expression list (when report is not null) under its
// alias and maps to "{%" + alias + "}". An item concatenated with " & " is
// cut before the "&" and the cut is logged. Failures are passed over item by
// item; an alias already present keeps its first mapping.
KeyedList<Text> MapSelectList(ConversionContext& ctx, TextView statement,
                              designer::DesignerReport* report);

}  // namespace velmora
