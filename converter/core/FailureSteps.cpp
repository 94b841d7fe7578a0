/*
 * Turns the exception being handled into text for messages and sends unexpected ones to the run
 * registered on the current thread. Scopes form a stack through previous_, so leaving an inner one
 * puts the outer run back.
 */
#include "converter/core/FailureSteps.h"

#include "converter/core/ConversionContext.h"

namespace velmora {

namespace {
thread_local ConversionContext* currentRun = nullptr;
const Text kInternalError = u"Internal error: ";
}  // namespace

InternalErrorScope::InternalErrorScope(ConversionContext& ctx) : previous_(currentRun) { currentRun = &ctx; }

InternalErrorScope::~InternalErrorScope() { currentRun = previous_; }

void PassOverInternalError(const std::exception& failure, const Text& where) {
  // A bare throw outside a catch block would end the process through std::terminate.
  if (currentRun == nullptr) throw;
  LogError(*currentRun, u"  internal error: " + fromUtf8(failure.what()) + u" (" + where + u")");
}

FailureInfo CurrentFailure() {
  try {
    // Rethrowing lets the catch clauses sort the failure by type; OperationError comes first, or
    // its number and source would be lost.
    throw;
  } catch (const OperationError& e) {
    return {e.number(), e.source(), e.description()};
  } catch (const std::exception& e) {
    return {0, u"Velmora", kInternalError + fromUtf8(e.what())};
  } catch (...) {
    return {0, u"Velmora", kInternalError + u"unknown failure"};
  }
}

Text FailureDescription(const std::exception& failure) {
  if (const auto* e = dynamic_cast<const OperationError*>(&failure)) return e->description();
  return kInternalError + fromUtf8(failure.what());
}

Text FailureTail(const FailureInfo& failure) {
  return u"(" + failure.source + u":" + NumberText(failure.number) + u")";
}

}  // namespace velmora
