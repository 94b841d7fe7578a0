/*
 * Tests how layout properties become the look of text objects: the code tables, the font and the
 * remaining settings. Both fixtures load the builder's defaults into their context, so a property
 * absent from a test's block takes its default value. The font tests start from a font unlike
 * those defaults, and the appearance tests apply a block to a fake object that records what was
 * set on it.
 */
#include <gtest/gtest.h>

#include "converter/builder/AppearanceSteps.h"
#include "converter/builder/CodeMaps.h"
#include "converter/builder/FontTransfer.h"
#include "testing/BuilderFixture.h"

namespace velmora {
namespace {

using testing::FakeTextObject;
using testing::LoadBuilderDefaults;
using testing::Props;

// Codes 0 to 3 map to themselves and the rest to 0. A whole number may be written with decimals:
// "3.0" counts as 3, while "2.5" is not whole and gives 0.
TEST(CodeMapsTest, TextAlignTable) {
  const std::pair<const char*, int> cases[] = {{"0", 0}, {"1", 1},   {"2", 2},  {"3", 3},
                                               {"4", 0}, {"3.0", 3}, {"", 0},   {"-1", 0},
                                               {"2.5", 0}, {"right", 0}};
  for (const auto& [code, expected] : cases) EXPECT_EQ(MapTextAlign(T(code)), expected) << code;
}

// Several codes share one designer style: 2, 3, 6 and 7 all give 3, and 4 and 5 both give 4. Text
// that is no number gives 0.
TEST(CodeMapsTest, LineStyleTable) {
  const std::pair<const char*, int> cases[] = {{"0", 0}, {"1", 1}, {"2", 3}, {"3", 3},
                                               {"4", 4}, {"5", 4}, {"6", 3}, {"7", 3},
                                               {"8", 2}, {"9", 0}, {"3.0", 3}, {"dots", 0}};
  for (const auto& [code, expected] : cases) EXPECT_EQ(MapLineStyle(T(code)), expected) << code;
}

class FontTest : public ::testing::Test {
 protected:
  FontTest() { LoadBuilderDefaults(ctx.defaultProperties); }
  // The starting name, size and italic all differ from the defaults, so a test can tell a default
  // that was applied from a value that was kept.
  designer::DesignerFont Transfer(const PropertySet& block) {
    designer::DesignerFont font;
    font.SetName(u"Courier New");
    font.SetSize(12);
    font.SetItalic(true);
    return SetFont(ctx, block, font);
  }
  ConversionContext ctx;
};

// Absent properties do not keep the font's own values: Courier New 12 italic must come out as
// Arial 8 upright.
TEST_F(FontTest, NoFontPropertiesGiveTheDefaults) {
  const designer::DesignerFont font = Transfer(Props({}));
  EXPECT_EQ(font.Name(), u"Arial");
  EXPECT_EQ(font.Size(), 8.0);
  EXPECT_EQ(font.Weight(), 400);
  EXPECT_FALSE(font.Italic());
  EXPECT_FALSE(font.Underline());
  EXPECT_EQ(font.Charset(), 0);
}

// FontWeight has the last word in both directions: bold with weight 400 ends at 400, not bold with
// 700 ends at 700. With an empty weight, FontBold alone must not leave the font bold.
TEST_F(FontTest, WeightIsSetAfterBoldAndDecides) {
  EXPECT_EQ(Transfer(Props({{"FontBold", "-1"}, {"FontWeight", "400"}})).Weight(), 400);
  EXPECT_EQ(Transfer(Props({{"FontBold", "0"}, {"FontWeight", "700"}})).Weight(), 700);
  EXPECT_FALSE(Transfer(Props({{"FontBold", "True"}, {"FontWeight", ""}})).Bold());
}

// Refused values stand between good ones, which shows that a failing property does not stop the
// others: Verdana and the underline still arrive.
TEST_F(FontTest, EachPropertyOnItsOwn) {
  const designer::DesignerFont font =
      Transfer(Props({{"FontName", "Verdana"}, {"FontItalic", "maybe"}, {"FontUnderline", "-1"},
                      {"TextFontCharSet", "300"}, {"FontSize", "big"}}));
  EXPECT_EQ(font.Name(), u"Verdana");
  EXPECT_TRUE(font.Italic());    // refused text keeps the font's own value
  EXPECT_TRUE(font.Underline());
  EXPECT_EQ(font.Charset(), 0);  // out of range: kept
  EXPECT_EQ(font.Size(), 12.0);  // not a number: kept
}

// 10.5 and 9 have exact binary forms and come back unchanged. 8.3 has none, so it is lowered by a
// quarter point: 8.3 - 0.25 = 8.05.
TEST_F(FontTest, SizeReadBackRule) {
  struct Case {
    const char* size;
    double expected;
  } cases[] = {
      {"10.5", 10.5},  // kept exactly: left alone
      {"9", 9.0},
      {"8.3", 8.05},   // the single 8.3 is not what the font keeps: s - 0.25
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Transfer(Props({{"FontSize", c.size}})).Size(), c.expected, 1e-9) << c.size;
  }
}

class TextAppearanceTest : public ::testing::Test {
 protected:
  TextAppearanceTest() { LoadBuilderDefaults(ctx.defaultProperties); }
  // Takes the position from the same block, as the creators do, and returns the fake for
  // inspection. Its optional members stay empty for setters that were not called.
  FakeTextObject Apply(const PropertySet& block) {
    FakeTextObject object(u"x");
    ApplyTextObjectSettings(ctx, block, object, GetPosition(ctx, block));
    return object;
  }
  ConversionContext ctx;
};

// A border alone takes 60 off both sizes (2000 to 1940, 300 to 240) and an effect alone takes 80
// (1920 and 220). With both the result is again 1920 and 220, a loss of 80 and not 140.
TEST_F(TextAppearanceTest, BorderAndEffectSizeCorrectionsDoNotAddUp) {
  struct Case {
    const char* borderStyle;
    const char* effect;
    std::int32_t width, height;
    bool shadow;
  } cases[] = {
      {"0", "0", 2000, 300, false},
      {"1", "0", 1940, 240, false},
      {"1", "2", 1920, 220, true},
      {"0", "1", 1920, 220, true},
  };
  for (const Case& c : cases) {
    const FakeTextObject o = Apply(Props({{"Left", "500"}, {"Top", "100"}, {"Width", "2000"},
                                          {"Height", "300"}, {"BorderStyle", c.borderStyle},
                                          {"SpecialEffect", c.effect}}));
    EXPECT_EQ(o.width, c.width) << c.borderStyle << c.effect;
    EXPECT_EQ(o.height, c.height) << c.borderStyle << c.effect;
    EXPECT_EQ(o.dropShadow.value_or(false), c.shadow);
    // The left edge is written only together with a size correction, so the case with neither
    // border nor effect keeps the fake's 0.
    EXPECT_EQ(o.left, c.borderStyle[0] == '0' && c.effect[0] == '0' ? 0 : 500);
  }
}

// Style 5 must reach all the sides as 4, the same pairing as in LineStyleTable. Without a border
// style the given colour 255 is not set at all.
TEST_F(TextAppearanceTest, BorderSidesAndColourOnlyWithABorder) {
  const FakeTextObject dotted =
      Apply(Props({{"BorderStyle", "5"}, {"BorderColor", "255"}, {"Width", "100"}}));
  for (const auto& side : dotted.sides) EXPECT_EQ(side, 4);
  EXPECT_EQ(dotted.borderColor, 255);
  const FakeTextObject plain = Apply(Props({{"BorderColor", "255"}}));
  for (const auto& side : plain.sides) EXPECT_FALSE(side.has_value());
  EXPECT_FALSE(plain.borderColor.has_value());
}

TEST_F(TextAppearanceTest, BackgroundOnlyWhenOpaque) {
  EXPECT_FALSE(Apply(Props({{"BackStyle", "0"}, {"BackColor", "255"}})).backColor.has_value());
  EXPECT_EQ(Apply(Props({{"BackStyle", "1"}, {"BackColor", "255"}})).backColor, 255);
  // An opaque control without a BackColor takes the colour from the loaded defaults.
  EXPECT_EQ(Apply(Props({{"BackStyle", "1"}})).backColor, 16777215);
}

// Width, ForeColor and TopMargin hold unusable values and must be missing from the recorded calls,
// while the settings after them still appear.
TEST_F(TextAppearanceTest, SettingsInOrderAndAFailingOneIsSkipped) {
  const FakeTextObject o =
      Apply(Props({{"Name", "lbl_Title"}, {"Width", "-5"}, {"Height", "300"}, {"ForeColor", "red"},
                   {"Visible", "0"}, {"TextAlign", "2"}, {"TopMargin", "wide"}, {"LeftMargin", "44"},
                   {"RunningSum", "2"}, {"HideDuplicates", "-1"}}));
  // Compared as a whole and in order, so adding, dropping or moving a setting in
  // ApplyTextObjectSettings means changing this list too.
  const std::vector<std::string> expected = {"Height",
                                             "Font",
                                             "Name",
                                             "Suppress",
                                             "Alignment",
                                             "TextSetting leftPadding",
                                             "TextSetting rightPadding",
                                             "TextSetting bottomPadding",
                                             "TextSetting runningSum",
                                             "TextSetting hideDuplicates",
                                             "TextSetting borderWidth"};
  EXPECT_EQ(o.calls, expected);
  // The underscore is dropped from the object's name, and Visible 0 turns into suppress true.
  EXPECT_EQ(o.name, u"lblTitle");
  EXPECT_EQ(o.suppress, true);
  EXPECT_EQ(o.alignment, 2);
  // The padding is Access's margin inside the control, copied as it is.
  EXPECT_EQ(o.textSettings.at("leftPadding"), 44);
  EXPECT_EQ(o.textSettings.at("rightPadding"), 0);
  // The running sum's kind is copied; Access's yes (-1) for hidden duplicates becomes 1.
  EXPECT_EQ(o.textSettings.at("runningSum"), 2);
  EXPECT_EQ(o.textSettings.at("hideDuplicates"), 1);
}

}  // namespace
}  // namespace velmora
