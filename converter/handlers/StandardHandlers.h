// The table of every module's handlers, as the converter programs run them.
#pragma once

#include "converter/core/HandlerTable.h"

namespace velmora {

// A table with the report-creation and builder modules registered.
HandlerTable StandardHandlers();

}  // namespace velmora
