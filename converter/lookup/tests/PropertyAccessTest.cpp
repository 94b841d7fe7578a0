/*
 * Checks how values are read from a control's property block and turned into texts, numbers, truth
 * values and positions. A lookup tries the block first and the default properties held in the
 * context second, and the typed readers convert what it finds. They differ on bad input: a
 * position part becomes 0, a whole number or truth value throws BuilderError, and a code test
 * answers false. The cleaning of object names is tested apart, without a context.
 */
#include <gtest/gtest.h>

#include "converter/lookup/BuilderError.h"
#include "converter/lookup/PropertyAccess.h"
#include "testing/BuilderFixture.h"

namespace velmora {
namespace {

using testing::LoadBuilderDefaults;
using testing::Props;

class PropertyAccessTest : public ::testing::Test {
 protected:
  // Expected values for missing properties, such as FontSize 8 or BackColor 16777215, come from
  // these defaults, so a change to them breaks tests here.
  PropertyAccessTest() { LoadBuilderDefaults(ctx.Settings().defaultProperties); }
  ConversionContext ctx;
};

// The test for emptiness comes before the trimming. A Caption of three blanks is not empty, so it
// hides the default and is then trimmed to nothing.
TEST_F(PropertyAccessTest, BlockValueFirstDefaultSecondTrimmed) {
  const PropertySet block = Props({{"fontname", "  Times New Roman "},
                                   {"FontSize", ""},
                                   {"Caption", "   "},
                                   {"Visible", "0"}});
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"FontName", "Times New Roman"},  // names match ignoring case, value trimmed
      {"FontSize", "8"},                // present but empty: the default
      {"Caption", ""},                  // spaces only: no fall-through
      {"ForeColor", "0"},               // missing: the default
      {"ControlSource", ""},            // missing in both
      {"VISIBLE", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetProperty(ctx, block, T(c.name)), T(c.expected)) << c.name;
  }
}

// One unreadable part does not spoil the others: x and 99999999999, which is too large for an int,
// give 0 while Top stays -20. Halves go to the even number, so 100.5 gives 100 and 101.5 gives
// 102.
TEST_F(PropertyAccessTest, PositionReadsFourWholeNumbersEachOnItsOwn) {
  struct Case {
    PropertySet block;
    Position expected;
  } cases[] = {
      {Props({{"Width", "2880"}}), {0, 0, 2880, 0}},
      {Props({{"Left", "100.5"}, {"Top", "101.5"}}), {100, 102, 0, 0}},
      {Props({{"Left", "x"}, {"Top", "-20"}, {"Width", "99999999999"}, {"Height", "1e3"}}),
       {0, -20, 0, 1000}},
  };
  for (const Case& c : cases) EXPECT_EQ(GetPosition(ctx, c.block), c.expected);
}

// Below code 97 only digits and capitals survive, so the underscore (95) and @ (64) go. From 97 on
// everything is kept, including braces and é.
TEST(CleanObjectNameTest, KeepsDigitsCapitalsAndCodesFrom97) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"txt_Order Date#2", "txtOrderDate2"},
      {"____", ""},
      {"a-b.c&d(e)f[g]h", "abcdefgh"},
      {"x{|}~y", "x{|}~y"},
      {"Prix\xC3\xA9t\xC3\xA9", "Prix\xC3\xA9t\xC3\xA9"},  // é is kept
      {"@Amount!", "Amount"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanObjectName(T(c.name)), T(c.expected)) << c.name;
}

// Neither trimmed nor cleaned, and a missing name gives an empty text.
TEST(RawObjectNameTest, IsTheEntryAsHeld) {
  EXPECT_EQ(RawObjectName(Props({{"name", " txt_A "}})), u" txt_A ");
  EXPECT_EQ(RawObjectName(Props({})), u"");
}

TEST_F(PropertyAccessTest, WholeNumberRoundsHalvesToEvenAndRefusesOtherTexts) {
  EXPECT_EQ(ReadWholeNumber(ctx, Props({{"X", "100.5"}}), u"X"), 100);
  EXPECT_EQ(ReadWholeNumber(ctx, Props({{"X", "101.5"}}), u"X"), 102);
  EXPECT_EQ(ReadWholeNumber(ctx, Props({{"X", "-2.5"}}), u"X"), -2);
  EXPECT_EQ(ReadWholeNumber(ctx, Props({}), u"BackColor"), 16777215);
  // The last text is a number but exceeds 2147483647, the largest 32-bit int, and is refused like
  // a word instead of wrapping round.
  for (const char* bad : {"", "red", "3000000000"}) {
    EXPECT_THROW(ReadWholeNumber(ctx, Props({{"X", bad}}), u"X"), BuilderError) << bad;
  }
}

// Suppression is the reverse of Visible. Any number other than 0 counts as true, so 2 and -1 both
// leave the object shown.
TEST_F(PropertyAccessTest, TruthValuesAndSuppression) {
  struct Case {
    const char* visible;
    std::optional<bool> suppressed;  // nullopt: the reading fails
  } cases[] = {
      {"True", false}, {"false", true}, {"0", true}, {"-1", false},
      {"2", false},    {"yes", std::nullopt},
  };
  for (const Case& c : cases) {
    const PropertySet block = Props({{"Visible", c.visible}});
    if (c.suppressed) {
      EXPECT_EQ(ReadSuppression(ctx, block), *c.suppressed) << c.visible;
    } else {
      EXPECT_THROW(ReadSuppression(ctx, block), BuilderError) << c.visible;
    }
  }
  EXPECT_FALSE(ReadSuppression(ctx, Props({})));  // Visible defaults to true
}

// CodeIsNot is not the negation of CodeIs: for Solid both are false. Replacing one by the other
// with a ! would change what happens to words.
TEST_F(PropertyAccessTest, CodeTestsCompareAsNumbersAndAWordPassesNeither) {
  EXPECT_TRUE(CodeIs(ctx, Props({{"BackStyle", "1"}}), u"BackStyle", 1));
  EXPECT_TRUE(CodeIs(ctx, Props({{"BackStyle", "1.0"}}), u"BackStyle", 1));
  EXPECT_FALSE(CodeIs(ctx, Props({}), u"BackStyle", 1));
  EXPECT_TRUE(CodeIsNot(ctx, Props({{"BorderStyle", "3"}}), u"BorderStyle", 0));
  EXPECT_FALSE(CodeIsNot(ctx, Props({}), u"BorderStyle", 0));
  EXPECT_FALSE(CodeIs(ctx, Props({{"BorderStyle", "Solid"}}), u"BorderStyle", 0));
  EXPECT_FALSE(CodeIsNot(ctx, Props({{"BorderStyle", "Solid"}}), u"BorderStyle", 0));
}

TEST_F(PropertyAccessTest, TextTestIgnoresCase) {
  EXPECT_TRUE(TextIs(ctx, Props({{"ForceNewPage", "both"}}), u"ForceNewPage", u"Both"));
  // The texts are compared as they stand; a number is not matched to a word.
  EXPECT_FALSE(TextIs(ctx, Props({{"ForceNewPage", "3"}}), u"ForceNewPage", u"Both"));
  EXPECT_FALSE(TextIs(ctx, Props({}), u"ForceNewPage", u"Both"));
}

}  // namespace
}  // namespace velmora
