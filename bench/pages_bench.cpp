// The page layout and PDF writer against their floor.
//
//   pages_bench REPORT.rpt OUT.pdf            lay the report out and write it (engine, layout, PDF)
//   pages_bench REPORT.rpt OUT.pdf --floor    the floor: the same pages drawn again with QPdfWriter
//
// The floor records every page's display list (the same texts with their
// fonts, lines, boxes and pictures at the same places, page numbers already
// filled in), untimed, then times only painting them onto a QPdfWriter with
// the same drawing code: what a PDF of those pages costs with no engine or
// layout work.
// Prints pages, CPU and wall seconds, pages per CPU second and the peak memory of the process.
// bench/run-pages-bench.sh runs both in one go and prints the ratio.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>

#include "engine/ReportRun.h"
#include "pages/PageRun.h"
#include "pages/qt/DisplayListPainter.h"
#include "pages/qt/PdfTarget.h"

using namespace velmora;
using namespace velmora::pages;

namespace {

// CPU seconds of this process: steadier than the wall clock on a shared machine.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Keeps every page's display list, its fonts and pictures resolved as the PDF target does.
class RecordingTarget final : public PageTarget {
 public:
  explicit RecordingTarget(Notes& notes) : resolver_(notes) {}
  void Page(int, const DisplayPage& page) override { pages.push_back(page); }
  ContentResolver* Resolver() override { return &resolver_; }
  std::vector<DisplayPage> pages;

 private:
  DisplayListPainter resolver_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: pages_bench REPORT.rpt OUT.pdf [--floor]\n";
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QApplication app(argc, argv);
  // As velmora-render does.
  KeepFreedMemory();
  const bool floor = argc > 3 && std::strcmp(argv[3], "--floor") == 0;
  try {
    auto report = engine::LoadReport(fromUtf8(argv[1]));
    const PageGeometry geometry = ComputeGeometry(report->settings, Paper::Letter);
    Notes notes;
    engine::RunOptions options;
    options.password = u"";
    const RunFunction run = EngineRun(*report, options, {});
    using Clock = std::chrono::steady_clock;
    int pages = 0;
    double seconds = 0, cpu = 0;
    if (!floor) {
      const auto start = Clock::now();
      const double cpuStart = cpuSeconds();
      PdfTarget target(QString::fromUtf8(argv[2]), geometry, QStringLiteral("bench"), notes);
      pages = RenderPages(*report, geometry, run, target).pages;
      target.Commit();
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      cpu = cpuSeconds() - cpuStart;
    } else {
      RecordingTarget recorder(notes);
      pages = RenderPages(*report, geometry, run, recorder).pages;
      const auto start = Clock::now();
      const double cpuStart = cpuSeconds();
      QPdfWriter writer(QString::fromUtf8(argv[2]));
      writer.setPageLayout(QPageLayout(PageSizeOf(geometry), QPageLayout::Portrait, QMarginsF()));
      writer.setResolution(1440);
      DisplayListPainter drawer(notes);
      QPainter painter(&writer);
      for (std::size_t page = 0; page < recorder.pages.size(); ++page) {
        if (page > 0) writer.newPage();
        drawer.Paint(painter, recorder.pages[page]);
      }
      painter.end();
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      cpu = cpuSeconds() - cpuStart;
    }
    std::printf("%s pages=%d cpu_seconds=%.3f pages_per_cpu_second=%.1f wall_seconds=%.3f peak_mb=%.1f\n",
                floor ? "floor" : "render", pages, cpu, pages / cpu, seconds, peakKilobytes() / 1024.0);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "pages_bench: " << e.what() << '\n';
    return 1;
  }
}
