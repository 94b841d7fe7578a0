// Helpers for operations that run step by step and pass over each step that
// fails (report creation, the object creators' settings), and for reading
// what failed.
#pragma once

#include <exception>
#include <utility>

#include "base/OperationError.h"
#include "base/Text.h"

namespace velmora {

struct ConversionContext;

// Logs the exception being handled (call inside a catch block) as an
// internal error of the run in progress: an exception that is no
// OperationError is a programming error, never a refused setting. The line
// is "  internal error: " + description + " (" + where + ")", counted as an
// error. With no run in progress (no InternalErrorScope on this thread) the
// exception is thrown on, so that tests and fuzzing see it.
void PassOverInternalError(const std::exception& failure, const Text& where);

// Makes ctx the run that PassOverInternalError logs to on this thread, for
// the scope's lifetime (scopes nest).
class InternalErrorScope {
 public:
  explicit InternalErrorScope(ConversionContext& ctx);
  ~InternalErrorScope();
  InternalErrorScope(const InternalErrorScope&) = delete;
  InternalErrorScope& operator=(const InternalErrorScope&) = delete;

 private:
  ConversionContext* previous_;
};

// Runs step. The project's own failures (OperationError) are passed over;
// any other exception is logged by PassOverInternalError and passed over
// too. Returns whether the step succeeded.
template <class Step>
bool RunSkippingFailure(Step&& step) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const OperationError&) {
    return false;
  } catch (const std::exception& failure) {
    PassOverInternalError(failure, u"a step passed over");
    return false;
  }
}

// The number, source and description of any failure, for messages.
struct FailureInfo {
  std::int32_t number = 0;
  Text source;
  Text description;
};

// Reads the failure being handled (call inside a catch block). The
// description of an exception that is no OperationError starts with
// "Internal error: ".
FailureInfo CurrentFailure();

// The description of a failure: an OperationError's own description, or
// "Internal error: " + what() of any other exception.
Text FailureDescription(const std::exception& failure);

// The "(" + source + ":" + number + ")" tail of error messages.
Text FailureTail(const FailureInfo& failure);

}  // namespace velmora
