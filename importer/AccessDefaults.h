// Access's own defaults (the table of access/Properties.h): the value a
// property has when neither the control's line nor the report's default
// block of its kind gives one; and Access's colours.
#pragma once

#include <string>
#include <string_view>

namespace velmora::importer {

// The built-in default of property for a control or section of kind, in the
// form an export writes it ("0", "400", "Calibri"). modern: the export is of
// Version 20 or later (Access 2007+), whose default font is the theme's body
// font. Empty when Access has no default the importer needs.
std::string BuiltInDefault(std::string_view kind, std::string_view property, bool modern);

// The value a yes/no property of a control or section of kind has by
// default ("= NotDefault" means the other one): true for Visible and for a
// subreport's CanGrow, false for the others and for any property the table
// does not list as a flag.
bool BuiltInFlag(std::string_view kind, std::string_view property);

// An Access colour: non-negative values are R + 256 G + 65536 B and stay as
// they are; 0x80000000 | n names Windows system colour n (0-30) and becomes
// its standard RGB value. Returns false for any other negative value.
bool ResolveColour(long long value, long long& rgb);

}  // namespace velmora::importer
