// The columns of a label sheet, as the page layout places the details.
#pragma once

#include <cstdint>

#include "rpt/ReportModel.h"

namespace velmora::pages {

struct ColumnLayout {
  int count = 1;
  // An item's size; 0: the width of its section's objects, the section's height.
  std::int64_t width = 0, height = 0;
  std::int64_t columnSpacing = 0, rowSpacing = 0;
  bool downThenAcross = false;
};

inline ColumnLayout ColumnLayoutOf(const rpt::ReportSettings& settings) {
  return {settings.columnCount, settings.columnWidth, settings.columnHeight, settings.columnSpacing,
          settings.rowSpacing, settings.downThenAcross != 0};
}

}  // namespace velmora::pages
