// The one error type of the report designer: number (signed 32-bit), source
// and description. Every failing designer call throws it.
#pragma once

#include <cstdint>

#include "base/OperationError.h"

namespace velmora::designer {

// Error numbers of the in-house designer (documented in docs/rpt-format.md).
namespace designer_errnum {
// A condition the caller may pass over: the table is already attached under
// that name. Hexadecimal 800472A4.
constexpr std::int32_t kPassOver = static_cast<std::int32_t>(0x800472A4u);  // -2147192156
constexpr std::int32_t kDataSourceNotFound = static_cast<std::int32_t>(0x80047001u);
constexpr std::int32_t kLoginRefused = static_cast<std::int32_t>(0x80047002u);
constexpr std::int32_t kTableNotFound = static_cast<std::int32_t>(0x80047003u);
constexpr std::int32_t kFieldNotFound = static_cast<std::int32_t>(0x80047004u);
constexpr std::int32_t kInvalidArgument = static_cast<std::int32_t>(0x80047005u);
constexpr std::int32_t kDuplicateName = static_cast<std::int32_t>(0x80047006u);
constexpr std::int32_t kSectionNotFound = static_cast<std::int32_t>(0x80047007u);
constexpr std::int32_t kFileNotFound = static_cast<std::int32_t>(0x80047008u);
constexpr std::int32_t kBadImage = static_cast<std::int32_t>(0x80047009u);
constexpr std::int32_t kBadReportFile = static_cast<std::int32_t>(0x8004700Au);
constexpr std::int32_t kSaveFailed = static_cast<std::int32_t>(0x8004700Bu);
constexpr std::int32_t kOdbcError = static_cast<std::int32_t>(0x8004700Cu);
constexpr std::int32_t kNoSuchSubreport = static_cast<std::int32_t>(0x8004700Du);
constexpr std::int32_t kBadCommand = static_cast<std::int32_t>(0x8004700Eu);
constexpr std::int32_t kTypeMismatch = 13;
constexpr std::int32_t kOverflow = 6;
}  // namespace designer_errnum

class DesignerError : public OperationError {
 public:
  DesignerError(std::int32_t number, Text description)
      : OperationError(number, u"Velmora Report Designer", std::move(description)) {}
};

}  // namespace velmora::designer
