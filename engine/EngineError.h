// The one error type of the report engine.
#pragma once

#include <cstdint>

#include "base/OperationError.h"

namespace velmora::engine {

namespace engine_errnum {
// Numbers in the designer's range (0x8004 71xx), apart from its own.
constexpr std::int32_t kDataSourceNotFound = static_cast<std::int32_t>(0x80047101u);
constexpr std::int32_t kLoginRefused = static_cast<std::int32_t>(0x80047102u);
constexpr std::int32_t kTableNotFound = static_cast<std::int32_t>(0x80047103u);
constexpr std::int32_t kColumnNotFound = static_cast<std::int32_t>(0x80047104u);
constexpr std::int32_t kQueryFailed = static_cast<std::int32_t>(0x80047105u);
constexpr std::int32_t kOdbcError = static_cast<std::int32_t>(0x80047106u);
constexpr std::int32_t kBadPassword = static_cast<std::int32_t>(0x80047107u);
constexpr std::int32_t kBadParameter = static_cast<std::int32_t>(0x80047108u);
}  // namespace engine_errnum

class EngineError : public OperationError {
 public:
  EngineError(std::int32_t number, Text description)
      : OperationError(number, u"Velmora Report Engine", std::move(description)) {}
};

}  // namespace velmora::engine
