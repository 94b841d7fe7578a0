/*
 * Checks that the section table can be used from each of its sides. Layout names are looked up and
 * turned into designer names, export kinds are looked up directly, and one test builds every
 * layout name from the table and finds it again. That round trip matters because the code that
 * writes a layout and the code that reads it agree on sections only through these names.
 */
#include "access/Sections.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace velmora::access {
namespace {

struct LayoutNameCase {
  const char* name;
  const char16_t* layoutName;
  const char16_t* designerName;  // nullptr: no section
  // Test titles show the case by its name.
  friend void PrintTo(const LayoutNameCase& c, std::ostream* out) { *out << c.name; }
};

class LayoutSectionNames : public ::testing::TestWithParam<LayoutNameCase> {};

TEST_P(LayoutSectionNames, MapToTheDesignersSection) {
  const LayoutNameCase& c = GetParam();
  const std::optional<LayoutSection> section = FindSectionByLayoutName(c.layoutName);
  // Stops the case when presence and expectation differ, so c.designerName is not null whenever
  // the branch below runs.
  ASSERT_EQ(section.has_value(), c.designerName != nullptr);
  if (section) {
    EXPECT_EQ(DesignerSectionName(*section->fact, section->group), Text(c.designerName));
  }
}

// The rejected names mark the edges of the match: levels 0 and 6 lie just outside 1 to 5,
// "GroupLevelHeader11" has a digit too many and "GroupLevelHeader" one too few. "PH" and
// "FormHeader" are names from the table's other columns, which this lookup must not accept.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutSectionNames,
    ::testing::Values(LayoutNameCase{"Detail", u"ReportDetail", u"D"},
                      LayoutNameCase{"ReportHeaderInLowerCase", u"reportheader", u"RH"},
                      LayoutNameCase{"ReportFooter", u"ReportFooter", u"RF"},
                      LayoutNameCase{"PageHeader", u"PageHeader", u"PH"},
                      LayoutNameCase{"PageFooter", u"PAGEFOOTER", u"PF"},
                      LayoutNameCase{"FirstGroupHeaderHasNoNumber", u"GroupLevelHeader1", u"GH"},
                      LayoutNameCase{"FirstGroupFooterHasNoNumber", u"GroupLevelFooter1", u"GF"},
                      LayoutNameCase{"SecondGroupHeader", u"GroupLevelHeader2", u"GH2"},
                      LayoutNameCase{"FifthGroupFooter", u"groupLevelFooter5", u"GF5"},
                      LayoutNameCase{"SixthGroupIsNotMapped", u"GroupLevelHeader6", nullptr},
                      LayoutNameCase{"GroupZero", u"GroupLevelHeader0", nullptr},
                      LayoutNameCase{"TwoDigits", u"GroupLevelHeader11", nullptr},
                      LayoutNameCase{"GroupWithoutNumber", u"GroupLevelHeader", nullptr},
                      LayoutNameCase{"DesignerNameIsNoLayoutName", u"PH", nullptr},
                      LayoutNameCase{"ExportKindIsNoLayoutName", u"FormHeader", nullptr},
                      LayoutNameCase{"Empty", u"", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Every section the importer names is found by the converter, and no two
// sections share a designer's name.
TEST(Sections, EveryLayoutNameIsFoundAndEveryDesignerNameIsUnique) {
  std::set<Text> designerNames;
  for (const SectionFact& fact : Sections()) {
    // Holds only while the rows stand in the enumeration's order, since FactOf uses the kind as an
    // index.
    EXPECT_EQ(&FactOf(fact.kind), &fact);
    const int groups = fact.perGroup ? kMaxGroupLevels : 1;
    for (int g = 1; g <= groups; ++g) {
      // A section that does not repeat runs through the loop once with level 0, the value the
      // lookup reports for it. A group's section runs with levels 1 to kMaxGroupLevels.
      const int group = fact.perGroup ? g : 0;
      const std::string name = LayoutSectionName(fact, group);
      SCOPED_TRACE(name);
      const std::optional<LayoutSection> found = FindSectionByLayoutName(fromUtf8(name));
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(found->fact, &fact);
      EXPECT_EQ(found->group, group);
      // insert reports false for a name already present. Level 1 has no number, so "GH" must
      // differ from every other section's name as well as from "GH2" to "GH5".
      EXPECT_TRUE(designerNames.insert(DesignerSectionName(fact, group)).second);
    }
  }
  // Five sections occur once, and the group header and footer once per level: 5 + 2 * 5 = 15
  // names. A section added to the table changes this sum.
  EXPECT_EQ(designerNames.size(), 5u + 2u * kMaxGroupLevels);
}

struct ExportKindCase {
  const char* name;
  const char* exportKind;
  bool found;
  SectionKind kind;
  // Test titles show the case by its name.
  friend void PrintTo(const ExportKindCase& c, std::ostream* out) { *out << c.name; }
};

class ExportSectionKinds : public ::testing::TestWithParam<ExportKindCase> {};

// Sections are known by their block kind: their Name is localised.
TEST_P(ExportSectionKinds, AreFoundIgnoringCase) {
  const ExportKindCase& c = GetParam();
  const SectionFact* fact = FindSectionByExportKind(c.exportKind);
  // When found is false the kind in the case is filler and is not compared.
  ASSERT_EQ(fact != nullptr, c.found);
  if (fact != nullptr) {
    EXPECT_EQ(fact->kind, c.kind);
  }
}

// An export and a layout use different words for the same section: "FormHeader" is the export's
// kind for what a layout calls "ReportHeader", so the latter is not found here. The detail
// section's kind is plain "Section". "BreakLevel" describes a grouping level and not a section.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportSectionKinds,
    ::testing::Values(ExportKindCase{"FormHeader", "FormHeader", true, SectionKind::ReportHeader},
                      ExportKindCase{"BreakHeader", "breakheader", true, SectionKind::GroupHeader},
                      ExportKindCase{"DetailIsSection", "Section", true, SectionKind::Detail},
                      ExportKindCase{"FormFooter", "FORMFOOTER", true, SectionKind::ReportFooter},
                      ExportKindCase{"LayoutNameIsNoExportKind", "ReportHeader", false, SectionKind::Detail},
                      ExportKindCase{"Control", "Label", false, SectionKind::Detail},
                      ExportKindCase{"Level", "BreakLevel", false, SectionKind::Detail}),
    [](const auto& info) { return std::string(info.param.name); });

// The level passed for Detail has no effect on its name, because its row is not perGroup.
TEST(Sections, GroupBlocksAreNumberedFromOne) {
  EXPECT_EQ(LayoutGroupName(1), "GroupLevel1");
  EXPECT_EQ(LayoutSectionName(FactOf(SectionKind::GroupFooter), 3), "GroupLevelFooter3");
  EXPECT_EQ(LayoutSectionName(FactOf(SectionKind::Detail), 0), "ReportDetail");
}

}  // namespace
}  // namespace velmora::access
