// The one error type of the SQL gate: a text refused, with what refused it.
#pragma once

#include <cstdint>

#include "base/OperationError.h"

namespace velmora::sqlgate {

namespace gate_errnum {
// Numbers in the designer's range (0x8004 71xx), after the engine's.
constexpr std::int32_t kSyntax = static_cast<std::int32_t>(0x80047120u);      // not SQL the gate reads
constexpr std::int32_t kRefused = static_cast<std::int32_t>(0x80047121u);     // a construct or function not allowed
constexpr std::int32_t kNotWritable = static_cast<std::int32_t>(0x80047122u); // a tree the dialect cannot spell
constexpr std::int32_t kNotTranslatable = static_cast<std::int32_t>(0x80047123u);  // Access SQL with no equivalent
}  // namespace gate_errnum

class SqlGateError : public OperationError {
 public:
  SqlGateError(std::int32_t number, Text description)
      : OperationError(number, u"Velmora SQL Gate", std::move(description)) {}
};

}  // namespace velmora::sqlgate
