// Evaluation of formulas alone, with no database: the function calls a
// converted report makes on every record.
//
//   engine_formula_bench [EVALUATIONS] [REPEATS]
//
// Parses a mix of formulas once, then evaluates each of them in turn against
// one record until EVALUATIONS evaluations are made (default 2,000,000),
// REPEATS times (default 3). Prints the best time and the time per
// evaluation.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "engine/DateSerial.h"
#include "engine/LocaleInfo.h"
#include "engine/formula/FormulaEval.h"
#include "engine/formula/FormulaParser.h"

using namespace velmora;
using namespace velmora::engine;

namespace {

// One record: t.n 12.5, t.i 7, t.s "Hello World", t.z Null, t.d 1996-07-04.
class Record : public formula::EvalContext {
 public:
  Record() {
    locale_ = LocaleInfo::FromName("C.UTF-8");
    locale = &locale_;
    now = ToSerial({2024, 2, 29, 13, 45, 30});
    columns_ = {Value::Num(12.5), Value::Num(7), Value::Str(u"Hello World"), Value::Null(),
                Value::DateSerial(ToSerial({1996, 7, 4, 0, 0, 0}))};
  }
  void Bind(formula::Node& n) const {
    static const std::map<Text, int> slots = {{u"n", 0}, {u"i", 1}, {u"s", 2}, {u"z", 3}, {u"d", 4}};
    if (n.kind == formula::NodeKind::Field) {
      auto it = slots.find(n.field);
      if (it != slots.end()) n.slot = it->second;
    }
    for (auto& a : n.args) Bind(*a);
  }
  Value Column(int slot) override { return columns_[static_cast<std::size_t>(slot)]; }
  Value FormulaResult(int) override { return Value::Err(u"no formulas here"); }
  Value Aggregate(const formula::Node&) override { return Value::Err(u"no totals here"); }

 private:
  LocaleInfo locale_;
  std::vector<Value> columns_;
};

const char16_t* const kFormulas[] = {
    u"ToText({t.n}, 2) & ' ' & UCase(Left({t.s}, 3))",
    u"IIf({t.n} > 10, Round({t.n} * 1.2, 2), 0)",
    u"Year({t.d}) * 100 + Month({t.d})",
    u"Nz({t.z}, 0) + Abs({t.i}) + Int({t.n})",
    u"Trim(Mid({t.s}, 2, 3)) & CStr({t.i})",
    u"DateDiff('d', {t.d}, DateAdd('m', 1, {t.d}))",
    u"InStr(1, {t.s}, 'o') + Len({t.s})",
    u"IsNull({t.z}) Or Sgn({t.n}) = 1",
};

}  // namespace

int main(int argc, char** argv) {
  const long evaluations = argc > 1 ? std::atol(argv[1]) : 2000000;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
  Record record;
  std::vector<std::unique_ptr<formula::Node>> roots;
  for (const char16_t* text : kFormulas) {
    auto parsed = formula::ParseFormula(text);
    if (!parsed.root) {
      std::fprintf(stderr, "does not parse: %s\n", toUtf8(parsed.error).c_str());
      return 1;
    }
    record.Bind(*parsed.root);
    const Value v = formula::Evaluate(*parsed.root, record);
    if (v.isError()) {
      std::fprintf(stderr, "#Error: %s\n", toUtf8(v.text).c_str());
      return 1;
    }
    roots.push_back(std::move(parsed.root));
  }
  double best = 1e9;
  std::size_t checksum = 0;
  for (int r = 0; r < repeats; ++r) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < evaluations; ++i) {
      const Value v = formula::Evaluate(*roots[static_cast<std::size_t>(i) % roots.size()], record);
      checksum += v.text.size() + static_cast<std::size_t>(v.kind);
    }
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("%ld evaluations of %zu formulas: best %.3f s, %.0f ns per evaluation (checksum %zu)\n",
              evaluations, roots.size(), best, best * 1e9 / static_cast<double>(evaluations), checksum);
  return 0;
}
