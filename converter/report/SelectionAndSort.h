// The record selection formula and the record sort fields of the current
// report, from its "RecordFilter" and "RecordSortFields".
#pragma once

#include <vector>

#include "converter/core/ConversionContext.h"
#include "base/Text.h"

namespace velmora {

// One item of a "RecordSortFields" list.
struct SortItem {
  Text field;      // field name without table qualifier
  int direction;   // designer::kAscending or designer::kDescending
};

// Reads a "RecordSortFields" list: items separated by ","; an item is a
// field, optionally qualified by its table and a dot, optionally followed by
// a space and "DESC" (any letter case). Blanks around an item are ignored.
std::vector<SortItem> ParseSortFields(TextView sortFields);

// Sets the record selection formula (formula syntax 0, the translated
// "RecordFilter") and adds the sort fields of the report properties in ctx,
// then clears those properties. Each step that fails is passed over; a sort
// field that cannot be found is skipped.
void ApplySelectionAndSort(ConversionContext& ctx);

}  // namespace velmora
