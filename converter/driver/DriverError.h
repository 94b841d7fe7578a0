// The one error type of the conversion driver (reading the report list and
// the report definition files).
#pragma once

#include "base/OperationError.h"

namespace velmora {

class DriverError : public OperationError {
 public:
  DriverError(std::int32_t number, Text description)
      : OperationError(number, u"Velmora", std::move(description)) {}
};

}  // namespace velmora
