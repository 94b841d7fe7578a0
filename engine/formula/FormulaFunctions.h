// The functions of the formula language, in one table: each function's name,
// how many arguments it takes and its implementation. The parser looks a
// call's function up once and keeps it in the call's node; the compiler's
// checks and evaluation read that entry. A new function is one line of the
// table (FormulaFunctions.cpp) and its implementation.
#pragma once

#include <cstddef>
#include <span>

#include "engine/LocaleInfo.h"
#include "engine/Value.h"

namespace velmora::engine::formula {

struct Node;
class EvalContext;

// The most arguments a function whose arguments are all evaluated before
// it runs takes (Replace's six).
constexpr std::size_t kMaxFunctionArguments = 6;

// The most arguments a function that evaluates its own arguments takes
// (Choose and Switch read a list of any length up to this).
constexpr std::size_t kMaxListArguments = 64;

// One call being evaluated, as its implementation sees it.
struct FunctionCall {
  const Node& node;  // the Call node: name (folded), arguments, Count(*)
  EvalContext& context;
  const LocaleInfo& locale;
};

// The values of a call's arguments, evaluated in order before the
// implementation runs (the first Error among them is the call's value and
// the implementation is not run).
struct FunctionArguments {
  std::span<const Value> values;
  const FunctionCall& call;

  std::size_t size() const { return values.size(); }
  const Value& operator[](std::size_t i) const { return values[i]; }
  // Argument i as text, in the run's locale.
  Text TextAt(std::size_t i) const;
  // The function's name as written (folded, without "$"), for messages.
  const Text& Name() const;
};

// What a function's value depends on besides its arguments, for the compiler:
// the run's totals (Sum, Count, ...), the page (PageNumber, ...), or nothing.
enum class FunctionKind { Plain, Aggregate, Page };

struct FormulaFunction {
  TextView name;  // folded
  int minArguments;
  int maxArguments;
  // Evaluates a call whose argument count lies within the bounds. Never
  // throws for a fault of the formula or its data: those give Error values.
  Value (*implementation)(const FunctionCall& call);
  FunctionKind kind = FunctionKind::Plain;
};

// The function of that folded name; null when the language has none.
const FormulaFunction* FindFunction(TextView foldedName);

// Every function the language knows.
std::span<const FormulaFunction> FormulaFunctions();

// Whether the function name (folded) with that many arguments is known;
// when not, fault says why.
bool CheckFunction(const Text& foldedName, std::size_t argumentCount, Text& fault);

// True for the functions whose value depends on the page (PageNumber, TotalPageCount).
bool IsPageFunction(TextView foldedName);

// True for the names of the aggregate functions Sum, Count, Avg, Min, Max (folded).
bool IsAggregateName(TextView foldedName);

}  // namespace velmora::engine::formula
