// The one error type of the report-file layer: a file that is not a complete,
// consistent report file. The description says what is wrong, without the
// file's name (the caller adds where the report came from).
#pragma once

#include <cstdint>

#include "base/OperationError.h"

namespace velmora::rpt {

namespace rpt_errnum {
// Hexadecimal 80047140: the file holds no usable report.
constexpr std::int32_t kMalformed = static_cast<std::int32_t>(0x80047140u);
}  // namespace rpt_errnum

class ReportFileError : public OperationError {
 public:
  explicit ReportFileError(Text description)
      : OperationError(rpt_errnum::kMalformed, u"Velmora Report File", std::move(description)) {}
};

}  // namespace velmora::rpt
