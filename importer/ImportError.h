// The one error type of the importer: a file that cannot be read, or not as
// an Access report export.
#pragma once

#include <cstdint>
#include <string>

#include "base/OperationError.h"

namespace velmora::importer {

namespace import_errnum {
constexpr std::int32_t kNotAReport = 1001;      // a form, module, macro, query or other text
constexpr std::int32_t kBadSyntax = 1002;       // truncated, unbalanced, bad string or hex
constexpr std::int32_t kBadEncoding = 1003;     // bytes that decode to no text
constexpr std::int32_t kUnknownCodePage = 1004; // --encoding names no known code page
constexpr std::int32_t kCannotRead = 1005;
}  // namespace import_errnum

class ImportError : public OperationError {
 public:
  ImportError(std::int32_t number, const std::string& descriptionUtf8)
      : OperationError(number, u"velmora-import", fromUtf8(descriptionUtf8)) {}
};

}  // namespace velmora::importer
