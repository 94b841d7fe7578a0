#include "pages/PageGeometry.h"

#include <algorithm>
#include <cstdlib>

#include "pages/PagesError.h"

namespace velmora::pages {

namespace {
struct PaperSize {
  Paper paper;
  const char* name;
  std::int32_t width, height;  // portrait, twips
};
// Letter 8.5 x 11 in, A4 210 x 297 mm, Legal 8.5 x 14 in.
constexpr PaperSize kPapers[] = {
    {Paper::Letter, "letter", 12240, 15840},
    {Paper::A4, "a4", 11906, 16838},
    {Paper::Legal, "legal", 12240, 20160},
};
}  // namespace

Paper ParsePaper(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const PaperSize& p : kPapers)
    if (lower == p.name) return p.paper;
  throw PagesError(pages_errnum::kBadPaper,
                   u"unknown paper size \"" + fromUtf8(name) + u"\" (known: Letter, A4, Legal)");
}

std::string PaperName(Paper paper) {
  switch (paper) {
    case Paper::Letter: return "Letter";
    case Paper::A4: return "A4";
    case Paper::Legal: return "Legal";
  }
  return "Letter";
}

namespace {

PageGeometry geometryOn(const rpt::ReportSettings& settings, std::int32_t width, std::int32_t height,
                        const std::string& paperName) {
  PageGeometry g;
  g.paperWidth = width;
  g.paperHeight = height;
  g.landscape = settings.paperOrientation == 2;
  if (g.landscape) std::swap(g.paperWidth, g.paperHeight);
  // Margins are checked to be 0 or more by the loader; 64-bit sums keep huge ones from wrapping.
  const std::int64_t bodyWidth = std::int64_t(g.paperWidth) - settings.leftMargin - settings.rightMargin;
  const std::int64_t bodyHeight = std::int64_t(g.paperHeight) - settings.topMargin - settings.bottomMargin;
  if (bodyWidth <= 0 || bodyHeight <= 0)
    throw PagesError(pages_errnum::kNoPageBody,
                     u"the margins (left " + fromUtf8(std::to_string(settings.leftMargin)) + u", top " +
                         fromUtf8(std::to_string(settings.topMargin)) + u", right " +
                         fromUtf8(std::to_string(settings.rightMargin)) + u", bottom " +
                         fromUtf8(std::to_string(settings.bottomMargin)) +
                         u" twips) leave no room on the " + fromUtf8(paperName) + u" page");
  g.bodyLeft = settings.leftMargin;
  g.bodyTop = settings.topMargin;
  g.bodyWidth = static_cast<std::int32_t>(bodyWidth);
  g.bodyHeight = static_cast<std::int32_t>(bodyHeight);
  return g;
}

}  // namespace

PageGeometry ComputeGeometry(const rpt::ReportSettings& settings, Paper paper) {
  for (const PaperSize& p : kPapers)
    if (p.paper == paper) return geometryOn(settings, p.width, p.height, PaperName(paper));
  return geometryOn(settings, kPapers[0].width, kPapers[0].height, PaperName(paper));
}

PageGeometry ComputeReportGeometry(const rpt::ReportSettings& settings, Paper fallback) {
  if (settings.paperWidth <= 0 || settings.paperHeight <= 0) return ComputeGeometry(settings, fallback);
  return geometryOn(settings, settings.paperWidth, settings.paperHeight,
                    std::to_string(settings.paperWidth) + " by " + std::to_string(settings.paperHeight) + " twips");
}

Paper LocalePaper(std::string_view localeName) {
  const std::size_t underscore = localeName.find('_');
  if (underscore == std::string_view::npos) return Paper::Letter;
  std::string_view region = localeName.substr(underscore + 1);
  region = region.substr(0, region.find_first_of(".@"));
  if (region == "US" || region == "CA") return Paper::Letter;
  return region.empty() ? Paper::Letter : Paper::A4;
}

std::string PaperLocaleFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

}  // namespace velmora::pages
