// Access filters to record selection formulas: names with and without
// brackets, names that are also functions or operators, string literals and
// dates.
#include "converter/lookup/FilterTranslation.h"

#include <gtest/gtest.h>

#include "testing/ReportFixtures.h"

namespace velmora {
namespace {

using testing::LookupContext;

// One row of the tables below. The name becomes the last part of the gtest test name, so it must
// hold letters and digits only and be unique within its suite; a blank or a repeated name makes
// gtest reject the suite.
struct FilterCase {
  const char* name;
  const char* filter;
  const char* formula;
};

// gtest finds this overload through the argument's namespace and uses it in failure messages, so a
// failing row shows its filter instead of the bytes of three pointers.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.filter; }

// Orders and Customers are attached; the select list names the column Bal
// (Orders.Amount) and the SQL expression Total. Orders has a field Name, as
// Customers has, and Customers a field City.
class TranslateFilterTest : public ::testing::TestWithParam<FilterCase> {
 protected:
  // The two entries differ on purpose. Bal maps to the plain path Orders.Amount, which the
  // translation has to put in braces, while Total maps to a text that has its braces already and
  // must not get a second pair. Name exists in both tables, and the cases expect a bare Name to
  // come out as {Orders.Name}, so keep Orders first when changing this list.
  TranslateFilterTest() : lookup_({u"Orders", u"Customers"}) {
    lookup_.ctx.Report().columnMap.add(u"Bal", u"Orders.Amount");
    lookup_.ctx.Report().columnMap.add(u"Total", u"{%Total}");
  }
  // gtest builds a new fixture for each row, so parameters or log lines that one filter adds
  // cannot reach the next.
  LookupContext lookup_;
};

// The comparison is exact, blanks included: quantity > 5 must keep its blanks and Quantity>5 must
// not gain any. Only the names may change.
TEST_P(TranslateFilterTest, GivesTheSelectionFormula) {
  EXPECT_EQ(toUtf8(TranslateFilter(lookup_.ctx, T(GetParam().filter))), GetParam().formula);
}

// A resolved name takes the table's spelling, so quantity becomes {Orders.Quantity}. A bare name
// that resolves to nothing, such as Nope or Products.Name, is left as written, whereas an unknown
// name in brackets becomes a parameter in the Parameters suite. The E of 1E3 belongs to the number
// and is not looked up. Yes and no turn into True and False in any case.
INSTANTIATE_TEST_SUITE_P(
    BareNames, TranslateFilterTest,
    ::testing::Values(
        FilterCase{"SelectListColumn", "(Bal <> 0)", "({Orders.Amount} <> 0)"},
        FilterCase{"TableField", "Quantity>5 And City='Bern'", "{Orders.Quantity}>5 And {Customers.City}='Bern'"},
        FilterCase{"AnyCase", "quantity > 5", "{Orders.Quantity} > 5"},
        FilterCase{"SqlExpression", "Total >= 100", "{%Total} >= 100"},
        FilterCase{"Qualified", "Customers.Name = 'x'", "{Customers.Name} = 'x'"},
        FilterCase{"QualifiedBracketedField", "Customers.[Name] = 'x'", "{Customers.Name} = 'x'"},
        FilterCase{"QualifiedByATableWithoutTheField", "Products.Name = 'x'", "Products.Name = 'x'"},
        FilterCase{"NoField", "Nope = 1", "Nope = 1"},
        FilterCase{"Operators", "Not Bal Is Null Or Bal Between 1 And 2 Or Bal In (3, 4)",
                   "Not {Orders.Amount} Is Null Or {Orders.Amount} Between 1 And 2 Or {Orders.Amount} In (3, 4)"},
        FilterCase{"NumberWithExponent", "Bal > 1E3", "{Orders.Amount} > 1E3"},
        FilterCase{"YesAndNo", "([Discount] = Yes) Or (Quantity > 0) = no", "({Orders.Discount} = True) Or ({Orders.Quantity} > 0) = False"}),
    [](const auto& info) { return std::string(info.param.name); });

// Brackets and bare names may be mixed within one reference. In [Customers].City='Bern' the bare
// part has to end at the equals sign although no blank stands there; reading on would take the
// operator into the field name. [Amount] and Bal reach the same field, one through the table and
// the other through the column map.
INSTANTIATE_TEST_SUITE_P(
    BracketedNames, TranslateFilterTest,
    ::testing::Values(FilterCase{"Field", "[Amount] > 100", "{Orders.Amount} > 100"},
                      FilterCase{"TableAndField", "[Customers].[City] = 'Bern'", "{Customers.City} = 'Bern'"},
                      FilterCase{"TableAndBareField", "[Customers].City = 'Bern'", "{Customers.City} = 'Bern'"},
                      FilterCase{"TableAndBareFieldBeforeAnOperator", "[Customers].City='Bern'",
                                 "{Customers.City}='Bern'"},
                      FilterCase{"MixedWithBare", "[Amount] > Bal", "{Orders.Amount} > {Orders.Amount}"}),
    [](const auto& info) { return std::string(info.param.name); });

// What no field is, Access asks the user for: a bracketed name standing
// alone, a form's or report's control.
INSTANTIATE_TEST_SUITE_P(
    Parameters, TranslateFilterTest,
    ::testing::Values(FilterCase{"BracketedName", "[Amount] > [Minimum amount]", "{Orders.Amount} > {?Minimum amount}"},
                      FilterCase{"FormControl", "[OrderDate] >= [Forms]![frmDates]![txtFrom]",
                                 "{Orders.OrderDate} >= {?Forms!frmDates!txtFrom}"},
                      FilterCase{"BareFormControl", "OrderDate >= Forms!frmDates!txtFrom And Bal > 0",
                                 "{Orders.OrderDate} >= {?Forms!frmDates!txtFrom} And {Orders.Amount} > 0"},
                      FilterCase{"ReportControl", "Bal < Reports![rptMain].[txtMax]",
                                 "{Orders.Amount} < {?Reports!rptMain.txtMax}"},
                      FilterCase{"FieldOfATableNoReportHas", "[Products].[Name] = 'x'", "{Products.Name} = 'x'"},
                      FilterCase{"InQuotes", "City = '[Town]'", "{Customers.City} = '[Town]'"},
                      FilterCase{"BraceInTheName", "Bal > [a}b]", "{Orders.Amount} > {a}b}"}),
    [](const auto& info) { return std::string(info.param.name); });

// [Least] and [least] are one parameter, since names are compared ignoring case. The formula keeps
// each spelling as written, {?Least} and {?least}, but the report gets a single entry under the
// spelling met first, and one log line.
TEST(TranslateFilterParameters, AreAddedToTheReportAndLoggedOnceEach) {
  testing::ReportRun run;
  run.ctx.currentReport = run.ctx.designerApplication->NewReport();
  // Orders must be attached before the translation. Without a table the unknown names would become
  // plain field references, as the next test shows, and no parameter would be added.
  run.Report().Database().Tables().Add(u"Orders", u"", u"", u"", u"");
  EXPECT_EQ(TranslateFilter(run.ctx, u"[Amount] > [Least] And [Amount] < [Most] Or [Amount] = [least]"),
            u"{Orders.Amount} > {?Least} And {Orders.Amount} < {?Most} Or {Orders.Amount} = {?least}");
  // Pairs are compared in order, so the parameters have to be added in the order in which the
  // filter first names them. The second text of both pairs is empty.
  const std::vector<std::pair<Text, Text>> added{{u"Least", u""}, {u"Most", u""}};
  EXPECT_EQ(run.Report().parameters, added);
  EXPECT_EQ(run.LogLines(), (std::vector<std::string>{"  record filter asks for the parameter: Least",
                                                       "  record filter asks for the parameter: Most"}));
}

// Without tables nothing tells a field from a value to ask for: names stay
// field references.
TEST(TranslateFilterParameters, NoneWhenTheReportHasNoTables) {
  testing::ReportRun run;
  run.ctx.currentReport = run.ctx.designerApplication->NewReport();
  // Amount loses its table prefix too: with no table to search, neither name can be told from the
  // other, and both are handled alike.
  EXPECT_EQ(TranslateFilter(run.ctx, u"[Amount] > [Least]"), u"{Amount} > {Least}");
  EXPECT_TRUE(run.Report().parameters.empty());
}

// A field named like a function is a field unless it is called.
INSTANTIATE_TEST_SUITE_P(
    FunctionNames, TranslateFilterTest,
    ::testing::Values(FilterCase{"Called", "Len(City) > 3", "Len({Customers.City}) > 3"},
                      FilterCase{"CalledAfterBlanks", "Quantity  (1) = 2", "Quantity  (1) = 2"},
                      FilterCase{"FieldNamedLikeAFunction", "Name = 'x' And UCase(Name) = 'X'",
                                 "{Orders.Name} = 'x' And UCase({Orders.Name}) = 'X'"},
                      FilterCase{"DateCall", "OrderDate < Date()", "{Orders.OrderDate} < CurrentDate"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text in quotes is data: no name in it is resolved, no bracket replaced, no
// call rewritten.
INSTANTIATE_TEST_SUITE_P(
    StringLiterals, TranslateFilterTest,
    ::testing::Values(FilterCase{"NameInQuotes", "City = 'Bal'", "{Customers.City} = 'Bal'"},
                      FilterCase{"BracketsInQuotes", "City = \"[Amount] Date()\"",
                                 "{Customers.City} = \"[Amount] Date()\""},
                      FilterCase{"DoubledQuote", "City = 'O''Bal' And Bal > 0",
                                 "{Customers.City} = 'O''Bal' And {Orders.Amount} > 0"},
                      FilterCase{"LikePattern", "City Like \"B#*\"", "{Customers.City} Like \"B#*\""},
                      FilterCase{"Unclosed", "City = 'Bal", "{Customers.City} = 'Bal"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text between two # signs is copied character for character. Nov and PM look like names but
// must not be looked up there, while [ORDERDATE] between the two dates is still resolved and takes
// the table's spelling.
INSTANTIATE_TEST_SUITE_P(
    Dates, TranslateFilterTest,
    ::testing::Values(FilterCase{"MonthName", "OrderDate >= #01-Nov-14# AND [ORDERDATE] <= #27-Nov-14#",
                                 "{Orders.OrderDate} >= #01-Nov-14# AND {Orders.OrderDate} <= #27-Nov-14#"},
                      FilterCase{"WithTime", "OrderDate < #11/1/2014 10:30:00 PM#",
                                 "{Orders.OrderDate} < #11/1/2014 10:30:00 PM#"},
                      FilterCase{"NameInsideADateIsNoName", "OrderDate = #1 Nov 2014#",
                                 "{Orders.OrderDate} = #1 Nov 2014#"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TranslateFilterLog, ADateAccessDoesNotReadIsLoggedOnceEachAndKeptAsWritten) {
  testing::ReportRun run;
  // The second line of each logged error names the report, and it takes the name from here, not
  // from the designer's report made on the next line.
  run.ctx.Report().reportName = u"rptInvoices";
  run.ctx.currentReport = run.ctx.designerApplication->NewReport();
  // Three literals are tried: November has no day 32 and soon is a word, so both are logged, while
  // 1/2/2014 fits m/d/yyyy and passes. The report has no tables, so [X] becomes {X} and adds no
  // parameter lines to the log.
  const Text formula = TranslateFilter(run.ctx, u"[X] > #32-Nov-14# Or [X] < #1/2/2014# Or [X] = #soon#");
  EXPECT_EQ(formula, u"{X} > #32-Nov-14# Or {X} < #1/2/2014# Or {X} = #soon#");
  EXPECT_EQ(run.LogText(),
            "  error: #32-Nov-14# in the record filter is no date (Access reads dates as m/d/yyyy, yyyy-mm-dd, "
            "dd-mmm-yy or d mmmm yyyy, with an optional time); no record is selected\r\n"
            "    RecordFilter for Report object: rptInvoices\r\n"
            "  error: #soon# in the record filter is no date (Access reads dates as m/d/yyyy, yyyy-mm-dd, "
            "dd-mmm-yy or d mmmm yyyy, with an optional time); no record is selected\r\n"
            "    RecordFilter for Report object: rptInvoices\r\n");
  // The tally counts errors and not lines: the log holds four lines for two errors.
  EXPECT_EQ(run.ctx.tally.errorsLogged, 2);
}

// A # in a bracketed name or in quotes starts no date.
TEST(TranslateFilterLog, GoodDatesLogNothing) {
  testing::ReportRun run;
  run.ctx.currentReport = run.ctx.designerApplication->NewReport();
  // If the # in [Invoice #] opened a date, the literal would run on to the # in 'A#' and be logged
  // as no date. The lone [#] would likewise start one that never closes. The two real dates cover
  // the forms dd-mmm-yy and yyyy-mm-dd with a time.
  TranslateFilter(run.ctx, u"[X] > #01-Nov-14# And [X] < #2014-11-27 22:30# And [Invoice #] Like 'A#' And [#] = 1");
  EXPECT_EQ(run.LogText(), "");
  EXPECT_EQ(run.ctx.tally.errorsLogged, 0);
}

}  // namespace
}  // namespace velmora
