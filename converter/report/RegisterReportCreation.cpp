#include "converter/report/RegisterReportCreation.h"

#include "converter/report/ReportCreation.h"
#include "converter/report/ReportSaving.h"
#include "converter/report/SelectionAndSort.h"

namespace velmora {

void RegisterReportCreation(HandlerTable& table) {
  if (!table.blockHandlers.contains(u"Report")) {
    table.blockHandlers.add(u"Report", [](ConversionContext& ctx, const Text& blockName,
                                          PropertySet& properties) {
      CreateCrReport(ctx, blockName, properties);
    });
  }
  table.applySelectionAndSort = ApplySelectionAndSort;
  table.saveReport = SaveOrQueueCrReport;
}

}  // namespace velmora
