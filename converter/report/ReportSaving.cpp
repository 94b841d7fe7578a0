#include "converter/report/ReportSaving.h"

#include "converter/core/BackgroundSaves.h"
#include "converter/core/FailureSteps.h"
#include "base/TextScan.h"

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
    LogSaveFailure(ctx, ctx.reportName, CurrentFailure());
  }
}

void SaveOrQueueCrReport(ConversionContext& ctx) {
  if (ctx.saveQueue == nullptr) {
    SaveCrReport(ctx);
    return;
  }
  if (!ctx.currentReport) return;
  ctx.saveQueue->Submit(std::move(ctx.currentReport), ReportFilePath(ctx.outputFolder, ctx.reportName),
                        ctx.reportName);
}

}  // namespace velmora
