/*
 * Gives creators their shared checks and their failure log line. The checks turn a null pointer or
 * an out-of-range number into a BuilderError, so a creator needs one catch block, as in
 * CreateCrGroup, instead of testing each result.
 */
#include "converter/builder/CreatorFrame.h"

#include <limits>

#include "converter/lookup/BuilderError.h"
#include "converter/lookup/PropertyAccess.h"

namespace velmora {

void LogCreationFailure(ConversionContext& ctx, const std::exception& failure,
                        const Text& operation, const PropertySet& properties) {
  // Logs the name as the block holds it, which can differ from the cleaned name ApplyName gives
  // the object.
  LogReportObjectError(ctx, FailureDescription(failure), operation, RawObjectName(properties));
}

designer::DesignerSection& RequireSection(designer::DesignerSection* section) {
  if (section == nullptr) {
    throw BuilderError(builder_errnum::kObjectRequired,
                       u"Object required: the control's section is not in the report");
  }
  return *section;
}

designer::DesignerReport& RequireReport(designer::DesignerReport* report) {
  if (report == nullptr) {
    throw BuilderError(builder_errnum::kObjectRequired,
                       u"Object required: no report is being created");
  }
  return *report;
}

std::int32_t CheckedWhole(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    throw BuilderError(builder_errnum::kOverflow,
                       u"Overflow: a position or size does not fit 32 bits");
  }
  return static_cast<std::int32_t>(value);
}

// The sum is formed in 64 bits, so 2147483647 + 1 reaches the range check as 2147483648 and throws
// instead of wrapping.
std::int32_t CheckedSum(std::int64_t a, std::int64_t b) { return CheckedWhole(a + b); }

}  // namespace velmora
