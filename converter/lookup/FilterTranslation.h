// Access filters (a report's Filter, which reaches the layout as
// "RecordFilter") to record selection formulas.
#pragma once

#include "converter/core/ConversionContext.h"
#include "base/Text.h"

namespace velmora {

// The record selection formula of an Access filter such as
// "(Bal <> 0) And [InvoiceDate] >= #01-Nov-14#".
//
// Access reads a name written without brackets as a field when the report's
// tables or its select list have a field of that name, so such a name (Bal,
// Orders.Amount) is bracketed first; a name followed by "(" is a function
// call, Yes and No (when no field has the name) are True and False, and
// operators, names that are no field and everything inside string literals
// and #dates# stay as written.
//
// What Access asks the user for becomes a parameter of the report, read as
// {?name} and added to the report (DesignerReport::AddParameter, logged
// once per name): a bracketed name that no field of the report's tables has
// ("[Minimum amount]"; only when the report has tables), and a reference to
// a form's or report's control ("Forms![frmX]!txtDate"). The result is then translated as
// TranslateExpression translates any expression, with the string literals
// passed through unchanged.
//
// Each #date# that is no date Access reads (sqlgate::ReadAccessDate) is
// logged as an error of the report (the formula keeps it as written and so
// selects no record, which the line says).
Text TranslateFilter(ConversionContext& ctx, TextView filter);

}  // namespace velmora
