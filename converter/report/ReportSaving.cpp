#include "converter/report/ReportSaving.h"

#include "converter/core/FailureSteps.h"
#include "sql/TextScan.h"

namespace velmora {

Text ReportFilePath(const Text& outputFolder, const Text& reportName) {
  return outputFolder + MakeSafeName(reportName) + u".rpt";
}

void SaveCrReport(ConversionContext& ctx) {
  if (!ctx.currentReport) return;
  try {
    ctx.currentReport->Save(ReportFilePath(ctx.outputFolder, ctx.reportName),
                            designer::kSaveOptionCurrentFormat);
    ctx.currentReport.reset();
    ++ctx.tally.reportsSaved;
  } catch (const std::exception&) {
    const FailureInfo failure = CurrentFailure();
    LogError(ctx, u"error: saving report " + ctx.reportName + u": " + failure.description +
                       FailureTail(failure));
  }
}

}  // namespace velmora
