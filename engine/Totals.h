// Running totals of one aggregate call over one scope: Sum, Count, Avg,
// Min, Max with Access's rules (Null values are passed over; Sum, Avg, Min
// and Max of no values are Null; Count of no values is 0).
#pragma once

#include <cstdint>

#include "engine/Value.h"
#include "engine/formula/FormulaAst.h"

namespace velmora::engine {

struct Accumulator {
  double sum = 0;
  std::int64_t currencySum = 0;
  bool allCurrency = true;
  std::uint64_t count = 0;    // non-Null values
  std::uint64_t records = 0;  // every record (Count(*))
  Value min, max;
  Value error;  // the first #Error among the values; the total is #Error then

  void Add(const Value& v);
  // The total of call (Sum, Count, Avg, Min, Max) over what was added.
  Value Result(const formula::Node& call) const;
};

}  // namespace velmora::engine
