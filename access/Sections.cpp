/*
 * Translates between three spellings of a report section, the export's block kind, the layout's
 * name and the designer's name, through one constant table. The lookups scan the table and return
 * pointers into it, which stay valid for the whole run. The name builders take such a row and a
 * group level, and append the level only where the row is marked perGroup.
 */
#include "access/Sections.h"

#include <cstddef>
#include <iterator>

namespace velmora::access {

namespace {

constexpr SectionFact kSections[] = {
    {SectionKind::ReportHeader, "FormHeader", "ReportHeader", "RH", false},
    {SectionKind::PageHeader, "PageHeader", "PageHeader", "PH", false},
    {SectionKind::GroupHeader, "BreakHeader", "GroupLevelHeader", "GH", true},
    {SectionKind::Detail, "Section", "ReportDetail", "D", false},
    {SectionKind::GroupFooter, "BreakFooter", "GroupLevelFooter", "GF", true},
    {SectionKind::PageFooter, "PageFooter", "PageFooter", "PF", false},
    {SectionKind::ReportFooter, "FormFooter", "ReportFooter", "RF", false},
};

// FactOf indexes the table by the enumeration's value without a search, so a row out of order
// would silently give another section's names. Checked at compile time.
constexpr bool rowsFollowTheKinds() {
  for (std::size_t i = 0; i < std::size(kSections); ++i) {
    if (static_cast<std::size_t>(kSections[i].kind) != i) return false;
  }
  return true;
}
static_assert(rowsFollowTheKinds(), "one row per SectionKind, in the enumeration's order");
static_assert(std::size(kSections) == static_cast<std::size_t>(SectionKind::ReportFooter) + 1,
              "one row per SectionKind");

constexpr Literal kGroupPrefix = "GroupLevel";

// A group level is written as one digit.
static_assert(kMaxGroupLevels >= 1 && kMaxGroupLevels <= 9);

}  // namespace

std::span<const SectionFact> Sections() { return kSections; }

const SectionFact& FactOf(SectionKind kind) { return kSections[static_cast<std::size_t>(kind)]; }

const SectionFact* FindSectionByExportKind(std::string_view exportKind) {
  for (const SectionFact& section : kSections) {
    if (EqualsIgnoreCase(exportKind, section.exportKind)) return &section;
  }
  return nullptr;
}

std::optional<LayoutSection> FindSectionByLayoutName(TextView name) {
  for (const SectionFact& section : kSections) {
    const TextView stem = section.layoutName.Utf16();
    if (!section.perGroup) {
      if (equalsIgnoreCase(name, stem)) return LayoutSection{&section, 0};
      continue;
    }
    // Exactly one character may follow the stem: "GroupLevelHeader11" and the bare
    // "GroupLevelHeader" both fail on length, and back() below always has a character to read.
    if (name.size() != stem.size() + 1 || !equalsIgnoreCase(name.substr(0, stem.size()), stem)) continue;
    const char16_t digit = name.back();
    // With five levels, '1' to '5' pass: "GroupLevelFooter3" gives '3' - '0' = 3. '0' and '6'
    // match no row and end as nullopt.
    if (digit >= u'1' && digit < u'1' + kMaxGroupLevels) return LayoutSection{&section, digit - u'0'};
  }
  return std::nullopt;
}

std::string LayoutSectionName(const SectionFact& section, int group) {
  std::string name(section.layoutName.Utf8());
  if (section.perGroup) name += std::to_string(group);
  return name;
}

Text DesignerSectionName(const SectionFact& section, int group) {
  Text name(section.designerName.Utf16());
  if (section.perGroup && group >= 2) {
    for (const char digit : std::to_string(group)) name += static_cast<char16_t>(digit);
  }
  return name;
}

std::string LayoutGroupName(int group) { return std::string(kGroupPrefix.Utf8()) + std::to_string(group); }

}  // namespace velmora::access
