// The record selection formula and the record sort fields of the current
// report, from its "RecordFilter" and "RecordSortFields".
#pragma once

#include <vector>

#include "converter/core/ConversionContext.h"
#include "base/Text.h"

namespace velmora {

// One item of a "RecordSortFields" list (Access's OrderBy).
struct SortItem {
  Text table;      // the table the item names, without brackets; empty when none
  Text field;      // the field's name, without brackets
  int direction;   // designer::kAscending or designer::kDescending
};

// Reads a "RecordSortFields" list: items separated by commas outside
// brackets; an item is a field, bare or bracketed ([Unit Price]), optionally
// qualified by its table and a dot (Orders.Amount, [Order Details].[Unit
// Price]), optionally followed by blanks and "DESC" or "ASC" (any letter
// case). Blanks around an item are ignored.
std::vector<SortItem> ParseSortFields(TextView sortFields);

// Sets the record selection formula (formula syntax 0, the "RecordFilter"
// translated by TranslateFilter) and adds the sort fields of the report
// properties in ctx, then clears those properties. Each step that fails is
// passed over; a sort field is looked up in the table its item names, else
// by its name alone, and skipped when not found.
void ApplySelectionAndSort(ConversionContext& ctx);

}  // namespace velmora
