#include "converter/builder/SectionsAndGroups.h"

namespace velmora {

Text MapSectionName(const Text& name) {
  struct Mapping {
    TextView access;  // views, so a name of another length is passed over at once
    const char16_t* shortName;
  };
  static constexpr Mapping kMappings[] = {
      {u"ReportDetail", u"D"},        {u"ReportHeader", u"RH"},
      {u"ReportFooter", u"RF"},       {u"PageHeader", u"PH"},
      {u"PageFooter", u"PF"},         {u"GroupLevelHeader1", u"GH"},
      {u"GroupLevelFooter1", u"GF"},  {u"GroupLevelHeader2", u"GH2"},
      {u"GroupLevelFooter2", u"GF2"}, {u"GroupLevelHeader3", u"GH3"},
      {u"GroupLevelFooter3", u"GF3"}, {u"GroupLevelHeader4", u"GH4"},
      {u"GroupLevelFooter4", u"GF4"}, {u"GroupLevelHeader5", u"GH5"},
      {u"GroupLevelFooter5", u"GF5"},
  };
  for (const Mapping& m : kMappings) {
    if (name.size() == m.access.size() && equalsIgnoreCase(name, m.access)) return m.shortName;
  }
  return name;
}

}  // namespace velmora
