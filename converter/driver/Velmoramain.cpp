#include "converter/driver/Velmoramain.h"

#include <exception>

#include "converter/driver/ConvertLytReports.h"
#include "converter/platform/FileAccess.h"

namespace velmora {

Text ArgumentText(const std::vector<std::string>& arguments) {
  Text joined;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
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

  if (!IsDesignerInstalled(ctx, options.designerFactory)) {
    platform.ShowMessageBox(u"Crystal Reports Developer Edition v8.5 or higher must be installed first.",
                            u"Setup Issue");
    return 0;
  }

  if (argumentText.empty() || !FileLookupFinds(argumentText)) {
    platform.ShowMessageBox(u"Command-line argument '" + argumentText +
                                u"' is invalid.\r\n\r\n"
                                u"You must pass the pathname of a file that contains a listing \r\n"
                                u"all of the pathnames to the .lyt reports to be converted.",
                            u"Invalid command-line argument");
    return 0;
  }

  // The window keeps itself on screen for a moment before the run starts;
  // the console has no window and starts at once.
  platform.ShowStatusWindow(u"Creating Crystal Reports: " + argumentText);

  const RunResult result = ConvertLytReportList(ctx, argumentText);
  const int status = platform.FinishRun();
  return result == RunResult::LogNotCreated ? kExitLogNotCreated : status;
}

}  // namespace velmora
