// The values a report asks the user for when it runs (Access's parameters):
// which ones a report needs and how a typed answer becomes a value.
#pragma once

#include <utility>
#include <vector>

#include "engine/Value.h"
#include "rpt/ReportModel.h"

namespace velmora::engine {

// Answers given for a run: parameter name and the text the user gave.
using ParameterValues = std::vector<std::pair<Text, Text>>;

// The parameters report and every subreport it embeds ask for, each name
// once (ignoring case), in the order first asked; a type declared anywhere
// is kept.
std::vector<rpt::ReportParameter> ReportParameters(const rpt::Report& report);

// The answer given for name (ignoring case), or nullptr.
const Text* FindParameterValue(const ParameterValues& values, TextView name);

// answer as a value of parameter's declared type: a date or date-time
// (every form Access reads: 11/1/2014, 2014-11-01, 1 Nov 2014, with a
// time), a number, Yes/No, or text when no type is declared. Throws
// EngineError kBadParameter naming the parameter when the answer does not
// fit the type.
Value ParameterValue(const rpt::ReportParameter& parameter, const Text& answer);

}  // namespace velmora::engine
