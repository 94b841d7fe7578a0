// The report builder's handlers: the "Section" and "Group" blocks, the
// creators of every control kind it makes, and the section-name mapping.
#pragma once

#include "converter/core/HandlerTable.h"

namespace velmora {

void RegisterReportBuilder(HandlerTable& table);

}  // namespace velmora
