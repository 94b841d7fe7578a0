// A render reads each data source through one connection: the designer's
// catalogue reading the tables' columns and the engine's queries of the
// report and its subreports share the pooled connection of the data source
// and user.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/tests/EngineTestSupport.h"
#include "odbc/ConnectionPool.h"

namespace velmora::engine::test {
namespace {

namespace fs = std::filesystem;

// Saves a Sales report showing a Lines subreport linked on the sale, both
// reading the sales data source as userId; returns the main report file.
fs::path saveReportWithSubreport(const fs::path& folder, const std::string& userId) {
  ReportBuilder sub;
  auto& lines = sub.Attach("Lines");
  sub.ShowField("D", "item", sub.FieldOf(lines, "item"));
  const fs::path subPath = folder / "Lines.rpt";
  sub.report->Save(fromUtf8(subPath.string()), designer::kSaveOptionCurrentFormat);

  ReportBuilder main;
  auto& sales = main.Attach("Sales");
  main.ShowField("D", "id", main.FieldOf(sales, "id"));
  auto& object = main.report->Sections().Item(u"D").AddSubreportObject(fromUtf8(subPath.string()), 0, 300);
  object.SetName(u"subLines");
  auto& embeddedLines = main.report->OpenSubreport(u"Lines").Database().Tables().At(0);
  object.Links().Add(main.FieldOf(sales, "id"), main.FieldOf(embeddedLines, "sale_id"));
  const fs::path mainPath = folder / "SalesAndLines.rpt";
  main.report->Save(fromUtf8(mainPath.string()), designer::kSaveOptionCurrentFormat);

  // Every table of the file, the embedded subreport's too, names the user:
  // the pool has no connection for it before the run.
  std::ifstream in(mainPath);
  nlohmann::json j = nlohmann::json::parse(in);
  in.close();
  int renamed = 0;
  std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& node) {
    if (node.is_object()) {
      for (auto& [key, value] : node.items()) {
        if (key == "userId") {
          value = userId;
          ++renamed;
        } else {
          walk(value);
        }
      }
    } else if (node.is_array()) {
      for (auto& element : node) walk(element);
    }
  };
  walk(j);
  EXPECT_EQ(renamed, 2) << "tables naming a user ID in the saved file";
  std::ofstream(mainPath) << j.dump(1);
  return mainPath;
}

TEST(OneConnection, ReportWithSubreportOnOneDataSourceOpensOneConnection) {
  const fs::path folder = SalesDatabase::Get().folder() / "one-connection";
  fs::create_directories(folder);
  // SQLite takes any user ID; one that no other test names gives a key of
  // its own in the pool.
  const auto report = LoadReport(fromUtf8(saveReportWithSubreport(folder, "one-connection-reader").string()));
  auto& pool = velmora::odbc::ConnectionPool::Instance();

  const std::size_t before = pool.ConnectionsOpened();
  const KeepingSink run = RunKeeping(*report);
  EXPECT_EQ(pool.ConnectionsOpened() - before, 1u);
  EXPECT_TRUE(run.warnings.empty());
  EXPECT_EQ(run.subreportRuns, 48);
  const auto lines = QueryColumn(SalesDatabase::Get().path(), "SELECT item FROM Lines ORDER BY id");
  const auto shown = run.named("D", 1);
  ASSERT_EQ(shown.size(), lines.size());

  // The next run of the process finds the connection in the pool.
  RunKeeping(*report);
  EXPECT_EQ(pool.ConnectionsOpened() - before, 1u);
}

}  // namespace
}  // namespace velmora::engine::test
