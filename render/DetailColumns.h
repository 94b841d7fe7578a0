// The columns of a report's data outputs (CSV, spreadsheet, flowing HTML):
// one per field object of the details sections, with the label that heads it.
#pragma once

#include <cstddef>
#include <vector>

#include "rpt/ReportModel.h"

namespace velmora::render {

struct DetailColumn {
  std::size_t section = 0;  // index in the report's sections
  std::size_t object = 0;   // index in the section's objects
  const rpt::Object* definition = nullptr;
};

// The field objects of report's details sections that are not suppressed,
// left to right (by left edge, then top).
std::vector<DetailColumn> DetailColumnsOf(const rpt::Report& report);

// The title of the column showing field: the label above it (a text object
// of the page header, else of a group header, innermost first, whose width
// lies mostly over the field: at least half of the label's width and half of
// the field's; of several the widest overlap, then the lowest); the object's
// name when no label stands above it.
Text ColumnTitleOf(const rpt::Report& report, const rpt::Object& field);

}  // namespace velmora::render
