// Where velmora-render gets the answers to a report's parameters: the
// command line (--param NAME=VALUE), else the terminal, asked by name as
// Access asks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ReportParameters.h"

namespace velmora::render {

// Reads "NAME=VALUE" (the value may be empty and may hold '='). False when
// there is no '=' or the name is empty.
bool ReadParameterArgument(const std::string& argument, engine::ParameterValues& into);

// Asks for parameter on the controlling terminal (/dev/tty), echo on;
// nullopt when there is no terminal or the input ends.
std::optional<Text> AskParameterOnTerminal(const rpt::ReportParameter& parameter);

// Completes answers with every parameter of needed that has none, asking
// ask (a terminal prompt) for each. Returns the names still without an
// answer.
std::vector<Text> AnswerParameters(const std::vector<rpt::ReportParameter>& needed, engine::ParameterValues& answers,
                                   const std::function<std::optional<Text>(const rpt::ReportParameter&)>& ask);

}  // namespace velmora::render
