// Statements with parameters: Access's PARAMETERS declaration, references
// that name a parameter turned into "?" marks with their names in order, and
// "?" read by the gate only where the caller binds values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sqlgate/AccessTranslation.h"
#include "sqlgate/ParametersDeclaration.h"
#include "sqlgate/SqlGateError.h"

namespace velmora::sqlgate {
namespace {

TEST(ParametersDeclaration, SplitsTheDeclarationFromTheStatement) {
  const struct {
    const char* text;
    std::vector<std::pair<const char*, const char*>> declared;
    const char* rest;
  } cases[] = {
      {"SELECT 1", {}, "SELECT 1"},
      {"PARAMETERS parCashier Long;\r\nSELECT a FROM t", {{"parCashier", "Long"}}, "\r\nSELECT a FROM t"},
      {"parameters [enter start date] DateTime, [enter end date] DateTime;SELECT x",
       {{"enter start date", "DateTime"}, {"enter end date", "DateTime"}},
       "SELECT x"},
      {"PARAMETERS [Region; or area] Text ( 255 ), n;SELECT 1", {{"Region; or area", "Text ( 255 )"}, {"n", ""}},
       "SELECT 1"},
      // A column named like the keyword is no declaration.
      {"ParametersTable", {}, "ParametersTable"},
  };
  for (const auto& c : cases) {
    std::vector<DeclaredParameter> declared;
    const Text text = fromUtf8(c.text);
    const TextView rest = SplitParametersDeclaration(text, declared);
    EXPECT_EQ(toUtf8(Text(rest)), c.rest) << c.text;
    ASSERT_EQ(declared.size(), c.declared.size()) << c.text;
    for (std::size_t i = 0; i < declared.size(); ++i) {
      EXPECT_EQ(toUtf8(declared[i].name), c.declared[i].first) << c.text;
      EXPECT_EQ(toUtf8(declared[i].type), c.declared[i].second) << c.text;
    }
  }
  for (const char* bad : {"PARAMETERS x Long SELECT 1", "PARAMETERS [x Long;", "PARAMETERS , x Long;"}) {
    std::vector<DeclaredParameter> declared;
    EXPECT_THROW(SplitParametersDeclaration(fromUtf8(bad), declared), SqlGateError) << bad;
  }
}

TEST(AccessParameters, ReferencesThatAreParametersBecomeMarksNamedInOrder) {
  // Everything not a column of the table is a parameter here.
  const IsAccessParameter isParameter = [](const std::vector<SqlName>& ref) {
    return ref.size() > 1 ? ref[0].text == u"Forms" : ref[0].text != u"OrderDate" && ref[0].text != u"ID";
  };
  std::vector<Text> names;
  const GatedSql gated = TranslateAccessSelect(
      u"SELECT ID FROM Orders WHERE ID = [Forms]![frmOrders]![txtID] AND OrderDate BETWEEN [Start] AND [End] "
      u"OR OrderDate = [Start]",
      SqlDialect::Sqlite, isParameter, names);
  EXPECT_EQ(toUtf8(gated.sql),
            "SELECT \"ID\" FROM \"Orders\" WHERE (((\"ID\" = ?) AND (\"OrderDate\" BETWEEN ? AND ?)) OR "
            "(\"OrderDate\" = ?))");
  EXPECT_EQ(gated.parameterCount, 4u);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], u"Forms!frmOrders!txtID");
  EXPECT_EQ(names[1], u"Start");
  EXPECT_EQ(names[2], u"End");
  EXPECT_EQ(names[3], u"Start");
}

TEST(AccessParameters, TheGateReadsMarksOnlyWhenAskedTo) {
  EXPECT_THROW(GateSqlSelect(u"SELECT a FROM t WHERE a = ?", SqlDialect::Sqlite), SqlGateError);
  const GatedSql gated = GateSqlSelect(u"SELECT a FROM t WHERE a = ? OR b = ?", SqlDialect::Postgres, true);
  EXPECT_EQ(gated.parameterCount, 2u);
  EXPECT_EQ(toUtf8(gated.sql), "SELECT a FROM t WHERE ((a = ?) OR (b = ?))");
  // Access SQL names its parameters; a bare mark there is still refused.
  EXPECT_THROW(GateSqlSelect(u"SELECT a FROM t WHERE a = ?", SqlDialect::Access, true), SqlGateError);
  // Marks do not open the way to anything else.
  for (const char16_t* hostile : {u"SELECT ? ; DROP TABLE t", u"SELECT :x", u"SELECT ?1", u"SELECT @@version"}) {
    EXPECT_THROW(GateSqlSelect(hostile, SqlDialect::Sqlite, true), SqlGateError) << toUtf8(hostile);
  }
}

}  // namespace
}  // namespace velmora::sqlgate
