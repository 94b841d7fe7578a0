// Where a report's objects go on a worksheet: one column per detail field,
// the objects of group headers, group footers and the report footer in
// those columns, and which of them are totals that become SUBTOTAL formulas.
//
// A band object (field or label) goes to the column under its left edge:
// the detail column whose span holds it, else the first one right of it,
// else a column of its own after the detail columns. Two objects of one
// section never share a column (the later one, in reading order, moves
// right). A total goes to the column of the detail field it adds up; no
// other band object goes to a column that a total adds up, so a SUBTOTAL
// over that column's rows meets only records and other SUBTOTALs (which it
// passes over).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "render/DetailColumns.h"

namespace velmora::render {

// Excel's SUBTOTAL function numbers of Access's totals.
enum class SubtotalFunction : int { Average = 1, CountA = 3, Max = 4, Min = 5, Sum = 9 };

// An object of a band section as the sheet shows it.
struct BandCell {
  std::size_t object = 0;  // index in the section's objects
  std::size_t column = 0;  // 0-based column of the sheet
  // Set when the object is a total of a detail column's records (in a group
  // or report footer): the sheet writes SUBTOTAL over that column.
  std::optional<SubtotalFunction> subtotal;
};

struct SheetLayout {
  const rpt::Report* report = nullptr;
  // Columns before the detail columns (a subreport sheet's link fields).
  std::size_t leadColumns = 0;
  std::vector<DetailColumn> details;  // column leadColumns + i
  // Every column's title and width in twips.
  std::vector<Text> titles;
  std::vector<std::int32_t> widths;
  // By section index: the cells of group headers, group footers and the
  // report footer, in reading order (top, then left); empty for other sections.
  std::vector<std::vector<BandCell>> bands;
};

// The layout of report's sheet; leadTitles head the lead columns.
SheetLayout LayoutSheet(const rpt::Report& report, const std::vector<Text>& leadTitles);

}  // namespace velmora::render
