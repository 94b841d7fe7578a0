// Paper sizes and the page body a report's margins leave, in twips
// (1440 to the inch, 20 to the point).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rpt/ReportModel.h"

namespace velmora::pages {

enum class Paper { Letter, A4, Legal };

// "letter", "a4" or "legal", ignoring case. Throws PagesError kBadPaper for any other name.
Paper ParsePaper(std::string_view name);
std::string PaperName(Paper paper);

struct PageGeometry {
  // The sheet as printed (landscape already turned).
  std::int32_t paperWidth = 0, paperHeight = 0;
  bool landscape = false;
  // The page body: the sheet less the report's margins.
  std::int32_t bodyLeft = 0, bodyTop = 0, bodyWidth = 0, bodyHeight = 0;
  std::int32_t BodyBottom() const { return bodyTop + bodyHeight; }
};

// The geometry of report on paper: orientation 2 is landscape, 0 (the
// designer's default) and 1 portrait. Throws PagesError kNoPageBody when the
// margins leave no room (a body of zero or negative width or height).
PageGeometry ComputeGeometry(const rpt::ReportSettings& settings, Paper paper);

}  // namespace velmora::pages
