// The page layout and PDF writer against their floor.
//
//   pages_bench REPORT.rpt OUT.pdf            lay the report out and write it (engine, layout, PDF)
//   pages_bench REPORT.rpt OUT.pdf --floor    the floor: the same pages drawn again with QPdfWriter
//
// The floor records every item the layout places on every page (the same
// texts with their fonts, lines, boxes and pictures at the same places, page
// numbers already filled in), untimed, then times only drawing them onto a
// QPdfWriter with the same drawing code: what a PDF of those pages costs
// with no engine or layout work.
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
#include <QPicture>

#include "designer/inhouse/ReportFile.h"
#include "engine/ReportRun.h"
#include "pages/PageRun.h"
#include "pages/ItemPainter.h"
#include "pages/PdfTarget.h"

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

struct Placed {
  int page;
  Item item;
  std::int64_t dx, dy;
  Rect64 visible;
};

// Records what the layout draws, and the page each item is on.
class RecordingPainter final : public ItemPainter {
 public:
  using ItemPainter::ItemPainter;
  void Draw(QPainter&, const Item& item, std::int64_t dx, std::int64_t dy, const Rect64& visible,
            const engine::PageContext& page) override {
    Placed placed{int(page.pageNumber), item, dx, dy, visible};
    if (item.pageDependent) {
      placed.item.text = QString::fromStdU16String(item.pageDependent->Show(page));
      placed.item.pageDependent.reset();
    }
    items.push_back(std::move(placed));
  }
  std::vector<Placed> items;
};

// Pages that are begun and ended on a picture nobody keeps.
class DiscardingTarget final : public PageTarget {
 public:
  QPainter* BeginPage(int) override {
    picture_ = QPicture();
    painter_.begin(&picture_);
    return &painter_;
  }
  void EndPage() override { painter_.end(); }

 private:
  QPicture picture_;
  QPainter painter_;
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
    const PageGeometry geometry = ComputeGeometry(report->Settings(), Paper::Letter);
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
      PdfTarget target(QString::fromUtf8(argv[2]), geometry, QStringLiteral("bench"));
      pages = RenderPages(*report, geometry, run, target, notes).pages;
      target.Commit();
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      cpu = cpuSeconds() - cpuStart;
    } else {
      RecordingPainter recorder(notes);
      DiscardingTarget discard;
      pages = RenderPages(*report, geometry, run, discard, notes, &recorder).pages;
      const auto start = Clock::now();
      const double cpuStart = cpuSeconds();
      QPdfWriter writer(QString::fromUtf8(argv[2]));
      writer.setPageLayout(QPageLayout(PageSizeOf(geometry), QPageLayout::Portrait, QMarginsF()));
      writer.setResolution(1440);
      ItemPainter drawer(notes);
      QPainter painter(&writer);
      int page = 1;
      for (const Placed& placed : recorder.items) {
        for (; page < placed.page; ++page) writer.newPage();
        drawer.Draw(painter, placed.item, placed.dx, placed.dy, placed.visible, {placed.page, pages});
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
