// Saving the current report as a report file in the output folder.
#pragma once

#include "converter/core/ConversionContext.h"
#include "base/Text.h"

namespace velmora {

// The file a report is saved to: outputFolder + MakeSafeName(reportName) +
// ".rpt".
Text ReportFilePath(const Text& outputFolder, const Text& reportName);

// Saves ctx.Report().currentReport (when there is one) in the current report file
// format and clears it. A failed save is logged as
// "error: saving report <name>: <description>(<source>:<number>)" and the
// report stays current, so the next report block saves it again.
void SaveCrReport(ConversionContext& ctx);

// The save at the end of a file: SaveCrReport, or, while the run saves in
// the background (ctx.Run().saveQueue set), hands ctx.Report().currentReport to the queue
// and returns at once; the run counts or logs the outcome later, in order.
void SaveOrQueueCrReport(ConversionContext& ctx);

}  // namespace velmora
