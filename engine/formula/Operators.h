// Operators and value rules shared by the evaluator and the functions.
#pragma once

#include <optional>
#include <string>

#include "engine/LocaleInfo.h"
#include "engine/Value.h"

namespace velmora::engine::formula {

// "-", "+", "not", "is null", "is not null".
Value ApplyUnary(const Text& op, const Value& a);
// Arithmetic, "&", comparisons, "like", and the logical operators.
Value ApplyBinary(const Text& op, const Value& a, const Value& b, const LocaleInfo& locale);
// The serial of a date text, or nullopt.
std::optional<double> ParseDateTextValue(const std::string& text);

}  // namespace velmora::engine::formula
