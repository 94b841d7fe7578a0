// One formula text, parsed and evaluated against a fixed record of every
// value kind, then shown as a report would show it. The evaluator promises
// never to throw for a fault of the formula or its data (faults are #Error
// values), so any exception is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ValueFormat.h"
#include "engine/formula/FormulaEval.h"
#include "engine/formula/FormulaParser.h"
#include "base/Text.h"
#include "testing/FixedFormulaRecord.h"

using namespace velmora;
using namespace velmora::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;  // formulas are short; longer inputs only slow the search
  const Text text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  auto parsed = formula::ParseFormula(text);
  if (!parsed.root) return 0;
  // One record for the whole run: its locale is costly to make, and
  // evaluation never changes it.
  static testing::FixedFormulaRecord record;
  record.Bind(*parsed.root);
  const Value v = formula::Evaluate(*parsed.root, record);
  const Text shown = ShowValue(v, *record.locale);
  (void)shown;
  return 0;
}
