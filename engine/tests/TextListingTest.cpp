// The text listing's form, on a report without tables (no database needed).
#include <gtest/gtest.h>

#include <sstream>

#include "designer/ReportDesigner.h"
#include "designer/inhouse/Application.h"
#include "designer/inhouse/Report.h"
#include "designer/inhouse/ReportFile.h"
#include "engine/DateSerial.h"
#include "engine/TextListing.h"

namespace velmora::engine {
namespace {

TEST(TextListing, ListsEverySectionAndObjectInOrderWithEscapes) {
  auto app = designer::CreateInHouseDesigner(u"CrystalRunTime.Application", designer::Generation::V11);
  auto report = app->NewReport();
  report->SetReportTitle(u"Plain");
  report->Sections().Item(u"RH").AddTextObject(u"two\nlines \\ and a backslash", 0, 0).SetName(u"lblTitle");
  report->Sections().Item(u"RH").AddLineObject(0, 0, 100, 0).SetName(u"linRule");
  report->Sections().Item(u"PF").AddFieldObject(
      report->Formulas().Add(u"Formula1", u"formula=\"Page \" & ToText(PageNumber,0) & \" of \" & ToText(TotalPageCount,0)"),
      0, 0).SetName(u"txtPage");
  report->Sections().Item(u"RF").AddFieldObject(report->Formulas().Add(u"Formula2", u"formula=CurrentDate + 1"), 0, 0)
      .SetName(u"txtTomorrow");
  report->Sections().Item(u"PH").SetSuppress(true);
  const LocaleInfo c = LocaleInfo::FromName("C.UTF-8");
  RunOptions options;
  options.locale = &c;
  options.now = ToSerial({2024, 12, 31, 8, 0, 0});
  std::ostringstream out;
  TextListing listing(out);
  RunReport(*designer::inhouse::ReportModelOf(*static_cast<designer::inhouse::InHouseReport*>(report.get())), options,
            listing);
  EXPECT_EQ(out.str(),
            "report Plain\n"
            "RH\n"
            "  lblTitle = two\\nlines \\\\ and a backslash\n"
            "  linRule (line)\n"
            "PH (suppressed)\n"
            "D #1\n"  // a report with no table prints its details once
            "PF\n"
            "  txtPage = Page 1 of 1\n"
            "RF\n"
            "  txtTomorrow = 2025-01-01\n"
            "end: 0 records\n");
}

}  // namespace
}  // namespace velmora::engine
