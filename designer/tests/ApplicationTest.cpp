// The application, new reports, their sections and groups.
#include "designer/inhouse/Application.h"
#include "designer/tests/DesignerTestSupport.h"

namespace velmora::designer::test {
namespace {

// Collects the names by index, so comparing the result checks the order of the sections as well as
// their presence.
std::vector<Text> sectionNames(DesignerReport& report) {
  std::vector<Text> names;
  for (std::size_t i = 0; i < report.Sections().Count(); ++i) names.push_back(report.Sections().At(i).Name());
  return names;
}

// Case is the one freedom in the program ID. The generation passed in must come back unchanged
// from the application.
TEST(ApplicationTest, FactoryAcceptsTheDesignersProgIdInAnyCaseForEveryGeneration) {
  for (Generation g : {Generation::V85, Generation::V9, Generation::V11}) {
    for (const char16_t* progId : {u"CrystalRunTime.Application", u"crystalruntime.APPLICATION"}) {
      auto app = CreateInHouseDesigner(progId, g);
      ASSERT_NE(app, nullptr);
      EXPECT_EQ(app->DesignerGeneration(), g);
    }
  }
}

TEST(ApplicationTest, FactoryRefusesOtherProgIds) {
  // Apart from case the ID must match exactly: an empty one, a version suffix, another program and
  // a leading space are all refused, so nothing is trimmed or cut off.
  for (const char16_t* progId : {u"", u"CrystalRunTime.Application.9", u"Excel.Application", u" CrystalRunTime.Application"}) {
    SCOPED_TRACE(toUtf8(progId));
    ExpectDesignerError(designer_errnum::kInvalidArgument,
                        [&] { CreateInHouseDesigner(progId, Generation::V11); });
  }
}

TEST(ApplicationTest, NewReportHasTheFiveStandardSectionsFoundIgnoringCase) {
  // The designer is a temporary that is gone after this statement, so the report must stay usable
  // without the application that made it.
  auto report = CreateInHouseDesigner(u"CrystalRunTime.Application", Generation::V85)->NewReport();
  EXPECT_EQ(sectionNames(*report), (std::vector<Text>{u"RH", u"PH", u"D", u"PF", u"RF"}));
  // Comparing addresses shows that a look-up by name and one by index give the same section, not
  // an equal copy.
  EXPECT_EQ(&report->Sections().Item(u"d"), &report->Sections().At(2));
  EXPECT_EQ(report->Sections().Find(u"rf"), &report->Sections().At(4));
  // A new report has no group sections. Find answers null for them, while Item below throws.
  EXPECT_EQ(report->Sections().Find(u"GH"), nullptr);
  EXPECT_EQ(report->Sections().Find(u"Summary"), nullptr);
  ExpectDesignerError(designer_errnum::kSectionNotFound, [&] { report->Sections().Item(u"GF"); });
  // Valid indexes are 0 to 4, so 5 is the first one past the end.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->Sections().At(5); });
}

TEST(ApplicationTest, OpeningMissingOrEmptyReportFileIsRefused) {
  auto app = CreateInHouseDesigner(u"CrystalRunTime.Application", Generation::V11);
  velmora::testing::TempDir dir;
  // An empty name, an absent file and a folder are to give the same error number.
  ExpectDesignerError(designer_errnum::kFileNotFound, [&] { app->OpenReport(u""); });
  ExpectDesignerError(designer_errnum::kFileNotFound,
                      [&] { app->OpenReport(fromUtf8((dir.path() / "absent.rpt").string())); });
  ExpectDesignerError(designer_errnum::kFileNotFound, [&] { app->OpenReport(fromUtf8(dir.path().string())); });
}

using GroupTest = SampleReportTest;

// Group sections nest around the details: footers mirror headers, so GH3 and GF3 stand next to D
// while GH and GF are outermost. The first group's sections carry no number and numbering starts
// at 2.
TEST_F(GroupTest, GroupsAddHeaderAndFooterSectionsAroundTheDetails) {
  DatabaseTable& orders = Attach(u"Orders");
  report->AddGroup(1, FieldOf(orders, u"CustomerID"), 14, kAscending);
  EXPECT_EQ(sectionNames(*report), (std::vector<Text>{u"RH", u"PH", u"GH", u"D", u"GF", u"PF", u"RF"}));
  report->AddGroup(2, FieldOf(orders, u"OrderDate"), 0, kDescending);
  // A formula can be grouped on just like a database field. This third group passes 0 as first
  // argument, where the others passed 1 and 2.
  FormulaField& year = report->Formulas().Add(u"Formula1", u"formula=Year({Orders.OrderDate})");
  report->AddGroup(0, year, 14, kAscending);
  EXPECT_EQ(sectionNames(*report), (std::vector<Text>{u"RH", u"PH", u"GH", u"GH2", u"GH3", u"D", u"GF3", u"GF2",
                                                      u"GF", u"PF", u"RF"}));
  // Found in lower case, yet the section reports its name as stored.
  DesignerSection& gf2 = report->Sections().Item(u"gf2");
  EXPECT_EQ(gf2.Name(), u"GF2");
  // A group section takes objects in the same way as a standard one.
  gf2.AddTextObject(u"Subtotal", 0, 0);
  EXPECT_EQ(gf2.ObjectCount(), 1u);
}

// Each call spoils one argument and keeps the rest acceptable, so a refusal can be traced to that
// argument.
TEST_F(GroupTest, GroupWithBadArgumentsIsRefusedAndAddsNoSection) {
  DatabaseTable& orders = Attach(u"Orders");
  Field& date = FieldOf(orders, u"OrderDate");
  auto other = app->NewReport();
  // A valid formula, but it belongs to another report.
  FormulaField& foreign = other->Formulas().Add(u"F", u"1");
  // Directions just above and just below the accepted codes.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->AddGroup(1, date, 0, 2); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->AddGroup(1, date, 0, -1); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->AddGroup(-1, date, 0, 0); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->AddGroup(1, date, -3, 0); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->AddGroup(1, foreign, 0, 0); });
  // Still the five standard sections: a refused group must not leave a header or footer behind.
  EXPECT_EQ(report->Sections().Count(), 5u);
}

TEST_F(GroupTest, SectionSettingsRefuseNegativeHeight) {
  DesignerSection& details = report->Sections().Item(u"D");
  // Zero is the smallest height accepted; -1 is the nearest refused one.
  details.SetHeight(0);
  details.SetHeight(1440);
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { details.SetHeight(-1); });
  // 16777215 is 0xFFFFFF, all 24 bits set. This call and the ones after it have no expectation of
  // their own: the test fails if one throws.
  details.SetBackColor(16777215);
  details.SetSuppress(true);
  details.SetNewPageBefore(true);
  details.SetNewPageAfter(true);
  details.SetKeepTogether(true);
}

TEST_F(GroupTest, ReportSettingsRefuseOutOfRangeCodesAndNegativeMargins) {
  // The accepted codes are 0 to 2, and the two calls below try the neighbours on either side, 3
  // and -1.
  for (int orientation : {0, 1, 2}) report->SetPaperOrientation(orientation);
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->SetPaperOrientation(3); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->SetPaperOrientation(-1); });
  // Both accepted codes are set, the second going back to 0, before 2 is refused.
  report->SetFormulaSyntax(1);
  report->SetFormulaSyntax(0);
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->SetFormulaSyntax(2); });
  // A margin of zero is valid; each of the four margins is then tried with a negative value.
  report->SetLeftMargin(0);
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->SetLeftMargin(-1); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->SetTopMargin(-20); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->SetRightMargin(-1); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->SetBottomMargin(-1); });
  report->SetReportTitle(u"Sales by Region");
  EXPECT_EQ(report->ReportTitle(), u"Sales by Region");
  // First a usable path with a bad option, then a good option with an empty path, so each argument
  // is shown to be checked by itself.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->Save(PathOf("x.rpt"), 0); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->Save(u"", kSaveOptionCurrentFormat); });
}

}  // namespace
}  // namespace velmora::designer::test
