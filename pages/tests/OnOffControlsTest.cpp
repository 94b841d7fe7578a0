// Check boxes, option buttons and toggle buttons as the page prints them, on
// a 192 dpi page image: on for True, off for False, greyed for Null where the
// control has TripleState.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "designer/inhouse/Objects.h"
#include "pages/tests/PagesTestSupport.h"

namespace velmora::pages::test {
namespace {

constexpr int kMargin = 1440;
constexpr int kDpi = 192;

// Pixels of the page image inside the twips rectangle (of the page body)
// that are dark, grey (neither dark nor white) and white.
struct Inks {
  int dark = 0, grey = 0, white = 0;
};
Inks inksIn(const QImage& image, int left, int top, int right, int bottom) {
  Inks inks;
  const double scale = kDpi / 1440.0;
  for (int y = int((kMargin + top) * scale); y < int((kMargin + bottom) * scale); ++y)
    for (int x = int((kMargin + left) * scale); x < int((kMargin + right) * scale); ++x) {
      const int lightness = image.pixelColor(x, y).lightness();
      (lightness < 100 ? inks.dark : lightness > 245 ? inks.white : inks.grey)++;
    }
  return inks;
}

enum class Expect { On, Off, Greyed };

struct OnOffCase {
  const char* name;
  std::int32_t showAs;
  bool tripleState;
  engine::Value value;
  Expect expect;
};
void PrintTo(const OnOffCase& c, std::ostream* os) { *os << c.name; }

class OnOffControlTest : public ::testing::TestWithParam<OnOffCase> {
 protected:
  velmora::testing::TempDir dir;
};

// The control is 260 x 240 twips at the top left of the page body; its
// square or circle (165 twips) is centred in it. The middle 80 twips of the
// glyph hold the tick or the dot and nothing of the outline.
TEST_P(OnOffControlTest, ShowsItsValue) {
  const OnOffCase& c = GetParam();
  auto report = NewReport({{"RH", 1440}});
  auto& control = AddField(*report, u"RH", 0, 0, 260, 240);
  control.SetTextSetting("showAs", c.showAs);
  control.SetTextSetting("tripleState", c.tripleState ? 1 : 0);
  FakeInstance header(u"RH");
  header.values[0] = c.value;
  const QImage page = RenderImage(*report, FakeRun(*report, {header}), dir.path(), kDpi);
  ASSERT_FALSE(page.isNull());

  const Inks middle = inksIn(page, 90, 80, 170, 160);
  const Inks outside = inksIn(page, 300, 0, 1000, 240);
  EXPECT_EQ(outside.dark + outside.grey, 0) << "nothing prints beside the control";
  if (c.showAs == rpt::kShowAsToggleButton) {
    // A toggle button fills its frame: the face is darker when pressed in.
    const QColor face = page.pixelColor(int((kMargin + 130) * kDpi / 1440.0), int((kMargin + 120) * kDpi / 1440.0));
    if (c.expect == Expect::Off) {
      EXPECT_NEAR(face.lightness(), 240, 4);
    } else {
      EXPECT_NEAR(face.lightness(), 224, 4);
    }
    return;
  }
  const Inks outline = inksIn(page, 40, 30, 220, 210);
  EXPECT_GT(outline.dark, 20) << "the outline prints";
  switch (c.expect) {
    case Expect::On:
      EXPECT_GT(middle.dark, 40) << "a black tick or dot";
      break;
    case Expect::Off:
      EXPECT_EQ(middle.dark + middle.grey, 0) << "empty";
      break;
    case Expect::Greyed:
      EXPECT_EQ(middle.dark, 0) << "nothing black";
      EXPECT_GT(middle.grey, 100) << "a grey face";
      break;
  }
}

using engine::Value;
constexpr std::int32_t kCheck = rpt::kShowAsCheckBox, kOption = rpt::kShowAsOptionButton,
                       kToggle = rpt::kShowAsToggleButton;

INSTANTIATE_TEST_SUITE_P(
    Values, OnOffControlTest,
    ::testing::Values(OnOffCase{"CheckBoxTrue", kCheck, false, Value::Bool(true), Expect::On},
                      OnOffCase{"CheckBoxFalse", kCheck, false, Value::Bool(false), Expect::Off},
                      OnOffCase{"CheckBoxMinusOne", kCheck, false, Value::Num(-1), Expect::On},
                      OnOffCase{"CheckBoxZero", kCheck, false, Value::Num(0), Expect::Off},
                      OnOffCase{"CheckBoxNull", kCheck, false, Value::Null(), Expect::Off},
                      OnOffCase{"CheckBoxNullTripleState", kCheck, true, Value::Null(), Expect::Greyed},
                      OnOffCase{"CheckBoxTrueTripleState", kCheck, true, Value::Bool(true), Expect::On},
                      OnOffCase{"CheckBoxError", kCheck, false, Value::Err(u"x"), Expect::Off},
                      OnOffCase{"OptionButtonTrue", kOption, false, Value::Bool(true), Expect::On},
                      OnOffCase{"OptionButtonFalse", kOption, false, Value::Bool(false), Expect::Off},
                      OnOffCase{"OptionButtonNullTripleState", kOption, true, Value::Null(), Expect::Greyed},
                      OnOffCase{"ToggleButtonTrue", kToggle, false, Value::Bool(true), Expect::On},
                      OnOffCase{"ToggleButtonFalse", kToggle, false, Value::Bool(false), Expect::Off}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::pages::test
