// The report builder's handlers: the "Section" and "Group" blocks, the
// creators of every control kind it makes, and the section-name mapping.
#pragma once

#include "access/ControlKinds.h"
#include "converter/core/HandlerTable.h"

namespace velmora {

// Registers the Section and Group handlers, a creator for every kind
// access/ControlKinds.h marks converted, and MapSectionName. Throws
// std::logic_error when a converted kind has no creator.
void RegisterReportBuilder(HandlerTable& table);

// The builder's creator of a control kind; empty for a kind it does not
// create.
ControlCreator CreatorOf(access::ControlKind kind);

}  // namespace velmora
