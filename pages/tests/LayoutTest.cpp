// The page layout read back from the PDF it writes: where texts stand,
// where pages break, what every page repeats.
#include <gtest/gtest.h>

#include "designer/inhouse/Objects.h"
#include "pages/tests/PagesTestSupport.h"

namespace velmora::pages::test {
namespace {

using designer::inhouse::InHouseReport;

constexpr double kPointTolerance = 1.0;

class LayoutTest : public ::testing::Test {
 protected:
  velmora::testing::TempDir dir;
};

// Twips to points.
double pt(double twips) { return twips / 20.0; }

TEST_F(LayoutTest, TextsStandWhereTheirObjectsAre) {
  // Margins of one inch; the report header is 1000 twips tall, the details 400.
  auto report = NewReport({{"RH", 1000}, {"PH", 500}, {"D", 400}});
  AddText(*report, u"RH", u"Leftmost", 720, 360);
  auto& right = AddText(*report, u"RH", u"Rightward", 4000, 600, 2880, 300);
  right.SetHorAlignment(3);
  auto& centred = AddText(*report, u"PH", u"Centred", 0, 100, 9360, 300);
  centred.SetHorAlignment(2);
  AddText(*report, u"D", u"Row", 100, 50);
  const PdfText pdf = ReadPdf(
      RenderPdf(*report, FakeRun(*report, {{u"RH"}, {u"PH"}, {u"D"}, {u"D"}, {u"PF"}, {u"RF"}}), dir.path()));
  ASSERT_EQ(pdf.pages, 1);

  // The first line of a text starts at the top of its box.
  const auto leftmost = pdf.Find("Leftmost");
  ASSERT_EQ(leftmost.size(), 1u);
  EXPECT_NEAR(leftmost[0].xMin, pt(1440 + 720), kPointTolerance);
  EXPECT_NEAR(leftmost[0].yMin, pt(1440 + 360), kPointTolerance);

  const auto rightward = pdf.Find("Rightward");
  ASSERT_EQ(rightward.size(), 1u);
  EXPECT_NEAR(rightward[0].xMax, pt(1440 + 4000 + 2880), kPointTolerance);
  EXPECT_NEAR(rightward[0].yMin, pt(1440 + 600), kPointTolerance);

  // The page header follows the report header on page 1.
  const auto centredWords = pdf.Find("Centred");
  ASSERT_EQ(centredWords.size(), 1u);
  EXPECT_NEAR((centredWords[0].xMin + centredWords[0].xMax) / 2, pt(1440 + 9360 / 2.0), kPointTolerance);
  EXPECT_NEAR(centredWords[0].yMin, pt(1440 + 1000 + 100), kPointTolerance);

  // Details flow down one after the other below the page header.
  const auto rows = pdf.Find("Row");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NEAR(rows[0].yMin, pt(1440 + 1000 + 500 + 50), kPointTolerance);
  EXPECT_NEAR(rows[1].yMin, pt(1440 + 1000 + 500 + 400 + 50), kPointTolerance);
  EXPECT_NEAR(rows[0].xMin, pt(1440 + 100), kPointTolerance);
}

TEST_F(LayoutTest, PaddingMovesTheTextInsideItsFrame) {
  auto report = NewReport({{"RH", 2000}});
  auto& padded = AddText(*report, u"RH", u"Padded", 720, 360, 2880, 600);
  padded.SetTextSetting("leftPadding", 288);
  padded.SetTextSetting("topPadding", 144);
  auto& right = AddText(*report, u"RH", u"Rightpad", 720, 1200, 2880, 400);
  right.SetHorAlignment(3);
  right.SetTextSetting("rightPadding", 576);
  // Padding wider than the frame leaves no room for the text.
  auto& squeezed = AddText(*report, u"RH", u"Squeezed", 4000, 360, 1000, 400);
  squeezed.SetTextSetting("leftPadding", 600);
  squeezed.SetTextSetting("rightPadding", 600);
  const PdfText pdf = ReadPdf(RenderPdf(*report, FakeRun(*report, {{u"RH"}}), dir.path()));

  const auto padWords = pdf.Find("Padded");
  ASSERT_EQ(padWords.size(), 1u);
  EXPECT_NEAR(padWords[0].xMin, pt(1440 + 720 + 288), kPointTolerance);
  EXPECT_NEAR(padWords[0].yMin, pt(1440 + 360 + 144), kPointTolerance);
  const auto rightWords = pdf.Find("Rightpad");
  ASSERT_EQ(rightWords.size(), 1u);
  EXPECT_NEAR(rightWords[0].xMax, pt(1440 + 720 + 2880 - 576), kPointTolerance);
  EXPECT_TRUE(pdf.Find("Squeezed").empty());
}

TEST_F(LayoutTest, LandscapeAndPaperSizesTurnTheSheet) {
  struct Case {
    int orientation;
    Paper paper;
    double width, height;  // points
  };
  const Case cases[] = {
      {0, Paper::Letter, 612, 792}, {1, Paper::A4, 595.3, 841.9}, {2, Paper::Legal, 1008, 612},
      {2, Paper::Letter, 792, 612},
  };
  for (const Case& c : cases) {
    auto report = NewReport({{"D", 300}}, 720);
    report->SetPaperOrientation(c.orientation);
    const PageGeometry g = ComputeGeometry(report->Settings(), c.paper);
    EXPECT_NEAR(g.paperWidth / 20.0, c.width, 0.5);
    EXPECT_NEAR(g.paperHeight / 20.0, c.height, 0.5);
    EXPECT_EQ(g.bodyWidth, g.paperWidth - 1440);
    AddText(*report, u"D", u"Corner", 0, 0);
    const std::string path = RenderPdf(*report, FakeRun(*report, {{u"D"}}), dir.path(), c.paper);
    const PdfText pdf = ReadPdf(path);
    const auto corner = pdf.Find("Corner");
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_NEAR(corner[0].xMin, 36, kPointTolerance);
    EXPECT_NEAR(corner[0].yMin, 36, kPointTolerance);
  }
}

// A report of orders: a page header and footer, a group header per order
// that starts a new page, and "Page n of m" in the footer.
struct OrdersReport {
  std::unique_ptr<InHouseReport> report;
  std::vector<FakeInstance> run;
};

OrdersReport MakeOrders(int orders, int linesPerOrder, bool newPagePerOrder) {
  OrdersReport o;
  o.report = NewReport({{"PH", 500}, {"GH", 600}, {"D", 300}, {"PF", 400}, {"RF", 300}, {"GF", 300}});
  o.report->AddGroup(1, o.report->Formulas().Add(u"OrderKey", u"formula=1"), 14, 0);
  // AddGroup inserts GH/GF with the default height.
  o.report->Sections().Item(u"GH").SetHeight(600);
  o.report->Sections().Item(u"GF").SetHeight(300);
  o.report->Sections().Item(u"GH").SetNewPageBefore(newPagePerOrder);
  AddText(*o.report, u"PH", u"Header", 0, 0);
  AddField(*o.report, u"GH", 0, 100);
  AddField(*o.report, u"D", 200, 0);
  AddText(*o.report, u"GF", u"Subtotal", 0, 0);
  AddField(*o.report, u"PF", 0, 50, 4000);
  AddText(*o.report, u"RF", u"Grand", 0, 0);
  o.run.push_back({u"PH"});
  for (int i = 1; i <= orders; ++i) {
    o.run.push_back({u"GH", {{0, fromUtf8("Order" + std::to_string(i))}}});
    for (int l = 1; l <= linesPerOrder; ++l)
      o.run.push_back({u"D", {{0, fromUtf8("Line" + std::to_string(i) + "." + std::to_string(l))}}});
    o.run.push_back({u"GF"});
  }
  FakeInstance footer{u"PF"};
  footer.pageOfPages = {0};
  o.run.push_back(footer);
  o.run.push_back({u"RF"});
  return o;
}

TEST_F(LayoutTest, NewPageBeforeGivesOneOrderPerPageWithHeaderFooterAndPageOfPages) {
  OrdersReport o = MakeOrders(4, 3, true);
  const PdfText pdf = ReadPdf(RenderPdf(*o.report, FakeRun(*o.report, o.run), dir.path()));
  ASSERT_EQ(pdf.pages, 4);
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    const std::string text = pdf.PageText(page);
    // The page header at the top of the body, the footer at its bottom (11 in - 1 in - 400 twips + 50).
    const auto headers = pdf.Find("Header");
    ASSERT_EQ(headers.size(), 4u);
    EXPECT_EQ(headers[page - 1].page, page);
    EXPECT_NEAR(headers[page - 1].yMin, 72, kPointTolerance);
    EXPECT_NE(text.find("Order" + std::to_string(page)), std::string::npos);
    for (int other = 1; other <= 4; ++other)
      if (other != page) {
        EXPECT_EQ(text.find("Order" + std::to_string(other)), std::string::npos);
      }
    EXPECT_NE(text.find("Page " + std::to_string(page) + " of 4"), std::string::npos) << text;
    std::vector<Word> ofs;
    for (const Word& w : pdf.Find("Page"))
      if (w.page == page) ofs.push_back(w);
    ASSERT_EQ(ofs.size(), 1u);
    EXPECT_NEAR(ofs[0].yMin, pt(15840 - 1440 - 400 + 50), kPointTolerance);
  }
  // The group header starts right below the page header on each page.
  const auto order2 = pdf.Find("Order2");
  ASSERT_EQ(order2.size(), 1u);
  EXPECT_NEAR(order2[0].yMin, pt(1440 + 500 + 100), kPointTolerance);
  // The report footer follows the last group footer on the last page.
  const auto grand = pdf.Find("Grand");
  ASSERT_EQ(grand.size(), 1u);
  EXPECT_EQ(grand[0].page, 4);
}

TEST_F(LayoutTest, DetailsFlowOverPagesAndEveryPageCountsRight) {
  // Body 9 in = 12960 twips; header 500 and footer 400 leave 12060: 40 lines of 300.
  OrdersReport o = MakeOrders(1, 100, false);
  const PdfText pdf = ReadPdf(RenderPdf(*o.report, FakeRun(*o.report, o.run), dir.path()));
  ASSERT_GE(pdf.pages, 3);
  for (int page = 1; page <= pdf.pages; ++page) {
    const std::string text = pdf.PageText(page);
    EXPECT_NE(text.find("Header"), std::string::npos);
    EXPECT_NE(text.find("Page " + std::to_string(page) + " of " + std::to_string(pdf.pages)), std::string::npos);
  }
  // Nothing reaches into the footer's space.
  for (const Word& w : pdf.words)
    if (w.text.rfind("Line", 0) == 0) {
      EXPECT_LE(w.yMax, pt(15840 - 1440 - 400) + kPointTolerance) << w.text;
    }
  // Every line printed once, in order.
  int expected = 1;
  for (const Word& w : pdf.words)
    if (w.text.rfind("Line1.", 0) == 0) {
      EXPECT_EQ(w.text, "Line1." + std::to_string(expected++));
    }
  EXPECT_EQ(expected, 101);
}

TEST_F(LayoutTest, KeptTogetherSectionMovesWholeToTheNextPage) {
  // Details of two rows (Top and Bottom 900 twips apart) 1150 twips tall: ten
  // fill 11500 of the 12560 twips the footer leaves, and the top row of the
  // eleventh fits the remaining 1060.
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    auto report = NewReport({{"D", 1150}, {"PF", 400}});
    report->Sections().Item(u"D").SetKeepTogether(keep);
    AddField(*report, u"D", 0, 0);
    AddField(*report, u"D", 0, 900);
    std::vector<FakeInstance> run;
    for (int i = 1; i <= 12; ++i)
      run.push_back({u"D", {{0, fromUtf8("Top" + std::to_string(i))}, {1, fromUtf8("Bottom" + std::to_string(i))}}});
    const PdfText pdf = ReadPdf(RenderPdf(*report, FakeRun(*report, run), dir.path()));
    ASSERT_EQ(pdf.pages, 2);
    bool split = false;
    for (int i = 1; i <= 12; ++i) {
      const auto top = pdf.Find("Top" + std::to_string(i));
      const auto bottom = pdf.Find("Bottom" + std::to_string(i));
      ASSERT_EQ(top.size(), 1u);
      ASSERT_EQ(bottom.size(), 1u);
      if (top[0].page != bottom[0].page) split = true;
    }
    EXPECT_EQ(split, !keep);
  }
}

TEST_F(LayoutTest, LongSubreportContinuesOnTheNextPageAndPushesTheRestDown) {
  velmora::testing::TempDir subDir;
  auto lines = NewReport({{"RH", 300}, {"D", 300}, {"RF", 300}});
  AddText(*lines, u"RH", u"LinesHeading", 0, 0);
  AddField(*lines, u"D", 0, 0);
  AddText(*lines, u"RF", u"LinesEnd", 0, 0);
  const Text subPath = fromUtf8((subDir.path() / "lines.rpt").string());
  lines->Save(subPath, designer::kSaveOptionCurrentFormat);

  auto report = NewReport({{"PH", 400}, {"D", 1000}, {"PF", 400}});
  AddText(*report, u"PH", u"Top", 0, 0);
  AddText(*report, u"D", u"Before", 0, 0);
  auto& sub = static_cast<designer::inhouse::InHouseSubreportObject&>(
      report->Sections().Item(u"D").AddSubreportObject(subPath, 500, 300));
  sub.SetWidth(5000);
  sub.SetHeight(300);
  sub.SetCanGrow(true);
  AddText(*report, u"D", u"After", 0, 700);

  std::vector<FakeInstance> inner{{u"RH"}};
  for (int i = 1; i <= 60; ++i) inner.push_back({u"D", {{0, fromUtf8("Item" + std::to_string(i))}}});
  inner.push_back({u"RF"});
  FakeInstance details{u"D"};
  details.subreports[1] = inner;
  const PdfText pdf = ReadPdf(RenderPdf(*report, FakeRun(*report, {{u"PH"}, details}), dir.path()));
  ASSERT_EQ(pdf.pages, 2);
  // 62 rows of 300 twips from 1440 + 400 + 300: the cut falls between two rows.
  int lastPage = 1;
  double lastY = 0;
  for (int i = 1; i <= 60; ++i) {
    const auto item = pdf.Find("Item" + std::to_string(i));
    ASSERT_EQ(item.size(), 1u) << i;
    EXPECT_NEAR(item[0].xMin, pt(1440 + 500), kPointTolerance);
    if (item[0].page != lastPage) {
      // Continues right below the page header of the next page.
      EXPECT_NEAR(item[0].yMin, pt(1440 + 400), kPointTolerance);
      lastPage = item[0].page;
    } else if (i > 1) {
      EXPECT_NEAR(item[0].yMin - lastY, 15, kPointTolerance);
    }
    lastY = item[0].yMin;
  }
  EXPECT_EQ(lastPage, 2);
  // The subreport prints its own header and footer, no page header of its own.
  EXPECT_EQ(pdf.Find("LinesHeading").size(), 1u);
  // "After" lay 400 twips below the subreport's designed box: it follows the grown box by as much.
  const auto end = pdf.Find("LinesEnd");
  const auto after = pdf.Find("After");
  ASSERT_EQ(after.size(), 1u);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(after[0].page, 2);
  EXPECT_NEAR(after[0].yMin - end[0].yMin, 15 + 5, kPointTolerance);
  EXPECT_EQ(pdf.Find("Top").size(), 2u);
}

}  // namespace
}  // namespace velmora::pages::test
