// A report block makes a new report: saving the one in progress, the page,
// the title, the per-report state and the data source.
#include "converter/report/ReportCreation.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/ReportFixtures.h"

namespace velmora {
namespace {

using testing::ReportRun;

// Takes the values as text, as a report block holds them, so that the tests cover the conversion
// to numbers and orientations as well.
PropertySet Properties(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  PropertySet set;
  for (const auto& [name, value] : pairs) set.add(T(name), T(value));
  return set;
}

TEST(CreateCrReportTest, SetsUpTheReportFromTheBlock) {
  ReportRun run;
  run.ctx.Settings().odbcDriverDll = u"p2sodbc.dll";
  CreateCrReport(run.ctx, u"Sales",
                 Properties({{"RecordSource", "Orders;"},
                             {"PaperOrientation", "landscape"},
                             {"LeftMargin", "1440.5"},
                             {"TopMargin", "1441.5"},
                             {"RightMargin", "wide"},
                             {"DataSource", " odbc:Northwind "}}));

  ASSERT_TRUE(run.ctx.Report().currentReport);
  auto& report = run.Report();
  // The default 0 is set first and the named orientation after it, so both calls are expected, in
  // this order.
  EXPECT_EQ(report.orientations, (std::vector<int>{0, 2}));
  // Halves are rounded to the even neighbour: 1440.5 goes down to 1440, while 1441.5 goes up to
  // 1442.
  EXPECT_EQ(report.leftMargin, 1440);
  EXPECT_EQ(report.topMargin, 1442);
  // Text that is not a number leaves the margin unset, just like the BottomMargin the block does
  // not have.
  EXPECT_FALSE(report.rightMargin.has_value());
  EXPECT_FALSE(report.bottomMargin.has_value());
  EXPECT_EQ(report.title, u"Sales");
  EXPECT_EQ(report.syntaxHistory, (std::vector<int>{1}));
  EXPECT_EQ(run.ctx.Report().reportName, u"Sales");
  ASSERT_TRUE(run.ctx.Report().reportProperties.has_value());
  // The property keeps its semicolon; only the table name passed to the data source loses it.
  EXPECT_EQ(run.ctx.Report().reportProperties->at(u"RecordSource"), u"Orders;");

  ASSERT_EQ(run.world.attachCalls.size(), 1u);
  EXPECT_EQ(run.world.attachCalls[0].table, u"Orders");
  EXPECT_EQ(run.world.attachCalls[0].driver, u"p2sodbc.dll");
  // The blanks and the prefix are both gone by the time the data source is asked.
  EXPECT_EQ(run.world.attachCalls[0].dataSource, u"Northwind");
  // A single table is attached without mapping a select list, so no columns are expected.
  EXPECT_TRUE(run.ctx.Report().columnMap.empty());
  // The only line expected, which also shows that no step logged a failure.
  EXPECT_EQ(run.LogLines(), (std::vector<std::string>{"Creating Report Sales..."}));
}

struct OrientationCase {
  const char* value;  // nullptr: property missing
  std::vector<int> orientations;
};

void PrintTo(const OrientationCase& c, std::ostream* os) { *os << (c.value ? c.value : "(no PaperOrientation)"); }

class OrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(OrientationTest, StartsAtTheDefaultThenSetsTheNamedOne) {
  ReportRun run;
  PropertySet properties = Properties({{"RecordSource", "Orders"}});
  // A null value leaves the property out altogether, which differs from adding it with an empty
  // text.
  if (GetParam().value != nullptr) properties.add(u"PaperOrientation", T(GetParam().value));
  CreateCrReport(run.ctx, u"R", properties);
  EXPECT_EQ(run.Report().orientations, GetParam().orientations);
}

// Letter case does not matter, and an unknown or missing orientation leaves just the default call.
// The values double as test names, so they must be plain words.
INSTANTIATE_TEST_SUITE_P(Values, OrientationTest,
                         ::testing::Values(OrientationCase{"Portrait", {0, 1}},
                                           OrientationCase{"LANDSCAPE", {0, 2}},
                                           OrientationCase{"Sideways", {0}},
                                           OrientationCase{nullptr, {0}}),
                         [](const auto& info) { return std::string(info.param.value ? info.param.value : "Missing"); });

TEST(CreateCrReportTest, ResetsThePerReportState) {
  ReportRun run;
  // Leftovers as an earlier report could leave them. Kept, the map entry would point at Formula6,
  // a formula the new report does not contain.
  run.ctx.Report().formulaCounter = 7;
  run.ctx.Report().formulaMap.add(u"=1", u"Formula6");
  run.ctx.Report().controlQueue.add(u"txtOld", PropertySet());
  run.ctx.Report().columnMap.add(u"Old", u"Orders.Old");
  CreateCrReport(run.ctx, u"R", Properties({{"RecordSource", "Orders"}}));
  // Counting starts again at 1, not at 0.
  EXPECT_EQ(run.ctx.Report().formulaCounter, 1);
  EXPECT_TRUE(run.ctx.Report().formulaMap.empty());
  EXPECT_TRUE(run.ctx.Report().controlQueue.empty());
  EXPECT_TRUE(run.ctx.Report().columnMap.empty());
}

TEST(CreateCrReportTest, ASecondReportBlockSavesTheFirstAtOnce) {
  ReportRun run;
  CreateCrReport(run.ctx, u"First Report", Properties({{"RecordSource", "Orders"}}));
  // This control belongs to the first report and must not be carried into the second.
  run.ctx.Report().controlQueue.add(u"txtA", PropertySet());
  CreateCrReport(run.ctx, u"Second", Properties({{"RecordSource", "Customers"}}));

  // The blank in the report's name becomes an underscore in the file name.
  const Text first = run.ctx.Settings().outputFolder + u"First_Report.rpt";
  // Only the first report is saved; the second is still in progress when the test ends.
  EXPECT_EQ(run.world.savedPaths, (std::vector<Text>{first}));
  EXPECT_TRUE(std::filesystem::exists(toUtf8(first)));
  EXPECT_EQ(run.Report().title, u"Second");
  EXPECT_TRUE(run.ctx.Report().controlQueue.empty());
}

TEST(CreateCrReportTest, AReportTheDesignerRefusesLeavesNoCurrentReport) {
  ReportRun run;
  // With an empty user ID the failure would take the login branch first and put its own lines into
  // the log.
  run.ctx.Run().odbcUserId = u"known";  // no login prompt in this test
  run.world.refuseNewReport = true;
  CreateCrReport(run.ctx, u"Refused", Properties({{"RecordSource", "Orders"}}));
  // The name is set although no report exists, because the error message below needs it.
  EXPECT_FALSE(run.ctx.Report().currentReport);
  EXPECT_EQ(run.ctx.Report().reportName, u"Refused");
  const auto lines = run.LogLines();
  // Asserted, not expected, because the lines are indexed next.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Creating Report Refused...");
  // Table attachment raises error 91 when it finds no current report. The rfind from 0 compares
  // only the start of the line, so what follows the number is left open.
  EXPECT_EQ(lines[1].rfind("error: creating report Refused: Object variable or With block "
                           "variable not set(Velmora:91)",
                           0),
            0u);

  // A refusal must not outlast its own block: the next one gets a report as usual.
  run.world.refuseNewReport = false;
  CreateCrReport(run.ctx, u"Next", Properties({{"RecordSource", "Orders"}}));
  EXPECT_TRUE(run.ctx.Report().currentReport);
}

}  // namespace
}  // namespace velmora
