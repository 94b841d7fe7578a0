#include "pages/tests/LayoutTestSupport.h"

#include "designer/inhouse/Fields.h"

namespace velmora::pages::test {

using namespace designer::inhouse;

namespace {

engine::SectionKind kindOf(TextView name) {
  if (name == u"RH") return engine::SectionKind::ReportHeader;
  if (name == u"PH") return engine::SectionKind::PageHeader;
  if (name == u"PF") return engine::SectionKind::PageFooter;
  if (name == u"RF") return engine::SectionKind::ReportFooter;
  if (name == u"D") return engine::SectionKind::Details;
  if (name.substr(0, 2) == u"GH") return engine::SectionKind::GroupHeader;
  return engine::SectionKind::GroupFooter;
}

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

void StreamFake(const InHouseReport& report, const std::vector<FakeInstance>& instances, engine::RunSink& sink,
                int depth) {
  sink.BeginReport({&report, report.ReportTitle(), depth});
  for (const FakeInstance& fake : instances) {
    const auto& list = report.SectionListImpl();
    const InHouseSection& section = list.Section(list.IndexOf(fake.section));
    engine::SectionInstance instance;
    instance.kind = kindOf(fake.section);
    instance.name = fake.section;
    instance.definition = &section;
    instance.report = &report;
    instance.depth = depth;
    instance.suppressed = section.Settings().suppress;
    for (std::size_t o = 0; o < section.ObjectCount(); ++o) {
      engine::ShownObject shown;
      shown.definition = &section.Object(o);
      if (section.Object(o).Kind() == ObjectKind::Text)
        shown.text = static_cast<const InHouseTextObject&>(section.Object(o)).TextValue();
      if (auto it = fake.texts.find(o); it != fake.texts.end()) {
        shown.text = it->second;
        shown.value = engine::Value::Str(it->second);
      }
      if (fake.numeric.count(o)) shown.value = engine::Value::Num(1);
      for (std::size_t p : fake.pageOfPages)
        if (p == o) {
          shown.pageDependent = std::make_shared<PageOfPages>();
          shown.text = shown.pageDependent->Show({1, 1});
        }
      instance.objects.push_back(std::move(shown));
    }
    sink.BeginSection(instance);
    for (const auto& [index, inner] : fake.subreports) {
      const auto& sub = static_cast<const InHouseSubreportObject&>(section.Object(index));
      engine::SubreportStart start{&sub, index, {}};
      sink.BeginSubreport(start);
      StreamFake(sub.Embedded(), inner, sink, depth + 1);
      sink.EndSubreport(start);
    }
    sink.EndSection(instance);
  }
  sink.EndReport({&report, depth, 0});
}

RunFunction FakeRun(const InHouseReport& report, std::vector<FakeInstance> instances) {
  return [&report, instances](engine::RunSink& sink) { StreamFake(report, instances, sink); };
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
