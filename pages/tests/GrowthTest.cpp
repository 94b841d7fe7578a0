// Sections and objects that grow and shrink, page-break controls, banded
// rows and repeated group headers, read back from the PDF (pdftotext -bbox)
// and the page image.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "designer/inhouse/Objects.h"
#include "designer/inhouse/Sections.h"
#include "pages/Growth.h"
#include "pages/tests/PagesTestSupport.h"

namespace velmora::pages::test {
namespace {

// In points, so 20 twips: a shift smaller than that goes unnoticed by the position checks below.
constexpr double kPointTolerance = 1.0;
// Twips from the page's edge to its body, 72 points. Objects are placed relative to their section,
// so every expected page position adds this first.
constexpr int kMargin = 1440;

double pt(double twips) { return twips / 20.0; }

// GoogleTest builds a new fixture for each test, so the folder is shared by the cases looped over
// within one test but not between tests.
class GrowthTest : public ::testing::Test {
 protected:
  velmora::testing::TempDir dir;
};

// The first and last words matter: "alpha" marks the top line and "lambda" the bottom one, so
// finding "lambda" shows that the text printed to its end.
const char kLongText[] = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda";

// The y (points) of the first word equal to text, or -1.
double topOf(const PdfText& pdf, const std::string& text) {
  // No word on a page has a negative top, so -1 can be compared exactly to tell that a text did
  // not print.
  const auto words = pdf.Find(text);
  return words.empty() ? -1 : words[0].yMin;
}

// "Below" and "Beside" share the top 400 and differ in their left edge. "Beside" starts at 3000,
// clear of the grower's right edge at 1440, so it has to stay put in both cases, while "Next" in
// the following section shows how far the whole section grew.
TEST_F(GrowthTest, GrowingTextPushesWhatStandsBelowItAndNotWhatStandsBeside) {
  struct Case {
    const char* what;
    bool canGrow;
    bool pushed;
  };
  const Case cases[] = {{"can grow", true, true}, {"cannot grow", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = NewReport({{"RH", 800}, {"D", 300}});
    auto& grower = AddField(*report, u"RH", 0, 0, 1440, 300);
    grower.SetTextSetting("canGrow", c.canGrow ? 1 : 0);
    AddText(*report, u"RH", u"Below", 0, 400, 1440, 300);
    AddText(*report, u"RH", u"Beside", 3000, 400, 1440, 300);
    AddText(*report, u"D", u"Next", 0, 0);
    const PdfText pdf = ReadPdf(
        RenderPdf(*report, FakeRun(*report, {{u"RH", {{0, fromUtf8(kLongText)}}}, {u"D"}}), dir.path()));
    EXPECT_NEAR(topOf(pdf, "Beside"), pt(kMargin + 400), kPointTolerance);
    // Comparing the two shifts with each other, rather than with a fixed number, keeps the check
    // independent of the font's line height and of how many lines the text wraps into.
    const double below = topOf(pdf, "Below"), next = topOf(pdf, "Next");
    if (c.pushed) {
      // Six words or more wrapped in an inch: at least three lines of 10 points.
      EXPECT_GT(below, pt(kMargin + 400) + 20);
      // The section grows by as much as the object below was pushed.
      EXPECT_NEAR(next - pt(kMargin + 800), below - pt(kMargin + 400), kPointTolerance);
      EXPECT_GT(topOf(pdf, "lambda"), topOf(pdf, "alpha") + 20);
    } else {
      EXPECT_NEAR(below, pt(kMargin + 400), kPointTolerance);
      EXPECT_NEAR(next, pt(kMargin + 800), kPointTolerance);
      EXPECT_EQ(topOf(pdf, "lambda"), -1);  // cut off by the frame
    }
  }
}

// Three address lines stand at 0, 300 and 600, the middle one blank. When it gives up its 300,
// "City" moves from 600 to 300, and "Next" moves from 900 to 600 if the section may shrink too. A
// label at 300 to 600 on the right keeps the blank line's height, so nothing moves although the
// section could shrink.
TEST_F(GrowthTest, ABlankAddressLineShrinksAwayOnlyWhenNothingBesideItKeepsItsHeight) {
  struct Case {
    const char* what;
    bool labelBeside;
    bool sectionShrinks;
    int cityTop, nextTop;  // twips from the body's top
  };
  const Case cases[] = {
      {"the line and the section shrink", false, true, 300, 900 - 300},
      {"the section keeps its height", false, false, 300, 900},
      {"a label beside the blank line keeps it", true, true, 600, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = NewReport({{"RH", 900}, {"D", 300}});
    // The fields touch, each top being the bottom of the one above, so the blank line's whole
    // height is what "City" can move up by.
    for (int line = 0; line < 3; ++line) AddField(*report, u"RH", 0, line * 300, 2880, 300).SetTextSetting("canShrink", 1);
    if (c.labelBeside) AddText(*report, u"RH", u"Label", 4000, 300, 1440, 300);
    report->Sections().Item(u"RH").SetSectionSetting("canShrink", c.sectionShrinks ? 1 : 0);
    AddText(*report, u"D", u"Next", 0, 0);
    const PdfText pdf = ReadPdf(RenderPdf(
        *report, FakeRun(*report, {{u"RH", {{0, u"Street"}, {1, u""}, {2, u"City"}}}, {u"D"}}), dir.path()));
    EXPECT_NEAR(topOf(pdf, "Street"), pt(kMargin), kPointTolerance);
    EXPECT_NEAR(topOf(pdf, "City"), pt(kMargin + c.cityTop), kPointTolerance);
    EXPECT_NEAR(topOf(pdf, "Next"), pt(kMargin + c.nextTop), kPointTolerance);
  }
}

// Checks the arithmetic alone, without drawing. In the chain, the first box grows by 50 and moves
// the second from 100 to 150; the second adds its own 20, so the third goes from 300 to 370 and
// the section from 500 to 570.
TEST_F(GrowthTest, PlanOfGrowthAndShrinking) {
  // Objects as designed (left, top, right, bottom, change) and where they end up.
  struct Case {
    const char* what;
    std::vector<DesignedExtent> extents;
    bool sectionShrinks;
    std::vector<std::int64_t> tops;
    std::int64_t height;
  };
  // In the last case the third box lies under the first alone, which vanishes entirely, yet it
  // moves up by 60, not 100: the neighbour still needs 40 of the shared band. Shrinking therefore
  // depends on everything beside the object, while a push from growth takes the largest change, 80
  // rather than 50 in the second case.
  const Case cases[] = {
      {"a chain of pushes", {{0, 0, 100, 100, 50}, {0, 100, 100, 200, 20}, {0, 300, 100, 400, 0}}, false,
       {0, 150, 370}, 570},
      {"side by side: the further push wins", {{0, 0, 100, 100, 50}, {200, 0, 300, 100, 80}, {0, 200, 300, 300, 0}},
       false, {0, 0, 280}, 580},
      {"a line below a growing box moves", {{0, 0, 100, 100, 40}, {0, 100, 300, 100, 0}}, false, {0, 140}, 540},
      {"nothing changes", {{0, 0, 100, 100, 0}}, true, {0}, 500},
      {"two shrinking side by side give back the taller's rest",
       {{0, 100, 100, 200, -100}, {200, 100, 300, 200, -60}, {0, 300, 100, 400, 0}}, true, {100, 100, 240}, 440},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GrowthPlan plan(c.extents, 500, c.sectionShrinks);
    // Tops are listed in the order of the extents, so index i names the same object in both.
    for (std::size_t i = 0; i < c.tops.size(); ++i) EXPECT_EQ(plan.Top(i), c.tops[i]) << i;
    EXPECT_EQ(plan.SectionHeight(), c.height);
  }
}

TEST_F(GrowthTest, APageBreakControlStartsANewPageWhereItStands) {
  struct Case {
    const char* what;
    int breakAt;  // -1: none
    int pages;
    int afterPage;
  };
  // A break at 500 splits the section, and "After", designed at 600, lands 600 - 500 = 100 below
  // the next body's top. A break at 1000 equals the section's height, so both texts stay on page 1
  // and just the detail moves on.
  const Case cases[] = {{"a break between the texts", 500, 2, 2},
                        {"no break", -1, 1, 1},
                        {"a break at the section's end moves what follows", 1000, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = NewReport({{"RH", 1000}, {"D", 300}});
    AddText(*report, u"RH", u"Before", 0, 0);
    AddText(*report, u"RH", u"After", 0, 600);
    AddText(*report, u"D", u"Next", 0, 0);
    if (c.breakAt >= 0) report->Sections().Item(u"RH").AddPageBreak(c.breakAt);
    const PdfText pdf = ReadPdf(RenderPdf(*report, FakeRun(*report, {{u"RH"}, {u"D"}}), dir.path()));
    EXPECT_EQ(pdf.pages, c.pages);
    ASSERT_EQ(pdf.Find("After").size(), 1u);
    EXPECT_EQ(pdf.Find("After")[0].page, c.afterPage);
    // "Next" is the last thing printed, so its page is also the page count.
    EXPECT_EQ(pdf.Find("Next")[0].page, c.pages);
    if (c.breakAt == 500) {
      // What follows the break starts at the top of the next page.
      EXPECT_NEAR(pdf.Find("After")[0].yMin, pt(kMargin + 100), kPointTolerance);
    }
  }
}

// Three rows to a group, an odd number, is what exposes a missing restart: if the banding ran on,
// the second group would start with red and show red, white, red instead of white, red, white.
TEST_F(GrowthTest, BandedRowsAlternateAndStartAfreshWithEachGroup) {
  auto report = NewReport({{"D", 300}});
  report->AddGroup(1, report->Formulas().Add(u"Key", u"formula=1"), 14, 0);
  // The header is as high as a detail and the footer has no height, so all eight bands lie on one
  // 300 twip grid and can be sampled by row number.
  report->Sections().Item(u"GH").SetHeight(300);
  report->Sections().Item(u"GF").SetHeight(0);
  report->Sections().Item(u"D").SetBackColor(0xFFFFFF);
  report->Sections().Item(u"D").SetSectionSetting("alternateBackColor", 0x0000FF);  // red
  std::vector<FakeInstance> run;
  for (int group = 0; group < 2; ++group) {
    run.push_back({u"GH"});
    for (int row = 0; row < 3; ++row) run.push_back({u"D"});
    run.push_back({u"GF"});
  }
  const QImage page = RenderImage(*report, FakeRun(*report, run), dir.path(), 96);
  // Rows by y: the group header, three rows, the next header, three rows.
  const bool red[] = {false, false, true, false, false, false, true, false};
  for (int row = 0; row < 8; ++row) {
    SCOPED_TRACE(row);
    // At 96 dpi a pixel is 15 twips. The point lies in the middle of the band, away from its
    // edges: row 2 is read at y = (1440 + 600 + 150) / 15 = 146.
    const QColor colour = page.pixelColor((kMargin + 3000) / 15, (kMargin + row * 300 + 150) / 15);
    if (red[row])
      EXPECT_EQ(colour, QColor(255, 0, 0));
    else
      EXPECT_EQ(colour, QColor(255, 255, 255));
  }
}

// The run lists each group's header once, so further headings come from the page layout. A group
// is 500 + 60 * 300 + 300 = 18800 twips high, more than a body of 12960, so both groups must cross
// onto another page.
TEST_F(GrowthTest, ARepeatedGroupHeaderOpensEveryPageItsGroupGoesOnTo) {
  for (const bool repeat : {true, false}) {
    SCOPED_TRACE(repeat);
    auto report = NewReport({{"PH", 400}, {"D", 300}});
    report->AddGroup(1, report->Formulas().Add(u"Key", u"formula=1"), 14, 0);
    report->Sections().Item(u"GH").SetHeight(500);
    report->Sections().Item(u"GF").SetHeight(300);
    report->Sections().Item(u"GH").SetSectionSetting("repeatSection", repeat ? 1 : 0);
    AddText(*report, u"PH", u"Top", 0, 0);
    AddText(*report, u"GH", u"Heading", 0, 100);
    AddText(*report, u"GF", u"Total", 0, 0);
    AddField(*report, u"D", 0, 0);
    std::vector<FakeInstance> run{{u"PH"}};
    for (int group = 1; group <= 2; ++group) {
      run.push_back({u"GH"});
      for (int row = 0; row < 60; ++row) run.push_back({u"D", {{0, u"Row"}}});
      run.push_back({u"GF"});
    }
    const PdfText pdf = ReadPdf(RenderPdf(*report, FakeRun(*report, run), dir.path()));
    ASSERT_GE(pdf.pages, 4);
    // The pages with the heading right below the page header.
    std::set<int> headedPages;
    for (const Word& w : pdf.Find("Heading"))
      if (std::abs(w.yMin - pt(kMargin + 400 + 100)) < kPointTolerance) headedPages.insert(w.page);
    if (repeat) {
      // A set of page numbers, so a page counts once; equal sizes mean no page lacks the heading.
      EXPECT_EQ(int(headedPages.size()), pdf.pages);
    } else {
      EXPECT_EQ(pdf.Find("Heading").size(), 2u);
      EXPECT_EQ(headedPages, std::set<int>{1});
    }
  }
}

}  // namespace
}  // namespace velmora::pages::test

namespace velmora::pages::test {
namespace {

// After the first group 12960 - 9800 = 3160 twips are left. With 20 rows the second group needs
// 500 + 6000 + 300 = 6800 and moves to page 2 if kept whole. With 60 rows it needs 18800, which no
// page can hold, so moving it would gain nothing. Header and first detail need just 800 and fit.
TEST_F(GrowthTest, AGroupKeptTogetherStartsANewPageWhenItDoesNotFitTheRest) {
  struct Case {
    const char* what;
    int mode;          // groupKeepTogether
    int rows;          // details of the second group
    int secondPage;    // the page the second group's header prints on
  };
  // Body 12960: the first group (header 500, 30 rows of 300, footer 300) ends at 9800.
  const Case cases[] = {
      {"not kept", 0, 20, 1},
      {"whole group: 20 rows do not fit the rest", 1, 20, 2},
      {"whole group taller than a page: cut as before", 1, 60, 1},
      {"with its first detail: fits the rest", 2, 20, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = NewReport({{"D", 300}});
    report->AddGroup(1, report->Formulas().Add(u"Key", u"formula=1"), 14, 0);
    report->Sections().Item(u"GH").SetHeight(500);
    report->Sections().Item(u"GF").SetHeight(300);
    report->Sections().Item(u"GH").SetSectionSetting("groupKeepTogether", c.mode);
    AddField(*report, u"GH", 0, 100);
    AddField(*report, u"D", 0, 0);
    std::vector<FakeInstance> run;
    for (int group = 1; group <= 2; ++group) {
      // Numbered headings let the second group's header be found as a word of its own.
      run.push_back({u"GH", {{0, fromUtf8("Group" + std::to_string(group))}}});
      for (int row = 0; row < (group == 1 ? 30 : c.rows); ++row) run.push_back({u"D", {{0, u"Row"}}});
      run.push_back({u"GF"});
    }
    const PdfText pdf = ReadPdf(RenderPdf(*report, FakeRun(*report, run), dir.path()));
    ASSERT_EQ(pdf.Find("Group2").size(), 1u);
    EXPECT_EQ(pdf.Find("Group2")[0].page, c.secondPage);
    // Moving or cutting a group must neither lose a detail nor print one twice.
    EXPECT_EQ(int(pdf.Find("Row").size()), 30 + c.rows);
  }
}

}  // namespace
}  // namespace velmora::pages::test
