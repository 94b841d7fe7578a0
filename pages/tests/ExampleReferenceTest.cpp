// Every example report, converted from its layout and run against the sample
// database, drawn at 48 dpi and compared page by page with the reference
// images in pages/tests/reference/ (a few stray pixels allowed: antialiasing).
//
// After an intended change of the pages, write new references with
//   VELMORA_UPDATE_REFERENCES=1 build/pages/tests/velmora_pages_example_tests
// (scripts/update-page-references.sh does the build and this in one go).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QImage>

#include "testing/qt/ImageDifference.h"
#include "engine/ReportRun.h"
#include "pages/PageRun.h"
#include "pages/qt/PngTarget.h"
#include "testing/TestDataSource.h"

namespace velmora::pages::test {
namespace {

namespace fs = std::filesystem;

constexpr int kDpi = 48;
// The moment the reports see as now: 15 January 2024, noon (an Access date serial).
constexpr double kNow = 45306.5;
// A pixel differs when one of its channels is off by more than this...
constexpr int kChannelTolerance = 64;
// ...and a page matches when at most this share of its pixels differ.
constexpr double kPixelShare = 0.002;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double difference(const QImage& a, const QImage& b) {
  return velmora::testing::DifferingPixelShare(a, b, kChannelTolerance);
}

TEST(ExampleReferenceTest, EveryExampleReportDrawsAsItsReference) {
  // The environment's folder, else the one this test was built from.
  const char* sourceDir = std::getenv("VELMORA_SOURCE_DIR");
  if (!sourceDir) sourceDir = VELMORA_BUILT_FROM;
  const fs::path source(sourceDir);
  const fs::path references = source / "pages" / "tests" / "reference";
  const bool update = std::getenv("VELMORA_UPDATE_REFERENCES") != nullptr;
  setenv("LC_ALL", "C.UTF-8", 1);

  // The examples converted in a folder of their own (the converter may delete its inputs).
  velmora::testing::TempDir dir;
  velmora::testing::SqliteDataSource northwind(dir, "Northwind", readFile(source / "examples" / "northwind.sql"));
  for (const auto& entry : fs::directory_iterator(source / "examples"))
    if (entry.path().extension() == ".lyt" || entry.path().filename() == "logo.bmp" ||
        entry.path().filename() == "reports.txt")
      fs::copy_file(entry.path(), dir.path() / entry.path().filename());
  const std::string command = "cd '" + dir.path().string() + "' && VELMORA_UI=console XDG_CONFIG_HOME='" +
                              dir.path().string() + "' '" VELMORA_CONVERTER "' reports.txt >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);

  std::istringstream list(readFile(source / "examples" / "reports.txt"));
  std::string layout;
  int reports = 0;
  while (std::getline(list, layout)) {
    if (layout.empty()) continue;
    const std::string name = fs::path(layout).stem().string();
    SCOPED_TRACE(name);
    const fs::path rpt = dir.path() / (name + ".rpt");
    ASSERT_TRUE(fs::exists(rpt));
    auto report = engine::LoadReport(fromUtf8(rpt.string()));
    const PageGeometry geometry = ComputeGeometry(report->settings, Paper::Letter);
    const fs::path pages = dir.path() / name;
    fs::create_directory(pages);
    engine::RunOptions options;
    options.now = kNow;
    options.password = u"";
    std::vector<std::string> warnings;
    Notes notes;
    PngTarget target(QString::fromStdString(pages.string()), geometry, kDpi, notes);
    const PageRunResult result = RenderPages(
        *report, geometry,
        EngineRun(*report, options, [&](const engine::RunWarning& w) { warnings.push_back(toUtf8(w.message)); }),
        target);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ++reports;
    for (int page = 1; page <= result.pages; ++page) {
      SCOPED_TRACE(page);
      const QImage drawn(target.PagePath(page));
      const QString file =
          QString::fromStdString((references / name).string()) + QStringLiteral("-page-%1.png").arg(page);
      if (update) {
        fs::create_directories(references);
        ASSERT_TRUE(drawn.save(file));
        continue;
      }
      const QImage reference(file);
      ASSERT_FALSE(reference.isNull()) << "no reference " << file.toStdString();
      EXPECT_LE(difference(drawn, reference), kPixelShare) << file.toStdString();
    }
    if (!update) {
      // No reference left over for a page the report no longer has.
      const QString next =
          QString::fromStdString((references / name).string()) + QStringLiteral("-page-%1.png").arg(result.pages + 1);
      EXPECT_FALSE(QImage(next).width() > 0) << "the report printed fewer pages than its references";
    }
  }
  EXPECT_EQ(reports, 6);
}

}  // namespace
}  // namespace velmora::pages::test
