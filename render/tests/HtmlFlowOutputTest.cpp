// --html-flow as a reader gets it: a section per group headed by what its
// header shows, one table of records per innermost group, the footers'
// lines after their tables, read back by Python's html.parser.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RenderTestSupport.h"

namespace velmora::render::test {
namespace {

namespace fs = std::filesystem;
using engine::test::RunCommand;
using engine::test::ShellQuoted;

TEST(HtmlFlowOutput, GroupsAreSectionsAndTheirRecordsTables) {
  const fs::path report = SavedReport("flow.rpt", [](ReportBuilder& b, designer::DatabaseTable& t) {
    b.report->AddGroup(1, b.FieldOf(t, "region"), 14, designer::kAscending);
    b.ShowField("GH", "region", b.FieldOf(t, "region"));
    auto& id = b.ShowField("D", "id", b.FieldOf(t, "id"));
    id.SetWidth(1000);
    auto& amount = b.ShowField("D", "amount", b.FieldOf(t, "amount"));
    amount.SetLeft(1200);
    b.report->Sections().Item(u"PH").AddTextObject(u"Amount <\u20AC>", 1200, 0).SetWidth(1400);
    b.report->Sections().Item(u"GF").AddTextObject(u"Records:", 0, 0);
    b.ShowFormula("GF", "count", "Count({Sales.id})").SetLeft(1200);
  });
  const fs::path html = FreshFolder("flow") / "flow.html";
  const auto o = Render({"--html-flow", html.string(), report.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  const char* script =
      "import html.parser, json, sys\n"
      "class P(html.parser.HTMLParser):\n"
      "    def __init__(s):\n"
      "        super().__init__(); s.out = []; s.tag = None\n"
      "    def handle_starttag(s, tag, attrs):\n"
      "        if tag in ('h2', 'table', 'th', 'td', 'p', 'script', 'img'): s.out.append([tag, '']); s.tag = tag\n"
      "    def handle_endtag(s, tag): s.tag = None\n"
      "    def handle_data(s, d):\n"
      "        if s.tag and s.out: s.out[-1][1] += d\n"
      "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); print(json.dumps(p.out))\n";
  const auto parsed =
      RunCommand("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(html.string()), html.parent_path());
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  const auto items = nlohmann::json::parse(parsed.out).get<std::vector<std::vector<std::string>>>();
  std::vector<std::string> headings, footers;
  int tables = 0, cells = 0, scripts = 0;
  std::vector<std::string> titles;
  for (const auto& item : items) {
    if (item[0] == "h2") headings.push_back(item[1]);
    if (item[0] == "table") ++tables;
    if (item[0] == "th" && tables == 1) titles.push_back(item[1]);
    if (item[0] == "td") ++cells;
    if (item[0] == "p") footers.push_back(item[1]);
    if (item[0] == "script" || item[0] == "img") ++scripts;
  }
  // Regions as the group orders them ("north" and "North" are one group,
  // as in Access; a NULL region is a group of its own, first).
  ASSERT_EQ(int(headings.size()), tables);
  EXPECT_GE(tables, 4);
  EXPECT_EQ(titles, (std::vector<std::string>{"id", "Amount <\xE2\x82\xAC>"}));
  EXPECT_EQ(cells, 48 * 2) << "every record a row of two cells";
  ASSERT_EQ(footers.size(), headings.size());
  int counted = 0;
  for (const auto& f : footers) {
    ASSERT_EQ(f.rfind("Records: ", 0), 0u) << f;
    counted += std::stoi(f.substr(9));
  }
  EXPECT_EQ(counted, 48);
  EXPECT_EQ(scripts, 0);
}

}  // namespace
}  // namespace velmora::render::test
