// The page outputs of velmora-render: a PDF file (-o), PNG files (--png), a
// web page of the pages (--html) and the preview window (--preview), with
// the settings --paper, --dpi and --pdf-a. -o, --png and --html carry
// riders: the streamed outputs of the same command line are fed from their
// first run.
#include <cstdlib>
#include <iostream>
#include <memory>

#include <QApplication>

#include "pages/PageGeometry.h"
#include "pages/PageRun.h"
#include "pages/PagesError.h"
#include "pages/qt/PdfTarget.h"
#include "pages/qt/PngTarget.h"
#include "pages/qt/PresentMoment.h"
#include "pages/qt/Preview.h"
#include "render/FanOutSink.h"
#include "render/HtmlPages.h"
#include "render/ProcessLocale.h"
#include "render/RenderOutput.h"

namespace velmora::render {

namespace {

using namespace velmora::pages;

bool haveDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return std::string(platform) != "offscreen" && std::string(platform) != "minimal";
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Qt's fonts and painters need an application object. Without a display the
// pages are drawn on the offscreen platform.
void ensureApplication() {
  if (QCoreApplication::instance()) return;
  // Qt's own warnings (a missing runtime folder, a picture decoder's
  // complaint) are not the user's business: the notes say what matters.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << "velmora-render: " << message.toStdString() << '\n';
  });
  if (!haveDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "velmora-render";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  // Qt set the environment's locale whole; the process keeps its own.
  SetProcessLocale();
  KeepFreedMemory();
}

PageGeometry geometryOf(const RenderJob& job) {
  auto it = job.settings.find("--paper");
  // --paper first, then the report's own sheet, then the locale's paper.
  if (it != job.settings.end()) return ComputeGeometry(job.report->settings, ParsePaper(it->second));
  return ComputeReportGeometry(job.report->settings, LocalePaper(PaperLocaleFromEnvironment()));
}

int dpiOf(const RenderJob& job) {
  auto it = job.settings.find("--dpi");
  if (it == job.settings.end()) return 96;
  char* end = nullptr;
  const long dpi = std::strtol(it->second.c_str(), &end, 10);
  if (it->second.empty() || *end != '\0' || dpi < 10 || dpi > 1200)
    throw PagesError(pages_errnum::kBadDpi, u"--dpi takes a whole number from 10 to 1200, not \"" +
                                                fromUtf8(it->second) + u"\"");
  return int(dpi);
}

Notes notesFor(const RenderJob& job) {
  std::ostream* err = job.err;
  return Notes([err](const std::string& line) { *err << "velmora-render: note: " << line << '\n'; });
}

// The engine's run at the moment given by --now, else the present one;
// warnings are printed and counted into warnings. The first run also feeds
// job.riders, when set.
RunFunction runFor(const RenderJob& job, std::shared_ptr<int> warnings) {
  std::ostream* err = job.err;
  RunOptions options = job.options;
  if (!options.now) options.now = PresentMomentSerial();
  RunFunction run = EngineRun(*job.report, options, [err, warnings](const RunWarning& w) {
    PrintWarning(*err, w);
    ++*warnings;
  });
  if (!job.riders) return run;
  auto riders = std::make_shared<engine::RunSink*>(job.riders);
  return [run, riders](engine::RunSink& sink) {
    engine::RunSink* along = *riders;
    if (!along) return run(sink);
    *riders = nullptr;
    FanOutSink both({&sink, along});
    run(both);
  };
}

QString titleOf(const RenderJob& job) {
  const Text title = job.report->settings.title;
  return title.empty() ? QString::fromStdString(job.reportPath) : QString::fromStdU16String(title);
}

}  // namespace

std::vector<RenderSetting> PageSettings() {
  return {
      {"--paper", "SIZE", "paper of -o, --png, --html, --preview and --xlsx: Letter, A4 or Legal (default: the report's own, else A4 outside the US and Canada)"},
      {"--dpi", "N", "resolution of --png, 10 to 1200 dots per inch (default 96)"},
      {"--pdf-a", "", "write -o as PDF/A-1b (fonts embedded, XMP metadata) for archiving"},
  };
}

RenderOutput PdfOutput() {
  return {"-o", "OUT.pdf", "write the report's pages to a PDF file",
          [](const RenderJob& job, const std::string& argument) {
            ensureApplication();
            const PageGeometry geometry = geometryOf(job);
            Notes notes = notesFor(job);
            auto warnings = std::make_shared<int>(0);
            PageRunResult result;
            PdfTarget target(QString::fromStdString(argument), geometry, titleOf(job), notes,
                             job.settings.count("--pdf-a") ? pages::PdfKind::ArchivalA1b : pages::PdfKind::Plain);
            result = RenderPages(*job.report, geometry, runFor(job, warnings), target);
            target.Commit();
            *job.err << "velmora-render: " << argument << ": " << result.pages
                     << (result.pages == 1 ? " page\n" : " pages\n");
            return *warnings ? kExitWithWarnings : kExitOk;
          },
          {},
          true};
}

RenderOutput PngOutput() {
  return {"--png", "DIR", "write each page as DIR/page-0001.png, page-0002.png, ...",
          [](const RenderJob& job, const std::string& argument) {
            ensureApplication();
            const PageGeometry geometry = geometryOf(job);
            Notes notes = notesFor(job);
            PngTarget target(QString::fromStdString(argument), geometry, dpiOf(job), notes);
            auto warnings = std::make_shared<int>(0);
            const PageRunResult result = RenderPages(*job.report, geometry, runFor(job, warnings), target);
            *job.err << "velmora-render: " << argument << ": " << result.pages
                     << (result.pages == 1 ? " page\n" : " pages\n");
            return *warnings ? kExitWithWarnings : kExitOk;
          },
          {},
          true};
}

RenderOutput HtmlOutput() {
  return {"--html", "OUT.html", "write the report's pages as one web page that looks like the PDF",
          [](const RenderJob& job, const std::string& argument) {
            ensureApplication();
            const PageGeometry geometry = geometryOf(job);
            Notes notes = notesFor(job);
            auto warnings = std::make_shared<int>(0);
            HtmlPagesTarget target(argument, geometry, titleOf(job).toStdU16String(), notes);
            const PageRunResult result = RenderPages(*job.report, geometry, runFor(job, warnings), target);
            target.Commit();
            *job.err << "velmora-render: " << argument << ": " << result.pages
                     << (result.pages == 1 ? " page\n" : " pages\n");
            return *warnings ? kExitWithWarnings : kExitOk;
          },
          {},
          true};
}

RenderOutput PreviewOutput() {
  return {"--preview", "", "show the pages in a preview window (zoom, pages, print)",
          [](const RenderJob& job, const std::string&) {
            if (!haveDisplay())
              throw PagesError(pages_errnum::kNoDisplay,
                               u"the preview needs a display (DISPLAY or WAYLAND_DISPLAY is not set)");
            ensureApplication();
            const PageGeometry geometry = geometryOf(job);
            Notes notes = notesFor(job);
            auto warnings = std::make_shared<int>(0);
            ShowPreview(*job.report, geometry, runFor(job, warnings), notes, titleOf(job));
            return *warnings ? kExitWithWarnings : kExitOk;
          },
          {},
          false};
}

}  // namespace velmora::render
