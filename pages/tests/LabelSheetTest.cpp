// Details laid out in columns, as on a sheet of labels, read back from the
// PDF (pdftotext -bbox).
#include <gtest/gtest.h>

#include "designer/inhouse/Objects.h"
#include "designer/inhouse/Sections.h"
#include "pages/tests/PagesTestSupport.h"

namespace velmora::pages::test {
namespace {

constexpr double kPointTolerance = 1.0;
constexpr int kMargin = 1440;

double pt(double twips) { return twips / 20.0; }

class LabelSheetTest : public ::testing::Test {
 protected:
  velmora::testing::TempDir dir;
};

TEST_F(LabelSheetTest, LabelsFillTheSheetInTheOrderItsColumnsAsk) {
  struct Case {
    const char* what;
    bool downThenAcross;
    int perColumn;  // labels one column holds (down first) or per row (across first)
  };
  // Items 3000 wide with 200 between columns, 1000 high with 440 between
  // rows: nine rows on a page body of 12960 twips.
  const Case cases[] = {{"down, then across", true, 9}, {"across, then down", false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = NewReport({{"RH", 0}, {"D", 1000}});
    report->SetReportSetting("columnCount", 3);
    report->SetReportSetting("columnWidth", 3000);
    report->SetReportSetting("columnSpacing", 200);
    report->SetReportSetting("rowSpacing", 440);
    report->SetReportSetting("downThenAcross", c.downThenAcross ? 1 : 0);
    AddField(*report, u"D", 100, 100, 2800, 300);
    AddText(*report, u"RF", u"End", 0, 0);
    report->Sections().Item(u"RF").SetHeight(300);
    std::vector<FakeInstance> run{{u"RH"}};
    for (int k = 0; k < 30; ++k) run.push_back({u"D", {{0, fromUtf8("L" + std::to_string(k))}}});
    run.push_back({u"RF"});
    const PdfText pdf = ReadPdf(RenderPdf(*report, FakeRun(*report, run), dir.path()));
    ASSERT_EQ(pdf.pages, 2);
    for (int k = 0; k < 30; ++k) {
      SCOPED_TRACE(k);
      const auto words = pdf.Find("L" + std::to_string(k));
      ASSERT_EQ(words.size(), 1u);
      const int onPage = k % 27;
      const int column = c.downThenAcross ? onPage / 9 : onPage % 3;
      const int row = c.downThenAcross ? onPage % 9 : onPage / 3;
      EXPECT_EQ(words[0].page, k < 27 ? 1 : 2);
      EXPECT_NEAR(words[0].xMin, pt(kMargin + column * 3200 + 100), kPointTolerance);
      EXPECT_NEAR(words[0].yMin, pt(kMargin + row * 1440 + 100), kPointTolerance);
    }
    // The report footer goes on below the lowest label.
    const auto end = pdf.Find("End");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].page, 2);
    EXPECT_NEAR(end[0].yMin, pt(kMargin + (c.downThenAcross ? 3 : 1) * 1440 - 440), kPointTolerance);
  }
}

TEST_F(LabelSheetTest, ALabelIsClippedToItsColumn) {
  auto report = NewReport({{"D", 600}});
  report->SetReportSetting("columnCount", 2);
  report->SetReportSetting("columnWidth", 2000);
  AddField(*report, u"D", 0, 0, 4000, 300);
  const PdfText pdf = ReadPdf(RenderPdf(
      *report, FakeRun(*report, {{u"D", {{0, u"Short"}}}, {u"D", {{0, u"Wideword-that-runs-beyond"}}}}), dir.path()));
  ASSERT_EQ(pdf.Find("Short").size(), 1u);
  EXPECT_NEAR(pdf.Find("Short")[0].xMin, pt(kMargin), kPointTolerance);
  // The second label starts at its own column's left edge.
  for (const Word& w : pdf.words)
    if (w.text != "Short") {
      EXPECT_GE(w.xMin, pt(kMargin + 2000) - kPointTolerance) << w.text;
    }
}

}  // namespace
}  // namespace velmora::pages::test
