// The one error type of the report builder: number, source and description.
// Raised when a property text does not fit the reading a setting needs, when a
// computed position does not fit 32 bits, or when a creator has no section or
// report to work in.
#pragma once

#include <cstdint>

#include "base/OperationError.h"

namespace velmora {

namespace builder_errnum {
constexpr std::int32_t kOverflow = 6;         // a value does not fit its type
constexpr std::int32_t kTypeMismatch = 13;    // a property text is not what the reading needs
constexpr std::int32_t kObjectRequired = 91;  // no report or section to work in
constexpr std::int32_t kUnknownField = 5;     // a field name resolves to nothing
constexpr std::int32_t kFileNotFound = 53;    // a file the object is made from is missing
}  // namespace builder_errnum

class BuilderError : public OperationError {
 public:
  BuilderError(std::int32_t number, Text description)
      : OperationError(number, u"Velmora Report Builder", std::move(description)) {}
};

}  // namespace velmora
