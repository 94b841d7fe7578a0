#include <gtest/gtest.h>

#include "base/Text.h"

namespace velmora {
namespace {

TEST(TextDecoding, ByteOrderMarkDecides) {
  EXPECT_EQ(decodeInputFile("\xEF\xBB\xBF" "Caf\xC3\xA9"), u"Café");
  EXPECT_EQ(decodeInputFile(std::string("\xFF\xFE" "A\0\xE9\0", 6)), u"Aé");
  EXPECT_EQ(decodeInputFile(std::string("\xFE\xFF\0A\0\xE9", 6)), u"Aé");
}

TEST(TextDecoding, ValidUtf8IsUtf8ElseWindows1252) {
  EXPECT_EQ(decodeInputFile("Caf\xC3\xA9"), u"Café");
  // A lone 0xE9 is not UTF-8: read as Windows-1252 é; 0x80 is the euro sign.
  EXPECT_EQ(decodeInputFile("Caf\xE9 \x80"), u"Café €");
  EXPECT_EQ(decodeInputFile(""), u"");
}

// Decoding copies runs of ASCII and decodes the rest: a fault late in the
// bytes must still turn the whole file into Windows-1252, and the lenient
// decoder must replace each bad byte on its own.
TEST(TextDecoding, FaultsAnywhereInTheBytesAreHandledAsBefore) {
  struct Case { std::string bytes; Text asFile; Text lenient; };
  const Case cases[] = {
      {"plain ascii", u"plain ascii", u"plain ascii"},
      {"a\xC3\xA9" "b\xF0\x9F\x98\x80" "c", u"a\u00E9b\U0001F600c", u"a\u00E9b\U0001F600c"},
      {"\xC3\xA9 then late \xE9", u"\u00C3\u00A9 then late \u00E9", u"\u00E9 then late \uFFFD"},
      {"cut \xE2\x82", u"cut \u00E2\u201A", u"cut \uFFFD\uFFFD"},
      {"\xED\xA0\x80x", u"\u00ED\u00A0\u20ACx", u"\uFFFD\uFFFD\uFFFDx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeInputFile(c.bytes), c.asFile) << c.bytes;
    EXPECT_EQ(fromUtf8(c.bytes), c.lenient) << c.bytes;
  }
}

// ASCII is copied sixteen, then eight bytes at a time: a multi-byte
// sequence or a bad byte at any offset, before, inside or after such runs,
// decodes as if taken byte by byte.
TEST(TextDecoding, ASequenceAtAnyOffsetOfAnAsciiRunDecodes) {
  for (std::size_t before = 0; before <= 35; ++before) {
    for (std::size_t after = 0; after <= 25; ++after) {
      const std::string a(before, 'a'), b(after, 'b');
      const Text ta(before, u'a'), tb(after, u'b');
      SCOPED_TRACE(testing::Message() << before << " before, " << after << " after");
      EXPECT_EQ(decodeInputFile(a + "\xC3\xA9" + b), ta + u"\u00E9" + tb);
      EXPECT_EQ(decodeInputFile(a + "\xF0\x9F\x98\x80" + b), ta + u"\U0001F600" + tb);
      EXPECT_EQ(decodeInputFile(a + "\xE9" + b), ta + u"\u00E9" + tb);  // Windows-1252
      EXPECT_EQ(fromUtf8(a + "\xE9" + b), ta + u"\uFFFD" + tb);
      EXPECT_EQ(decodeInputFile(a + b), ta + tb);
    }
  }
}

TEST(TextDecoding, Utf8EncodingReplacesUnpairedSurrogatesOnly) {
  std::string out = "kept:";
  appendUtf8(out, Text(u"a\u00E9\u20AC\U0001F600") + Text(1, char16_t(0xD800)) + u"z" + Text(1, char16_t(0xDC00)));
  EXPECT_EQ(out, "kept:a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBDz\xEF\xBF\xBD");
  EXPECT_EQ(toUtf8(u""), "");
}

TEST(TextDecoding, Utf8RoundTripKeepsWideAndSupplementaryCharacters) {
  const Text t = u"Ωmega 日本 \U0001F600";
  EXPECT_EQ(fromUtf8(toUtf8(t)), t);
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));   // overlong
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // surrogate
}

TEST(CaseFolding, AsciiLatin1AndBeyondFoldAlike) {
  struct Case { const char16_t* a; const char16_t* b; bool equal; };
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
  EXPECT_EQ(trimSpaces(u"  a b \t "), u"a b \t");
}

}  // namespace
}  // namespace velmora
