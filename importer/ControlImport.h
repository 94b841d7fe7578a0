// One control of an export as a layout block.
#pragma once

#include <string_view>

#include "importer/ImportContext.h"

namespace velmora::importer {

// The layout block of control (not of the controls in its own list): its
// kind ("Subform" showing a report becomes "SubReport"), a unique name without
// blanks, the properties the converter reads for that kind resolved through
// the defaults, its picture written to ctx.out.pictures. Counts it in the
// summary. optionGroup: the option group whose own list holds control, if any
// (its buttons show the group's value).
LayoutBlock ImportControl(ImportContext& ctx, const ExportBlock& control, const ExportBlock* optionGroup = nullptr);

// The kinds the converter creates an object for (PageBreak included, which it
// accepts and passes over without a message).
bool IsCreatedKind(std::string_view kind);

}  // namespace velmora::importer
