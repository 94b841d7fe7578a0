#include "engine/Totals.h"

#include "engine/ValueFormat.h"

namespace velmora::engine {

void Accumulator::Add(const Value& v) {
  ++records;
  if (v.isNull()) return;
  if (v.isError()) {
    if (!error.isError()) error = v;
    return;
  }
  ++count;
  if (min.isNull() || CompareForOrder(v, min) < 0) min = v;
  if (max.isNull() || CompareForOrder(v, max) > 0) max = v;
  if (v.kind == ValueKind::Currency) {
    currencySum += v.currency;
    sum += static_cast<double>(v.currency) / 10000.0;
    return;
  }
  allCurrency = false;
  auto n = NumberOf(v);
  if (n) sum += *n;
  else if (!error.isError()) error = Value::Err(u"a total of a value that is no number");
}

Value Accumulator::Result(const formula::Node& call) const {
  if (call.countAll) return Value::Num(static_cast<double>(records));
  if (call.name == u"count") return Value::Num(static_cast<double>(count));
  if (call.name == u"min") return min;
  if (call.name == u"max") return max;
  if (error.isError()) return error;
  if (count == 0) return Value::Null();
  if (call.name == u"sum") return allCurrency ? Value::Cur(currencySum) : Value::Num(sum);
  return Value::Num(sum / static_cast<double>(count));
}

}  // namespace velmora::engine
