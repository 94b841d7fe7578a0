// The one error type of the layout reader: text that ends where a line
// must follow.
#pragma once

#include <cstdint>

#include "base/OperationError.h"

namespace velmora::access {

namespace layout_errnum {
constexpr std::int32_t kInputPastEnd = 62;  // "Input past end of file"
}  // namespace layout_errnum

class LayoutError : public OperationError {
 public:
  LayoutError(std::int32_t number, Text description)
      : OperationError(number, u"Velmora", std::move(description)) {}
};

}  // namespace velmora::access
