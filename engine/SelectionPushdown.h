// Splits a record selection formula into the part the database can apply
// exactly (SQL with bound parameters) and the part evaluated per record.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ReportProgram.h"

namespace velmora::engine {

struct SelectionSplit {
  Text sql;                                  // "" when nothing is pushed; else a condition with "?" markers
  std::vector<Value> parameters;             // the values of the markers, in order
  std::unique_ptr<formula::Node> residual;   // what is left for each record; null when nothing
};

// The selection's top-level And terms are pushed one by one when each
// translates exactly: a comparison of a numeric database column with a
// number, Is Null / Is Not Null / IsNull() of a database column, and Not,
// And, Or of such terms. Text comparisons stay per record (Access compares
// text ignoring case, a database may not), as do dates (stored differently
// by different drivers). With push false, everything stays per record.
// columnSql gives the qualified, quoted column of a slot.
SelectionSplit SplitSelection(std::unique_ptr<formula::Node> selection, const std::vector<ColumnPlan>& columns,
                              bool push, const std::function<Text(int slot)>& columnSql);

}  // namespace velmora::engine
