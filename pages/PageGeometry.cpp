#include "pages/PageGeometry.h"

#include <algorithm>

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

PageGeometry ComputeGeometry(const rpt::ReportSettings& settings, Paper paper) {
  PageGeometry g;
  for (const PaperSize& p : kPapers)
    if (p.paper == paper) {
      g.paperWidth = p.width;
      g.paperHeight = p.height;
    }
  g.landscape = settings.paperOrientation == 2;
  if (g.landscape) std::swap(g.paperWidth, g.paperHeight);
  // Margins are checked to be 0 or more by the loader; 64-bit sums keep huge ones from wrapping.
  const std::int64_t width = std::int64_t(g.paperWidth) - settings.leftMargin - settings.rightMargin;
  const std::int64_t height = std::int64_t(g.paperHeight) - settings.topMargin - settings.bottomMargin;
  if (width <= 0 || height <= 0)
    throw PagesError(pages_errnum::kNoPageBody,
                     u"the margins (left " + fromUtf8(std::to_string(settings.leftMargin)) + u", top " +
                         fromUtf8(std::to_string(settings.topMargin)) + u", right " +
                         fromUtf8(std::to_string(settings.rightMargin)) + u", bottom " +
                         fromUtf8(std::to_string(settings.bottomMargin)) +
                         u" twips) leave no room on the " + fromUtf8(PaperName(paper)) + u" page");
  g.bodyLeft = settings.leftMargin;
  g.bodyTop = settings.topMargin;
  g.bodyWidth = static_cast<std::int32_t>(width);
  g.bodyHeight = static_cast<std::int32_t>(height);
  return g;
}

}  // namespace velmora::pages
