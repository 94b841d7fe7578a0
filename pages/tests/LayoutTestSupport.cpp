/*
 * Builds small reports in memory and replays hand-written section instances through the engine's
 * sink interface in place of a real run. Tests first create a report with NewReport and fill it
 * through AddText and AddField, then FakeRun pairs its model with the instances. RenderPages hands
 * that run to the real layout, which calls it with a sink, and StreamFake emits the begin and end
 * events.
 */
#include "pages/tests/LayoutTestSupport.h"

#include "designer/inhouse/Fields.h"
#include "designer/inhouse/ReportFile.h"

namespace velmora::pages::test {

using namespace designer::inhouse;

namespace {

// Evaluate wraps the text from Show, so value and displayed text agree for the same page context,
// for example "Page 2 of 4".
class PageOfPages : public engine::PageDependentValue {
 public:
  engine::Value Evaluate(const engine::PageContext& page) const override {
    return engine::Value::Str(Show(page));
  }
  Text Show(const engine::PageContext& page) const override {
    return fromUtf8("Page " + std::to_string(page.pageNumber) + " of " + std::to_string(page.totalPageCount));
  }
};

}  // namespace

void StreamFake(const rpt::Report& report, const std::vector<FakeInstance>& instances, engine::RunSink& sink,
                int depth) {
  sink.BeginReport({&report, report.settings.title, depth});
  for (const FakeInstance& fake : instances) {
    const rpt::Section* found = nullptr;
    for (const rpt::Section& s : report.sections)
      if (s.name == fake.section) found = &s;
    const rpt::Section& section = *found;
    engine::SectionInstance instance;
    instance.kind = section.kind;
    instance.name = fake.section;
    instance.definition = &section;
    instance.report = &report;
    instance.depth = depth;
    instance.suppressed = section.settings.suppress;
    for (std::size_t o = 0; o < section.objects.size(); ++o) {
      engine::ShownObject shown;
      shown.definition = &section.objects[o];
      if (section.objects[o].kind == rpt::ObjectKind::Text) shown.text = section.objects[o].text;
      // Later steps override earlier ones: a fake text replaces the designed one and sets a string
      // value, numeric swaps just the value for 1, and an entry in values wins over both.
      if (auto it = fake.texts.find(o); it != fake.texts.end()) {
        shown.text = it->second;
        shown.value = engine::Value::Str(it->second);
      }
      if (fake.numeric.count(o)) shown.value = engine::Value::Num(1);
      if (auto it = fake.values.find(o); it != fake.values.end()) shown.value = it->second;
      for (std::size_t p : fake.pageOfPages)
        if (p == o) {
          shown.pageDependent = std::make_shared<PageOfPages>();
          // Replaces any fake text with "Page 1 of 1"; the real numbers can come from
          // pageDependent once the page and the total are known.
          shown.text = shown.pageDependent->Show({1, 1});
        }
      instance.objects.push_back(std::move(shown));
    }
    sink.BeginSection(instance);
    // Subreports are nested inside their section's begin and end, in ascending object index
    // because the map is sorted.
    for (const auto& [index, inner] : fake.subreports) {
      const rpt::Object& sub = section.objects[index];
      engine::SubreportStart start{&sub, index, {}};
      sink.BeginSubreport(start);
      StreamFake(*sub.embedded, inner, sink, depth + 1);
      sink.EndSubreport(start);
    }
    sink.EndSection(instance);
  }
  sink.EndReport({&report, depth, 0});
}

RunFunction FakeRun(const InHouseReport& report, std::vector<FakeInstance> instances) {
  // The lambda shares ownership of the model and holds a copy of the instances, since the streamed
  // sections point into the model and the run is called after FakeRun returns.
  std::shared_ptr<const rpt::Report> model = ReportModelOf(report);
  return [model, instances](engine::RunSink& sink) { StreamFake(*model, instances, sink); };
}

PageRunResult RenderPages(const InHouseReport& report, const PageGeometry& geometry, const RunFunction& run,
                          PageTarget& target) {
  const std::shared_ptr<const rpt::Report> model = ReportModelOf(report);
  return pages::RenderPages(*model, geometry, run, target);
}

std::unique_ptr<InHouseReport> NewReport(std::map<std::string, int> heights, int margin) {
  auto report = std::make_unique<InHouseReport>(designer::Generation::V11);
  report->SetLeftMargin(margin);
  report->SetTopMargin(margin);
  report->SetRightMargin(margin);
  report->SetBottomMargin(margin);
  report->SetReportTitle(u"Test");
  auto& list = report->SectionListImpl();
  for (std::size_t s = 0; s < list.Count(); ++s) {
    // Names that match no section are ignored: MakeOrders lists GH and GF here, then sets their
    // heights again once AddGroup has inserted them.
    auto it = heights.find(toUtf8(list.Section(s).Name()));
    list.Section(s).SetHeight(it == heights.end() ? 0 : it->second);
  }
  return report;
}

InHouseTextObject& AddText(InHouseReport& report, const Text& section, const Text& text, int left, int top,
                           int width, int height, double size) {
  auto& object = static_cast<InHouseTextObject&>(report.Sections().Item(section).AddTextObject(text, left, top));
  object.SetWidth(width);
  object.SetHeight(height);
  designer::DesignerFont font;
  font.SetName(u"DejaVu Sans");
  font.SetSize(size);
  object.SetFont(font);
  return object;
}

InHouseFieldObject& AddField(InHouseReport& report, const Text& section, int left, int top, int width,
                             int height) {
  // Counting the formulas keeps the names distinct while none is removed: with one formula already
  // there, such as OrderKey, the first field gets F2.
  const Text name = u"F" + fromUtf8(std::to_string(report.FormulaListImpl().Count() + 1));
  auto& formula = report.Formulas().Add(name, u"formula=PageNumber");
  auto& object =
      static_cast<InHouseFieldObject&>(report.Sections().Item(section).AddFieldObject(formula, left, top));
  object.SetWidth(width);
  object.SetHeight(height);
  designer::DesignerFont font;
  font.SetName(u"DejaVu Sans");
  font.SetSize(10);
  object.SetFont(font);
  return object;
}

}  // namespace velmora::pages::test
