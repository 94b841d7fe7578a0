// --html draws what the PDF draws: check boxes as pictures of the painter's
// drawing, one per record, on or off as the record's value says.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "RenderTestSupport.h"

namespace velmora::render::test {
namespace {

namespace fs = std::filesystem;

#ifdef VELMORA_RENDER_PAGES
TEST(HtmlPages, CheckBoxesArePicturesOnOrOffPerRecord) {
  const fs::path report = SavedReport("checks.rpt", [](ReportBuilder& b, designer::DatabaseTable&) {
    auto& check = b.ShowFormula("D", "big", "{Sales.qty} > 5");
    check.SetWidth(260);
    check.SetHeight(240);
    check.SetTextSetting("showAs", rpt::kShowAsCheckBox);
  });
  const fs::path html = FreshFolder("checks") / "checks.html";
  const auto o = Render({"--html", html.string(), report.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  std::ifstream in(html, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string page = text.str();
  const std::string mark = "<img alt=\"\" src=\"data:image/png;base64,";
  int pictures = 0;
  std::set<std::string> kinds;
  for (std::size_t at = page.find(mark); at != std::string::npos; at = page.find(mark, at + 1)) {
    ++pictures;
    kinds.insert(page.substr(at, page.find('"', at + mark.size()) - at));
  }
  const auto records = engine::test::QueryColumn(engine::test::SalesDatabase::Get().path(), "SELECT count(*) FROM Sales");
  EXPECT_EQ(std::to_string(pictures), records.at(0));
  // An empty box, a ticked one, and (qty Null) an empty one again.
  EXPECT_EQ(kinds.size(), 2u);
}
#endif

}  // namespace
}  // namespace velmora::render::test
