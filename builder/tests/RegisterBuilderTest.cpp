/*
 * Checks the wiring done by RegisterReportBuilder by calling handlers through the table and
 * looking at what arrives in the report. One test covers blocks and name mapping, the other runs
 * the control creators against the detail section.
 */
#include <gtest/gtest.h>

#include "builder/tests/BuilderTestSupport.h"
#include "converter/core/HandlerTable.h"

namespace velmora {
namespace {

using testing::BuilderFixture;
using testing::Props;

class RegisterBuilderTest : public BuilderFixture, public ::testing::Test {
 protected:
  RegisterBuilderTest() { RegisterReportBuilder(table); }
  HandlerTable table;
};

TEST_F(RegisterBuilderTest, BlocksReachTheirHandlers) {
  PropertySet section = Props({{"Height", "720"}});
  // The keys were registered as "Section" and "Group"; looking them up as "section" and "GROUP"
  // also checks that case does not matter.
  table.blockHandlers.at(u"section")(ctx, u"PageHeader", section);
  EXPECT_EQ(ctx.currentSection, u"PH");
  EXPECT_EQ(report->Section("PH").height, 720);
  PropertySet group = Props({{"Field", "OrderDate"}});
  table.blockHandlers.at(u"GROUP")(ctx, u"GroupLevel1", group);
  EXPECT_EQ(report->groups.size(), 1u);
  EXPECT_EQ(table.mapSectionName(u"GroupLevelHeader1"), u"GH");
}

TEST_F(RegisterBuilderTest, EveryControlKindReachesItsCreator) {
  // The subreport and picture controls below name these two files, so they are written first.
  dir.write("rptLines.rpt", "{}");
  const auto picture = dir.write("logo.png", "x");
  const std::pair<const char*, PropertySet> controls[] = {
      {"TextBox", Props({{"ControlSource", "OrderID"}})},
      {"Label", Props({})},
      {"Image", Props({{"Picture", picture.string().c_str()}})},
      {"Line", Props({})},
      {"Rectangle", Props({})},
      {"SubReport", Props({{"SourceObject", "rptLines"}})},
      {"PageBreak", Props({})},
  };
  auto& detail = report->Section("D");
  for (const auto& [kind, properties] : controls) {
    table.controlCreators.at(T(kind))(ctx, properties, report, &detail);
  }
  // Seven controls give six objects: the page break, last in the list, adds none, so the indexes
  // below follow the list order.
  ASSERT_EQ(detail.ObjectCount(), 6u);
  EXPECT_NE(dynamic_cast<designer::FieldObject*>(&detail.ObjectAt(0)), nullptr);
  EXPECT_NE(dynamic_cast<designer::TextObject*>(&detail.ObjectAt(1)), nullptr);
  EXPECT_NE(dynamic_cast<designer::PictureObject*>(&detail.ObjectAt(2)), nullptr);
  // A line must not come out as a box, which is what the rectangle at index 4 becomes.
  EXPECT_EQ(dynamic_cast<designer::BoxObject*>(&detail.ObjectAt(3)), nullptr);
  EXPECT_NE(dynamic_cast<designer::LineObject*>(&detail.ObjectAt(3)), nullptr);
  EXPECT_NE(dynamic_cast<designer::BoxObject*>(&detail.ObjectAt(4)), nullptr);
  EXPECT_NE(dynamic_cast<designer::SubreportObject*>(&detail.ObjectAt(5)), nullptr);
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace velmora
