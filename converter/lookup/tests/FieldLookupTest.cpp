// Name resolution: table/field splitting, join operators, table, field and
// SQL expression lookups and reference texts.
#include "converter/lookup/FieldLookup.h"

#include <gtest/gtest.h>

#include "testing/ReportFixtures.h"
#include "testing/TestNames.h"

namespace velmora {
namespace {

using testing::LookupContext;

// One text for SplitTableField and the two parts expected from it. The name becomes part of the
// test's name, so it must be unique in its suite and hold no spaces or punctuation.
struct SplitCase {
  const char* name;
  const char* text;
  const char* table;
  const char* field;
};

// GoogleTest finds PrintTo through the namespace of its argument and uses it to show the case in
// failure messages; without it the struct would be printed as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Each case runs as a test of its own, so one that fails does not keep the others from running.
class SplitTableFieldTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTableFieldTest, SplitsAtTheFirstDotOutsideQuotes) {
  const SplitCase& c = GetParam();
  // Starts with other text so that the cases expecting an empty table fail if SplitTableField
  // leaves its output untouched.
  Text table = u"unchanged?";
  Text field;
  SplitTableField(T(c.text), table, field);
  EXPECT_EQ(toUtf8(table), c.table);
  EXPECT_EQ(toUtf8(field), c.field);
}

// Brackets are removed from both parts, but quotes stay: "a.b" keeps its quotes as the table, and
// the dot inside them does not split. Of "db.Orders.Amount" only the first two parts come back;
// Amount is dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitTableFieldTest,
    ::testing::Values(SplitCase{"TableAndField", "Orders.Amount", "Orders", "Amount"},
                      SplitCase{"FieldOnly", "Amount", "", "Amount"},
                      SplitCase{"SpacesAroundTheDot", " Orders . Amount ", "Orders", "Amount"},
                      SplitCase{"Brackets", "[Order Details].[Unit Price]", "Order Details", "Unit Price"},
                      SplitCase{"BracketedFieldOnly", "[Unit Price]", "", "Unit Price"},
                      SplitCase{"EmptyTable", ".Amount", "", "Amount"},
                      SplitCase{"ThreeParts", "db.Orders.Amount", "db", "Orders"},
                      SplitCase{"DotInQuotes", "\"a.b\".c", "\"a.b\"", "c"},
                      SplitCase{"EmptyText", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// An operator as written in a join and the number MapJoinOperator must give for it.
struct JoinCase {
  const char* name;
  const char* op;
  int type;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << '"' << c.op << '"'; }

class MapJoinOperatorTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(MapJoinOperatorTest, GivesTheLinkJoinType) {
  EXPECT_EQ(MapJoinOperator(T(GetParam().op)), GetParam().type) << GetParam().op;
}

// 4 is the result for "=" and also for the texts here that match no operator: the empty one,
// "like" and "= (+ )", where the space inside the mark prevents the match. The forms with "(+)"
// give the same 5 and 6 as "=+" and "+=".
INSTANTIATE_TEST_SUITE_P(Operators, MapJoinOperatorTest,
                         ::testing::Values(JoinCase{"Equal", "=", 4}, JoinCase{"LeftOuter", "=+", 5},
                                           JoinCase{"RightOuter", "+=", 6}, JoinCase{"LeftOuterOracle", "= (+)", 5},
                                           JoinCase{"RightOuterOracle", "(+) =", 6}, JoinCase{"Greater", ">", 8},
                                           JoinCase{"GreaterOrEqual", ">=", 10}, JoinCase{"Less", "<", 9},
                                           JoinCase{"LessOrEqual", "<=", 11}, JoinCase{"NotEqual", "<>", 12},
                                           JoinCase{"Empty", "", 4}, JoinCase{"Like", "like", 4},
                                           JoinCase{"SpaceInsideOracleMark", "= (+ )", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Customers AS C" attaches a table whose Location is Customers but which is looked up as C;
// Orders has no alias and goes by its own name.
TEST(FindTableTest, FindsByNameOrAliasIgnoringCase) {
  LookupContext lookup({u"Customers AS C", u"Orders"});
  auto& report = lookup.Report();
  // ASSERT rather than EXPECT, because the next line dereferences the result and a null pointer
  // would crash the test program.
  ASSERT_NE(FindTable(u"c", report), nullptr);
  EXPECT_EQ(FindTable(u"c", report)->Location(), u"Customers");
  EXPECT_EQ(FindTable(u"ORDERS", report)->Name(), u"Orders");
  EXPECT_EQ(FindTable(u"Customers", report), nullptr);  // known by its alias only
  EXPECT_EQ(FindTable(u"Products", report), nullptr);
}

// The table argument is read and written by FindDatabaseField: empty on the way in asks for a
// search through the tables, and tableOut is what the call must leave in it.
struct DatabaseFieldCase {
  const char* field;
  const char* tableIn;
  const char* tableOut;     // table name after the call
  const char* reference;   // "" when not found
};

void PrintTo(const DatabaseFieldCase& c, std::ostream* os) { *os << c.field << " in '" << c.tableIn << "'"; }

class FindDatabaseFieldTest : public ::testing::TestWithParam<DatabaseFieldCase> {};

// Orders is attached before Customers; both have a field Name.
TEST_P(FindDatabaseFieldTest, SearchesTheNamedTableOrAllInOrder) {
  const DatabaseFieldCase& c = GetParam();
  LookupContext lookup({u"Orders", u"Customers"});
  Text table = T(c.tableIn);
  designer::DatabaseField* found = FindDatabaseField(T(c.field), table, lookup.Report());
  EXPECT_EQ(toUtf8(table), c.tableOut);
  // A null result is compared as "", so one check covers both found and missing fields.
  EXPECT_EQ(found ? toUtf8(found->ReferenceText()) : "", c.reference);
}

// With no table given, Name is taken from Orders, the first table attached, while City is found
// further on in Customers. A hit writes back the table's own spelling, "customers" becoming
// "Customers"; a miss leaves the argument as it was. City in Orders finds nothing, since a named
// table is not left for another.
INSTANTIATE_TEST_SUITE_P(
    Lookups, FindDatabaseFieldTest,
    ::testing::Values(DatabaseFieldCase{"Name", "Customers", "Customers", "{Customers.Name}"},
                      DatabaseFieldCase{"Name", "", "Orders", "{Orders.Name}"},
                      DatabaseFieldCase{"name", "customers", "Customers", "{Customers.Name}"},
                      DatabaseFieldCase{"City", "", "Customers", "{Customers.City}"},
                      DatabaseFieldCase{"City", "Orders", "Orders", ""},
                      DatabaseFieldCase{"Nothing", "", "", ""},
                      DatabaseFieldCase{"Name", "Products", "Products", ""}),
    [](const auto& info) {
      // These cases have no name member, so the test name is built from the inputs; an empty
      // tableIn reads as "Name anywhere".
      const DatabaseFieldCase& c = info.param;
      return testing::NameFromText(std::string(c.field) + (*c.tableIn ? std::string(" in ") + c.tableIn : " anywhere"));
    });

TEST(FindDatabaseFieldTest, PassesOverATableWhoseFieldsCannotBeRead) {
  LookupContext lookup({u"Orders", u"Customers"});
  // Table 0 is Orders, which would otherwise win the search for Name. Its failure must not end the
  // search, so the field comes from Customers.
  lookup.Report().database.tables.Table(0).unreadable = true;
  Text table;
  designer::DatabaseField* found = FindDatabaseField(u"Name", table, lookup.Report());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(table, u"Customers");
}

// The first argument of Add is the name the lookup goes by; the second comes back from
// ExpressionText.
TEST(FindSqlExpressionTest, FindsByAliasIgnoringCase) {
  LookupContext lookup;
  lookup.Report().SqlExpressions().Add(u"Total", u"Sum(Amount)");
  ASSERT_NE(FindSqlExpression(u"TOTAL", lookup.Report()), nullptr);
  EXPECT_EQ(FindSqlExpression(u"TOTAL", lookup.Report())->ExpressionText(), u"Sum(Amount)");
  EXPECT_EQ(FindSqlExpression(u"Other", lookup.Report()), nullptr);
}

struct FindFieldCase {
  const char* name;
  const char* text;
  const char* reference;  // "" when nothing is found
};

void PrintTo(const FindFieldCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class FindFieldTest : public ::testing::TestWithParam<FindFieldCase> {};

TEST_P(FindFieldTest, ResolvesThroughTheColumnMap) {
  LookupContext lookup({u"Orders", u"Customers"});
  lookup.Report().SqlExpressions().Add(u"Total", u"Sum(Amount)");
  // The three shapes a mapped column can have here: a finished reference to an SQL expression, a
  // table with a field, and a field after a bare dot, whose table is still to be searched for.
  lookup.ctx.Report().columnMap.add(u"Total", u"{%Total}");
  lookup.ctx.Report().columnMap.add(u"Town", u"Customers.City");
  lookup.ctx.Report().columnMap.add(u"Who", u".CompanyName");
  // A variable of its own for each case, because FindField can rewrite the text it is given, as
  // the formula test below shows.
  Text text = T(GetParam().text);
  designer::Field* found = FindField(lookup.ctx, text, lookup.Report());
  EXPECT_EQ(found ? toUtf8(found->ReferenceText()) : "", GetParam().reference);
}

// The key Total is also matched by "total". Orders.City stays unresolved although Customers has a
// City, because the text names its table.
INSTANTIATE_TEST_SUITE_P(Names, FindFieldTest,
                         ::testing::Values(FindFieldCase{"Field", "Amount", "{Orders.Amount}"},
                                           FindFieldCase{"TableAndField", "Customers.Name", "{Customers.Name}"},
                                           FindFieldCase{"Brackets", "[Customers].[Name]", "{Customers.Name}"},
                                           FindFieldCase{"SqlExpression", "total", "{%Total}"},
                                           FindFieldCase{"MappedColumn", "Town", "{Customers.City}"},
                                           FindFieldCase{"MappedColumnWithoutTable", "Who", "{Customers.CompanyName}"},
                                           FindFieldCase{"Missing", "Missing", ""},
                                           FindFieldCase{"FieldOfAnotherTable", "Orders.City", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The text is trimmed, loses its "=", has [Amount] resolved to {Orders.Amount} and gets "formula="
// in front, as ProcessCrFormula does it. The caller's variable then holds the formula text, no
// longer the control source.
TEST(FindFieldTest, AnExpressionBecomesAFormulaAndTheTextIsRewritten) {
  LookupContext lookup;
  Text text = u"=[Amount]*2  ";
  designer::Field* found = FindField(lookup.ctx, text, lookup.Report());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->ReferenceText(), u"{@Formula1}");
  EXPECT_EQ(text, u"formula={Orders.Amount}*2");
}

// Here name is the field name to look up and not just a label, so the test name is made from it
// and the table.
struct ReferenceCase {
  const char* name;
  const char* table;
  const char* reference;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name << " in '" << c.table << "'"; }

class FieldReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

// Names that cannot be found still give a text, so the result is compared directly, with no null
// case as in the lookups above.
TEST_P(FieldReferenceTest, GivesTheDesignerTextOrABraceForm) {
  LookupContext lookup({u"Orders", u"Customers"});
  lookup.ctx.Report().columnMap.add(u"Total", u"{%Total}");
  lookup.ctx.Report().columnMap.add(u"Town", u"Customers.City");
  // Archive is not among the attached tables, and Nowhere is no field of theirs, so these two
  // entries lead to the fallback form.
  lookup.ctx.Report().columnMap.add(u"Gone", u"Archive.Old");
  lookup.ctx.Report().columnMap.add(u"Loose", u".Nowhere");
  Text table = T(GetParam().table);
  EXPECT_EQ(toUtf8(FieldReference(lookup.ctx, T(GetParam().name), table)), GetParam().reference);
}

// When nothing is found, a mapped name gives its mapped text in braces, Gone becoming
// {Archive.Old}, and an unmapped one gives itself, {Foo}. In the fallback with a table, the space
// in the table name becomes an underscore: Order Details gives {Order_Details.Price}.
INSTANTIATE_TEST_SUITE_P(
    Names, FieldReferenceTest,
    ::testing::Values(ReferenceCase{"Amount", "", "{Orders.Amount}"},
                      ReferenceCase{"Name", "Customers", "{Customers.Name}"},
                      ReferenceCase{"Total", "", "{%Total}"},
                      ReferenceCase{"Town", "", "{Customers.City}"},
                      ReferenceCase{"Gone", "", "{Archive.Old}"},
                      ReferenceCase{"Loose", "", "{.Nowhere}"},
                      ReferenceCase{"Foo", "", "{Foo}"},
                      ReferenceCase{"Price", "Order Details", "{Order_Details.Price}"}),
    [](const auto& info) { return testing::NameFromText(std::string(info.param.name) + " " + info.param.table); });

// Amount gives {Orders.Amount} when Orders is attached; with a bare context the name alone goes
// into the braces, and the call must not fail.
TEST(FieldReferenceTest, WithoutAReportGivesTheBraceForm) {
  ConversionContext ctx;
  Text table;
  EXPECT_EQ(FieldReference(ctx, u"Amount", table), u"{Amount}");
}

}  // namespace
}  // namespace velmora
