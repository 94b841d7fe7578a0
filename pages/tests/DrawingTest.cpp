// What the pages show, pixel by pixel, on a 96 dpi page image (15 twips a
// pixel): lines, boxes, borders, drop shadows, colours and picture cropping.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "designer/inhouse/Objects.h"
#include "pages/tests/PagesTestSupport.h"

namespace velmora::pages::test {
namespace {

using namespace designer::inhouse;

constexpr int kMargin = 1440;

// The pixel at twips (x, y) of the page body.
QColor at(const QImage& image, int x, int y) { return image.pixelColor((kMargin + x) / 15, (kMargin + y) / 15); }

void expectColour(const QImage& image, int x, int y, QColor expected, const char* what) {
  const QColor got = at(image, x, y);
  EXPECT_NEAR(got.red(), expected.red(), 12) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.green(), expected.green(), 12) << what << " at " << x << "," << y;
  EXPECT_NEAR(got.blue(), expected.blue(), 12) << what << " at " << x << "," << y;
}

constexpr std::int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

class DrawingTest : public ::testing::Test {
 protected:
  velmora::testing::TempDir dir;
};

TEST_F(DrawingTest, LinesBoxesBordersShadowsAndColours) {
  auto report = NewReport({{"RH", 6000}});
  auto& section = report->Sections().Item(u"RH");

  // A red box with a blue border two pixels wide.
  auto& box = static_cast<InHouseBoxObject&>(section.AddBoxObject(0, 0, 1500, 1500));
  box.SetFillColor(rgb(255, 0, 0));
  box.SetLineColor(rgb(0, 0, 255));
  box.SetLineThickness(30);
  // A green horizontal line four pixels thick.
  auto& line = static_cast<InHouseLineObject&>(section.AddLineObject(0, 2000, 2700, 2000));
  line.SetLineColor(rgb(0, 255, 0));
  line.SetLineThickness(60);
  // A suppressed box prints nothing.
  auto& hidden = static_cast<InHouseBoxObject&>(section.AddBoxObject(0, 3000, 1500, 4500));
  hidden.SetFillColor(rgb(255, 0, 0));
  hidden.SetSuppress(true);
  // A text with a yellow back colour, a single border and a drop shadow.
  auto& label = AddText(*report, u"RH", u"", 3000, 0, 1500, 600);
  label.SetBackColor(rgb(255, 255, 0));
  for (auto set : {&InHouseTextObject::SetLeftLineStyle, &InHouseTextObject::SetRightLineStyle,
                   &InHouseTextObject::SetTopLineStyle, &InHouseTextObject::SetBottomLineStyle})
    (label.*set)(1);
  label.SetBorderColor(rgb(128, 0, 128));
  label.SetHasDropShadow(true);
  // A text with a system back colour (button face) and a double bottom border only.
  auto& system = AddText(*report, u"RH", u"", 3000, 1500, 1500, 600);
  system.SetBackColor(static_cast<std::int32_t>(0x8000000Fu));
  system.SetBottomLineStyle(2);
  // A box with a dotted border and no fill.
  auto& dotted = static_cast<InHouseBoxObject&>(section.AddBoxObject(6000, 0, 7500, 1500));
  dotted.SetLineStyle(4);
  dotted.SetLineThickness(30);

  const QImage page = RenderImage(*report, FakeRun(*report, {{u"RH"}}), dir.path(), 96);
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.width(), 816);  // 8.5 in at 96 dpi
  EXPECT_EQ(page.height(), 1056);

  expectColour(page, 750, 750, Qt::red, "box fill");
  expectColour(page, 750, 0, Qt::blue, "box border top");
  expectColour(page, 0, 750, Qt::blue, "box border left");
  expectColour(page, 1500, 750, Qt::blue, "box border right");
  expectColour(page, 750, 1800, Qt::white, "outside the box");

  expectColour(page, 1500, 2000, Qt::green, "line");
  expectColour(page, 1500, 2150, Qt::white, "below the line");
  expectColour(page, 5000, 2000, Qt::white, "past the line's end");

  expectColour(page, 750, 3750, Qt::white, "suppressed box");

  expectColour(page, 3750, 300, Qt::yellow, "back colour");
  expectColour(page, 3750, 0, QColor(128, 0, 128), "border top");
  expectColour(page, 3000, 300, QColor(128, 0, 128), "border left");
  expectColour(page, 4500 + 30, 300, Qt::black, "shadow right");
  expectColour(page, 3750, 600 + 30, Qt::black, "shadow below");
  expectColour(page, 4500 + 30, 15, Qt::white, "shadow starts lower");
  expectColour(page, 4500 + 120, 300, Qt::white, "past the shadow");

  expectColour(page, 3750, 1800, QColor(0xD4, 0xD0, 0xC8), "system colour");
  // Double border: two lines with a gap between them at the bottom edge.
  expectColour(page, 3750, 2100 - 8, Qt::black, "double outer line");
  expectColour(page, 3750, 2100 - 8 - 30, Qt::black, "double inner line");
  expectColour(page, 3750, 2100 - 8 - 15, QColor(0xD4, 0xD0, 0xC8), "between the double lines");
  expectColour(page, 3750, 1500, QColor(0xD4, 0xD0, 0xC8), "no top border");

  // Dotted: along the top edge, some pixels are drawn and some are not.
  int inked = 0, blank = 0;
  for (int x = 6100; x < 7400; x += 15) (at(page, x, 0).lightness() < 128 ? inked : blank)++;
  EXPECT_GT(inked, 10);
  EXPECT_GT(blank, 10);
}

TEST_F(DrawingTest, PictureScaledAndCropped) {
  // 20 x 20 pixels: red top left, green top right, blue bottom left, black bottom right.
  QImage quadrants(20, 20, QImage::Format_RGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      quadrants.setPixelColor(x, y, y < 10 ? (x < 10 ? Qt::red : Qt::green) : (x < 10 ? Qt::blue : Qt::black));
  const std::string file = (dir.path() / "quadrants.png").string();
  ASSERT_TRUE(quadrants.save(QString::fromStdString(file)));

  auto report = NewReport({{"RH", 6000}});
  auto& section = report->Sections().Item(u"RH");
  // Left half cut off: the frame of 150 x 300 twips shows the green and black quadrants.
  auto& cropped = static_cast<InHousePictureObject&>(section.AddPictureObject(fromUtf8(file), 0, 0));
  cropped.SetWidth(150);
  cropped.SetHeight(300);
  cropped.SetLeftCropping(150);
  // Scaled to twice its size: 40 x 40 pixels, red from 0 to 20.
  auto& scaled = static_cast<InHousePictureObject&>(section.AddPictureObject(fromUtf8(file), 1500, 0));
  scaled.SetWidth(600);
  scaled.SetHeight(600);
  scaled.SetXScaling(2);
  scaled.SetYScaling(2);
  // Clipped by its frame: only the top left 5 x 5 pixels show.
  auto& clipped = static_cast<InHousePictureObject&>(section.AddPictureObject(fromUtf8(file), 3000, 0));
  clipped.SetWidth(75);
  clipped.SetHeight(75);

  const QImage page = RenderImage(*report, FakeRun(*report, {{u"RH"}}), dir.path(), 96);
  expectColour(page, 75, 75, Qt::green, "cropped, top");
  expectColour(page, 75, 225, Qt::black, "cropped, bottom");
  expectColour(page, 225, 75, Qt::white, "beyond the cropped width");

  expectColour(page, 1500 + 250, 250, Qt::red, "scaled, top left");
  expectColour(page, 1500 + 350, 250, Qt::green, "scaled, top right");
  expectColour(page, 1500 + 250, 350, Qt::blue, "scaled, bottom left");

  expectColour(page, 3000 + 30, 30, Qt::red, "clipped picture");
  expectColour(page, 3000 + 120, 30, Qt::white, "outside the clipped frame");
}

TEST_F(DrawingTest, SectionBackColourFillsItsBand) {
  auto report = NewReport({{"RH", 600}, {"D", 300}});
  report->Sections().Item(u"D").SetBackColor(rgb(0, 0, 128));
  const QImage page = RenderImage(*report, FakeRun(*report, {{u"RH"}, {u"D"}, {u"D"}}), dir.path(), 96);
  expectColour(page, 100, 300, Qt::white, "report header");
  expectColour(page, 100, 750, QColor(0, 0, 128), "first details");
  expectColour(page, 9000, 1050, QColor(0, 0, 128), "second details, right end");
  expectColour(page, 100, 1250, Qt::white, "after the details");
}

}  // namespace
}  // namespace velmora::pages::test

namespace velmora::pages::test {
namespace {

TEST_F(DrawingTest, TextBordersPrintAtTheirWidth) {
  struct Case {
    int points;       // borderWidth
    int inkedTwips;   // how far into the frame the left side is inked
  };
  const Case cases[] = {{0, 15}, {2, 40}, {4, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    auto report = NewReport({{"RH", 2000}});
    auto& label = AddText(*report, u"RH", u"", 600, 300, 3000, 1200);
    label.SetLeftLineStyle(1);
    label.SetBorderColor(rgb(0, 0, 255));
    label.SetTextSetting("borderWidth", c.points);
    const QImage page = RenderImage(*report, FakeRun(*report, {{u"RH"}}), dir.path(), 96);
    // Inked just inside the left edge; white beyond the pen's width.
    expectColour(page, 600 + c.inkedTwips / 2, 900, QColor(0, 0, 255), "border");
    expectColour(page, 600 + c.inkedTwips + 30, 900, QColor(255, 255, 255), "inside");
  }
}

}  // namespace
}  // namespace velmora::pages::test

namespace velmora::pages::test {
namespace {

TEST_F(DrawingTest, GridlinesOfAControlLayoutPrintAlongTheirSides) {
  struct Case {
    const char* what;
    int style;  // gridlineBottom
    int inkAt;  // a y (twips) its line inks; -1 none
  };
  // Two points wide (40 twips) on the bottom edge at 900; a double line is
  // two such lines one width above and below it.
  const Case cases[] = {{"solid", 1, 900}, {"double", 8, 860}, {"none", 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = NewReport({{"RH", 2000}});
    auto& cell = AddText(*report, u"RH", u"", 600, 300, 3000, 600);
    cell.SetTextSetting("gridlineBottom", c.style);
    cell.SetTextSetting("gridlineWidthBottom", 2);
    cell.SetTextSetting("gridlineColor", rgb(255, 0, 0));
    const QImage page = RenderImage(*report, FakeRun(*report, {{u"RH"}}), dir.path(), 96);
    if (c.inkAt >= 0)
      expectColour(page, 2000, c.inkAt, QColor(255, 0, 0), "bottom side");
    else
      expectColour(page, 2000, 900, QColor(255, 255, 255), "no bottom side");
    // The other sides have none.
    expectColour(page, 600, 600, QColor(255, 255, 255), "left side");
    expectColour(page, 2000, 300 - 30, QColor(255, 255, 255), "above the top side");
  }
}

}  // namespace
}  // namespace velmora::pages::test
