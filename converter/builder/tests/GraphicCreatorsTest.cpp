/*
 * Checks how Line, Rectangle and Image blocks become designer objects: corners, thickness, fill,
 * scaling and cropping. Most tests pass a property block to a creator, which adds an object to the
 * fake detail section, and then read the fields of that fake object and the log. ComputePictureFit
 * is a plain calculation and is tested on its own, without the fixture. A block that cannot be
 * converted must add no object and leave an error naming the creator and the control.
 */
#include <gtest/gtest.h>

#include "converter/builder/ControlCreators.h"
#include "converter/builder/GraphicGeometry.h"
#include "converter/lookup/BuilderError.h"
#include "testing/BuilderFixture.h"

namespace velmora {
namespace {

using testing::BuilderFixture;
using testing::FakeBoxObject;
using testing::FakeLineObject;
using testing::FakePictureObject;
using testing::Props;

class GraphicCreatorsTest : public BuilderFixture, public ::testing::Test {
 protected:
  testing::FakeSection& Detail() { return report->Section("D"); }
};

TEST_F(GraphicCreatorsTest, LineRunsFromTopLeftToBottomRight) {
  // The right and bottom corners are position plus size: 1000 + 3000 = 4000 and 500 + 700 = 1200.
  // Thickness is the width in points times 20, so 1.5 gives 30, but a width of 0 still gives a
  // line of thickness 1.
  struct Case {
    const char* width;
    const char* style;
    const char* height;
    int thickness;
    int lineStyle;
    std::array<int, 4> corners;
  } cases[] = {
      {"0", "1", "0", 1, 1, {1000, 500, 4000, 500}},
      {"2", "8", "0", 40, 2, {1000, 500, 4000, 500}},
      {"1.5", "0", "700", 30, 0, {1000, 500, 4000, 1200}},
  };
  for (const Case& c : cases) {
    CreateCrLine(ctx,
                 Props({{"Name", "Line_1"}, {"Left", "1000"}, {"Top", "500"}, {"Width", "3000"},
                        {"Height", c.height}, {"BorderWidth", c.width}, {"BorderStyle", c.style},
                        {"BorderColor", "128"}}),
                 report, &Detail());
    // Creators append to the section, so the last object is the one made in this round of the
    // loop.
    auto& line = Detail().Object<FakeLineObject>(Detail().ObjectCount() - 1);
    EXPECT_EQ((std::array{line.left, line.top, line.right, line.bottom}), c.corners);
    EXPECT_EQ(line.thickness, c.thickness) << c.width;
    EXPECT_EQ(line.lineStyle, c.lineStyle);
    EXPECT_EQ(line.lineColor, 128);
  }
  EXPECT_EQ(Log(), "");
}

// 2147483000 + 1000 is 353 more than the largest 32-bit value, 2147483647. The sum must be refused
// before an object is added, not wrap round to a negative corner.
TEST_F(GraphicCreatorsTest, LineCornerBeyond32BitsLogsAndCreatesNothing) {
  CreateCrLine(ctx, Props({{"Name", "lnFar"}, {"Left", "2147483000"}, {"Width", "1000"}}), report,
               &Detail());
  EXPECT_EQ(Detail().ObjectCount(), 0u);
  EXPECT_EQ(Log(),
            "  error: Overflow: a position or size does not fit 32 bits\r\n"
            "    CreateCrLine for Report object: rptOrders.lnFar\r\n");
}

TEST_F(GraphicCreatorsTest, BoxCornersKeepTheBorderCentreLine) {
  // With a border of 3 points the thickness is 60 and each corner moves out by half of it: 1000 -
  // 30 = 970 and 3000 + 30 = 3030. With 1 point the top left stays and the bottom right moves by
  // 20. A special effect replaces the border by a shadow and takes 20 off the right and bottom.
  // Without a border style the corners stay as given. Halves round up: 3000 + 22.5 gives 3023.
  struct Case {
    const char* style;
    const char* width;
    const char* effect;
    std::array<int, 4> corners;
    int thickness;
    bool shadow;
  } cases[] = {
      {"1", "3", "0", {970, 470, 3030, 1530}, 60, false},
      {"1", "1", "0", {1000, 500, 3020, 1520}, 20, false},
      {"1", "3", "2", {1000, 500, 2980, 1480}, 0, true},
      {"0", "3", "0", {1000, 500, 3000, 1500}, 0, false},
      {"0", "0", "0", {1000, 500, 3000, 1500}, 1, false},
      {"1", "2.25", "0", {978, 478, 3023, 1523}, 45, false},  // 977.5 rounds to 978
  };
  for (const Case& c : cases) {
    CreateCrRect(ctx,
                 Props({{"Name", "Box"}, {"Left", "1000"}, {"Top", "500"}, {"Width", "2000"},
                        {"Height", "1000"}, {"BorderStyle", c.style}, {"BorderWidth", c.width},
                        {"SpecialEffect", c.effect}}),
                 report, &Detail());
    auto& box = Detail().Object<FakeBoxObject>(Detail().ObjectCount() - 1);
    EXPECT_EQ((std::array{box.left, box.top, box.right, box.bottom}), c.corners)
        << c.style << "/" << c.width << "/" << c.effect;
    EXPECT_EQ(box.thickness, c.thickness);
    // The fake keeps an optional value, so a shadow that was never set counts as none.
    EXPECT_EQ(box.dropShadow.value_or(false), c.shadow);
    EXPECT_EQ(box.lineStyle, c.style[0] == '1' ? 1 : 0);
  }
}

TEST_F(GraphicCreatorsTest, BoxFillOnlyWhenOpaqueAndBadBorderWidthLogs) {
  CreateCrRect(ctx, Props({{"Name", "Fill"}, {"BackStyle", "1"}, {"BackColor", "65280"}}), report,
               &Detail());
  EXPECT_EQ(Detail().Object<FakeBoxObject>(0).fillColor, 65280);
  CreateCrRect(ctx, Props({{"Name", "Bad"}, {"BorderStyle", "1"}, {"BorderWidth", "thick"}}),
               report, &Detail());
  // Still only the box "Fill": a border width that is not a number stops the second box before it
  // is added.
  EXPECT_EQ(Detail().ObjectCount(), 1u);
  EXPECT_EQ(Log(),
            "  error: Type mismatch: border width is not a number: 'thick'\r\n"
            "    CreateCrRect for Report object: rptOrders.Bad\r\n");
}

TEST(PictureFitTest, ScalingsAndCroppings) {
  using E = CropEdge;
  // The control is 1500 x 1000 and the image 1000 high. Mode 1 scales each axis by itself (1500 /
  // 2000 = 0.75 and 1000 / 1000 = 1), mode 3 uses the smaller scale for both, and mode 0 cuts the
  // surplus of 500 from the sides that the alignment selects. An image width of 0 gives scale 0
  // instead of a division by zero. A narrower image gives negative croppings: (1001 - 1500) / 2 =
  // -249.5, rounded to -250.
  struct Case {
    const char* sizeMode;
    const char* alignment;
    std::int32_t imageWidth;
    // An empty value means that no scaling is to be set, which differs from the scale 0.0 of an
    // image without width.
    std::optional<double> xs, ys;
    // Compared as a list, so the order of the edges counts as well as their values.
    std::vector<std::pair<E, std::int64_t>> crops;
  } cases[] = {
      {"0", "2", 2000, 1.0, 1.0, {{E::kLeft, 250}, {E::kTop, 0}, {E::kRight, 250}, {E::kBottom, 0}}},
      {"3", "2", 2000, 0.75, 0.75, {}},
      {"1", "2", 2000, 0.75, 1.0, {}},
      {"1", "0", 0, 0.0, 1.0, {}},
      {"0", "0", 2000, 1.0, 1.0, {{E::kRight, 500}, {E::kBottom, 0}}},
      {"0", "1", 2000, 1.0, 1.0, {{E::kLeft, 500}, {E::kBottom, 0}}},
      {"0", "3", 2000, 1.0, 1.0, {{E::kRight, 500}, {E::kTop, 0}}},
      {"0", "4", 2000, 1.0, 1.0, {{E::kLeft, 500}, {E::kTop, 0}}},
      {"0", "7", 2000, 1.0, 1.0, {}},
      {"0", "2", 1001, 1.0, 1.0, {{E::kLeft, -250}, {E::kTop, 0}, {E::kRight, -250}, {E::kBottom, 0}}},
      {"2", "2", 2000, std::nullopt, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    const PictureFit fit = ComputePictureFit(T(c.sizeMode), T(c.alignment), 1500, 1000,
                                             c.imageWidth, 1000);
    EXPECT_EQ(fit.xScaling, c.xs) << c.sizeMode << "/" << c.alignment << "/" << c.imageWidth;
    EXPECT_EQ(fit.yScaling, c.ys) << c.sizeMode << "/" << c.alignment;
    EXPECT_EQ(fit.croppings, c.crops) << c.sizeMode << "/" << c.alignment;
  }
}

TEST_F(GraphicCreatorsTest, PictureFromItsFileWithSizeAndFit) {
  const auto file = dir.write("logo.png", "not checked by the test double");
  CreateCrImage(ctx,
                Props({{"Name", "img_Logo"}, {"Picture", file.string().c_str()}, {"Left", "10"},
                       {"Top", "20"}, {"Width", "1500"}, {"Height", "1000"},
                       {"ImageWidth", "2000"}, {"ImageHeight", "1000"}, {"SizeMode", "0"},
                       {"PictureAlignment", "2"}, {"BorderStyle", "1"}, {"SpecialEffect", "1"}}),
                report, &Detail());
  auto& picture = Detail().Object<FakePictureObject>(0);
  EXPECT_EQ(picture.name, u"imgLogo");
  EXPECT_EQ((std::array{picture.left, picture.top, picture.width, picture.height}),
            (std::array{10, 20, 1500, 1000}));  // pictures keep their size
  EXPECT_EQ(picture.dropShadow, true);
  EXPECT_EQ(picture.sides[0], 1);
  EXPECT_EQ(picture.xScaling, 1.0);
  EXPECT_EQ(picture.crop[0], 250);
  EXPECT_EQ(picture.crop[1], 250);
  // Scaling has to be the last step but one and the croppings the last, after position, size and
  // border. The fake records its calls in order, so the final six show this.
  const std::vector<std::string> tail(picture.calls.end() - 6, picture.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"XScaling", "YScaling", "LeftCropping", "TopCropping",
                                            "RightCropping", "BottomCropping"}));
}

// The two cases have their own messages: a block without a Picture property, and a path where no
// file exists. The second call shows that the first failure does not affect the next control.
TEST_F(GraphicCreatorsTest, PictureWithoutAFileLogs) {
  CreateCrImage(ctx, Props({{"Name", "imgNone"}}), report, &Detail());
  CreateCrImage(ctx, Props({{"Name", "imgGone"}, {"Picture", "/no/such/file.png"}}), report,
                &Detail());
  EXPECT_EQ(Detail().ObjectCount(), 0u);
  EXPECT_EQ(Log(),
            "  error: File not found: the image has no Picture file\r\n"
            "    CreateCrImage for Report object: rptOrders.imgNone\r\n"
            "  error: File not found: /no/such/file.png\r\n"
            "    CreateCrImage for Report object: rptOrders.imgGone\r\n");
}

}  // namespace
}  // namespace velmora
