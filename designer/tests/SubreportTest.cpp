// Subreport objects made from saved report files.
#include <filesystem>
#include <string>
#include <thread>

#include "designer/inhouse/Report.h"
#include "designer/inhouse/ReportFile.h"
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


using inhouse::InHouseReport;
using inhouse::InHouseSubreportObject;

std::string FileText(const DesignerReport& report) {
  std::string text;
  inhouse::AppendReportFileText(static_cast<const InHouseReport&>(report), text);
  return text;
}

// Objects showing the same report file share one embedded report, built
// once; linking reads it, changing it goes to a private copy.
TEST_F(SubreportTest, ObjectsShowingTheSameFileShareOneEmbeddedReportUntilOneIsChanged) {
  const Text path = SaveLinesReport();
  DatabaseTable& orders = Attach(u"Orders");
  DesignerSection& d = report->Sections().Item(u"D");
  auto& first = dynamic_cast<InHouseSubreportObject&>(d.AddSubreportObject(path, 0, 0));
  auto& second = dynamic_cast<InHouseSubreportObject&>(d.AddSubreportObject(path, 0, 500));
  EXPECT_EQ(&first.Embedded(), &second.Embedded());
  EXPECT_TRUE(first.EmbeddedShared());
  ASSERT_EQ(first.EmbeddedTableCount(), 1u);
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { first.EmbeddedTableAt(1); });
  for (InHouseSubreportObject* sub : {&first, &second})
    sub->Links().Add(FieldOf(orders, u"OrderID"), sub->EmbeddedTableAt(0).FieldAt(0));
  const std::string before = FileText(*report);

  // OpenSubreport gives the first object a copy of its own; its link moves
  // over to the copy's field, and the file written stays the same.
  DesignerReport& opened = report->OpenSubreport(u"rptLines");
  EXPECT_EQ(&opened, &first.Embedded());
  EXPECT_NE(&first.Embedded(), &second.Embedded());
  EXPECT_FALSE(first.EmbeddedShared());
  EXPECT_TRUE(second.EmbeddedShared());
  EXPECT_EQ(&first.LinkList().Link(0).subreportField->OwnerTable().Owner(), &first.Embedded());
  EXPECT_EQ(&second.LinkList().Link(0).subreportField->OwnerTable().Owner(), &second.Embedded());
  EXPECT_EQ(FileText(*report), before);
  EXPECT_EQ(&report->OpenSubreport(u"rptLines"), &opened);  // copied once

  // Changing the copy leaves the shared report (and a fresh object) alone.
  opened.SetReportTitle(u"changed");
  EXPECT_EQ(first.Embedded().ReportTitle(), u"changed");
  EXPECT_EQ(second.Embedded().ReportTitle(), u"rptLines");
  auto& third = dynamic_cast<InHouseSubreportObject&>(d.AddSubreportObject(path, 0, 1000));
  EXPECT_EQ(&third.Embedded(), &second.Embedded());
  // The text written for the shared report (made once and reused) is not
  // served for the changed copy, nor the other way round.
  auto count = [](const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  };
  const std::string changed = FileText(*report);
  EXPECT_EQ(count(changed, "\"title\": \"changed\""), 1u);
  EXPECT_EQ(count(changed, "\"title\": \"rptLines\""), 2u);
  EXPECT_EQ(FileText(*report), changed);
  // A link from the shared report is refused once the object has its copy.
  ExpectDesignerError(designer_errnum::kInvalidArgument,
                      [&] { first.Links().Add(FieldOf(orders, u"OrderID"), second.EmbeddedTableAt(0).FieldAt(0)); });
}

TEST_F(SubreportTest, SharedEmbeddedReportOutlivesTheReportThatLoadedIt) {
  const Text path = SaveLinesReport();
  auto other = app->NewReport();
  auto& kept = dynamic_cast<InHouseSubreportObject&>(
      other->Sections().Item(u"D").AddSubreportObject(path, 0, 0));
  auto& dropped = dynamic_cast<InHouseSubreportObject&>(
      report->Sections().Item(u"D").AddSubreportObject(path, 0, 0));
  EXPECT_EQ(&kept.Embedded(), &dropped.Embedded());
  const std::string text = FileText(*other);
  report.reset();
  // Written and released on another thread, as a background save does.
  std::string written;
  std::thread([&] {
    written = FileText(*other);
    other.reset();
  }).join();
  EXPECT_EQ(written, text);
}

TEST_F(SubreportTest, ChangedFileContentIsNotServedFromTheSharedReport) {
  const Text path = SaveLinesReport();
  DesignerSection& d = report->Sections().Item(u"D");
  auto& before = dynamic_cast<InHouseSubreportObject&>(d.AddSubreportObject(path, 0, 0));
  auto changed = app->OpenReport(path);
  changed->SetReportTitle(u"rptLines, second edition");
  changed->Save(path, kSaveOptionCurrentFormat);
  // One report embeds one version of each file; the next report sees the new one.
  auto& again = dynamic_cast<InHouseSubreportObject&>(d.AddSubreportObject(path, 0, 0));
  auto next = app->NewReport();
  auto& after = dynamic_cast<InHouseSubreportObject&>(next->Sections().Item(u"D").AddSubreportObject(path, 0, 0));
  EXPECT_EQ(before.Embedded().ReportTitle(), u"rptLines");
  EXPECT_EQ(&again.Embedded(), &before.Embedded());
  EXPECT_EQ(after.Embedded().ReportTitle(), u"rptLines, second edition");
}

}  // namespace
}  // namespace velmora::designer::test
