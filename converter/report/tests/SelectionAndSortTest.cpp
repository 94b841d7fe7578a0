// The record selection formula and the record sort fields.
#include "converter/report/SelectionAndSort.h"

#include <gtest/gtest.h>

#include "testing/ReportFixtures.h"

namespace velmora {
namespace {

struct SortCase {
  const char* name;
  const char* sortFields;
  std::vector<std::pair<std::string, int>> items;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << '"' << c.sortFields << '"'; }

class ParseSortFieldsTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(ParseSortFieldsTest, ReadsFieldAndDirection) {
  std::vector<std::pair<std::string, int>> items;
  for (const SortItem& item : ParseSortFields(T(GetParam().sortFields))) {
    items.emplace_back(toUtf8(item.field), item.direction);
  }
  EXPECT_EQ(items, GetParam().items);
}

constexpr int kAsc = designer::kAscending;
constexpr int kDesc = designer::kDescending;

INSTANTIATE_TEST_SUITE_P(
    Lists, ParseSortFieldsTest,
    ::testing::Values(SortCase{"SecondDescending", "Amount,OrderDate DESC", {{"Amount", kAsc}, {"OrderDate", kDesc}}},
                      SortCase{"SecondDescendingAfterSpace", "OrderDate, Amount DESC", {{"OrderDate", kAsc}, {"Amount", kDesc}}},
                      SortCase{"BothAscending", "OrderDate, Amount", {{"OrderDate", kAsc}, {"Amount", kAsc}}},
                      SortCase{"DescendingInLowerCase", "Amount desc", {{"Amount", kDesc}}},
                      SortCase{"TwoSpacesBeforeDesc", "Amount  DESC", {{"Amount", kAsc}}},
                      SortCase{"Ascending", "Amount ASC", {{"Amount", kAsc}}},
                      SortCase{"TableAndField", "Orders.Amount DESC", {{"Amount", kDesc}}},
                      SortCase{"Brackets", "[Orders].[Amount]", {{"Amount", kAsc}}},
                      SortCase{"TrailingComma", "Amount,", {{"Amount", kAsc}, {"", kAsc}}}),
    [](const auto& info) { return std::string(info.param.name); });

PropertySet ReportProperties(const char* filter, const char* sortFields) {
  PropertySet set;
  if (filter != nullptr) set.add(u"RecordFilter", T(filter));
  if (sortFields != nullptr) set.add(u"RecordSortFields", T(sortFields));
  return set;
}

TEST(ApplySelectionAndSortTest, SetsTheTranslatedFilterUnderSyntaxZeroAndTheSortFields) {
  testing::LookupContext lookup({u"Orders", u"Customers"});
  lookup.ctx.Report().reportProperties =
      ReportProperties(" [Amount] > 100 And [City] = 'Bern' ", "Customers.City, Nope DESC,Amount DESC");
  lookup.Report().SetFormulaSyntax(1);
  ApplySelectionAndSort(lookup.ctx);

  auto& report = lookup.Report();
  EXPECT_EQ(report.selectionFormula, u"{Orders.Amount} > 100 And {Customers.City} = 'Bern'");
  EXPECT_EQ(report.syntaxAtSelection, 0);
  ASSERT_EQ(report.sortFields.sorts.size(), 2u);
  EXPECT_EQ(report.sortFields.sorts[0].reference, u"{Customers.City}");
  EXPECT_EQ(report.sortFields.sorts[0].direction, kAsc);
  EXPECT_EQ(report.sortFields.sorts[1].reference, u"{Orders.Amount}");
  EXPECT_EQ(report.sortFields.sorts[1].direction, kDesc);
  EXPECT_FALSE(lookup.ctx.Report().reportProperties.has_value());

  // Applied once per report: the properties are gone.
  ApplySelectionAndSort(lookup.ctx);
  EXPECT_EQ(report.sortFields.sorts.size(), 2u);
}

TEST(ApplySelectionAndSortTest, WithoutFilterTheFormulaSyntaxStays) {
  testing::LookupContext lookup;
  lookup.ctx.Report().reportProperties = ReportProperties("  ", nullptr);
  lookup.Report().SetFormulaSyntax(1);
  ApplySelectionAndSort(lookup.ctx);
  EXPECT_EQ(lookup.Report().syntaxHistory, (std::vector<int>{1}));
  EXPECT_EQ(lookup.Report().selectionFormula, u"");
  EXPECT_TRUE(lookup.Report().sortFields.sorts.empty());
}

TEST(ApplySelectionAndSortTest, SortsByAColumnAliasOfTheSelectList) {
  testing::LookupContext lookup;
  lookup.Report().SqlExpressions().Add(u"Total", u"Sum(Amount)");
  lookup.ctx.Report().columnMap.add(u"Total", u"{%Total}");
  lookup.ctx.Report().reportProperties = ReportProperties(nullptr, "Total DESC");
  ApplySelectionAndSort(lookup.ctx);
  ASSERT_EQ(lookup.Report().sortFields.sorts.size(), 1u);
  EXPECT_EQ(lookup.Report().sortFields.sorts[0].reference, u"{%Total}");
}

TEST(ApplySelectionAndSortTest, WithoutAReportOnlyClearsTheProperties) {
  ConversionContext ctx;
  ctx.Report().reportProperties = ReportProperties("[A] = 1", "A");
  ApplySelectionAndSort(ctx);
  EXPECT_FALSE(ctx.Report().reportProperties.has_value());
}

}  // namespace
}  // namespace velmora
