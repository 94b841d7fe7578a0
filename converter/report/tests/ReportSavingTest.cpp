// Saving reports under their safe names, and a failed save retried at the
// next report block.
#include "converter/report/ReportSaving.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "converter/report/ReportCreation.h"
#include "testing/ReportFixtures.h"

namespace velmora {
namespace {

using testing::ReportRun;

// The smallest set of properties these tests create a report from: one table and no data source.
// The title comes from the name given to CreateCrReport.
PropertySet OrdersReport() {
  PropertySet set;
  set.add(u"RecordSource", u"Orders");
  return set;
}

// Follows a successful save to its end. In the name, each blank between words, the ": " and the "
// (" become one underscore each, and the closing ")" leaves the one before ".rpt".
TEST(SaveCrReportTest, SavesUnderTheSafeNameAndEndsTheReport) {
  ReportRun run;
  CreateCrReport(run.ctx, u"Sales by Year: 2004 (draft)", OrdersReport());
  SaveCrReport(run.ctx);
  const Text path = run.ctx.Settings().outputFolder + u"Sales_by_Year_2004_draft_.rpt";
  // The output folder and the file name are joined as plain text, so the folder setting has to end
  // with its separator.
  EXPECT_EQ(run.world.savedPaths, (std::vector<Text>{path}));
  EXPECT_EQ(run.world.saveOptions, (std::vector<int>{2048}));
  EXPECT_TRUE(std::filesystem::is_regular_file(toUtf8(path)));
  EXPECT_FALSE(run.ctx.Report().currentReport);

  // The first save ended the report, so a second call must do nothing and not write the file
  // again.
  SaveCrReport(run.ctx);  // nothing current: nothing saved
  EXPECT_EQ(run.world.savedPaths.size(), 1u);
}

TEST(SaveCrReportTest, AFailedSaveIsLoggedAndRetriedAtTheNextReportBlock) {
  ReportRun run;
  const std::filesystem::path blocked = run.dir.path() / "Blocked_Report.rpt";
  // A folder at the target path makes the save fail while the output folder itself stays usable.
  std::filesystem::create_directory(blocked);

  CreateCrReport(run.ctx, u"Blocked Report", OrdersReport());
  SaveCrReport(run.ctx);
  ASSERT_TRUE(run.ctx.Report().currentReport);  // stays current
  // The designer's message is followed directly, without a blank, by its source name and error
  // number in parentheses.
  const std::string failure = "error: saving report Blocked Report: Cannot write report file " +
                              blocked.string() + "(Velmora Report Designer:-2147192821)";
  EXPECT_EQ(run.LogLines().back(), failure);

  // The next report block saves it again first, under its own name.
  std::filesystem::remove(blocked);
  // The order inside this call matters: the pending report is saved before the new one takes its
  // place as the current report.
  CreateCrReport(run.ctx, u"Next", OrdersReport());
  EXPECT_TRUE(std::filesystem::is_regular_file(blocked));
  EXPECT_EQ(run.Report().title, u"Next");
  // The creation line of Next is the last one, so the retry added no failure after it.
  EXPECT_EQ(run.LogLines().back(), "Creating Report Next...");
}

// Here the cause of the failure stays, so the retry fails as well. The four lines are the creation
// of Lost, its failure, the same failure from the retry, and the creation of Next: a report that
// cannot be saved does not stop the following one.
TEST(SaveCrReportTest, ASecondFailureLogsASecondLine) {
  ReportRun run;
  // The folder does not exist. The slash is added by hand because the file name is appended to
  // this setting as it is.
  run.ctx.Settings().outputFolder = fromUtf8((run.dir.path() / "missing-folder").string() + "/");
  CreateCrReport(run.ctx, u"Lost", OrdersReport());
  SaveCrReport(run.ctx);
  CreateCrReport(run.ctx, u"Next", OrdersReport());
  const auto lines = run.LogLines();
  ASSERT_EQ(lines.size(), 4u);
  const std::string failure = "error: saving report Lost: Cannot write report file " +
                              (run.dir.path() / "missing-folder" / "Lost.rpt").string() +
                              "(Velmora Report Designer:-2147192821)";
  EXPECT_EQ(lines[1], failure);
  EXPECT_EQ(lines[2], failure);
  EXPECT_EQ(lines[3], "Creating Report Next...");
  // Failed attempts leave no entry here, so the list stays empty after two tries.
  EXPECT_TRUE(run.world.savedPaths.empty());
}

}  // namespace
}  // namespace velmora
