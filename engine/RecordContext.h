// Formula evaluation against one record of a run: columns from the row,
// formulas evaluated once per record and scope, totals from the scope the
// section gives.
#pragma once

#include <vector>

#include "engine/ReportProgram.h"
#include "engine/formula/FormulaEval.h"

namespace velmora::engine {

// The totals a section shows: the values of the report's aggregates over
// the section's scope.
class TotalsSource {
 public:
  virtual ~TotalsSource() = default;
  virtual Value Total(int aggregateId) = 0;
};

// Totals where none may be shown (page header and footer, selection, sort keys).
class NoTotals : public TotalsSource {
 public:
  explicit NoTotals(Text why) : why_(std::move(why)) {}
  Value Total(int) override { return Value::Err(why_); }

 private:
  Text why_;
};

// What a record's formulas read beyond the record and its totals: the
// domain functions and the values of subreports. Given by the run.
class RunLookups {
 public:
  virtual ~RunLookups() = default;
  virtual Value Domain(const formula::DomainQuery& query) = 0;
  // The SubreportValue call's value for the record row.
  virtual Value SubreportControl(const formula::Node& call, const std::vector<Value>& row) = 0;
};

class RecordContext : public formula::EvalContext {
 public:
  explicit RecordContext(const ReportProgram& program);
  // Switches to another record or scope; forgets the formula values.
  void Bind(const std::vector<Value>* row, TotalsSource* totals);
  // Where domain functions and subreport values are read (none: they give Errors).
  void SetLookups(RunLookups* lookups) { lookups_ = lookups; }
  Value Column(int slot) override;
  Value FormulaResult(int index) override;
  Value Aggregate(const formula::Node& call) override;
  Value Domain(const formula::DomainQuery& query) override;
  Value SubreportControl(const formula::Node& call) override;

 private:
  const ReportProgram& program_;
  const std::vector<Value>* row_ = nullptr;
  TotalsSource* totals_ = nullptr;
  RunLookups* lookups_ = nullptr;
  std::vector<Value> cache_;
  std::vector<char> state_;  // 0 not evaluated, 1 being evaluated, 2 cached
};

}  // namespace velmora::engine
