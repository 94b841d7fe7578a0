// Placeholder run: every section once with its text objects, no data. Replaced by the real engine.
#include "designer/inhouse/ReportFile.h"
#include "engine/ReportRun.h"

namespace velmora::engine {

using namespace designer::inhouse;

std::unique_ptr<InHouseReport> LoadReport(const Text& path) { return LoadReportFile(path); }

void RunReport(const InHouseReport& report, const RunOptions&, RunSink& sink) {
  sink.BeginReport({&report, report.ReportTitle(), 0});
  const auto& sections = report.SectionListImpl();
  for (std::size_t i = 0; i < sections.Count(); ++i) {
    const InHouseSection& s = sections.Section(i);
    SectionInstance inst;
    inst.name = s.Name();
    inst.definition = &s;
    inst.report = &report;
    for (std::size_t k = 0; k < s.ObjectCount(); ++k) {
      ShownObject o;
      o.definition = &s.Object(k);
      inst.objects.push_back(o);
    }
    sink.BeginSection(inst);
    sink.EndSection(inst);
  }
  sink.EndReport({&report, 0, 0});
}

}  // namespace velmora::engine
