/*
 * Runs SELECT statements through TranslateJoins and compares the table list, the link conditions
 * and the log it leaves behind. Statement rows share one parameterised test, while separate tests
 * cover deep nesting, an overflow and a missing log sink. AddTableName and AddLinkCondition are
 * also called directly, to pin down how a single entry is cleaned before it is stored. Order
 * matters in the expected lists, because they are compared position by position. A failed
 * translation is expected to report through the log and to keep the entries it had already added.
 */
#include "converter/accesssql/JoinTranslation.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/OperationError.h"

namespace velmora {
namespace {

// Drops the keys and keeps list order, so one comparison checks contents and sequence together.
// The result is UTF-8, which is why the row with non-ASCII names spells its expected entries as
// UTF-8 bytes.
std::vector<std::string> values(const KeyedList<Text>& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(toUtf8(e.value));
  return out;
}

struct JoinCase {
  // Becomes the last part of the test's name, so it must be unique among the rows and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  const char16_t* statement;
  std::vector<std::string> tables;
  std::vector<std::string> links;
  // True when the translation breaks off with an error; tables and links then list what had been
  // added up to that point.
  bool logsFailure;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in its messages;
// without it the struct would appear as raw bytes.
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class TranslateJoinsTable : public ::testing::TestWithParam<JoinCase> {};

TEST_P(TranslateJoinsTable, FillsTablesAndLinks) {
  const auto& c = GetParam();
  KeyedList<Text> tables;
  KeyedList<Text> links;
  std::vector<Text> log;
  TranslateJoins(c.statement, tables, links, [&](const Text& m) { log.push_back(m); });
  EXPECT_EQ(values(tables), c.tables);
  EXPECT_EQ(values(links), c.links);
  if (c.logsFailure) {
    // An ASSERT, because the next lines index both entries; a shorter log has to end the test
    // here.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 9), u"  Error: ");
    // The prefix is nine characters long, two spaces included, so a longer line proves that an
    // error text follows it.
    EXPECT_GT(log[0].size(), 9u);
    EXPECT_EQ(log[1], u"  Couldn't convert SQL: " + Text(c.statement));
  } else {
    // The streamed part is evaluated only when the expectation fails, and then the log has at
    // least one entry, so front() is valid.
    EXPECT_TRUE(log.empty()) << toUtf8(log.front());
  }
  // Table keys are the table texts themselves.
  for (const auto& e : tables) {
    EXPECT_TRUE(e.hasKey);
    EXPECT_EQ(e.key, e.value);
  }
  // Links carry no key, so two equal conditions can stand in the list where two equal table names
  // would collide.
  for (const auto& e : links) EXPECT_FALSE(e.hasKey);
}

// Joined tables come first and the leftmost table last: A INNER JOIN B gives B, A. A left join
// puts (+) behind the equals sign and a right join puts it in front, so A.x = B.x becomes "A.x =
// (+) B.x" or "A.x (+) = B.x". In DuplicateTableIgnoringCase, B and its link are stored, then b
// collides with B; A would have come last and is therefore absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateJoinsTable,
    ::testing::Values(
        JoinCase{"Inner", u"SELECT * FROM A INNER JOIN B ON A.id = B.id", {"B", "A"}, {"A.id = B.id"}, false},
        JoinCase{"NestedLeft",
                 u"SELECT * FROM (A INNER JOIN B ON A.x = B.x) INNER JOIN C ON B.y = C.y WHERE A.z > 1",
                 {"B", "C", "A"}, {"A.x = B.x", "B.y = C.y"}, false},
        JoinCase{"NestedRight", u"SELECT * FROM E INNER JOIN (O INNER JOIN S ON O.k=S.k) ON E.i=O.i",
                 {"S", "O", "E"}, {"O.k=S.k", "E.i=O.i"}, false},
        JoinCase{"OuterMarks",
                 u"SELECT * FROM ((A INNER JOIN B ON A.x = B.x) LEFT JOIN C ON B.y = C.y) RIGHT JOIN D ON "
                 u"C.z = D.z",
                 {"B", "C", "D", "A"}, {"A.x = B.x", "B.y = (+) C.y", "C.z (+) = D.z"}, false},
        JoinCase{"LeftWithAnd", u"SELECT * FROM A LEFT JOIN B ON A.x = B.x AND A.y = B.y ORDER BY A.x",
                 {"B", "A"}, {"A.x = (+) B.x", "A.y = (+) B.y"}, false},
        JoinCase{"RightNoSpaces", u"SELECT * FROM A RIGHT JOIN B ON A.x=B.x", {"B", "A"}, {"A.x(+) =B.x"},
                 false},
        JoinCase{"LeftMarksEveryEquals", u"SELECT * FROM A LEFT JOIN B ON A.x >= B.x", {"B", "A"},
                 {"A.x >= (+) B.x"}, false},
        JoinCase{"Aliases", u"SELECT * FROM Orders AS O INNER JOIN Customers AS C ON O.cid = C.id",
                 {"Customers AS C", "Orders AS O"}, {"O.cid = C.id"}, false},
        JoinCase{"BracketedNames",
                 u"SELECT * FROM Orders INNER JOIN [Order Details] ON Orders.id = [Order Details].oid",
                 {"Order Details", "Orders"}, {"Orders.id = [Order Details].oid"}, false},
        JoinCase{"ParenthesisedConditionsEndQuietly",
                 u"SELECT * FROM A INNER JOIN B ON (A.x = B.x) AND (A.y = B.y)", {}, {}, false},
        JoinCase{"NoFromClause", u"SELECT 1 INNER JOIN", {}, {}, false},
        JoinCase{"DuplicateTableIgnoringCase",
                 u"SELECT * FROM (A INNER JOIN B ON A.x = B.x) INNER JOIN b ON A.y = b.y", {"B"},
                 {"A.x = B.x"}, true},
        JoinCase{"NoOnCondition", u"SELECT * FROM A INNER JOIN B", {"B", "A"}, {""}, false},
        JoinCase{"JoinOnlyInSubquery",
                 u"SELECT * FROM T WHERE T.k IN (SELECT x FROM A INNER JOIN B ON A.i = B.i)", {"T"}, {},
                 false},
        JoinCase{"JoinOnlyInSubqueryWithList",
                 u"SELECT * FROM Orders AS O, Customers WHERE O.k IN (SELECT x FROM A INNER JOIN B ON "
                 u"A.i = B.i)",
                 {"Orders AS O", "Customers"}, {}, false},
        JoinCase{"LeftOuterJoinKeepsSide", u"SELECT * FROM A LEFT OUTER JOIN B ON A.x = B.x", {"B", "A"},
                 {"A.x = (+) B.x"}, false},
        JoinCase{"RightOuterJoinKeepsSide", u"SELECT * FROM A RIGHT OUTER JOIN B ON A.x = B.x",
                 {"B", "A"}, {"A.x (+) = B.x"}, false},
        JoinCase{"BareOuterJoinIsInner", u"SELECT * FROM A OUTER JOIN B ON A.x = B.x", {"B", "A"},
                 {"A.x = B.x"}, false},
        JoinCase{"LowerCase", u"select * from a left join b on a.x = b.x", {"b", "a"}, {"a.x = (+) b.x"},
                 false},
        JoinCase{"LineBreaksInFrom", u"SELECT *\r\nFROM A INNER JOIN B\r\nON A.x = B.x\r\nWHERE A.y = 1",
                 {"B", "A"}, {"A.x = B.x"}, false},
        JoinCase{"WideNames", u"SELECT * FROM \u8868 INNER JOIN \u540d ON \u8868.x = \u540d.x",
                 {"\xe5\x90\x8d", "\xe8\xa1\xa8"}, {"\xe8\xa1\xa8.x = \xe5\x90\x8d.x"}, false},
        JoinCase{"ChainedJoinsTranslateFirstOnly",
                 u"SELECT * FROM A INNER JOIN B ON A.x = B.x INNER JOIN C ON B.y = C.y", {"B", "A"},
                 {"A.x = B.x"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TranslateJoins, TenTableNestedJoin) {
  Text from = u"T0";
  for (int i = 1; i < 10; ++i) {
    const Text t = u"T" + fromUtf8(std::to_string(i));
    // Each pass wraps the previous text in parentheses, so T1 ends up in the innermost join and T9
    // in the outermost.
    from = u"(" + from + u" LEFT JOIN " + t + u" ON T0.k = " + t + u".k)";
  }
  KeyedList<Text> tables;
  KeyedList<Text> links;
  // FAIL returns from the lambda, not from the test, so the checks below still run after a logged
  // message.
  TranslateJoins(u"SELECT * FROM " + from, tables, links, [](const Text& m) { FAIL() << toUtf8(m); });
  ASSERT_EQ(tables.size(), 10u);
  ASSERT_EQ(links.size(), 9u);
  EXPECT_EQ(tables.entry(0).value, u"T1");
  EXPECT_EQ(tables.entry(8).value, u"T9");
  // T0 is the leftmost table of the innermost join, and so follows the nine joined ones.
  EXPECT_EQ(tables.entry(9).value, u"T0");
  EXPECT_EQ(links.entry(8).value, u"T0.k = (+) T9.k");
}

TEST(TranslateJoins, OverlongFromClauseIsLoggedNotThrown) {
  // The statement has 46 + 20000 characters, fewer than the 32765 that ExtractClause accepts, so
  // an overflow is expected well below that limit.
  const Text statement = u"SELECT * FROM A INNER JOIN B ON A.x = B.x AND " + Text(20000, u'x');
  KeyedList<Text> tables;
  KeyedList<Text> links;
  std::vector<Text> log;
  EXPECT_NO_THROW(TranslateJoins(statement, tables, links, [&](const Text& m) { log.push_back(m); }));
  ASSERT_EQ(log.size(), 2u);
  // rfind with start position 0 can match at the very beginning only, which makes this a prefix
  // test.
  EXPECT_EQ(log[0].rfind(u"  Error: Overflow", 0), 0u) << toUtf8(log[0]);
}

TEST(TranslateJoins, FailureWithoutLogSinkIsSwallowed) {
  KeyedList<Text> tables;
  KeyedList<Text> links;
  // Seeds the collision: B is added first, and adding A then fails on the existing key.
  tables.add(u"A", u"A");
  EXPECT_NO_THROW(TranslateJoins(u"SELECT * FROM A INNER JOIN B ON A.x = B.x", tables, links, nullptr));
  // B stays in the list after the failure; nothing is rolled back.
  EXPECT_EQ(values(tables), (std::vector<std::string>{"A", "B"}));
}

TEST(AddTableName, CleansReference) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  } cases[] = {
      {u" ((Orders)) ", u"Orders"},
      {u"[Order Details]", u"Order Details"},
      {u"( [Order Details] )", u"Order Details"},
      {u"Orders AS O", u"Orders AS O"},
      {u"[A] AS [B]", u"A] AS [B"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    // A fresh list for each row, because the cleaned text is also the key: "[Order Details]" and
    // "( [Order Details] )" both become Order Details and would collide in a shared list.
    KeyedList<Text> tables;
    AddTableName(tables, c.text);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables.entry(0).value, c.expected) << toUtf8(c.text);
  }
}

TEST(AddTableName, DuplicateIgnoringCaseFailsAndChangesNothing) {
  KeyedList<Text> tables;
  AddTableName(tables, u"Orders");
  try {
    // Differs from the stored name in case and parentheses, so the clash appears only if the text
    // is cleaned before the key is compared without regard to case.
    AddTableName(tables, u"(ORDERS)");
    FAIL() << "duplicate accepted";
  } catch (const TextError& e) {
    EXPECT_EQ(e.number(), errnum::kDuplicateKey);
  }
  EXPECT_EQ(tables.size(), 1u);
}

TEST(AddLinkCondition, Cleans) {
  struct Case {
    const char16_t* text;
    const char16_t* expected;
  } cases[] = {
      {u"  A.x = B.x  ", u"A.x = B.x"},
      {u"A.x = B.x)", u"A.x = B.x"},
      {u"A.x = B.x))", u"A.x = B.x)"},  // one character only
      {u"(A.x = B.x)", u"(A.x = B.x)"},
      {u"f(A.x) = B.x", u"f(A.x) = B.x"},
      {u"", u""},
      {u")", u""},
  };
  // One list serves all rows, although several clean to the same text, because links are stored
  // without keys.
  KeyedList<Text> links;
  for (const auto& c : cases) AddLinkCondition(links, c.text);
  // Conditions that clean to nothing still take an entry, which keeps list index and row index in
  // step for the loop below.
  ASSERT_EQ(links.size(), std::size(cases));
  for (std::size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(toUtf8(links.entry(i).value), toUtf8(cases[i].expected)) << toUtf8(cases[i].text);
  }
}

}  // namespace
}  // namespace velmora
