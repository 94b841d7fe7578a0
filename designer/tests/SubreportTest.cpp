// Subreport objects made from saved report files.
#include <filesystem>

#include "designer/tests/DesignerTestSupport.h"

namespace velmora::designer::test {
namespace {

class SubreportTest : public SampleReportTest {
 protected:
  // Saves a report on "Order Details" as rptLines.rpt and returns its path.
  Text SaveLinesReport() {
    auto lines = app->NewReport();
    DatabaseTable& details =
        lines->Database().Tables().Add(u"Order Details", kDriver, Dsn(), u"", u"");
    details.SetAlias(u"Order_Details");
    lines->Sections().Item(u"D").AddFieldObject(details.FieldAt(2), 0, 0);
    lines->SetReportTitle(u"rptLines");
    const Text path = PathOf("rptLines.rpt");
    lines->Save(path, kSaveOptionCurrentFormat);
    return path;
  }
};

TEST_F(SubreportTest, SubreportIsMadeFromASavedFileAndOpenedByName) {
  const Text path = SaveLinesReport();
  DatabaseTable& orders = Attach(u"Orders");
  SubreportObject& sub = report->Sections().Item(u"RF").AddSubreportObject(path, 0, 100);
  EXPECT_EQ(sub.SubreportName(), u"rptLines");
  EXPECT_EQ(sub.Top(), 100);
  sub.SetCanGrow(true);
  sub.SetWidth(3920);

  DesignerReport& embedded = report->OpenSubreport(u"RPTLINES");
  EXPECT_EQ(embedded.ReportTitle(), u"rptLines");
  ASSERT_EQ(embedded.Database().Tables().Count(), 1u);
  DatabaseTable& details = embedded.Database().Tables().At(0);
  EXPECT_EQ(details.Name(), u"Order_Details");
  EXPECT_EQ(details.Location(), u"Order Details");
  DatabaseField& orderId = FieldOf(details, u"OrderID");
  EXPECT_EQ(orderId.ReferenceText(), u"{Order_Details.OrderID}");
  EXPECT_EQ(FieldOf(details, u"Discount").ValueType(), value_type::kNumber);

  sub.Links().Add(FieldOf(orders, u"OrderID"), orderId);
  EXPECT_EQ(sub.Links().Count(), 1u);
  // Fields on the wrong side are refused.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { sub.Links().Add(orderId, orderId); });
  ExpectDesignerError(designer_errnum::kInvalidArgument,
                      [&] { sub.Links().Add(FieldOf(orders, u"OrderID"), FieldOf(orders, u"OrderID")); });
  EXPECT_EQ(sub.Links().Count(), 1u);
}

TEST_F(SubreportTest, FileNameWithUpperCaseExtensionGivesTheBaseName) {
  const Text path = SaveLinesReport();
  std::filesystem::copy_file(toUtf8(path), dir.path() / "Lines Copy.RPT");
  SubreportObject& sub = report->Sections().Item(u"D").AddSubreportObject(PathOf("Lines Copy.RPT"), 0, 0);
  EXPECT_EQ(sub.SubreportName(), u"Lines Copy");
  EXPECT_EQ(&report->OpenSubreport(u"lines copy"), &report->OpenSubreport(u"Lines Copy"));
}

TEST_F(SubreportTest, MissingOrUnusableSubreportFilesAndUnknownNamesAreRefused) {
  dir.write("notes.rpt", "just text");
  DesignerSection& d = report->Sections().Item(u"D");
  ExpectDesignerError(designer_errnum::kFileNotFound, [&] { d.AddSubreportObject(PathOf("absent.rpt"), 0, 0); });
  ExpectDesignerError(designer_errnum::kBadReportFile, [&] { d.AddSubreportObject(PathOf("notes.rpt"), 0, 0); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { d.AddSubreportObject(u"", 0, 0); });
  EXPECT_EQ(d.ObjectCount(), 0u);
  ExpectDesignerError(designer_errnum::kNoSuchSubreport, [&] { report->OpenSubreport(u"rptLines"); });
}

}  // namespace
}  // namespace velmora::designer::test
