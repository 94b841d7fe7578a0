// Which SELECT record sources the report's tables, links and select list
// represent exactly, which keep a WHERE for the record selection, and which
// are kept whole, with the clause that decides it.
#include <gtest/gtest.h>

#include "converter/accesssql/SelectShape.h"

namespace velmora {
namespace {

struct ShapeCase {
  const char* name;
  const char16_t* statement;
  SelectShape shape;
  // Compared for Filtered and KeptWhole rows only; Mapped and Unreadable rows leave it empty, so
  // the wording of an Unreadable reason is not pinned down.
  const char16_t* detail;  // the WHERE kept, or the reason
};

class SelectShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SelectShapeTest, TellsWhatTheMappingKeeps) {
  const ShapeCase& c = GetParam();
  const SelectReading reading = ReadSelectShape(c.statement);
  // The reason is printed on a mismatch, since it names the clause that led to an unexpected
  // KeptWhole or says why reading failed.
  EXPECT_EQ(reading.shape, c.shape) << toUtf8(reading.reason);
  if (c.shape == SelectShape::Filtered) {
    // The condition must come back as written, with its parentheses and literals, but without the
    // WHERE word, a following ORDER BY or the closing semicolon.
    EXPECT_EQ(reading.where, c.detail);
  }
  if (c.shape == SelectShape::KeptWhole) {
    // The reason is the first clause that cannot be mapped: the Having row contains both GROUP BY
    // and HAVING and expects GROUP BY.
    EXPECT_EQ(reading.reason, c.detail);
  }
}

// Several rows form pairs that mark a boundary. DISTINCTROW over one table is Mapped, but over a
// join it is KeptWhole. A WHERE that compares columns with literals is Filtered, while one with a
// call, a subquery or a form reference keeps the statement whole. WhereWithDateAndText holds
// "order by" inside a text literal, which must not be taken for the end of the condition. In the
// Unreadable row a second statement follows the semicolon.
INSTANTIATE_TEST_SUITE_P(
    Statements, SelectShapeTest,
    ::testing::Values(
        ShapeCase{"ColumnsOfOneTable", u"SELECT a, b FROM T", SelectShape::Mapped, u""},
        ShapeCase{"Join", u"SELECT T.a, U.b FROM T INNER JOIN U ON T.id = U.id;", SelectShape::Mapped, u""},
        ShapeCase{"ExpressionItem", u"SELECT [First] & \" \" & [Last] AS Name FROM T ORDER BY a", SelectShape::Mapped,
                  u""},
        ShapeCase{"DistinctRowOneTable", u"SELECT DISTINCTROW a FROM T", SelectShape::Mapped, u""},
        ShapeCase{"Where", u"SELECT * FROM T WHERE (GRP = 1) AND (daraee <> 0) ORDER BY a;", SelectShape::Filtered,
                  u"(GRP = 1) AND (daraee <> 0)"},
        ShapeCase{"WhereWithDateAndText", u"SELECT * FROM T WHERE d > #01-Nov-14# AND s = \"order by\"",
                  SelectShape::Filtered, u"d > #01-Nov-14# AND s = \"order by\""},
        ShapeCase{"GroupBy", u"SELECT a, Sum(b) AS s FROM T GROUP BY a", SelectShape::KeptWhole, u"GROUP BY"},
        ShapeCase{"Having", u"SELECT a FROM T GROUP BY a HAVING Count(*) > 1", SelectShape::KeptWhole,
                  u"GROUP BY"},
        ShapeCase{"Distinct", u"SELECT DISTINCT a FROM T", SelectShape::KeptWhole, u"DISTINCT"},
        ShapeCase{"DistinctRowOverJoin", u"SELECT DISTINCTROW T.a FROM T INNER JOIN U ON T.id = U.id",
                  SelectShape::KeptWhole, u"DISTINCTROW"},
        ShapeCase{"Top", u"SELECT TOP 5 a FROM T", SelectShape::KeptWhole, u"TOP"},
        ShapeCase{"Union", u"SELECT a FROM T UNION SELECT a FROM U", SelectShape::KeptWhole, u"UNION"},
        ShapeCase{"DerivedTable", u"SELECT x.a FROM (SELECT a FROM T) AS x", SelectShape::KeptWhole,
                  u"a derived table"},
        ShapeCase{"SubqueryInWhere", u"SELECT a FROM T WHERE a IN (SELECT a FROM U)", SelectShape::KeptWhole,
                  u"a subquery"},
        ShapeCase{"CallWithCommas", u"SELECT IIf(Name_Team Is Not Null, Name_Team, \"-\") AS Team FROM T",
                  SelectShape::KeptWhole, u"a select item with a call of several arguments"},
        ShapeCase{"WhereWithCall", u"SELECT a FROM T WHERE Left(a, 1) = \"x\"", SelectShape::KeptWhole, u"WHERE"},
        ShapeCase{"WhereWithFormReference", u"SELECT a FROM T WHERE id = [Forms]![frmX]![txtID]",
                  SelectShape::KeptWhole, u"a form or report reference"},
        ShapeCase{"Parameters", u"PARAMETERS [Start] DateTime; SELECT a FROM T WHERE d >= [Start]",
                  SelectShape::KeptWhole, u"PARAMETERS"},
        ShapeCase{"Unreadable", u"SELECT a FROM T WHERE a = 1; DELETE FROM T", SelectShape::Unreadable, u""}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
