/*
 * Translates section names in two steps: find the layout section with its group number, then build
 * the designer's name from both.
 */
#include "access/Sections.h"
#include "converter/builder/SectionsAndGroups.h"

namespace velmora {

Text MapSectionName(const Text& name) {
  if (const std::optional<access::LayoutSection> section = access::FindSectionByLayoutName(name))
    return access::DesignerSectionName(*section->fact, section->group);
  return name;
}

}  // namespace velmora
