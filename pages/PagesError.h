// The one error type of the page layout and its writers.
#pragma once

#include <cstdint>

#include "base/OperationError.h"

namespace velmora::pages {

namespace pages_errnum {
// Numbers in the designer's range (0x8004 72xx), apart from the designer's and the engine's own.
constexpr std::int32_t kBadPaper = static_cast<std::int32_t>(0x80047201u);
constexpr std::int32_t kNoPageBody = static_cast<std::int32_t>(0x80047202u);
constexpr std::int32_t kCannotWrite = static_cast<std::int32_t>(0x80047203u);
constexpr std::int32_t kBadDpi = static_cast<std::int32_t>(0x80047204u);
constexpr std::int32_t kNoDisplay = static_cast<std::int32_t>(0x80047205u);
}  // namespace pages_errnum

class PagesError : public OperationError {
 public:
  PagesError(std::int32_t number, Text description)
      : OperationError(number, u"Velmora Page Layout", std::move(description)) {}
};

}  // namespace velmora::pages
