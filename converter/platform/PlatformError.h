// The one error type of the platform layer (files, settings, processes).
#pragma once

#include "base/OperationError.h"

namespace velmora {

class PlatformError : public OperationError {
 public:
  PlatformError(std::int32_t number, Text description)
      : OperationError(number, u"Velmora", std::move(description)) {}
};

}  // namespace velmora
