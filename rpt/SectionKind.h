// The kinds of a report's sections and their short names: RH, PH, GH, GH2,
// ..., D, ..., GF2, GF, PF, RF. A report with n groups has exactly the
// sections SectionNamesFor(n), in that order: the first group's header
// outermost, its footer last.
#pragma once

#include <vector>

#include "base/Text.h"

namespace velmora::rpt {

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Details, GroupFooter, PageFooter, ReportFooter };

// The short name of a section: "RH", "PH", "D", "PF", "RF"; for group
// headers and footers "GH"/"GF" at level 1 and "GH<level>"/"GF<level>" deeper.
Text SectionShortName(SectionKind kind, int groupLevel = 0);

// The kind of the section with that short name (any case), and its group
// level (0 for sections of no group). A name of no other kind reads as
// Details.
SectionKind SectionKindOf(TextView shortName, int& groupLevel);

// The short names of the sections of a report with groupCount groups, in
// order.
std::vector<Text> SectionNamesFor(std::size_t groupCount);

}  // namespace velmora::rpt
