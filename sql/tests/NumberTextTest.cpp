/*
 * Pins down how texts become whole numbers, truth values and short numbers, with nullopt for a
 * text that does not fit.
 */
#include <gtest/gtest.h>

#include "sql/NumberText.h"

namespace velmora {
namespace {

TEST(NumberText, WholeNumbersRoundHalfToEven) {
  struct Case { const char16_t* text; std::optional<std::int32_t> expected; };
  // 100.5 and 101.5 both go to the even neighbour, 100 and 102. 2147483648 is one more than an
  // int32 holds, so it gives nullopt instead of wrapping.
  const Case cases[] = {
      {u"100.5", 100}, {u"101.5", 102}, {u"-2.5", -2}, {u" 2880 ", 2880}, {u"&HFF", 255},
      {u"&HFFFF", -1}, {u"&O17", 15},   {u"1e3", 1000}, {u"", std::nullopt},
      {u"abc", std::nullopt}, {u"2147483648", std::nullopt}, {u"1.2.3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ToWholeNumber(c.text), c.expected) << toUtf8(c.text);
}

TEST(NumberText, TruthValuesAndCodeTests) {
  EXPECT_EQ(ToTruthValue(u"TRUE"), true);
  EXPECT_EQ(ToTruthValue(u"false"), false);
  EXPECT_EQ(ToTruthValue(u"-1"), true);
  EXPECT_EQ(ToTruthValue(u"0"), false);
  EXPECT_EQ(ToTruthValue(u"yes"), std::nullopt);
  EXPECT_TRUE(CodeEquals(u"3.0", 3));
  EXPECT_FALSE(CodeEquals(u"Solid", 1));
  EXPECT_EQ(ToShortNumber(u"40000"), std::nullopt);
}

}  // namespace
}  // namespace velmora
