// Links, formulas, SQL expressions, sort fields and the selection formula.
#include "designer/tests/DesignerTestSupport.h"

namespace velmora::designer::test {
namespace {

using FieldListsTest = SampleReportTest;

TEST_F(FieldListsTest, LinksAcceptReferencesToExistingFieldsByAliasOrRealName) {
  DatabaseTable& orders = Attach(u"Orders");
  DatabaseTable& customers = Attach(u"Customers");
  DatabaseTable& details = Attach(u"Order Details");
  // The alias is set before the links, so both names of this table can be tried below.
  details.SetAlias(u"Order_Details");
  TableLinkList& links = report->Database().Links();
  links.Add(orders, customers, u"{Orders.CustomerID}", u"{Customers.CustomerID}", join_type::kEqual, 3, 0, 0);
  // Field references ignore case, and the table is named by its alias here.
  links.Add(orders, details, u"{orders.orderid}", u"{Order_Details.OrderID}", join_type::kLeftOuter, 3, 0, 0);
  // The real name still works after an alias was set. Linking the same two tables again is
  // accepted and counted separately.
  links.Add(orders, details, u"{Orders.OrderID}", u"{Order Details.OrderID}", join_type::kRightOuter, 3, 0, 0);
  EXPECT_EQ(links.Count(), 3u);
}

TEST_F(FieldListsTest, LinksToMissingFieldsOrWithUnknownJoinTypesAreRefused) {
  DatabaseTable& orders = Attach(u"Orders");
  DatabaseTable& customers = Attach(u"Customers");
  TableLinkList& links = report->Database().Links();
  // The expected number differs by fault: a reference that leads to no field of its table gives
  // kFieldNotFound, an unknown join type gives kInvalidArgument.
  struct Case {
    const char16_t* from;
    const char16_t* to;
    int join;
    std::int32_t number;
  };
  // Each of the first five rows spoils one reference: a missing field, a field that belongs to the
  // other table, the wrong table, missing braces and a missing field part. One row leaves both
  // empty. The last two have good references and join types outside the accepted ones.
  const Case cases[] = {
      {u"{Orders.NoSuchField}", u"{Customers.CustomerID}", 4, designer_errnum::kFieldNotFound},
      {u"{Orders.CustomerID}", u"{Customers.OrderID}", 4, designer_errnum::kFieldNotFound},
      {u"{Customers.CustomerID}", u"{Customers.CustomerID}", 4, designer_errnum::kFieldNotFound},  // wrong table
      {u"Orders.CustomerID", u"{Customers.CustomerID}", 4, designer_errnum::kFieldNotFound},
      {u"{Orders}", u"{Customers.CustomerID}", 4, designer_errnum::kFieldNotFound},
      {u"", u"", 4, designer_errnum::kFieldNotFound},
      {u"{Orders.CustomerID}", u"{Customers.CustomerID}", 7, designer_errnum::kInvalidArgument},
      {u"{Orders.CustomerID}", u"{Customers.CustomerID}", 0, designer_errnum::kInvalidArgument},
  };
  // The trace names the failing pair, as all rows share one expectation.
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.from) + " -> " + toUtf8(c.to));
    ExpectDesignerError(c.number, [&] { links.Add(orders, customers, c.from, c.to, c.join, 3, 0, 0); });
  }
  auto other = app->NewReport();
  // Same table name and valid references, so the refusal can come from nothing but the table
  // belonging to another report.
  DatabaseTable& foreign = other->Database().Tables().Add(u"Customers", kDriver, Dsn(), u"", u"");
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] {
    links.Add(orders, foreign, u"{Orders.CustomerID}", u"{Customers.CustomerID}", 4, 3, 0, 0);
  });
  // None of the nine refused calls may leave a link behind.
  EXPECT_EQ(links.Count(), 0u);
}

TEST_F(FieldListsTest, FormulasAndSqlExpressionsKeepTheirTextAndRefuseRepeatedNames) {
  FormulaField& f = report->Formulas().Add(u"Formula1", u"formula=CurrentDate");
  EXPECT_EQ(f.Name(), u"Formula1");
  // The text comes back exactly as given, with its formula= prefix.
  EXPECT_EQ(f.FormulaText(), u"formula=CurrentDate");
  EXPECT_EQ(f.ReferenceText(), u"{@Formula1}");
  EXPECT_EQ(f.Kind(), field_kind::kFormula);
  // Property names ignore case, and the kind of a formula reads as 2.
  EXPECT_EQ(f.PropertyByName(u"KIND"), 2);
  // Names that differ in case count as the same name.
  ExpectDesignerError(designer_errnum::kDuplicateName, [&] { report->Formulas().Add(u"formula1", u"other"); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->Formulas().Add(u"", u"x"); });
  // Neither refused formula was stored.
  EXPECT_EQ(report->Formulas().Count(), 1u);
  // The list returns the very object that Add returned, not a copy.
  EXPECT_EQ(&report->Formulas().At(0), &f);
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->Formulas().At(1); });

  SqlExpressionField& e = report->SqlExpressions().Add(u"Total", u"Sum(UnitPrice * Quantity)");
  // The sign after the brace tells the kinds apart: @ for a formula, % for an SQL expression. That
  // is why the two lists can hold equal names, as tried at the end.
  EXPECT_EQ(e.ReferenceText(), u"{%Total}");
  EXPECT_EQ(e.ExpressionText(), u"Sum(UnitPrice * Quantity)");
  EXPECT_EQ(e.Kind(), field_kind::kSqlExpression);
  ExpectDesignerError(designer_errnum::kDuplicateName, [&] { report->SqlExpressions().Add(u"TOTAL", u"1"); });
  // A name of one space is refused like an empty one.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->SqlExpressions().Add(u" ", u"1"); });
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { report->SqlExpressions().At(1); });
  // Formulas and SQL expressions have separate names.
  report->SqlExpressions().Add(u"Formula1", u"1");
}

// Database fields and formulas can both be sorted on, provided they belong to this report.
TEST_F(FieldListsTest, SortFieldsTakeFieldsOfTheReportAndADirection) {
  DatabaseTable& orders = Attach(u"Orders");
  SortFieldList& sorts = report->SortFields();
  sorts.Add(FieldOf(orders, u"OrderDate"), kAscending);
  sorts.Add(report->Formulas().Add(u"Formula1", u"1"), kDescending);
  EXPECT_EQ(sorts.Count(), 2u);
  // The field is valid here, so the refusal comes from the direction 2.
  ExpectDesignerError(designer_errnum::kInvalidArgument, [&] { sorts.Add(FieldOf(orders, u"Freight"), 2); });
  auto other = app->NewReport();
  ExpectDesignerError(designer_errnum::kInvalidArgument,
                      [&] { sorts.Add(other->Formulas().Add(u"X", u"1"), kAscending); });
  // Neither the bad direction nor the other report's formula added an entry.
  EXPECT_EQ(sorts.Count(), 2u);
  // A field placed before a group needs that group.
  ExpectDesignerError(designer_errnum::kInvalidArgument,
                      [&] { sorts.AddBeforeGroup(FieldOf(orders, u"Freight"), kAscending, 0); });
  // Creates group 0, which makes the call refused just above acceptable.
  report->AddGroup(1, FieldOf(orders, u"CustomerID"), 14, kAscending);
  sorts.AddBeforeGroup(FieldOf(orders, u"Freight"), kAscending, 0);
  // Groups count from 0, so with one group index 1 is already past the end.
  ExpectDesignerError(designer_errnum::kInvalidArgument,
                      [&] { sorts.AddBeforeGroup(FieldOf(orders, u"Freight"), kAscending, 1); });
  // The two plain sort fields plus the one placed before the group; the list counts both sorts
  // together.
  EXPECT_EQ(sorts.Count(), 3u);
}

}  // namespace
}  // namespace velmora::designer::test
