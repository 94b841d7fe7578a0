// Evaluates parsed formulas with Access's rules: Null propagates through
// arithmetic and comparisons, "&" treats Null as "", And/Or/Xor follow
// three-valued logic, faults give #Error values.
#pragma once

#include "engine/LocaleInfo.h"
#include "engine/ReportRun.h"
#include "engine/formula/FormulaAst.h"
#include "engine/formula/FormulaFunctions.h"

namespace velmora::engine::formula {

// What a formula reads while it is evaluated. Implemented by the run.
class EvalContext {
 public:
  virtual ~EvalContext() = default;
  // The current record's value of a resolved Field or SqlExprRef node.
  virtual Value Column(int slot) = 0;
  // The value of the formula of that index for the current record and scope.
  virtual Value FormulaResult(int index) = 0;
  // The value of a resolved aggregate call (Sum, Count, ...) in the scope
  // being evaluated.
  virtual Value Aggregate(const Node& call) = 0;

  const LocaleInfo* locale = nullptr;
  PageContext page;
  double now = 0;  // Access serial
};

// The value of node. Never throws for a fault of the formula or its data:
// those give Error values.
Value Evaluate(const Node& node, EvalContext& context);

// Truth of a value as a condition: True, a non-zero number; nullopt for Null
// (and for values that are no truth value, such as text).
std::optional<bool> TruthOf(const Value& v);

// Access comparison of two values (Null when either is Null): "=", "<>",
// "<", ">", "<=", ">=". Text compares ignoring case.
Value CompareValues(const Text& op, const Value& a, const Value& b);

}  // namespace velmora::engine::formula
