#include "pages/tests/PagesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "designer/inhouse/Fields.h"
#include "pages/PdfTarget.h"
#include "pages/PngTarget.h"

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

std::vector<Word> PdfText::Find(const std::string& text) const {
  std::vector<Word> found;
  for (const Word& w : words)
    if (w.text == text) found.push_back(w);
  return found;
}

std::string PdfText::PageText(int page) const {
  std::string joined;
  for (const Word& w : words)
    if (w.page == page) joined += (joined.empty() ? "" : " ") + w.text;
  return joined;
}

PdfText ReadPdf(const std::string& path) {
  PdfText result;
  const std::string command = "pdftotext -bbox '" + path + "' - 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run pdftotext";
    return result;
  }
  std::string out;
  char buffer[65536];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::size_t pos = 0;
  int page = 0;
  for (;;) {
    const std::size_t nextPage = out.find("<page ", pos);
    const std::size_t nextWord = out.find("<word ", pos);
    if (nextPage == std::string::npos && nextWord == std::string::npos) break;
    if (nextPage != std::string::npos && (nextWord == std::string::npos || nextPage < nextWord)) {
      ++page;
      pos = nextPage + 1;
      continue;
    }
    const std::size_t end = out.find("</word>", nextWord);
    std::smatch m;
    const std::string line = out.substr(nextWord, end + 7 - nextWord);
    if (std::regex_match(line, m, word))
      result.words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    pos = end;
  }
  result.pages = page;
  return result;
}

std::string RenderPdf(const InHouseReport& report, const RunFunction& run, const std::filesystem::path& dir,
                      Paper paper, Notes* notes) {
  const PageGeometry geometry = ComputeGeometry(report.Settings(), paper);
  const std::string path = (dir / "out.pdf").string();
  Notes own;
  PdfTarget target(QString::fromStdString(path), geometry, QStringLiteral("Test"));
  RenderPages(report, geometry, run, target, notes ? *notes : own);
  target.Commit();
  return path;
}

QImage RenderImage(const InHouseReport& report, const RunFunction& run, const std::filesystem::path& dir, int dpi,
                   int page, Notes* notes) {
  const PageGeometry geometry = ComputeGeometry(report.Settings(), Paper::Letter);
  Notes own;
  PngTarget target(QString::fromStdString(dir.string()), geometry, dpi);
  RenderPages(report, geometry, run, target, notes ? *notes : own);
  return QImage(target.PagePath(page));
}

}  // namespace velmora::pages::test
