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

// The same on the sheet the report asks for (ReportSettings::paperWidth by
// paperHeight), or on fallback when it asks for none.
PageGeometry ComputeReportGeometry(const rpt::ReportSettings& settings, Paper fallback);

// The paper of a locale name as the environment gives it ("en_US.UTF-8",
// "de_DE@euro"): Letter in the United States and Canada, A4 in every other
// region; Letter for a name without a region ("C", "POSIX", "").
Paper LocalePaper(std::string_view localeName);

// The locale name that decides the paper: LC_ALL, else LC_PAPER, else LANG
// (the first one set and not empty); "" when none is.
std::string PaperLocaleFromEnvironment();

}  // namespace velmora::pages
