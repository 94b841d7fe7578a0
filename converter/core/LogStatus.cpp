#include <exception>
#include <string>

#include "converter/core/ConversionContext.h"

namespace velmora {

Text NumberText(std::int64_t value) { return fromUtf8(std::to_string(value)); }

void LogStatus(ConversionContext& ctx, const Text& message) {
  if (ctx.heldMessages) {
    ctx.heldMessages->push_back(message);
    return;
  }
  try {
    ctx.log.Write(message);
    if (ctx.platform != nullptr) ctx.platform->SetStatusText(message);
  } catch (const OperationError& e) {
    if (!e.description().empty() && ctx.platform != nullptr) {
      ctx.platform->ShowMessageBox(u"Error: " + NumberText(e.number()) + u" " + e.description(),
                                   u"Error while logging message");
    }
  } catch (const std::exception& e) {
    if (ctx.platform != nullptr) {
      ctx.platform->ShowMessageBox(u"Error: 0 " + fromUtf8(e.what()),
                                   u"Error while logging message");
    }
  }
}

void LogError(ConversionContext& ctx, const Text& message) {
  ++ctx.tally.errorsLogged;
  LogStatus(ctx, message);
}

void LogReportObjectError(ConversionContext& ctx, const Text& description, const Text& operation,
                          const Text& objectName) {
  ++ctx.tally.errorsLogged;
  try {
    const Text object = objectName.empty() ? Text() : u"." + objectName;
    LogStatus(ctx, u"  error: " + description + u"\r\n    " + operation +
                       u" for Report object: " + ctx.reportName + object);
  } catch (...) {
    // A failed error line is passed over.
  }
}

}  // namespace velmora
