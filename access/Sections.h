// The sections of an Access report: the block kind of each in Access's
// export, the Section block's name in a layout and the designer's name of
// the section, and how many grouping levels have sections of their own.
// The importer names a layout's sections from this table, the report
// builder maps them to the designer's sections through it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "access/Literal.h"
#include "base/Text.h"

namespace velmora::access {

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

struct SectionFact {
  SectionKind kind;
  Literal exportKind;    // "Begin <exportKind>" in Access's export
  Literal layoutName;    // "Begin Section <layoutName>" in a layout; a group's adds its level
  Literal designerName;  // the designer's section; a group's adds its level from 2 on
  bool perGroup;         // one section per grouping level (header and footer of a group)
};

// The sections of a report, in Access's order.
std::span<const SectionFact> Sections();

const SectionFact& FactOf(SectionKind kind);

// The sections of this many grouping levels are mapped; a deeper grouping
// level only sorts.
constexpr int kMaxGroupLevels = 5;

// The section of an export's block kind, ignoring case; nullptr when the
// kind is no section.
const SectionFact* FindSectionByExportKind(std::string_view exportKind);

// A section of a layout: its fact and, for a group's section, the grouping
// level (1 to kMaxGroupLevels; 0 for the others).
struct LayoutSection {
  const SectionFact* fact = nullptr;
  int group = 0;
};

// The section a layout's Section block names, ignoring case: "ReportHeader",
// ..., "GroupLevelHeader1" to "GroupLevelHeader5". nullopt for any other
// name, a group level beyond kMaxGroupLevels included.
std::optional<LayoutSection> FindSectionByLayoutName(TextView name);

// The name of a layout's Section block: "ReportDetail", "GroupLevelFooter2".
std::string LayoutSectionName(const SectionFact& section, int group);

// The designer's section: "D", "RH", "GH" for the first group, "GF3" for
// the footer of the third.
Text DesignerSectionName(const SectionFact& section, int group);

// The name of a layout's Group block for a grouping level: "GroupLevel2".
std::string LayoutGroupName(int group);

}  // namespace velmora::access
