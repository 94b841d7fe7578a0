// The report-creation module's handlers: the "Report" block (unless the
// table already has one), the selection-and-sort step and the save step.
#pragma once

#include "converter/core/HandlerTable.h"

namespace velmora {

void RegisterReportCreation(HandlerTable& table);

}  // namespace velmora
