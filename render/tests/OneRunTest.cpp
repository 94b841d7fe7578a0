// Several outputs on one command line: the streamed outputs share the run of
// the first page output, or one run of their own. The data source's trace
// of the statements the driver ran counts the runs.
#include <gtest/gtest.h>

#include <fstream>

#include "RenderTestSupport.h"

namespace velmora::render::test {
namespace {

namespace fs = std::filesystem;
using engine::test::ReadWhole;
using engine::test::SalesDatabase;

fs::path countedReport() {
  return SavedReport("counted.rpt", [](ReportBuilder& b, designer::DatabaseTable& t) {
    b.ShowField("D", "id", b.FieldOf(t, "id"));
    b.ShowField("D", "region", b.FieldOf(t, "region"));
  });
}

// How often the report's query reached the database when velmora-render ran
// with args, the data source tracing every statement.
int queriesOf(const std::vector<std::string>& args, const fs::path& folder) {
  const fs::path trace = folder / "trace.txt";
  fs::remove(trace);
  const fs::path ini = folder / "odbc.ini";
  std::ofstream(ini) << ReadWhole(fs::path(std::getenv("ODBCINI"))) << "Tracefile=" << trace.string() << "\n";
  const auto o = Render(args, "LC_ALL=C.UTF-8 ODBCINI=" + engine::test::ShellQuoted(ini.string()));
  EXPECT_EQ(o.status, 0) << o.err;
  const std::string text = ReadWhole(trace);
  int queries = 0;
  for (auto at = text.find("FROM \"Sales\""); at != std::string::npos; at = text.find("FROM \"Sales\"", at + 1))
    ++queries;
  return queries;
}

TEST(OneRun, StreamedOutputsShareOneRun) {
  const fs::path report = countedReport();
  const fs::path folder = FreshFolder("one-run");
  const int alone = queriesOf({"--csv", (folder / "a.csv").string(), report.string()}, folder);
  ASSERT_GT(alone, 0) << "the trace shows no query of the report";
  EXPECT_EQ(queriesOf({"--csv", (folder / "a.csv").string(), "--text", "--csv", (folder / "b.csv").string(),
                       report.string()},
                      folder),
            alone);
  EXPECT_EQ(ReadWhole(folder / "a.csv"), ReadWhole(folder / "b.csv"));
}

#ifdef VELMORA_RENDER_PAGES
TEST(OneRun, StreamedOutputsRideOnThePdfRun) {
  const fs::path report = countedReport();
  const fs::path folder = FreshFolder("one-run-pdf");
  const int pdfAlone = queriesOf({"-o", (folder / "a.pdf").string(), report.string()}, folder);
  ASSERT_GT(pdfAlone, 0);
  const fs::path csv = folder / "a.csv";
  EXPECT_EQ(queriesOf({"--text", "-o", (folder / "b.pdf").string(), "--csv", csv.string(), report.string()}, folder),
            pdfAlone);
  EXPECT_EQ(ReadWhole(csv).substr(0, 14), "id,region\r\n1,S");
  // The workbook and the flowing web page ride along too, and so does the
  // web page of the pages as the first page output.
  EXPECT_EQ(queriesOf({"-o", (folder / "e.pdf").string(), "--xlsx", (folder / "e.xlsx").string(), "--html-flow",
                       (folder / "e.html").string(), "--csv", csv.string(), report.string()},
                      folder),
            pdfAlone);
  EXPECT_EQ(queriesOf({"--html", (folder / "f.html").string(), "--xlsx", (folder / "f.xlsx").string(), report.string()},
                      folder),
            pdfAlone);
  EXPECT_TRUE(fs::exists(folder / "e.xlsx") && fs::exists(folder / "e.html") && fs::exists(folder / "f.xlsx") &&
              fs::exists(folder / "f.html"));
  // Two page outputs each run the report; the streamed ones add no run.
  const int both = queriesOf({"-o", (folder / "c.pdf").string(), "--png", folder.string(), report.string()}, folder);
  EXPECT_GT(both, pdfAlone) << "the trace counts runs";
  EXPECT_EQ(queriesOf({"-o", (folder / "d.pdf").string(), "--png", folder.string(), "--csv", csv.string(), "--text",
                       report.string()},
                      folder),
            both);
}
#endif

}  // namespace
}  // namespace velmora::render::test
