#include "converter/core/HandlerTable.h"

namespace velmora {

void RegisterReportCreation(HandlerTable& /*table*/) {}

}  // namespace velmora
