// The one error type of the automation layer (type library look-ups,
// late-bound invocation, property bags, registration). Dispatch failures
// carry the COM result code as their number (DISP_E_UNKNOWNNAME, ...);
// property-bag failures carry the Basic error numbers a container reports.
#pragma once

#include <QString>
#include <cstdint>

#include "QvMultiColumn/QvOperationError.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

namespace automation_errnum {
constexpr std::int32_t kTypeMismatch = 13;
constexpr std::int32_t kOverflow = 6;
constexpr std::int32_t kDataValueNotFound = 327;   // "Data value named not found"
constexpr std::int32_t kInvalidPropertyValue = 380;
constexpr std::int32_t kBadFileFormat = 321;        // "Invalid file format"
constexpr std::int32_t kFileNotFound = 53;
constexpr std::int32_t kFileAccess = 75;            // "Path/File access error"
}  // namespace automation_errnum

class QVMULTICOLUMN_EXPORT AutomationError : public QvOperationError {
 public:
  AutomationError(std::int32_t number, const QString& description);
};

}  // namespace velmora
