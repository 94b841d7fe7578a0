// A fixed record for evaluating formulas with no database: the engine's
// formula tests and the formula fuzz target evaluate against it. Users link
// velmora_engine as well as velmora_testing.
#pragma once

#include <iterator>
#include <limits>
#include <map>

#include "engine/DateSerial.h"
#include "engine/LocaleInfo.h"
#include "engine/formula/FormulaEval.h"

namespace velmora::testing {

// Fields t.n 12.5, t.i 7, t.s "Hello", t.z Null, t.d 1996-07-04, t.c
// currency 12.345, t.b True, t.big 1e308, t.neg -2147483648, and t.nan and
// t.inf (a database such as PostgreSQL holds both), bound by
// name with Bind; the C locale; now is 2024-02-29 13:45:30, page 3 of 7.
// Formula references and totals give #Error.
class FixedFormulaRecord : public engine::formula::EvalContext {
 public:
  FixedFormulaRecord() {
    using engine::Value;
    locale_ = engine::LocaleInfo::FromName("C.UTF-8");
    locale = &locale_;
    now = engine::ToSerial({2024, 2, 29, 13, 45, 30});
    page = {3, 7};
    fields_ = {{u"t.n", Value::Num(12.5)},
               {u"t.i", Value::Num(7)},
               {u"t.s", Value::Str(u"Hello")},
               {u"t.z", Value::Null()},
               {u"t.d", Value::DateSerial(engine::ToSerial({1996, 7, 4, 0, 0, 0}))},
               {u"t.c", Value::Cur(123450)},
               {u"t.b", Value::Bool(true)},
               {u"t.big", Value::Num(1e308)},
               {u"t.neg", Value::Num(-2147483648.0)},
               {u"t.nan", Value::Num(std::numeric_limits<double>::quiet_NaN())},
               {u"t.inf", Value::Num(std::numeric_limits<double>::infinity())}};
  }

  // Resolves the {t.x} references of a parsed formula to this record's
  // columns; unknown names stay unresolved (they evaluate to #Error).
  void Bind(engine::formula::Node& n) const {
    if (n.kind == engine::formula::NodeKind::Field) {
      auto it = fields_.find(foldCase(n.name + u"." + n.field));
      if (it != fields_.end()) n.slot = static_cast<int>(std::distance(fields_.begin(), it));
    }
    for (auto& a : n.args) Bind(*a);
  }

  engine::Value Column(int slot) override {
    if (slot < 0 || slot >= static_cast<int>(fields_.size())) return engine::Value::Err(u"no such column");
    return std::next(fields_.begin(), slot)->second;
  }
  engine::Value FormulaResult(int) override { return engine::Value::Err(u"no formulas here"); }
  engine::Value Aggregate(const engine::formula::Node&) override { return engine::Value::Err(u"no totals here"); }

 private:
  engine::LocaleInfo locale_;
  std::map<Text, engine::Value> fields_;
};

}  // namespace velmora::testing
