/*
 * Checks how Access section, group, sort and page break settings end up on a report. Each test
 * passes property lists to the builder functions with a fake report, then reads back what the fake
 * recorded and what was logged. Optional values in the fake stay empty until something sets them,
 * so a property that was passed over can be told from one set to false or 0. Groups, sorts and log
 * text add up over the calls of one test, so loops use a fresh FakeReport, reset the sections they
 * check, or compare just the part added since the last call.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "converter/builder/ControlCreators.h"
#include "converter/builder/SectionsAndGroups.h"
#include "testing/BuilderFixture.h"

namespace velmora {
namespace {

using testing::BuilderFixture;
using testing::FakeFieldObject;
using testing::FakeReport;
using testing::Props;

// Matching ignores case. Level 1 loses its number and the higher levels keep it, so
// GroupLevelHeader1 gives GH and grouplevelfooter3 gives GF3. Level 6, unknown names and names
// that are already short come back unchanged.
TEST(MapSectionNameTest, AccessNamesToShortNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"ReportDetail", "D"},       {"reportheader", "RH"},       {"ReportFooter", "RF"},
      {"PageHeader", "PH"},        {"PAGEFOOTER", "PF"},         {"GroupLevelHeader1", "GH"},
      {"GroupLevelFooter1", "GF"}, {"GroupLevelHeader2", "GH2"}, {"grouplevelfooter3", "GF3"},
      {"GroupLevelHeader5", "GH5"}, {"GroupLevelFooter5", "GF5"},
      {"GroupLevelHeader6", "GroupLevelHeader6"}, {"Summary", "Summary"}, {"GH2", "GH2"},
      {"D", "D"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(MapSectionName(T(name)), T(expected));
}

// The leading colons matter: inside velmora, plain testing:: names the project's own helpers,
// while ::testing::Test is gtest's base class.
class SectionsTest : public BuilderFixture, public ::testing::Test {};

// Visible is stored inverted, so "0" becomes suppress true, while KeepTogether "-1" becomes true
// as it stands. A height of 0 is a real value and must be applied. The back colour is set although
// the block has no such property.
TEST_F(SectionsTest, SectionSettings) {
  ProcessCrSection(ctx, u"PageHeader",
                   Props({{"Visible", "0"}, {"Height", "0"}, {"KeepTogether", "-1"},
                          {"ForceNewPage", "both"}}),
                   report);
  auto& ph = report->Section("PH");
  EXPECT_EQ(ctx.currentSection, u"PH");
  EXPECT_EQ(ph.suppress, true);
  EXPECT_EQ(ph.height, 0);
  EXPECT_EQ(ph.backColor, 16777215);  // the default white
  EXPECT_EQ(ph.keepTogether, true);
  EXPECT_EQ(ph.newPageBefore, true);
  EXPECT_EQ(ph.newPageAfter, true);
}

// Each value sets just the flag it names: "Before" leaves newPageAfter empty rather than false.
// The text "3" and an empty value set neither flag.
TEST_F(SectionsTest, ForceNewPageValues) {
  struct Case {
    const char* value;
    std::optional<bool> before, after;
  } cases[] = {{"Before", true, std::nullopt},
               {"after", std::nullopt, true},
               {"3", std::nullopt, std::nullopt},
               {"", std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    // A new report for each case keeps a flag set by "Before" from still being there when "after"
    // is checked.
    FakeReport fresh;
    ProcessCrSection(ctx, u"ReportDetail", Props({{"ForceNewPage", c.value}}), &fresh);
    EXPECT_EQ(fresh.Section("D").newPageBefore, c.before) << c.value;
    EXPECT_EQ(fresh.Section("D").newPageAfter, c.after) << c.value;
    // Properties absent from the block must leave their settings empty; the default back colour is
    // the exception.
    EXPECT_FALSE(fresh.Section("D").height.has_value());
    EXPECT_FALSE(fresh.Section("D").keepTogether.has_value());
  }
}

TEST_F(SectionsTest, MissingSectionStillBecomesCurrentAndEachSettingIsOnItsOwn) {
  ProcessCrSection(ctx, u"GroupLevelHeader3", Props({{"Height", "500"}}), report);
  EXPECT_EQ(ctx.currentSection, u"GH3");
  // Even with no report at all the section becomes current, so later steps that read
  // ctx.currentSection do not see the section before it.
  ProcessCrSection(ctx, u"ReportFooter", Props({{"Height", "-5"}, {"Visible", "x"}}), nullptr);
  EXPECT_EQ(ctx.currentSection, u"RF");
  ProcessCrSection(ctx, u"ReportFooter", Props({{"Height", "-5"}, {"Visible", "x"}}), report);
  // Both values are refused without a log line, and neither refusal keeps the default back colour
  // from being set.
  EXPECT_FALSE(report->Section("RF").height.has_value());
  EXPECT_FALSE(report->Section("RF").suppress.has_value());
  EXPECT_EQ(report->Section("RF").backColor, 16777215);
  EXPECT_EQ(Log(), "");
}

class GroupsTest : public BuilderFixture, public ::testing::Test {};

// The level is the number at the end of the block name, and "Grouping", which has none, gives 0.
// The last number of a group is its direction: 1 for descending in any case of letters, 0 for
// ascending or an empty order. The number before it depends on the field: 0 for OrderDate and
// ShipDate, 14 for CustomerID. A field already written with its table is not given the table a
// second time.
TEST_F(GroupsTest, LevelDirectionAndConditionFromTheField) {
  struct Case {
    const char* block;
    const char* field;
    const char* order;
    FakeReport::Group expected;
  } cases[] = {
      {"GroupLevel2", "OrderDate", "descending", {2, u"{Orders.OrderDate}", 0, 1}},
      {"GroupLevel1", "ShipDate", "", {1, u"{Orders.ShipDate}", 0, 0}},
      {"Grouping", "Orders.CustomerID", "Ascending", {0, u"{Orders.CustomerID}", 14, 0}},
  };
  for (const Case& c : cases) {
    CreateCrGroup(ctx, T(c.block), Props({{"Field", c.field}, {"Order", c.order}}), report);
  }
  ASSERT_EQ(report->groups.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(report->groups[i], cases[i].expected);
  // Plain fields need no helper object; a group on an expression does place one here.
  EXPECT_EQ(report->Section("RH").ObjectCount(), 0u);
  EXPECT_EQ(Log(), "");
}

// The expression becomes a formula with [OrderDate] resolved to {Orders.OrderDate}, and the group
// then refers to that formula as {@Formula1}. A suppressed field object showing the formula is
// also placed in the report header, at left 9000 and top 0.
TEST_F(GroupsTest, ExpressionGroupPlacesItsSuppressedFormulaInTheReportHeader) {
  CreateCrGroup(ctx, u"GroupLevel1", Props({{"Field", "=Year([OrderDate])"}}), report);
  ASSERT_EQ(report->groups.size(), 1u);
  EXPECT_EQ(report->groups[0], (FakeReport::Group{1, u"{@Formula1}", 14, 0}));
  EXPECT_EQ(report->formulas.formulas[0]->FormulaText(), u"formula=Year({Orders.OrderDate})");
  auto& rh = report->Section("RH");
  ASSERT_EQ(rh.ObjectCount(), 1u);
  auto& carrier = rh.Object<FakeFieldObject>(0);
  EXPECT_EQ(carrier.field.Name(), u"Formula1");
  EXPECT_EQ((std::array{carrier.left, carrier.top}), (std::array{9000, 0}));
  EXPECT_EQ(carrier.suppress, true);
}

// The braced text is not accepted as a field name, so the lookup fails and is logged. The group is
// still made from the reference found between the braces, which is why one call leaves both an
// error and a group.
TEST_F(GroupsTest, UnknownFieldLogsOnceAndFallsBackToTheFirstBracedField) {
  CreateCrGroup(ctx, u"GroupLevel1", Props({{"Field", "{Orders.ShipDate}"}}), report);
  ASSERT_EQ(report->groups.size(), 1u);
  EXPECT_EQ(report->groups[0], (FakeReport::Group{1, u"{Orders.ShipDate}", 0, 0}));
  EXPECT_EQ(Log(),
            "  error: unknown field: {Orders.ShipDate}\r\n"
            "    CreateCrGroup( Field={Orders.ShipDate} ) for Report object: "
            "rptOrders.GroupLevel1\r\n");
}

// The formula text is translated before the designer refuses it, so both log lines quote
// formula=Year({Orders.ShipDate}) and not the Access expression. The fallback takes
// {Orders.ShipDate} out of that translated text, and the descending order still applies.
TEST_F(GroupsTest, RefusedFormulaFallsBackToTheFieldItsTextNames) {
  report->formulas.refuse = true;
  CreateCrGroup(ctx, u"GroupLevel2", Props({{"Field", "=Year([ShipDate])"}, {"Order", "Descending"}}),
                report);
  ASSERT_EQ(report->groups.size(), 1u);
  EXPECT_EQ(report->groups[0], (FakeReport::Group{2, u"{Orders.ShipDate}", 0, 1}));
  EXPECT_EQ(Log(),
            "  error: unknown field: formula=Year({Orders.ShipDate})\r\n"
            "    CreateCrGroup( Field=formula=Year({Orders.ShipDate}) ) for Report object: "
            "rptOrders.GroupLevel2\r\n");
}

// A sort-only level before a group sorts ahead of the group it names; one
// that cannot be placed is logged, not left to sort after the groups.
TEST_F(GroupsTest, SortLevelSortsAheadOfTheGroupItNamesOrIsLogged) {
  // BeforeGroup counts from 1 but is recorded from 0, so "1" is stored as 0 and "2" as 1. A value
  // of "0" names no group and is logged. A failed case expects no sort record, and its logged text
  // covers that case alone.
  struct Case {
    const char* block;
    const char* field;
    const char* order;
    const char* beforeGroup;
    std::optional<testing::SortRecord> expected;
    const char* logged;
  } cases[] = {
      {"SortLevel1", "CustomerID", "Ascending", "1", testing::SortRecord{u"{Orders.CustomerID}", 0, 0}, ""},
      {"SortLevel2", "[Freight]", "Descending", "2", testing::SortRecord{u"{Orders.Freight}", 1, 1}, ""},
      {"SortLevel3", "NoSuchField", "Ascending", "1", std::nullopt,
       "  error: unknown field: NoSuchField\r\n"
       "    CreateCrSort( Field=NoSuchField ) for Report object: rptOrders.SortLevel3\r\n"},
      {"SortLevel4", "CustomerID", "Ascending", "0", std::nullopt,
       "  error: Type mismatch: property BeforeGroup is not a group number (from 1)\r\n"
       "    CreateCrSort( Field=CustomerID ) for Report object: rptOrders.SortLevel4\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    // The log and the sort list keep growing over the cases, so their sizes are taken before the
    // call to tell what this case added.
    const std::size_t logged = Log().size(), sorts = report->sortFields.sorts.size();
    CreateCrSort(ctx, T(c.block), Props({{"Field", c.field}, {"Order", c.order}, {"BeforeGroup", c.beforeGroup}}),
                 report);
    // This has to stop the test on a mismatch, because back() below must not be called on an empty
    // list.
    ASSERT_EQ(report->sortFields.sorts.size(), sorts + (c.expected ? 1 : 0));
    if (c.expected) {
      const testing::SortRecord& made = report->sortFields.sorts.back();
      EXPECT_EQ(made.reference, c.expected->reference);
      EXPECT_EQ(made.direction, c.expected->direction);
      EXPECT_EQ(made.beforeGroup, c.expected->beforeGroup);
    }
    EXPECT_EQ(Log().substr(logged), c.logged);
  }
}

// The first call is refused by the report, and the second has no report. Each leaves a single
// error entry, so a further failure while falling back adds nothing to the log. For the null
// report the entry names the missing report, not the unknown field NoBraces.
TEST_F(GroupsTest, RefusedGroupLogsTheDesignersDescriptionAndTheRetryFailsSilently) {
  report->refuseGroups = true;
  CreateCrGroup(ctx, u"GroupLevel1", Props({{"Field", "CustomerID"}}), report);
  CreateCrGroup(ctx, u"GroupLevel1", Props({{"Field", "NoBraces"}}), nullptr);
  EXPECT_TRUE(report->groups.empty());
  EXPECT_EQ(Log(),
            "  error: Group refused\r\n"
            "    CreateCrGroup( Field=CustomerID ) for Report object: rptOrders.GroupLevel1\r\n"
            "  error: Object required: no report is being created\r\n"
            "    CreateCrGroup( Field=NoBraces ) for Report object: rptOrders.GroupLevel1\r\n");
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

class PageLayoutSettingsTest : public testing::BuilderFixture, public ::testing::Test {};

TEST_F(PageLayoutSettingsTest, SectionsKeepGrowthBandsAndRepeatOnlyWhenTheLayoutSaysSo) {
  // Access's -1 is stored as 1 and "0" as 0, while the colour number is kept as it is. A property
  // missing from the block must leave no entry in the map, which the empty first case checks.
  struct Case {
    std::vector<std::pair<const char*, const char*>> properties;
    std::map<std::string, std::int32_t> expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{{"CanGrow", "-1"}, {"CanShrink", "0"}}, {{"canGrow", 1}, {"canShrink", 0}}},
      {{{"AlternateBackColor", "15921906"}, {"RepeatSection", "-1"}},
       {{"alternateBackColor", 15921906}, {"repeatSection", 1}}},
  };
  for (const Case& c : cases) {
    testing::FakeReport fresh;
    ProcessCrSection(ctx, u"ReportDetail", testing::Props(c.properties), &fresh);
    EXPECT_EQ(fresh.Section("D").sectionSettings, c.expected);
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(PageLayoutSettingsTest, AGroupWithoutHeaderOrFooterLeavesThatSectionOut) {
  // A null pointer means the property is left out of the block, which differs from "0". Just "0"
  // takes the section out, by suppressing it and setting its height to 0; "-1" and a missing
  // property leave it untouched.
  struct Case {
    const char* header;
    const char* footer;
    bool headerOut, footerOut;
  };
  const Case cases[] = {{nullptr, nullptr, false, false}, {"0", nullptr, true, false}, {nullptr, "0", false, true},
                        {"-1", "0", false, true}};
  report->AddSection("GH");
  report->AddSection("GF");
  for (const Case& c : cases) {
    // Both sections live through the whole loop, so what the case before set is cleared first.
    for (const char* name : {"GH", "GF"}) {
      report->Section(name).suppress.reset();
      report->Section(name).height.reset();
    }
    std::vector<std::pair<const char*, const char*>> props{{"Field", "ShipDate"}};
    if (c.header) props.emplace_back("GroupHeader", c.header);
    if (c.footer) props.emplace_back("GroupFooter", c.footer);
    CreateCrGroup(ctx, u"GroupLevel1", testing::Props(props), report);
    for (const auto& [name, out] : {std::pair{"GH", c.headerOut}, std::pair{"GF", c.footerOut}}) {
      SCOPED_TRACE(name);
      // A section that stays in must have an empty suppress, not false: the group may not write to
      // it at all.
      EXPECT_EQ(report->Section(name).suppress, out ? std::optional(true) : std::nullopt);
      EXPECT_EQ(report->Section(name).height, out ? std::optional(0) : std::nullopt);
    }
  }
  // Leaving out a header or footer does not stop the group itself, so the four cases give four
  // groups.
  EXPECT_EQ(report->groups.size(), 4u);
  EXPECT_EQ(Log(), "");
}

// The mode is stored as its number, so "1" and "2" stay distinct instead of both becoming true.
TEST_F(PageLayoutSettingsTest, AGroupKeptTogetherSaysSoInItsHeader) {
  auto& header = report->AddSection("GH");
  CreateCrGroup(ctx, u"GroupLevel1", testing::Props({{"Field", "ShipDate"}}), report);
  // This has to come before the loop, since reading the map with [] there adds the key when it is
  // missing.
  EXPECT_TRUE(header.sectionSettings.empty());
  for (const char* mode : {"1", "2"}) {
    CreateCrGroup(ctx, u"GroupLevel1", testing::Props({{"Field", "ShipDate"}, {"KeepTogether", mode}}), report);
    EXPECT_EQ(header.sectionSettings["groupKeepTogether"], std::stoi(mode));
  }
  EXPECT_EQ(Log(), "");
}

// A page break is recorded on the section as its Top value, here 480, and not as an object. A
// negative Top is passed over without a log line.
TEST_F(PageLayoutSettingsTest, APageBreakControlBreaksItsSectionAtItsTop) {
  auto& detail = report->Section("D");
  CreateCrPageBreak(ctx, testing::Props({{"Left", "0"}, {"Top", "480"}}), report, &detail);
  CreateCrPageBreak(ctx, testing::Props({{"Top", "-5"}}), report, &detail);  // refused: nothing
  EXPECT_EQ(detail.pageBreaks, std::vector<std::int32_t>{480});
  EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace velmora
