/*
 * Checks the short section names in both directions and the order in which they are listed. One
 * parameterised test reads a name into its kind and level and, where SectionShortName can produce
 * that name, writes it back. A separate test compares whole lists, for no groups and for three.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "rpt/SectionKind.h"

namespace velmora::rpt {
namespace {

struct NameCase {
  const char16_t* name;
  SectionKind kind;
  int level;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << toUtf8(c.name); }

class ShortNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ShortNames, ReadAsTheirKindAndLevelAndAreWrittenBack) {
  const NameCase& c = GetParam();
  // Starts at a value no case expects, so the level check fails if SectionKindOf leaves it unset.
  int level = -1;
  EXPECT_EQ(SectionKindOf(c.name, level), c.kind);
  EXPECT_EQ(level, c.level);
  // GHx reads as Details, whose short name is D, so it cannot be written back and only its reading
  // is checked.
  if (c.kind != SectionKind::Details || Text(c.name) == u"D") {
    EXPECT_TRUE(equalsIgnoreCase(SectionShortName(c.kind, c.level), c.name));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortNames,
                         ::testing::Values(NameCase{u"RH", SectionKind::ReportHeader, 0},
                                           NameCase{u"ph", SectionKind::PageHeader, 0},
                                           NameCase{u"GH", SectionKind::GroupHeader, 1},
                                           NameCase{u"GH2", SectionKind::GroupHeader, 2},
                                           NameCase{u"gf12", SectionKind::GroupFooter, 12},
                                           NameCase{u"D", SectionKind::Details, 0},
                                           NameCase{u"GHx", SectionKind::Details, 0},
                                           NameCase{u"PF", SectionKind::PageFooter, 0},
                                           NameCase{u"RF", SectionKind::ReportFooter, 0}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                           // The index keeps the generated test names distinct, as GoogleTest
                           // requires.
                           std::string name = toUtf8(info.param.name);
                           return name + "_" + std::to_string(info.index);
                         });

TEST(SectionNames, PutTheFirstGroupOutermost) {
  EXPECT_EQ(SectionNamesFor(0), (std::vector<Text>{u"RH", u"PH", u"D", u"PF", u"RF"}));
  EXPECT_EQ(SectionNamesFor(3),
            (std::vector<Text>{u"RH", u"PH", u"GH", u"GH2", u"GH3", u"D", u"GF3", u"GF2", u"GF", u"PF", u"RF"}));
}

}  // namespace
}  // namespace velmora::rpt
