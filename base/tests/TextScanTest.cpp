/*
 * Pins the scanning and rewriting functions, mostly by tables of literal input and expected
 * output. The scanner tables check the position left behind as well as the text returned, since
 * the next call starts from it; scanAll chains such calls for NextToken, while NextEnclosed is
 * called once per row. Failing calls go through errorNumber, which turns a thrown TextError into
 * its number. Separate tests cover texts at and above the length limits.
 */
#include "base/TextScan.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/OperationError.h"

namespace velmora {
namespace {

// Runs NextToken until the position stops being positive and records each
// (token, position) pair.
struct Scan {
  Text token;
  std::int16_t position;
};

// The position is a copy, so the caller's value stays. The last record holds position -1 and may
// have an empty token; a start of 0 or less gives no records at all.
std::vector<Scan> scanAll(TextView text, TextView delimiters, std::int16_t position = 1) {
  std::vector<Scan> out;
  while (position > 0) {
    Text token = NextToken(text, position, delimiters);
    out.push_back({token, position});
  }
  return out;
}

// Returns 0 when f does not throw, which the callers see as a mismatch with the number they
// expect. An exception of another type passes through and fails the test.
template <class F>
std::int32_t errorNumber(F&& f) {
  try {
    f();
  } catch (const TextError& e) {
    EXPECT_FALSE(e.description().empty());
    return e.number();
  }
  return 0;
}

TEST(CharacterClasses, CodeRanges) {
  EXPECT_TRUE(IsDigitCode('0'));
  EXPECT_TRUE(IsDigitCode('9'));
  EXPECT_FALSE(IsDigitCode('/'));
  EXPECT_FALSE(IsDigitCode(':'));

  EXPECT_TRUE(IsBlankCode(0));
  EXPECT_TRUE(IsBlankCode(9));
  EXPECT_TRUE(IsBlankCode(32));
  EXPECT_FALSE(IsBlankCode(33));

  // int{...} gives the list one element type; a mix of char and int could not be deduced. The
  // digits and letters are the ends of their ranges.
  for (int code : {int{'0'}, int{'9'}, int{'A'}, int{'Z'}, int{'a'}, int{'z'}, 128, 0xE9, 255}) EXPECT_TRUE(IsNameCode(code)) << code;
  // The codes 64, 91, 96, 123, 127 and 256 in this list each lie one step outside an accepted
  // range.
  for (int code : {int{'_'}, int{' '}, int{'@'}, int{'['}, int{'`'}, int{'{'}, 127, 256, 0x4E2D}) EXPECT_FALSE(IsNameCode(code)) << code;
}

// "{x}" and "~" pass because their first codes, 123 and 126, are above 96, while "_x" fails with
// 95.
TEST(CharacterClasses, StartsAlphanumeric) {
  struct Case {
    const char16_t* text;
    bool expected;
  } cases[] = {
      {u"", false},     {u"7x", true},  {u"Abc", true},   {u"abc", true},
      {u"{x}", true},   {u"~", true},   {u"\u00e9t\u00e9", true}, {u"\u4e2d", true},
      {u"_x", false},   {u"[x]", false}, {u" x", false},  {u"@", false},
  };
  for (const auto& c : cases) EXPECT_EQ(StartsAlphanumeric(c.text), c.expected) << toUtf8(c.text);
}

TEST(CharacterClasses, SetMembership) {
  EXPECT_TRUE(IsCodeInSet(' ', u""));
  EXPECT_TRUE(IsCodeInSet('\t', u""));
  EXPECT_TRUE(IsCodeInSet(13, u""));
  EXPECT_FALSE(IsCodeInSet('a', u""));
  EXPECT_TRUE(IsCodeInSet('=', u"()<>=+"));
  EXPECT_FALSE(IsCodeInSet('A', u"a"));  // exact
  EXPECT_FALSE(IsCodeInSet(' ', u","));

  EXPECT_TRUE(IsCharInSet(u"A", u"xa"));  // ignoring case
  EXPECT_TRUE(IsCharInSet(u"\u00c9", u"\u00e9"));
  EXPECT_FALSE(IsCharInSet(u"b", u"xa"));
  EXPECT_FALSE(IsCharInSet(u"", u"xa"));
  EXPECT_FALSE(IsCharInSet(u"ab", u"ab"));
}

// One row of the token table. expected lists the records of scanAll in order, up to the one with
// position -1.
struct TokenCase {
  const char* name;
  const char16_t* text;
  const char16_t* delimiters;
  std::int16_t start;
  std::vector<Scan> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
// bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class NextTokenTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(NextTokenTable, ScansTokensAndPositions) {
  const auto& c = GetParam();
  const auto got = scanAll(c.text, c.delimiters, c.start);
  // Has to end the test on failure, since the loop indexes expected by the size of got.
  ASSERT_EQ(got.size(), c.expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(toUtf8(got[i].token), toUtf8(c.expected[i].token)) << "token " << i;
    EXPECT_EQ(got[i].position, c.expected[i].position) << "token " << i;
  }
}

// In "a+(b<=c)" the "+" at index 1 ends "a" and leaves position 3. "b" ends at index 4 with
// position 6 and "c" at index 7 with position 9. That is behind the end, so one more call adds an
// empty token with -1, as it does after the trailing blank of "abc ".
INSTANTIATE_TEST_SUITE_P(
    Cases, NextTokenTable,
    ::testing::Values(
        TokenCase{"TwoWords", u"abc def", u" ", 1, {{u"abc", 5}, {u"def", -1}}},
        TokenCase{"LeadingBlanks", u"  abc", u"", 1, {{u"abc", -1}}},
        TokenCase{"TrailingDelimiter", u"abc ", u" ", 1, {{u"abc", 5}, {u"", -1}}},
        TokenCase{"EmptyText", u"", u" ", 1, {{u"", -1}}},
        TokenCase{"PositionBehindEnd", u"abc", u" ", 9, {{u"", -1}}},
        TokenCase{"StartInside", u"abc def", u" ", 2, {{u"bc", 5}, {u"def", -1}}},
        TokenCase{"TabAndControlCharacters", u"a\tb\x01" u"c", u"", 1,
                  {{u"a", 3}, {u"b", 5}, {u"c", -1}}},
        TokenCase{"RunsOfDelimiters", u",,a,,,b,", u",", 1, {{u"a", 5}, {u"b", 9}, {u"", -1}}},
        TokenCase{"OnlyDelimiters", u"   ", u"", 1, {{u"", -1}}},
        TokenCase{"QuotedPartKeepsDelimiters", u"\"a b\" c", u" ", 1, {{u"\"a b\"", 7}, {u"c", -1}}},
        TokenCase{"UnterminatedQuote", u"x \"a b c", u" ", 1, {{u"x", 3}, {u"\"a b c", -1}}},
        TokenCase{"CarriageReturnSetTakesRestOfLine", u"Caption = \"x y\", z", u"\r", 1,
                  {{u"Caption = \"x y\", z", -1}}},
        TokenCase{"OperatorSet", u"a+(b<=c)", u"()<>=+", 1,
                  {{u"a", 3}, {u"b", 6}, {u"c", 9}, {u"", -1}}},
        // Wide characters are never delimiters, even when the set holds one.
        TokenCase{"WideCharacterNeverDelimits", u"a\u4e2db\u4e2d c", u"\u4e2d ", 1,
                  {{u"a\u4e2db\u4e2d", 6}, {u"c", -1}}},
        TokenCase{"Latin1IsNotWide", u"a\u00e9b", u"\u00e9", 1, {{u"a", 3}, {u"b", -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NextToken, PositionZeroOrLessReadsNothing) {
  for (std::int16_t start : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{-300}}) {
    std::int16_t position = start;
    EXPECT_EQ(NextToken(u"abc", position, u" "), u"");
    EXPECT_EQ(position, start);
  }
}

TEST(NextToken, LengthLimit) {
  Text atLimit(kMaxScanLength, u'a');
  // The blank takes the last index, 16382, so the token has 16382 characters and the position
  // becomes 16384, the largest a scan can store. The next call starts right at the end and finds
  // nothing.
  atLimit[kMaxScanLength - 1] = u' ';
  std::int16_t position = 1;
  EXPECT_EQ(NextToken(atLimit, position, u" ").size(), kMaxScanLength - 1);
  EXPECT_EQ(position, static_cast<std::int16_t>(kMaxScanLength + 1));
  EXPECT_EQ(NextToken(atLimit, position, u" "), u"");
  EXPECT_EQ(position, -1);

  const Text over(kMaxScanLength + 1, u'a');
  // Has to be positive again: the -1 left by the call before would return ahead of the length
  // check.
  position = 1;
  EXPECT_EQ(errorNumber([&] { NextToken(over, position, u" "); }), errnum::kOverflow);
  // An exhausted position reads nothing and so never fails.
  position = -1;
  EXPECT_EQ(NextToken(over, position, u" "), u"");
}

struct EnclosedCase {
  const char* name;
  const char16_t* text;
  const char16_t* openers;
  const char16_t* closers;
  std::int16_t start;
  const char16_t* expected;
  std::int16_t position;
};

void PrintTo(const EnclosedCase& c, std::ostream* os) { *os << c.name; }

class NextEnclosedTable : public ::testing::TestWithParam<EnclosedCase> {};

TEST_P(NextEnclosedTable, FindsInnermostFirstClosingGroup) {
  const auto& c = GetParam();
  std::int16_t position = c.start;
  EXPECT_EQ(toUtf8(NextEnclosed(c.text, position, c.openers, c.closers)), toUtf8(c.expected));
  EXPECT_EQ(position, c.position);
}

// In "((a) b)" the second "(" moves the start to index 2 and the ")" at index 3 closes, giving "a"
// and position 5. The first ")" of "a)b(c)" is passed over because no group is open. With empty
// sets a blank both opens and closes, and the second blank of "a b c" closes.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextEnclosedTable,
    ::testing::Values(
        EnclosedCase{"Nested", u"((a) b)", u"(", u")", 1, u"a", 5},
        EnclosedCase{"ClosingBeforeOpeningIgnored", u"a)b(c)", u"(", u")", 1, u"c", 7},
        EnclosedCase{"Unclosed", u"x(a", u"(", u")", 1, u"", -1},
        EnclosedCase{"EmptyPair", u"()", u"(", u")", 1, u"", 3},
        EnclosedCase{"Brackets", u"SELECT [Unit Price] FROM x", u"[", u"]", 1, u"Unit Price", 20},
        EnclosedCase{"FromPosition", u"(a) (b)", u"(", u")", 4, u"b", 8},
        EnclosedCase{"EmptyText", u"", u"(", u")", 1, u"", -1},
        EnclosedCase{"OnlyOpeners", u"(((", u"(", u")", 1, u"", -1},
        EnclosedCase{"NoQuoteHandling", u"(\"a)\" b)", u"(", u")", 1, u"\"a", 5},
        EnclosedCase{"WideInsideKept", u"(\u4e2d)", u"(", u")", 1, u"\u4e2d", 4},
        EnclosedCase{"EmptySetsAreBlanks", u"a b c", u"", u"", 1, u"b", 5},
        EnclosedCase{"PositionZeroReadsNothing", u"(a)", u"(", u")", 0, u"", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NextEnclosed, LengthLimit) {
  const Text over = u"(" + Text(kMaxScanLength, u'a') + u")";
  std::int16_t position = 1;
  EXPECT_EQ(errorNumber([&] { NextEnclosed(over, position, u"(", u")"); }), errnum::kOverflow);
}

struct ReplaceCase {
  const char* name;
  const char16_t* text;
  const char16_t* search;
  const char16_t* replacement;
  bool replaceAll;
  CompareMode mode;
  std::int32_t start;
  const char16_t* expected;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceTextTable : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTextTable, Rewrites) {
  const auto& c = GetParam();
  EXPECT_EQ(toUtf8(ReplaceText(c.text, c.search, c.replacement, c.replaceAll, c.mode, c.start)),
            toUtf8(c.expected));
}

constexpr auto kIgnore = CompareMode::IgnoreCase;
constexpr auto kExact = CompareMode::Exact;

// Start 3 in "aXbxc" copies "aX" untouched and searches from "b" on. The "select" row asks for an
// exact match and still stays as it is, since texts equal ignoring case end the call early. A
// start behind the end is no failure and returns the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceTextTable,
    ::testing::Values(
        ReplaceCase{"All", u"aXbxc", u"x", u"Y", true, kIgnore, 1, u"aYbYc"},
        ReplaceCase{"FirstOnly", u"aXbxc", u"x", u"Y", false, kIgnore, 1, u"aYbxc"},
        ReplaceCase{"FromStart3", u"aXbxc", u"x", u"Y", true, kIgnore, 3, u"aXbYc"},
        ReplaceCase{"Exact", u"aXbxc", u"x", u"Y", true, kExact, 1, u"aXbYc"},
        ReplaceCase{"SameIgnoringCaseUnchanged", u"select x", u"select", u"SELECT", true, kExact, 1,
                    u"select x"},
        ReplaceCase{"NoOverlapNoRescan", u"aaaa", u"aa", u"a", true, kIgnore, 1, u"aa"},
        ReplaceCase{"InsertedTextNotSearched", u"a=b", u"=", u"= (+)", true, kIgnore, 1, u"a= (+)b"},
        ReplaceCase{"EmptyReplacement", u"(a)(b)", u"(", u"", true, kIgnore, 1, u"a)b)"},
        ReplaceCase{"NotFound", u"abc", u"z", u"y", true, kIgnore, 1, u"abc"},
        ReplaceCase{"EmptyText", u"", u"z", u"y", true, kIgnore, 1, u""},
        ReplaceCase{"StartBehindEnd", u"abc", u"c", u"y", true, kIgnore, 9, u"abc"},
        ReplaceCase{"Latin1Folding", u"caf\u00c9", u"\u00e9", u"e", true, kIgnore, 1, u"cafe"},
        ReplaceCase{"WideCharacters", u"\u4e2d-\u4e2d", u"\u4e2d", u"x", true, kIgnore, 1, u"x-x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceText, Failures) {
  EXPECT_EQ(errorNumber([] { ReplaceText(u"abc", u"", u"x"); }), errnum::kInvalidArgument);
  EXPECT_EQ(errorNumber([] { ReplaceText(u"abc", u"a", u"x", true, kIgnore, 0); }),
            errnum::kInvalidArgument);
  const Text atLimit(kMaxReplaceLength, u'a');
  EXPECT_EQ(ReplaceText(atLimit, u"a", u"b"), Text(kMaxReplaceLength, u'b'));
  const Text over(kMaxReplaceLength + 1, u'a');
  // The replacement has to differ from the search text by more than case, or the call would return
  // before the length check.
  EXPECT_EQ(errorNumber([&] { ReplaceText(over, u"a", u"b"); }), errnum::kOverflow);
}

// Only the outer characters are looked at, without matching pairs: "[a] [b]" loses its first "["
// and its last "]" and becomes "a] [b".
TEST(StripBrackets, Cases) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
    bool removed;
  } cases[] = {
      {u"[Order Details]", u"Order Details", true},
      {u"[]", u"", true},
      {u"[", u"[", false},
      {u"]", u"]", false},
      {u"", u"", false},
      {u"[a", u"[a", false},
      {u"a]", u"a]", false},
      {u"[a] [b]", u"a] [b", true},
      {u"[\u4e2d]", u"\u4e2d", true},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected value, so a call that leaves removed unset fails.
    bool removed = !c.removed;
    EXPECT_EQ(StripBrackets(c.text, &removed), c.expected) << toUtf8(c.text);
    EXPECT_EQ(removed, c.removed) << toUtf8(c.text);
  }
}

TEST(Unquote, Cases) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
    bool removed;
  } cases[] = {
      {u"\"abc\"", u"abc", true},
      {u"\"\"", u"", true},
      {u"\"abc", u"ab", true},  // the last character goes whatever it is
      {u"abc\"", u"abc\"", false},
      {u"abc", u"abc", false},
      {u"", u"", false},
      {u"\"\u4e2d\"", u"\u4e2d", true},
  };
  for (const auto& c : cases) {
    bool removed = !c.removed;
    EXPECT_EQ(Unquote(c.text, &removed), c.expected) << toUtf8(c.text);
    EXPECT_EQ(removed, c.removed) << toUtf8(c.text);
  }
  EXPECT_EQ(errorNumber([] { Unquote(u"\""); }), errnum::kInvalidArgument);
}

// Runs of underscores are halved twice, rounding up: 4 become 2 and then 1, 5 become 3 and then 2,
// 9 become 5 and then 3. "../../etc/passwd" starts with six replaced characters, which end as two.
TEST(MakeSafeName, Cases) {
  struct Case {
    const char16_t* name;
    const char16_t* expected;
  } cases[] = {
      {u"Order Details", u"Order_Details"},
      {u"2004 Sales", u"a2004_Sales"},
      {u"Sales %", u"Sales_"},
      {u"a____b", u"a_b"},
      {u"a_____b", u"a__b"},
      {u"a________b", u"a__b"},
      {u"a_________b", u"a___b"},
      {u"", u""},
      {u"123", u"a123"},
      {u"_x", u"_x"},
      {u"../../etc/passwd", u"__etc_passwd"},
      {u"Caf\u00e9 \u4e2d", u"Caf\u00e9_\u4e2d"},
      {u"a\tb", u"a_b"},
      {u"   ", u"_"},
  };
  for (const auto& c : cases) EXPECT_EQ(toUtf8(MakeSafeName(c.name)), toUtf8(c.expected)) << toUtf8(c.name);
}

TEST(MakeSafeName, LongNamesAreStillMadeSafe) {
  // Longer than ReplaceText accepts, so this passes only while the halving does not go through it.
  // The four characters "/../" become four underscores and end as one.
  const Text name = Text(kMaxReplaceLength, u'x') + u"/../y";
  const Text safe = MakeSafeName(name);
  EXPECT_EQ(safe, Text(kMaxReplaceLength, u'x') + u"_y");
}

// In "ProtectedUnlessAlsoOutside" the pair inside the literal is skipped when met, but the same
// name outside is then replaced throughout the statement, literal included. A second literal has
// no protection, because the quote positions are taken once, from the first. "[a][2b]" gives "a"
// and then "a2b", with a letter put in front of the digit.
TEST(ConvertBracketedNames, Cases) {
  struct Case {
    const char* name;
    const char16_t* statement;
    const char16_t* expected;
  } cases[] = {
      {"Names", u"SELECT [Unit Price] FROM [Order Details]", u"SELECT Unit_Price FROM Order_Details"},
      {"Alias", u"SELECT x AS [Sale Amount] FROM T", u"SELECT x AS \"Sale Amount\" FROM T"},
      {"AliasLowerCase", u"x as [a b]", u"x as \"a b\""},
      {"AliasTestLooksAtTwoCharactersOnly", u"SELECT bas [a b]", u"SELECT bas \"a b\""},
      {"EveryOccurrenceAlike", u"[a b] = [A B] + [a b]", u"a_b = a_b + a_b"},
      {"Adjacent", u"[a][2b]", u"aa2b"},
      {"EmptyName", u"x [] y", u"x  y"},
      {"ProtectedLiteral", u"SELECT \"[x y]\" FROM [T 1]", u"SELECT \"[x y]\" FROM T_1"},
      {"ProtectedUnlessAlsoOutside", u"WHERE a = \"[x y]\" OR [x y] = 1", u"WHERE a = \"x_y\" OR x_y = 1"},
      {"LaterLiteralNotProtected", u"\"a\" + \"[x y]\"", u"\"a\" + \"x_y\""},
      {"UnclosedInsideLiteral", u"x = \"[abc\"", u"x = \"[abc\""},
      {"NoBrackets", u"SELECT a FROM b", u"SELECT a FROM b"},
      {"Empty", u"", u""},
      {"WideName", u"[\u4e2d \u6587]", u"\u4e2d_\u6587"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toUtf8(ConvertBracketedNames(c.statement)), toUtf8(c.expected)) << c.name;
  }
}

TEST(ConvertBracketedNames, UnclosedBracketFails) {
  // In the third statement the "[" stands behind the closed literal and is not excused by it; in
  // the fourth the first name has its "]" and the second has none.
  for (const char16_t* statement : {u"SELECT [a FROM b", u"[", u"\"x\" [a", u"[a] [b"}) {
    EXPECT_EQ(errorNumber([&] { ConvertBracketedNames(statement); }), errnum::kInvalidArgument)
        << toUtf8(statement);
  }
}

TEST(ConvertBracketedNames, LengthLimit) {
  const Text over = u"[a b] " + Text(kMaxReplaceLength, u'x');
  EXPECT_EQ(errorNumber([&] { ConvertBracketedNames(over); }), errnum::kOverflow);
  const Text longWithoutBrackets(kMaxReplaceLength + 5, u'x');
  EXPECT_EQ(ConvertBracketedNames(longWithoutBrackets), longWithoutBrackets);
}

// Matches may overlap: "aa" is found in "aaaa" at 0, 1 and 2. An empty search counts as 0.
TEST(CountOccurrences, Cases) {
  struct Case {
    const char16_t* text;
    const char16_t* search;
    int expected;
  } cases[] = {
      {u"a(b)(c))", u")", 3}, {u"aaaa", u"aa", 3},   {u"AbAB", u"ab", 2},
      {u"", u"a", 0},         {u"abc", u"", 0},      {u"abc", u"abcd", 0},
      {u"\u4e2d\u4e2d", u"\u4e2d", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(CountOccurrences(c.text, c.search), c.expected) << toUtf8(c.text);

  const Text atLimit(kMaxReplaceLength, u'a');
  // One match per character reaches the largest value a 16-bit count can hold; one more would not
  // fit.
  EXPECT_EQ(CountOccurrences(atLimit, u"a"), 32767);
  const Text over(kMaxReplaceLength + 1, u'a');
  EXPECT_EQ(errorNumber([&] { CountOccurrences(over, u"a"); }), errnum::kOverflow);
}

}  // namespace
}  // namespace velmora
