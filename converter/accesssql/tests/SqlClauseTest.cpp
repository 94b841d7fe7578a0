/*
 * Pins down how statements and FROM clauses are cut at keywords, on three levels: GetSqlClause,
 * GetJoinPart and the ExtractClause both of them use. The keyword argument goes in as the wanted
 * word and comes back as the word found, so the tests set it again before each call. Positions are
 * 1-based and carried from one call to the next, which lets a caller walk through a FROM clause
 * join by join. The last test fixes the length limit that keeps those positions within 16 bits.
 */
#include "converter/accesssql/SqlClause.h"

#include <gtest/gtest.h>

#include "base/OperationError.h"

namespace velmora {
namespace {

constexpr const char16_t* kStatement = u"SELECT a, b FROM T WHERE x = 1 ORDER BY a;";

struct ClauseCase {
  const char* name;
  const char16_t* statement;
  // Table form of the keyword, with an underscore for two words: "order_by", not "order by".
  const char16_t* keyword;
  bool withKeyword;
  const char16_t* expected;
  // Empty when the keyword was searched for and not found. An empty statement returns before the
  // search, so there the keyword keeps its input value "from"; five spaces are searched and clear
  // it.
  const char16_t* reportedKeyword;
};

void PrintTo(const ClauseCase& c, std::ostream* os) { *os << c.name; }

class GetSqlClauseTable : public ::testing::TestWithParam<ClauseCase> {};

TEST_P(GetSqlClauseTable, CutsClause) {
  const auto& c = GetParam();
  Text keyword = c.keyword;
  // Compared as UTF-8 so that a mismatch prints as readable text.
  EXPECT_EQ(toUtf8(GetSqlClause(keyword, c.statement, c.withKeyword)), toUtf8(c.expected));
  EXPECT_EQ(toUtf8(keyword), toUtf8(c.reportedKeyword));
}

// Words are split at single spaces. "(SELECT" is therefore no keyword and the WHERE clause runs on
// to FROM, giving "x IN (SELECT y", while "( SELECT" ends it after the parenthesis. Two spaces
// make an empty word that belongs to the clause, hence " T ". ORDER BY is reported as "Order By"
// because the rewrite to Order_By replaces the original spelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetSqlClauseTable,
    ::testing::Values(
        ClauseCase{"From", kStatement, u"from", false, u"T", u"FROM"},
        ClauseCase{"Where", kStatement, u"where", false, u"x = 1", u"WHERE"},
        ClauseCase{"OrderBy", kStatement, u"order_by", false, u"a", u"Order By"},
        ClauseCase{"OrderByWithKeyword", kStatement, u"order_by", true, u"Order By a", u"Order By"},
        ClauseCase{"SelectWithKeyword", kStatement, u"select", true, u"SELECT a, b", u"SELECT"},
        ClauseCase{"Missing", kStatement, u"group_by", false, u"", u""},
        ClauseCase{"MissingWithKeyword", kStatement, u"having", true, u"", u""},
        ClauseCase{"GroupByHaving", u"select k, count(*) from T group by k having count(*) > 1",
                   u"group_by", false, u"k", u"Group By"},
        ClauseCase{"Having", u"select k from T group by k having count(*) > 1", u"having", false,
                   u"count(*) > 1", u"having"},
        ClauseCase{"MixedCase", u"SeLeCt a FrOm T wHeRe b", u"from", false, u"T", u"FrOm"},
        ClauseCase{"LineBreakInsideClause", u"SELECT a FROM T WHERE x = 1\r\nAND y = 2\r\nORDER BY a",
                   u"where", false, u"x = 1\r\nAND y = 2", u"WHERE"},
        ClauseCase{"LineBreakWithTokenEarlier", u"SELECT a, b FROM T WHERE a = 1\r\nAND b = 2", u"where",
                   false, u"a = 1\r\nAND b = 2", u"WHERE"},
        ClauseCase{"LineBreakAfterKeyword", u"SELECT a\r\nFROM T\r\nWHERE x", u"from", false, u"T",
                   u"FROM"},
        ClauseCase{"EndsWithKeyword", u"SELECT a FROM", u"from", false, u"", u"FROM"},
        ClauseCase{"EndsWithKeywordAndSpace", u"SELECT a FROM ", u"from", false, u"", u"FROM"},
        ClauseCase{"DoubleSpacesStay", u"SELECT a FROM  T  WHERE x", u"from", false, u" T ", u"FROM"},
        ClauseCase{"KeywordTouchingParenthesisNotRecognised",
                   u"SELECT a FROM T WHERE x IN (SELECT y FROM U)", u"where", false,
                   u"x IN (SELECT y", u"WHERE"},
        ClauseCase{"SubqueryKeywordEndsClause", u"SELECT a FROM T WHERE x IN ( SELECT y FROM U )",
                   u"where", false, u"x IN (", u"WHERE"},
        ClauseCase{"TwoSpacedOrderByNotRecognised", u"SELECT a FROM T ORDER  BY a", u"order_by", false,
                   u"", u""},
        ClauseCase{"EmptyStatement", u"", u"from", false, u"", u"from"},
        ClauseCase{"OnlySpaces", u"     ", u"from", false, u"", u""},
        ClauseCase{"WideCharacters", u"SELECT \u540d FROM \u8868 WHERE \u540d = 1", u"from", false,
                   u"\u8868", u"FROM"}),
    [](const auto& info) { return std::string(info.param.name); });

struct JoinPartCase {
  const char* name;
  const char16_t* text;
  const char16_t* keyword;
  // 1-based; values below 1 are treated as 1.
  std::int16_t start;
  const char16_t* expected;
  const char16_t* reportedKeyword;
  // 0 when the keyword is missing or is the last word; unchanged when the start already lies
  // behind the end of the text.
  std::int16_t position;
};

void PrintTo(const JoinPartCase& c, std::ostream* os) { *os << c.name; }

class GetJoinPartTable : public ::testing::TestWithParam<JoinPartCase> {};

TEST_P(GetJoinPartTable, CutsPartAndMovesPosition) {
  const auto& c = GetParam();
  Text keyword = c.keyword;
  std::int16_t position = c.start;
  EXPECT_EQ(toUtf8(GetJoinPart(keyword, c.text, false, position)), toUtf8(c.expected));
  EXPECT_EQ(toUtf8(keyword), toUtf8(c.reportedKeyword));
  EXPECT_EQ(position, c.position);
}

constexpr const char16_t* kJoin = u"A INNER JOIN B ON A.x = B.x";

// In kJoin, B is character 14 and the space behind it 15, so the next cut starts at 16, on ON. The
// condition ends at character 27, the end of the text, which gives 27 + 2 = 29. A CR LF counts as
// two characters, so LineBreakAfterPart returns 11. Positions count in the rewritten text: OUTER
// JOIN shrinks to Join, giving 10, and they stay valid as long as the same FROM clause is passed
// again.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetJoinPartTable,
    ::testing::Values(
        JoinPartCase{"InnerJoin", kJoin, u"join", 1, u"B", u"Inner Join", 16},
        JoinPartCase{"OnAfterJoin", kJoin, u"on", 16, u"A.x = B.x", u"ON", 29},
        JoinPartCase{"BehindEndLeavesAll", kJoin, u"on", 29, u"", u"on", 29},
        JoinPartCase{"NoJoinWord", u"A, B", u"join", 1, u"", u"", 0},
        JoinPartCase{"EmptyText", u"", u"join", 1, u"", u"join", 1},
        JoinPartCase{"PositionBelowOneStartsAtOne", kJoin, u"join", -1, u"B", u"Inner Join", 16},
        JoinPartCase{"LeftJoin", u"A left join B ON x", u"join", 1, u"B", u"Left Join", 15},
        JoinPartCase{"RightJoin", u"A RIGHT JOIN B ON x", u"join", 1, u"B", u"Right Join", 16},
        JoinPartCase{"PlainJoin", u"A join B on x", u"join", 1, u"B", u"join", 10},
        JoinPartCase{"OuterJoinBecomesJoin", u"A OUTER JOIN B ON x", u"join", 1, u"B", u"Join", 10},
        JoinPartCase{"OnAsLastWord", u"A JOIN B ON", u"on", 1, u"", u"ON", 0},
        JoinPartCase{"AliasStaysWithTable", u"O AS X INNER JOIN C AS Y ON X.i = Y.i", u"join", 1,
                     u"C AS Y", u"Inner Join", 26},
        JoinPartCase{"LineBreakAfterPart", u"A JOIN B\r\nON A.x = B.x", u"join", 1, u"B", u"JOIN", 11},
        JoinPartCase{"LineBreakAfterOn", u"A JOIN B ON\r\nA.x = B.x", u"on", 10, u"A.x = B.x", u"ON", 24}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordTables, RowsAndIdentity) {
  const auto& clauses = ClauseKeywords();
  // Same address on both calls: the table is a function-local static, filled once and then shared.
  EXPECT_EQ(&clauses, &ClauseKeywords());
  ASSERT_EQ(clauses.size(), 6u);
  EXPECT_EQ(clauses.entry(0).key, u"select");
  EXPECT_EQ(clauses.entry(5).key, u"order_by");
  // Lookup ignores case, which the cutter relies on because the rewrites produce Group_By and
  // Order_By.
  EXPECT_EQ(clauses.at(u"GROUP_BY"), u"group_by");

  const auto& joins = JoinKeywords();
  EXPECT_EQ(&joins, &JoinKeywords());
  ASSERT_EQ(joins.size(), 5u);
  for (const char16_t* key : {u"inner_join", u"right_join", u"left_join", u"join"}) {
    EXPECT_EQ(joins.at(key), u"join");
  }
  EXPECT_EQ(joins.at(u"ON"), u"on");
}

TEST(ExtractClause, FindsLaterOccurrencesFromReturnedPosition) {
  const Text text = u"A Inner_Join B ON c Left_Join D ON e";
  Text keyword = u"join";
  std::int16_t position = 1;
  EXPECT_EQ(ExtractClause(keyword, text, JoinKeywords(), false, position), u"B");
  // Must be set again: the first call left "Inner Join" here, which no table entry stands for, so
  // the search would find nothing.
  keyword = u"join";
  // The search starts at 16, where the first call stopped, so it meets Left_Join rather than
  // Inner_Join again.
  EXPECT_EQ(ExtractClause(keyword, text, JoinKeywords(), true, position), u"Left Join D");
  keyword = u"on";
  EXPECT_EQ(ExtractClause(keyword, text, JoinKeywords(), false, position), u"e");
  EXPECT_EQ(position, static_cast<std::int16_t>(text.size() + 2));
}

TEST(ExtractClause, LengthLimit) {
  // A long clause right up to the limit: the returned position still fits.
  Text text = u"SELECT a FROM T WHERE ";
  // Fills the text to exactly 32765 characters, the longest accepted.
  text += Text(kMaxClauseTextLength - text.size(), u'x');
  Text keyword = u"where";
  std::int16_t position = 1;
  // 22 is the length of "SELECT a FROM T WHERE " with its final space.
  EXPECT_EQ(ExtractClause(keyword, text, ClauseKeywords(), false, position).size(),
            kMaxClauseTextLength - 22);
  // 32765 + 2 = 32767, the largest value a signed 16-bit position can hold.
  EXPECT_EQ(position, static_cast<std::int16_t>(kMaxClauseTextLength + 2));

  // One character more must be refused, as its end position would no longer fit.
  text += u"x";
  keyword = u"where";
  position = 1;
  try {
    ExtractClause(keyword, text, ClauseKeywords(), false, position);
    FAIL() << "no overflow";
  } catch (const TextError& e) {
    EXPECT_EQ(e.number(), errnum::kOverflow);
  }
  // The length check runs before the search, so the keyword is untouched after the throw.
  EXPECT_EQ(keyword, u"where");

  // Calls the public entry point instead: rewriting ORDER BY and GROUP BY does not shorten the
  // text, so its 40022 characters cannot slip under the limit.
  const Text tooLongForRewrites = u"SELECT a FROM T WHERE " + Text(40000, u'x');
  keyword = u"from";
  EXPECT_THROW(GetSqlClause(keyword, tooLongForRewrites, false), TextError);
}

}  // namespace
}  // namespace velmora
