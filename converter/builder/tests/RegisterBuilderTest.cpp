/*
 * Checks that RegisterReportBuilder connects block names and control kinds with the code that
 * builds the report. The fixture fills a handler table, and the tests call the entries found there
 * instead of the creators directly, then look at the fake report, the context and the log. One
 * test holds the table against the list of control kinds, and another runs a text box whose
 * expression grows too long to translate.
 */
#include <gtest/gtest.h>

#include "access/ControlKinds.h"
#include "converter/builder/RegisterBuilder.h"
#include "testing/BuilderFixture.h"

namespace velmora {
namespace {

using testing::BuilderFixture;
using testing::Props;

class RegisterBuilderTest : public BuilderFixture, public ::testing::Test {
 protected:
  // The table member is constructed before this body runs, so every test starts with its own
  // freshly filled table.
  RegisterBuilderTest() { RegisterReportBuilder(table); }
  HandlerTable table;
};

TEST_F(RegisterBuilderTest, BlocksReachTheirHandlers) {
  PropertySet section = Props({{"Height", "720"}});
  // The blocks are looked up as "section" and "GROUP", while report files write "Section" and
  // "Group", so the lookup must not depend on case.
  table.blockHandlers.at(u"section")(ctx, u"PageHeader", section);
  // The section handler leaves the short section name in the context as the current section.
  EXPECT_EQ(ctx.currentSection, u"PH");
  EXPECT_EQ(report->Section("PH").height, 720);
  PropertySet group = Props({{"Field", "OrderDate"}});
  table.blockHandlers.at(u"GROUP")(ctx, u"GroupLevel1", group);
  EXPECT_EQ(report->groups.size(), 1u);
  EXPECT_EQ(table.mapSectionName(u"GroupLevelHeader1"), u"GH");
}

TEST_F(RegisterBuilderTest, EveryControlKindReachesItsCreator) {
  // The SubReport and Image blocks below refer to these two files, so they are written first.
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
  // Seven controls give six objects, because a page break adds none and logs nothing. The objects
  // stand in the order of the list, which the index checks below rely on.
  ASSERT_EQ(detail.ObjectCount(), 6u);
  EXPECT_NE(dynamic_cast<designer::FieldObject*>(&detail.ObjectAt(0)), nullptr);
  EXPECT_NE(dynamic_cast<designer::TextObject*>(&detail.ObjectAt(1)), nullptr);
  EXPECT_NE(dynamic_cast<designer::PictureObject*>(&detail.ObjectAt(2)), nullptr);
  // A line must not pass for a box, so the wrong type is ruled out before the right one is
  // confirmed.
  EXPECT_EQ(dynamic_cast<designer::BoxObject*>(&detail.ObjectAt(3)), nullptr);
  EXPECT_NE(dynamic_cast<designer::LineObject*>(&detail.ObjectAt(3)), nullptr);
  EXPECT_NE(dynamic_cast<designer::BoxObject*>(&detail.ObjectAt(4)), nullptr);
  EXPECT_NE(dynamic_cast<designer::SubreportObject*>(&detail.ObjectAt(5)), nullptr);
  EXPECT_EQ(Log(), "");
}

// The importer counts a kind as passed over by the same table the builder
// registers its creators from.
TEST_F(RegisterBuilderTest, CreatorsAreRegisteredForTheConvertedKindsOnly) {
  for (const access::ControlKindFact& kind : access::ControlKinds()) {
    SCOPED_TRACE(std::string(kind.name.Utf8()));
    // Compares in both directions: a converted kind must have a creator, and a kind that is passed
    // over must have none. CreatorOf has to give the same answer as the table.
    EXPECT_EQ(table.controlCreators.find(Text(kind.name.Utf16())) != nullptr, kind.converted);
    EXPECT_EQ(static_cast<bool>(CreatorOf(kind.kind)), kind.converted);
  }
}

// Found by fuzzing: replacements that grow an expression past what the
// scanners read (16383 characters) stopped the translation without a word.
// The names replaced so far stay replaced, the rest stay as written, and
// the log names the control and the reason.
TEST_F(RegisterBuilderTest, ATextBoxWhoseTranslationStopsAtTheLengthLimitLogsTheControl) {
  // The source is 1 + 1300 * 12 + 9 = 15610 characters long and so starts below the limit. Each
  // [OrderDate] of 11 characters becomes {Orders.OrderDate} of 18, so the limit is passed after
  // about 110 replacements, far from the end.
  Text source = u"=";
  for (int i = 0; i < 1300; ++i) source += u"[OrderDate]+";  // each grows by 7 characters
  source += u"[Freight]";
  const ControlCreator& textBox = *table.controlCreators.find(u"TextBox");
  textBox(ctx, testing::Props({{"Name", "txtLong"}}), report, &report->Section("D"));  // no source: no log
  PropertySet block = testing::Props({{"Name", "txtLong"}});
  block.add(u"ControlSource", source);
  textBox(ctx, block, report, &report->Section("D"));

  ASSERT_EQ(report->formulas.formulas.size(), 1u);
  const std::string formula = toUtf8(report->formulas.formulas[0]->FormulaText());
  EXPECT_TRUE(formula.starts_with("formula={Orders.OrderDate}+{Orders.OrderDate}+")) << formula.substr(0, 60);
  // The last name is still in its square brackets, which shows that the translation stopped before
  // reaching it. The formula is created all the same.
  EXPECT_TRUE(formula.ends_with("+[Freight]")) << formula.substr(formula.size() - 40);
  EXPECT_EQ(Log(),
            "  error: Translating [names] stopped, the rest of the expression is left as written: "
            "Overflow: text longer than 16383 characters for a scanner\r\n"
            "    TranslateExpression for Report object: rptOrders.txtLong\r\n");
  // The current control, which the log uses to name the culprit, must be cleared again even when
  // the translation stopped early.
  EXPECT_EQ(ctx.currentControl, nullptr);
}

}  // namespace
}  // namespace velmora
