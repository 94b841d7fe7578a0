#include "converter/report/ReportSaving.h"

#include "converter/core/BackgroundSaves.h"
#include "converter/core/FailureSteps.h"
#include "base/TextScan.h"

namespace velmora {

Text ReportFilePath(const Text& outputFolder, const Text& reportName) {
  return outputFolder + MakeSafeName(reportName) + u".rpt";
}

void SaveCrReport(ConversionContext& ctx) {
  ReportState& state = ctx.Report();
  if (!state.currentReport) return;
  try {
    state.currentReport->Save(ReportFilePath(ctx.Settings().outputFolder, state.reportName),
                              designer::kSaveOptionCurrentFormat);
    state.currentReport.reset();
    ++ctx.Run().tally.reportsSaved;
  } catch (const std::exception&) {
    LogSaveFailure(ctx, state.reportName, CurrentFailure());
  }
}

void SaveOrQueueCrReport(ConversionContext& ctx) {
  if (ctx.Run().saveQueue == nullptr) {
    SaveCrReport(ctx);
    return;
  }
  ReportState& state = ctx.Report();
  if (!state.currentReport) return;
  ctx.Run().saveQueue->Submit(std::move(state.currentReport),
                              ReportFilePath(ctx.Settings().outputFolder, state.reportName), state.reportName);
}

}  // namespace velmora
