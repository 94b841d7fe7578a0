/*
 * Walks a parsed formula tree recursively and turns each node into a Value, giving faults back as
 * Error values. The walk goes through eval, which tests dates on top of evalNode, so a date out of
 * range becomes an Error at the node that made it, before an operator or function above uses it. A
 * call passes its arguments on unevaluated; the implementation comes back through Evaluate for
 * those it needs.
 */
#include "engine/formula/FormulaEval.h"

#include "engine/DateSerial.h"
#include "engine/formula/FormulaFunctions.h"
#include "engine/formula/Operators.h"

namespace velmora::engine::formula {

namespace {

class Evaluator {
 public:
  explicit Evaluator(EvalContext& c) : c_(c) {}

  // A date beyond the years 100 to 9999 (date arithmetic, DateAdd,
  // DateSerial, CDate of a large number) is Access's Overflow.
  Value eval(const Node& n) {
    Value v = evalNode(n);
    if (v.kind == ValueKind::Date && !InDateRange(v.number))
      return Value::Err(u"Overflow: the date is outside the years 100 to 9999");
    return v;
  }

 private:
  Value evalNode(const Node& n) {
    switch (n.kind) {
      case NodeKind::Literal: return n.literal;
      case NodeKind::Field:
      case NodeKind::SqlExprRef:
        if (n.slot < 0) return Value::Err(u"unknown field " + describe(n));
        return c_.Column(n.slot);
      case NodeKind::FormulaRef:
        if (n.slot < 0) return Value::Err(u"unknown formula {@" + n.name + u"}");
        return c_.FormulaResult(n.slot);
      case NodeKind::Parameter: return Value::Err(u"the parameter " + n.name + u" has no value");
      case NodeKind::Unary: return ApplyUnary(n.op, eval(*n.args[0]));
      case NodeKind::Binary: {
        // Both sides are evaluated, left first, before the operator is looked at: "and" and "or"
        // do not stop early, and an Error or Null on either side is left to ApplyBinary.
        Value a = eval(*n.args[0]);
        Value b = eval(*n.args[1]);
        return ApplyBinary(n.op, a, b, locale());
      }
      case NodeKind::Call: return call(n);
    }
    return Value::Err(u"bad formula");
  }

 private:
  static Text describe(const Node& n) {
    if (n.kind == NodeKind::SqlExprRef) return u"{%" + n.name + u"}";
    return u"{" + (n.name.empty() ? Text() : n.name + u".") + n.field + u"}";
  }

  const LocaleInfo& locale() { return c_.locale ? *c_.locale : LocaleInfo::Process(); }

  // The function was looked up when the formula was parsed; its entry gives
  // the argument counts and the implementation.
  Value call(const Node& n) {
    const FormulaFunction* f = n.function;
    if (!f) return Value::Err(u"unknown function " + n.name);
    const int count = static_cast<int>(n.args.size());
    // Implementations index the arguments without a check of their own (IIf reads args[0] at
    // once), so the count must be settled before the call.
    if (count < f->minArguments || count > f->maxArguments)
      return Value::Err(u"wrong number of arguments to " + n.name);
    return f->implementation(FunctionCall{n, c_, locale()});
  }

  EvalContext& c_;
};

}  // namespace

Value Evaluate(const Node& node, EvalContext& context) { return Evaluator(context).eval(node); }

Value EvalContext::Domain(const DomainQuery&) {
  return Value::Err(u"domain functions need the report's data source");
}

Value EvalContext::SubreportControl(const Node&) { return Value::Err(u"no subreport can be read here"); }

}  // namespace velmora::engine::formula
