// Access expressions to designer formulas.
#pragma once

#include "converter/core/ConversionContext.h"
#include "designer/ReportDesigner.h"
#include "base/Text.h"

namespace velmora {

// The formula field for a control-source text (an "=" expression): reused
// from FormulaMap when the same trimmed text was seen in this report, else
// made as "Formula" + FormulaCounter with the text "formula=" +
// TranslateExpression(...). text comes back trimmed, or as the submitted
// formula text when a new formula was submitted. nullptr when the designer
// refuses the formula (the FormulaMap entry is kept).
designer::FormulaField* ProcessCrFormula(ConversionContext& ctx, Text& text,
                                         designer::DesignerReport& report);

// Translates an Access expression (without its "=") into formula syntax:
// fixed rewrites, subreport control references, bracketed names resolved
// through the ControlQueue, the FormulaMap and FieldReference (text in
// quotes left as written). A stage that
// cannot finish (the expression grows past what the scanners read, 16383
// characters) keeps what it did, leaves the rest as written and logs a
// report-object error naming ctx.Report().currentControl and the reason.
Text TranslateExpression(ConversionContext& ctx, TextView expression);

// The end (past its closing quote) of the text in quotes opening at start,
// ' or ", a doubled quote standing for one; the text's end when unclosed.
std::size_t QuotedTextEnd(TextView text, std::size_t start);

}  // namespace velmora
