// Evaluates parsed formulas with Access's rules: Null propagates through
// arithmetic and comparisons, "&" treats Null as "", And/Or/Xor follow
// three-valued logic, faults give #Error values.
#pragma once

#include "engine/LocaleInfo.h"
#include "engine/ReportRun.h"
#include "engine/formula/FormulaAst.h"
#include "engine/formula/FormulaFunctions.h"

namespace velmora::engine::formula {

// The domain functions: DLookup, DCount, DSum, DAvg, DMin, DMax.
enum class DomainFunction { Lookup, Count, Sum, Avg, Min, Max };

// One call of a domain function, its arguments as text: an Access
// expression, a table or query name, and an Access WHERE condition ("" for
// none).
struct DomainQuery {
  DomainFunction function = DomainFunction::Lookup;
  Text expression, domain, criteria;
};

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
  // The value of a domain function on the report's data source. The
  // default (no data source at hand) gives an Error.
  virtual Value Domain(const DomainQuery& query);
  // The value a subreport's control shows at the end of the subreport's run
  // for the current record: the call SubreportValue("sub", "control"). The
  // default (no subreports at hand) gives an Error.
  virtual Value SubreportControl(const Node& call);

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
