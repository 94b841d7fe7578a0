/*
 * Starts a new handler table with section names mapped to themselves, then has the report-creation
 * and builder modules register in it.
 */
#include "converter/handlers/StandardHandlers.h"

#include "converter/builder/RegisterBuilder.h"
#include "converter/report/RegisterReportCreation.h"

namespace velmora {

HandlerTable StandardHandlers() {
  HandlerTable table;
  table.mapSectionName = [](const Text& name) { return name; };
  RegisterReportCreation(table);
  RegisterReportBuilder(table);
  return table;
}

}  // namespace velmora
