/*
 * Sends a message to the log first and the status label second, or parks it in heldMessages while
 * that is set. The two error functions raise errorsLogged before passing their line on, so an
 * error counts even when its line cannot be written.
 */
#include <exception>
#include <string>

#include "converter/core/ConversionContext.h"

namespace velmora {

Text NumberText(std::int64_t value) { return fromUtf8(std::to_string(value)); }

void LogStatus(ConversionContext& ctx, const Text& message) {
  RunState& run = ctx.Run();
  PlatformServices* platform = ctx.Settings().platform;
  // Errors were counted before they got here, so writing the held lines out later through
  // LogStatus does not count them twice.
  if (run.heldMessages) {
    run.heldMessages->push_back(message);
    return;
  }
  try {
    run.log.Write(message);
    if (platform != nullptr) platform->SetStatusText(message);
  } catch (const OperationError& e) {
    if (!e.description().empty() && platform != nullptr) {
      platform->ShowMessageBox(u"Error: " + NumberText(e.number()) + u" " + e.description(),
                               u"Error while logging message");
    }
  } catch (const std::exception& e) {
    if (platform != nullptr) {
      platform->ShowMessageBox(u"Error: 0 " + fromUtf8(e.what()), u"Error while logging message");
    }
  }
}

void LogError(ConversionContext& ctx, const Text& message) {
  ++ctx.Run().tally.errorsLogged;
  LogStatus(ctx, message);
}

void LogReportObjectError(ConversionContext& ctx, const Text& description, const Text& operation,
                          const Text& objectName) {
  ++ctx.Run().tally.errorsLogged;
  try {
    // With report Sales and objectName Total the line ends in "Sales.Total"; with an empty
    // objectName it ends in "Sales", without a dot.
    const Text object = objectName.empty() ? Text() : u"." + objectName;
    LogStatus(ctx, u"  error: " + description + u"\r\n    " + operation +
                       u" for Report object: " + ctx.Report().reportName + object);
  } catch (...) {
    // A failed error line is passed over.
  }
}

}  // namespace velmora
