/*
 * Checks the text helpers: how the bytes of a file are decoded to UTF-16, how UTF-8 is validated,
 * and how case is ignored in comparing and searching.
 */
#include <gtest/gtest.h>

#include "sql/Text.h"

namespace velmora {
namespace {

TEST(TextDecoding, ByteOrderMarkDecides) {
  EXPECT_EQ(decodeInputFile("\xEF\xBB\xBF" "Caf\xC3\xA9"), u"Café");
  // The length is passed because the bytes contain zeros, at which a plain C string would end.
  EXPECT_EQ(decodeInputFile(std::string("\xFF\xFE" "A\0\xE9\0", 6)), u"Aé");
  EXPECT_EQ(decodeInputFile(std::string("\xFE\xFF\0A\0\xE9", 6)), u"Aé");
}

TEST(TextDecoding, ValidUtf8IsUtf8ElseWindows1252) {
  EXPECT_EQ(decodeInputFile("Caf\xC3\xA9"), u"Café");
  // A lone 0xE9 is not UTF-8: read as Windows-1252 é; 0x80 is the euro sign.
  EXPECT_EQ(decodeInputFile("Caf\xE9 \x80"), u"Café €");
  EXPECT_EQ(decodeInputFile(""), u"");
}

TEST(TextDecoding, Utf8RoundTripKeepsWideAndSupplementaryCharacters) {
  const Text t = u"Ωmega 日本 \U0001F600";
  EXPECT_EQ(fromUtf8(toUtf8(t)), t);
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));   // overlong
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // surrogate
}

TEST(CaseFolding, AsciiLatin1AndBeyondFoldAlike) {
  struct Case { const char16_t* a; const char16_t* b; bool equal; };
  // Œ and œ are neighbours in Unicode, while × and ÷ lie 32 apart just as É and é do, yet are no
  // pair of cases.
  const Case cases[] = {
      {u"ORDER BY", u"order by", true}, {u"ÉCOLE", u"école", true}, {u"ŒUVRE", u"œuvre", true},
      {u"ΣΟΦΙΑ", u"σοφια", true},        {u"ПРИВЕТ", u"привет", true}, {u"a", u"b", false},
      {u"×", u"÷", false},               {u"abc", u"ab", false},
  };
  for (const auto& c : cases) EXPECT_EQ(equalsIgnoreCase(c.a, c.b), c.equal) << toUtf8(c.a);
}

TEST(CaseFolding, SearchHelpers) {
  EXPECT_EQ(findIgnoreCase(u"select a FROM t", u"from"), 9u);
  EXPECT_EQ(findIgnoreCase(u"abc", u"C", 3), Text::npos);
  EXPECT_TRUE(startsWithIgnoreCase(u"ODBC:Northwind", u"odbc:"));
  EXPECT_TRUE(endsWithIgnoreCase(u"Field DESC", u" desc"));
  // Only spaces are trimmed, so the tab stops the cut at the end and stays.
  EXPECT_EQ(trimSpaces(u"  a b \t "), u"a b \t");
}

}  // namespace
}  // namespace velmora
