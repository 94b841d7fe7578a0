// One formula text, parsed and evaluated against a fixed record of every
// value kind, then shown as a report would show it. The evaluator promises
// never to throw for a fault of the formula or its data (faults are #Error
// values), so any exception is a finding.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <string_view>

#include "engine/DateSerial.h"
#include "engine/ValueFormat.h"
#include "engine/formula/FormulaEval.h"
#include "engine/formula/FormulaParser.h"
#include "sql/Text.h"

using namespace velmora;
using namespace velmora::engine;

namespace {

// Fields t.n, t.i, t.s, t.z (Null), t.d, t.c, t.b, t.big and t.neg; formula
// references give an earlier formula's value; totals are an error, as where
// no totals may be shown.
class FixedRecord : public formula::EvalContext {
 public:
  FixedRecord() {
    locale_ = LocaleInfo::FromName("C.UTF-8");
    locale = &locale_;
    now = ToSerial({2024, 2, 29, 13, 45, 30});
    page = {3, 7};
    fields_ = {{u"t.n", Value::Num(12.5)},
               {u"t.i", Value::Num(7)},
               {u"t.s", Value::Str(u"Hello, World")},
               {u"t.z", Value::Null()},
               {u"t.d", Value::DateSerial(ToSerial({1996, 7, 4, 0, 0, 0}))},
               {u"t.c", Value::Cur(123450)},
               {u"t.b", Value::Bool(true)},
               {u"t.big", Value::Num(1e308)},
               {u"t.neg", Value::Num(-2147483648.0)}};
  }
  void Bind(formula::Node& n) {
    if (n.kind == formula::NodeKind::Field) {
      auto it = fields_.find(foldCase(n.name + u"." + n.field));
      if (it != fields_.end()) n.slot = static_cast<int>(std::distance(fields_.begin(), it));
    }
    for (auto& a : n.args) Bind(*a);
  }
  Value Column(int slot) override {
    if (slot < 0 || slot >= static_cast<int>(fields_.size())) return Value::Err(u"no such column");
    return std::next(fields_.begin(), slot)->second;
  }
  Value FormulaResult(int) override { return Value::Num(42); }
  Value Aggregate(const formula::Node&) override { return Value::Err(u"no totals here"); }

 private:
  LocaleInfo locale_;
  std::map<Text, Value> fields_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;  // formulas are short; longer inputs only slow the search
  const Text text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  auto parsed = formula::ParseFormula(text);
  if (!parsed.root) return 0;
  // One record for the whole run: its locale is costly to make, and
  // evaluation never changes it.
  static FixedRecord record;
  record.Bind(*parsed.root);
  const Value v = formula::Evaluate(*parsed.root, record);
  const Text shown = ShowValue(v, *record.locale);
  (void)shown;
  return 0;
}
