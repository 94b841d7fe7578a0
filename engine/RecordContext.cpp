#include "engine/RecordContext.h"

namespace velmora::engine {

RecordContext::RecordContext(const ReportProgram& program)
    : program_(program), cache_(program.formulas.size()), state_(program.formulas.size(), 0) {}

void RecordContext::Bind(const std::vector<Value>* row, TotalsSource* totals) {
  row_ = row;
  totals_ = totals;
  std::fill(state_.begin(), state_.end(), 0);
}

Value RecordContext::Column(int slot) {
  if (!row_ || slot < 0 || static_cast<std::size_t>(slot) >= row_->size()) return Value::Null();
  return (*row_)[static_cast<std::size_t>(slot)];
}

Value RecordContext::FormulaResult(int index) {
  const auto i = static_cast<std::size_t>(index);
  const FormulaPlan& f = program_.formulas[i];
  if (!f.fault.empty() || !f.root) return Value::Err(f.fault);
  if (state_[i] == 2) return cache_[i];
  if (state_[i] == 1) return Value::Err(u"refers to itself");
  state_[i] = 1;
  Value v = formula::Evaluate(*f.root, *this);
  cache_[i] = v;
  state_[i] = 2;
  return v;
}

Value RecordContext::Domain(const formula::DomainQuery& query) {
  return lookups_ ? lookups_->Domain(query) : EvalContext::Domain(query);
}

Value RecordContext::SubreportControl(const formula::Node& call) {
  if (!lookups_ || !row_) return EvalContext::SubreportControl(call);
  return lookups_->SubreportControl(call, *row_);
}

Value RecordContext::Aggregate(const formula::Node& call) {
  if (!totals_ || call.slot < 0) return Value::Err(u"a total cannot be used here");
  return totals_->Total(call.slot);
}

}  // namespace velmora::engine
