#include "converter/core/HandlerTable.h"

namespace velmora {

HandlerTable StandardHandlers() {
  HandlerTable table;
  table.mapSectionName = [](const Text& name) { return name; };
  RegisterReportCreation(table);
  RegisterReportBuilder(table);
  return table;
}

}  // namespace velmora
