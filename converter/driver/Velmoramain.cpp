/*
 * Starts a conversion run and turns its outcome into an exit status. Velmoramain fills one context
 * from the options, has IsDesignerInstalled put the designer application into it, checks the
 * argument and hands both to ConvertLytReportList, which leaves its counts in the context's tally
 * for the summary and the status. A failed designer or argument check returns before the status
 * window, the run and FinishRun.
 */
#include "converter/driver/Velmoramain.h"

#include <exception>

#include "converter/core/FailureSteps.h"
#include "converter/driver/ConvertLytReports.h"
#include "converter/platform/FileAccess.h"

namespace velmora {

Text ArgumentText(const std::vector<std::string>& arguments) {
  Text joined;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // A path with blanks that was passed unquoted arrives in pieces and is whole again here: "my"
    // and "list.txt" give "my list.txt". Two blanks in a row would come back as one.
    if (i > 0) joined += u' ';
    joined += fromUtf8(arguments[i]);
  }
  return joined;
}

bool IsDesignerInstalled(ConversionContext& ctx, const designer::DesignerFactory& factory) {
  if (!factory) return false;
  try {
    ctx.designerApplication = factory(kDesignerProgId, ctx.generation);
  } catch (...) {
    // Drops an application left from before the call as well, so the test below yields false after
    // any exception.
    ctx.designerApplication.reset();
  }
  return ctx.designerApplication != nullptr;
}

int Velmoramain(PlatformServices& platform, const Text& argumentText, StartupOptions options) {
  // One context for the whole process; it lives until the program ends.
  ConversionContext ctx;
  ctx.platform = &platform;
  ctx.generation = options.generation;
  ctx.odbcDriverDll = options.odbcDriverDll;
  ctx.handlers = std::move(options.handlers);
  ctx.interruption = std::move(options.interruption);
  ctx.saveInBackground = options.saveInBackground;
  // A programming error inside a step is logged as an internal error and
  // the run goes on.
  InternalErrorScope internalErrors(ctx);

  if (!IsDesignerInstalled(ctx, options.designerFactory)) {
    platform.ShowMessageBox(u"Crystal Reports Developer Edition v8.5 or higher must be installed first.",
                            u"Setup Issue");
    return kExitReportsFailed;
  }

  if (argumentText.empty() || !FileLookupFinds(argumentText)) {
    platform.ShowMessageBox(u"Command-line argument '" + argumentText +
                                u"' is invalid.\r\n\r\n"
                                u"You must pass the pathname of a file that contains a listing \r\n"
                                u"all of the pathnames to the .lyt reports to be converted.",
                            u"Invalid command-line argument");
    return kExitInvalidArgument;
  }

  // The window keeps itself on screen for a moment before the run starts;
  // the console has no window and starts at once.
  platform.ShowStatusWindow(u"Creating Crystal Reports: " + argumentText);

  const RunResult result = ConvertLytReportList(ctx, argumentText);
  const RunTally& tally = ctx.tally;
  // Without a log, the run has already shown its own message box and converted nothing, so there
  // are no counts to report.
  if (result != RunResult::LogNotCreated) {
    Text summary = NumberText(tally.reportsSaved) + u" of " + NumberText(tally.layoutsHandled) +
                   u" report(s) saved, " + NumberText(tally.layoutsWithErrors) + u" logged errors";
    if (result == RunResult::ListNotOpened) summary = u"The report list could not be opened; nothing was converted";
    if (result == RunResult::Interrupted) {
      const int signal = ctx.interruption ? ctx.interruption() : 0;
      summary += u"; interrupted by " + SignalName(signal);
    }
    platform.ShowRunSummary(summary + u"." + HintLines(ctx.hints));
  }
  // Leaves before FinishRun, unlike the other outcomes of the run.
  if (result == RunResult::Interrupted) return kExitSignalBase + (ctx.interruption ? ctx.interruption() : 0);
  const int finished = platform.FinishRun();
  switch (result) {
    case RunResult::LogNotCreated:
      return kExitLogNotCreated;
    case RunResult::ListNotOpened:
      return kExitInvalidArgument;
    default:
      break;
  }
  // A failed layout, one with a logged error or no saved report, outranks the status from
  // FinishRun. That status is returned only for a completed run without such layouts.
  if (tally.layoutsFailed > 0) return kExitReportsFailed;
  return finished;
}

}  // namespace velmora
