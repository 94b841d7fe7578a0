/*
 * Pins how text turns into whole numbers, doubles, truth values and codes, with nullopt for text
 * that does not convert. The tables run one conversion per row, and parsed doubles are compared
 * with what strtod returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/NumberText.h"

namespace velmora {
namespace {

TEST(NumberText, WholeNumbersRoundHalfToEven) {
  struct Case { const char16_t* text; std::optional<std::int32_t> expected; };
  // A half goes to the even neighbour, so 100.5 gives 100 and 101.5 gives 102. 2147483648 is one
  // above the 32-bit range and is refused.
  const Case cases[] = {
      {u"100.5", 100}, {u"101.5", 102}, {u"-2.5", -2}, {u" 2880 ", 2880}, {u"&HFF", 255},
      {u"&HFFFF", -1}, {u"&O17", 15},   {u"1e3", 1000}, {u"", std::nullopt},
      {u"abc", std::nullopt}, {u"2147483648", std::nullopt}, {u"1.2.3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ToWholeNumber(c.text), c.expected) << toUtf8(c.text);
}

// Whole numbers of up to 15 digits take a shortcut past strtod; every form
// must read exactly as strtod reads it.
TEST(NumberText, WholeNumbersReadAsStrtodReadsThem) {
  struct Case { const char16_t* text; const char* ascii; };
  // 9007199254740993 has 16 digits, one too many for the shortcut, and a double cannot hold it
  // exactly.
  const Case cases[] = {
      {u"0", "0"}, {u"-0", "-0"}, {u"+7", "7"}, {u"007", "7"}, {u" 2880 ", "2880"},
      {u"999999999999999", "999999999999999"}, {u"-999999999999999", "-999999999999999"},
      {u"9007199254740993", "9007199254740993"}, {u"12345678901234567890", "12345678901234567890"},
      {u"0000000000000000001", "1"}, {u"12.", "12."}, {u"1e2", "1e2"},
  };
  for (const auto& c : cases) {
    const auto v = ParseNumber(c.text);
    ASSERT_TRUE(v.has_value()) << c.ascii;
    const double expected = std::strtod(c.ascii, nullptr);
    EXPECT_EQ(*v, expected) << c.ascii;
    // -0 and 0 compare equal, so only the sign bit tells them apart.
    EXPECT_EQ(std::signbit(*v), std::signbit(expected)) << c.ascii;
  }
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
