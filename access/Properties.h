// The properties of Access's controls, sections and grouping levels that
// the programs read: each one's type, Access's built-in default (the value a
// property has when neither its control's line nor the report's default
// block of the control's kind gives one) and the default the converter takes
// for a layout that leaves it out. The importer resolves properties through
// Access's defaults, the converter starts every run from its own.
#pragma once

#include <span>
#include <string_view>

#include "access/ControlKinds.h"
#include "access/Literal.h"

namespace velmora::access {

enum class PropertyType {
  Text,
  Integer,  // a whole number: a code, a size in points, a count
  Twips,    // a length in twips (1/1440 inch)
  Colour,   // R + 256 G + 65536 B
  Flag,     // yes (-1) or no (0); "= NotDefault" in an export is the other one
};

struct PropertyFact {
  Literal name;
  PropertyType type;
  // Access's built-in default as an export writes it; empty when the
  // programs need none.
  Literal accessDefault;
  // The same for exports of Version 20 and later (Access 2007+, whose
  // default font is the theme's body font) where it differs; empty: as
  // accessDefault.
  Literal accessDefaultFrom2007;
  // What the converter takes when a layout leaves the property out; empty:
  // the converter has no default for it.
  Literal converterDefault;
};

// Every property, the converter's defaults in the order it lists them.
std::span<const PropertyFact> Properties();

// The property named name, ignoring case; nullptr for a name not listed.
const PropertyFact* FindProperty(std::string_view name);

// Access's built-in default of property for a control (or section, level)
// of kind, in the form an export writes it ("0", "400", "Calibri"); a kind
// may have a default of its own (a label has no border). modern: the export
// is of Version 20 or later. Empty when Access has no default the programs
// need.
std::string_view AccessDefault(std::string_view kind, std::string_view property, bool modern);

}  // namespace velmora::access
