// Helpers for operations that run step by step and pass over each step that
// fails (report creation, the object creators' settings), and for reading
// what failed.
#pragma once

#include <exception>
#include <utility>

#include "sql/OperationError.h"
#include "sql/Text.h"

namespace velmora {

// Runs step; a failure is passed over. Returns whether the step succeeded.
template <class Step>
bool RunSkippingFailure(Step&& step) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The number, source and description of any failure, for messages.
struct FailureInfo {
  std::int32_t number = 0;
  Text source;
  Text description;
};

// Reads the failure being handled (call inside a catch block).
FailureInfo CurrentFailure();

// The description of a failure: an OperationError's own description, or
// what() of any other exception.
Text FailureDescription(const std::exception& failure);

// The "(" + source + ":" + number + ")" tail of error messages.
Text FailureTail(const FailureInfo& failure);

}  // namespace velmora
