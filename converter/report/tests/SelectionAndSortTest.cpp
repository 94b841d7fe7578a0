// The record selection formula and the record sort fields.
#include "converter/report/SelectionAndSort.h"

#include <gtest/gtest.h>

#include <tuple>

#include "testing/ReportFixtures.h"

namespace velmora {
namespace {

// One sort list with the items expected from it, in order. The table is an empty string when the
// item names none.
struct SortCase {
  const char* name;
  const char* sortFields;
  std::vector<std::tuple<std::string, std::string, int>> items;  // table, field, direction
};

// The quotes make blanks and commas at the ends of the list visible in a failure message.
void PrintTo(const SortCase& c, std::ostream* os) { *os << '"' << c.sortFields << '"'; }

class ParseSortFieldsTest : public ::testing::TestWithParam<SortCase> {};

// Parsing needs no report or context: it splits the text and does not check whether the tables and
// fields exist.
TEST_P(ParseSortFieldsTest, ReadsTableFieldAndDirection) {
  std::vector<std::tuple<std::string, std::string, int>> items;
  for (const SortItem& item : ParseSortFields(T(GetParam().sortFields))) {
    items.emplace_back(toUtf8(item.table), toUtf8(item.field), item.direction);
  }
  EXPECT_EQ(items, GetParam().items);
}

constexpr int kAsc = designer::kAscending;
constexpr int kDesc = designer::kDescending;

// Direction words count in either case and after more than one blank, but not inside brackets:
// [DESC] is a field, sorted ascending. Commas inside brackets do not split, so "[Sales, Net]
// DESC,Amount" gives two items. Without brackets the dot separates table and field, and blanks
// stay part of the names, as in Order Details.Unit Price. A trailing comma yields one more item
// with an empty field.
INSTANTIATE_TEST_SUITE_P(
    Lists, ParseSortFieldsTest,
    ::testing::Values(
        SortCase{"SecondDescending", "Amount,OrderDate DESC", {{"", "Amount", kAsc}, {"", "OrderDate", kDesc}}},
        SortCase{"SecondDescendingAfterSpace", "OrderDate, Amount DESC", {{"", "OrderDate", kAsc}, {"", "Amount", kDesc}}},
        SortCase{"BothAscending", "OrderDate, Amount", {{"", "OrderDate", kAsc}, {"", "Amount", kAsc}}},
        SortCase{"DescendingInLowerCase", "Amount desc", {{"", "Amount", kDesc}}},
        SortCase{"TwoSpacesBeforeDesc", "Amount  DESC", {{"", "Amount", kDesc}}},
        SortCase{"Ascending", "Amount ASC", {{"", "Amount", kAsc}}},
        SortCase{"TableAndField", "Orders.Amount DESC", {{"Orders", "Amount", kDesc}}},
        SortCase{"Brackets", "[Orders].[Amount]", {{"Orders", "Amount", kAsc}}},
        SortCase{"BracketedFieldWithABlank", "[Unit Price] DESC", {{"", "Unit Price", kDesc}}},
        SortCase{"BracketedTableAndFieldWithBlanks", "[Order Details].[Unit Price] desc, [DefHdrQ].[BuyGet]",
                 {{"Order Details", "Unit Price", kDesc}, {"DefHdrQ", "BuyGet", kAsc}}},
        // The importer writes OrderBy without its brackets.
        SortCase{"TableAndFieldWithBlanksUnbracketed", "Order Details.Unit Price DESC",
                 {{"Order Details", "Unit Price", kDesc}}},
        SortCase{"CommaInsideBrackets", "[Sales, Net] DESC,Amount", {{"", "Sales, Net", kDesc}, {"", "Amount", kAsc}}},
        SortCase{"FieldNamedDesc", "[DESC]", {{"", "DESC", kAsc}}},
        SortCase{"TrailingComma", "Amount,", {{"", "Amount", kAsc}, {"", "", kAsc}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A null pointer leaves the property out of the set altogether, while a blank text still adds it.
// The tests need both situations.
PropertySet ReportProperties(const char* filter, const char* sortFields) {
  PropertySet set;
  if (filter != nullptr) set.add(u"RecordFilter", T(filter));
  if (sortFields != nullptr) set.add(u"RecordSortFields", T(sortFields));
  return set;
}

// Runs filter and sort list together. Amount belongs to Orders and City to Customers, so each
// field gets the table that has it. The outer blanks are trimmed, 'Bern' stays as it is, and Nope,
// which neither table has, is left out without disturbing the items around it.
TEST(ApplySelectionAndSortTest, SetsTheTranslatedFilterUnderSyntaxZeroAndTheSortFields) {
  testing::LookupContext lookup({u"Orders", u"Customers"});
  lookup.ctx.Report().reportProperties =
      ReportProperties(" [Amount] > 100 And [City] = 'Bern' ", "Customers.City, Nope DESC,Amount DESC");
  // Starting from syntax 1 proves that the 0 checked below was set by ApplySelectionAndSort and
  // was not there from the beginning.
  lookup.Report().SetFormulaSyntax(1);
  ApplySelectionAndSort(lookup.ctx);

  auto& report = lookup.Report();
  EXPECT_EQ(report.selectionFormula, u"{Orders.Amount} > 100 And {Customers.City} = 'Bern'");
  // The value in force at the moment the formula was set. Switching the syntax after the formula
  // would be too late.
  EXPECT_EQ(report.syntaxAtSelection, 0);
  ASSERT_EQ(report.sortFields.sorts.size(), 2u);
  EXPECT_EQ(report.sortFields.sorts[0].reference, u"{Customers.City}");
  EXPECT_EQ(report.sortFields.sorts[0].direction, kAsc);
  EXPECT_EQ(report.sortFields.sorts[1].reference, u"{Orders.Amount}");
  EXPECT_EQ(report.sortFields.sorts[1].direction, kDesc);
  EXPECT_FALSE(lookup.ctx.Report().reportProperties.has_value());

  // Applied once per report: the properties are gone.
  ApplySelectionAndSort(lookup.ctx);
  // A second call without properties must not append the sort fields again; there are still two.
  EXPECT_EQ(report.sortFields.sorts.size(), 2u);
}

// Orders and Customers both have a field Name: the item's table decides,
// and a table the report does not have falls back to the name alone.
TEST(ApplySelectionAndSortTest, SortsByTheFieldOfTheTableTheItemNames) {
  // The four items cover each outcome: the first two are found in their own table, Vanished.Name
  // falls back to the first table having a Name, which is Orders, and Customers.Nope is dropped
  // because no table has the field. The fallback yields {Orders.Name} a second time, and the
  // repetition is kept.
  testing::LookupContext lookup({u"Orders", u"Customers"});
  lookup.ctx.Report().reportProperties =
      ReportProperties(nullptr, "[Customers].[Name] DESC, Orders.Name, Vanished.Name, Customers.Nope");
  ApplySelectionAndSort(lookup.ctx);
  std::vector<std::pair<Text, int>> sorts;
  for (const auto& sort : lookup.Report().sortFields.sorts) sorts.emplace_back(sort.reference, sort.direction);
  EXPECT_EQ(sorts, (std::vector<std::pair<Text, int>>{
                       {u"{Customers.Name}", kDesc}, {u"{Orders.Name}", kAsc}, {u"{Orders.Name}", kAsc}}));
}

// Field names are recognised without brackets too, but not inside quotes: the first Amount becomes
// {Orders.Amount}, while 'Amount' at the end is a text value and stays.
TEST(ApplySelectionAndSortTest, TheFilterNamesFieldsWithoutBrackets) {
  testing::LookupContext lookup({u"Orders", u"Customers"});
  lookup.ctx.Report().reportProperties = ReportProperties("(Amount <> 0) And City = 'Amount'", nullptr);
  ApplySelectionAndSort(lookup.ctx);
  EXPECT_EQ(lookup.Report().selectionFormula, u"({Orders.Amount} <> 0) And {Customers.City} = 'Amount'");
}

// A filter of blanks counts as no filter. The history then holds just the 1 set by the test, which
// shows that the syntax was not even switched for a moment.
TEST(ApplySelectionAndSortTest, WithoutFilterTheFormulaSyntaxStays) {
  testing::LookupContext lookup;
  lookup.ctx.Report().reportProperties = ReportProperties("  ", nullptr);
  lookup.Report().SetFormulaSyntax(1);
  ApplySelectionAndSort(lookup.ctx);
  EXPECT_EQ(lookup.Report().syntaxHistory, (std::vector<int>{1}));
  EXPECT_EQ(lookup.Report().selectionFormula, u"");
  EXPECT_TRUE(lookup.Report().sortFields.sorts.empty());
}

// Total is no field of a table. It is found through the column map, whose value {%Total} is used
// as the sort reference, so the map must be filled before sorting is applied.
TEST(ApplySelectionAndSortTest, SortsByAColumnAliasOfTheSelectList) {
  testing::LookupContext lookup;
  lookup.Report().SqlExpressions().Add(u"Total", u"Sum(Amount)");
  lookup.ctx.Report().columnMap.add(u"Total", u"{%Total}");
  lookup.ctx.Report().reportProperties = ReportProperties(nullptr, "Total DESC");
  ApplySelectionAndSort(lookup.ctx);
  ASSERT_EQ(lookup.Report().sortFields.sorts.size(), 1u);
  EXPECT_EQ(lookup.Report().sortFields.sorts[0].reference, u"{%Total}");
}

// There is no current report to apply the properties to. They must still be cleared, or they would
// be left for the next report.
TEST(ApplySelectionAndSortTest, WithoutAReportOnlyClearsTheProperties) {
  ConversionContext ctx;
  ctx.Report().reportProperties = ReportProperties("[A] = 1", "A");
  ApplySelectionAndSort(ctx);
  EXPECT_FALSE(ctx.Report().reportProperties.has_value());
}

}  // namespace
}  // namespace velmora
