#include "pages/PageRun.h"

#include <malloc.h>

#include "engine/DateSerial.h"
#include "pages/BlockBuilder.h"
#include "pages/Paginator.h"

namespace velmora::pages {

using rpt::ObjectKind;

namespace {

const rpt::Section* pageFooterOf(const rpt::Report& report) {
  for (const rpt::Section& s : report.sections)
    if (s.kind == rpt::SectionKind::PageFooter) return &s;
  return nullptr;
}

bool mentionsPageCount(const rpt::Report& report) {
  for (const rpt::NamedText& f : report.formulas)
    if (findIgnoreCase(f.text, u"TotalPageCount") != Text::npos) return true;
  for (const rpt::Section& section : report.sections)
    for (const rpt::Object& o : section.objects)
      if (o.kind == ObjectKind::Subreport && mentionsPageCount(*o.embedded)) return true;
  return false;
}

// The page footer as it prints when it shows no field: from its definition.
std::optional<Block> footerFromDefinition(const rpt::Report& report, std::int64_t width, TextMeasure& measure) {
  const rpt::Section* pf = pageFooterOf(report);
  if (!pf || pf->settings.suppress) return std::nullopt;
  engine::SectionInstance instance;
  instance.kind = engine::SectionKind::PageFooter;
  instance.name = pf->name;
  instance.definition = pf;
  instance.report = &report;
  for (const rpt::Object& o : pf->objects) {
    engine::ShownObject shown;
    shown.definition = &o;
    if (o.kind == ObjectKind::Text) shown.text = o.text;
    instance.objects.push_back(std::move(shown));
  }
  return BlockBuilder::Lay(instance, width, {}, measure);
}

std::int64_t footerHeight(const rpt::Report& report) {
  const rpt::Section* pf = pageFooterOf(report);
  return pf && !pf->settings.suppress ? pf->settings.height : 0;
}

}  // namespace

bool NeedsCountingPass(const rpt::Report& report) {
  if (mentionsPageCount(report)) return true;
  const rpt::Section* pf = pageFooterOf(report);
  if (!pf || pf->settings.suppress) return false;
  for (const rpt::Object& o : pf->objects)
    if ((o.kind == ObjectKind::Field || o.kind == ObjectKind::Subreport) && !o.common.suppress) return true;
  return false;
}

PageRunResult RenderPages(const rpt::Report& report, const PageGeometry& geometry, const RunFunction& run,
                          PageTarget& target) {
  PageRunResult result;
  EstimatedTextMeasure estimate;
  TextMeasure& measure = target.Measure() ? *target.Measure() : estimate;
  const std::int64_t reserved = footerHeight(report);
  std::optional<Block> footer;
  int total = 0;
  if (NeedsCountingPass(report)) {
    Paginator paginator(geometry, nullptr, reserved, std::nullopt, 0);
    paginator.SetColumns(ColumnLayoutOf(report.settings));
    BlockBuilder builder(geometry.bodyWidth,
                         [&](const engine::SectionInstance& i, Block b) { paginator.Place(i, std::move(b)); }, measure);
    run(builder);
    paginator.Finish();
    total = paginator.Pages();
    footer = paginator.DeliveredFooter();
    ++result.passes;
  } else {
    footer = footerFromDefinition(report, geometry.bodyWidth, measure);
  }
  Paginator paginator(geometry, &target, reserved, std::move(footer), total);
  paginator.SetColumns(ColumnLayoutOf(report.settings));
  BlockBuilder builder(geometry.bodyWidth,
                       [&](const engine::SectionInstance& i, Block b) { paginator.Place(i, std::move(b)); }, measure);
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

RunFunction EngineRun(const rpt::Report& report, engine::RunOptions options,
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
