#include "pages/PageRun.h"

#include <malloc.h>

#include "engine/DateSerial.h"
#include "pages/BlockBuilder.h"
#include "pages/Paginator.h"

namespace velmora::pages {

using designer::inhouse::InHouseReport;
using designer::inhouse::InHouseSection;
using designer::inhouse::InHouseSubreportObject;
using designer::inhouse::ObjectKind;

namespace {

const InHouseSection* sectionNamed(const InHouseReport& report, TextView name) {
  const auto& list = report.SectionListImpl();
  const std::size_t index = list.IndexOf(name);
  return index < list.Count() ? &list.Section(index) : nullptr;
}

bool mentionsPageCount(const InHouseReport& report) {
  const auto& formulas = report.FormulaListImpl();
  for (std::size_t i = 0; i < formulas.Count(); ++i)
    if (findIgnoreCase(formulas.Formula(i).FormulaText(), u"TotalPageCount") != Text::npos) return true;
  const auto& sections = report.SectionListImpl();
  for (std::size_t s = 0; s < sections.Count(); ++s) {
    const InHouseSection& section = sections.Section(s);
    for (std::size_t o = 0; o < section.ObjectCount(); ++o)
      if (section.Object(o).Kind() == ObjectKind::Subreport &&
          mentionsPageCount(static_cast<const InHouseSubreportObject&>(section.Object(o)).Embedded()))
        return true;
  }
  return false;
}

// The page footer as it prints when it shows no field: from its definition.
std::optional<Block> footerFromDefinition(const InHouseReport& report, std::int64_t width) {
  const InHouseSection* pf = sectionNamed(report, u"PF");
  if (!pf || pf->Settings().suppress) return std::nullopt;
  engine::SectionInstance instance;
  instance.kind = engine::SectionKind::PageFooter;
  instance.name = u"PF";
  instance.definition = pf;
  instance.report = &report;
  for (std::size_t o = 0; o < pf->ObjectCount(); ++o) {
    engine::ShownObject shown;
    shown.definition = &pf->Object(o);
    if (pf->Object(o).Kind() == ObjectKind::Text)
      shown.text = static_cast<const designer::inhouse::InHouseTextObject&>(pf->Object(o)).TextValue();
    instance.objects.push_back(std::move(shown));
  }
  return BlockBuilder::Lay(instance, width, {});
}

std::int64_t footerHeight(const InHouseReport& report) {
  const InHouseSection* pf = sectionNamed(report, u"PF");
  return pf && !pf->Settings().suppress ? pf->Settings().height : 0;
}

}  // namespace

bool NeedsCountingPass(const InHouseReport& report) {
  if (mentionsPageCount(report)) return true;
  const InHouseSection* pf = sectionNamed(report, u"PF");
  if (!pf || pf->Settings().suppress) return false;
  for (std::size_t o = 0; o < pf->ObjectCount(); ++o) {
    const auto kind = pf->Object(o).Kind();
    if ((kind == ObjectKind::Field || kind == ObjectKind::Subreport) && !pf->Object(o).Common().suppress) return true;
  }
  return false;
}

PageRunResult RenderPages(const InHouseReport& report, const PageGeometry& geometry, const RunFunction& run,
                          PageTarget& target) {
  PageRunResult result;
  const std::int64_t reserved = footerHeight(report);
  std::optional<Block> footer;
  int total = 0;
  if (NeedsCountingPass(report)) {
    Paginator paginator(geometry, nullptr, reserved, std::nullopt, 0);
    BlockBuilder builder(geometry.bodyWidth,
                         [&](const engine::SectionInstance& i, Block b) { paginator.Place(i, std::move(b)); });
    run(builder);
    paginator.Finish();
    total = paginator.Pages();
    footer = paginator.DeliveredFooter();
    ++result.passes;
  } else {
    footer = footerFromDefinition(report, geometry.bodyWidth);
  }
  Paginator paginator(geometry, &target, reserved, std::move(footer), total);
  BlockBuilder builder(geometry.bodyWidth,
                       [&](const engine::SectionInstance& i, Block b) { paginator.Place(i, std::move(b)); });
  run(builder);
  paginator.Finish();
  ++result.passes;
  result.pages = paginator.Pages();
  return result;
}

void KeepFreedMemory() {
  // The writer's buffers are 10 MiB each: blocks up to 32 MiB come from the
  // heap, not from a mapping of their own, and up to 64 MiB of free memory
  // stays at the top of the heap for the next page.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, 1 << 20);
}

RunFunction EngineRun(const InHouseReport& report, engine::RunOptions options,
                      std::function<void(const engine::RunWarning&)> warn) {
  if (!options.now) options.now = engine::NowSerial();
  auto passes = std::make_shared<int>(0);
  return [&report, options, warn, passes](engine::RunSink& sink) {
    // Warnings of the first pass only: the second would repeat them.
    class Forward : public engine::RunSink {
     public:
      Forward(engine::RunSink& inner, const std::function<void(const engine::RunWarning&)>* warn)
          : inner_(inner), warn_(warn) {}
      void BeginReport(const engine::ReportStart& s) override { inner_.BeginReport(s); }
      void BeginSection(const engine::SectionInstance& s) override { inner_.BeginSection(s); }
      void BeginSubreport(const engine::SubreportStart& s) override { inner_.BeginSubreport(s); }
      void EndSubreport(const engine::SubreportStart& s) override { inner_.EndSubreport(s); }
      void EndSection(const engine::SectionInstance& s) override { inner_.EndSection(s); }
      void EndReport(const engine::ReportEnd& e) override { inner_.EndReport(e); }
      void Warning(const engine::RunWarning& w) override {
        if (warn_ && *warn_) (*warn_)(w);
      }

     private:
      engine::RunSink& inner_;
      const std::function<void(const engine::RunWarning&)>* warn_;
    };
    Forward forward(sink, (*passes)++ == 0 ? &warn : nullptr);
    engine::RunReport(report, options, forward);
  };
}

}  // namespace velmora::pages
