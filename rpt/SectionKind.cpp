/*
 * Translates between a section's kind with its group level and its short name, and lists the names
 * a report with a given number of groups has. The list takes its group names from
 * SectionShortName, so both spell them alike. SectionKindOf goes the other way and folds case
 * before comparing.
 */
#include "rpt/SectionKind.h"

#include <string>

namespace velmora::rpt {

Text SectionShortName(SectionKind kind, int groupLevel) {
  const Text suffix = groupLevel <= 1 ? Text() : fromUtf8(std::to_string(groupLevel));
  switch (kind) {
    case SectionKind::ReportHeader: return u"RH";
    case SectionKind::PageHeader: return u"PH";
    case SectionKind::GroupHeader: return u"GH" + suffix;
    case SectionKind::Details: return u"D";
    case SectionKind::GroupFooter: return u"GF" + suffix;
    case SectionKind::PageFooter: return u"PF";
    case SectionKind::ReportFooter: return u"RF";
  }
  return u"D";
}

SectionKind SectionKindOf(TextView shortName, int& groupLevel) {
  groupLevel = 0;
  const Text n = foldCase(Text(shortName));
  if (n == u"rh") return SectionKind::ReportHeader;
  if (n == u"ph") return SectionKind::PageHeader;
  if (n == u"pf") return SectionKind::PageFooter;
  if (n == u"rf") return SectionKind::ReportFooter;
  if (n.size() >= 2 && (n.starts_with(u"gh") || n.starts_with(u"gf"))) {
    int level = 0;
    for (std::size_t i = 2; i < n.size(); ++i) {
      // Checked before the multiplication so that level cannot overflow: at most 100000 passes,
      // giving 100000 * 10 + 9 = 1000009. Returning here leaves groupLevel at 0.
      if (n[i] < u'0' || n[i] > u'9' || level > 100000) return SectionKind::Details;
      level = level * 10 + (n[i] - u'0');
    }
    groupLevel = n.size() == 2 ? 1 : level;
    return n[1] == u'h' ? SectionKind::GroupHeader : SectionKind::GroupFooter;
  }
  return SectionKind::Details;
}

std::vector<Text> SectionNamesFor(std::size_t groupCount) {
  std::vector<Text> names{u"RH", u"PH"};
  const int groups = static_cast<int>(groupCount);
  for (int level = 1; level <= groups; ++level) names.push_back(SectionShortName(SectionKind::GroupHeader, level));
  names.push_back(u"D");
  // Counts down so that the footers mirror the headers: two groups give GH, GH2, D, GF2, GF.
  for (int level = groups; level >= 1; --level) names.push_back(SectionShortName(SectionKind::GroupFooter, level));
  names.push_back(u"PF");
  names.push_back(u"RF");
  return names;
}

}  // namespace velmora::rpt
