// The one error type of the ODBC layer: number, source and description like
// every layer's error, plus the kind of failure, the step that failed and the
// driver's diagnostic records, from which each caller words its own message.
#pragma once

#include <cstdint>
#include <vector>

#include "base/OperationError.h"
#include "odbc/Diagnostics.h"

namespace velmora::odbc {

namespace odbc_errnum {
// One number per kind of failure, beside the designer's and the engine's.
constexpr std::int32_t kDataSourceMissing = static_cast<std::int32_t>(0x80047161u);
constexpr std::int32_t kLoginRefused = static_cast<std::int32_t>(0x80047162u);
constexpr std::int32_t kTableOrColumnMissing = static_cast<std::int32_t>(0x80047163u);
constexpr std::int32_t kOther = static_cast<std::int32_t>(0x80047164u);
}  // namespace odbc_errnum

// The error number of a kind of failure.
std::int32_t ErrorNumberOf(FailureKind kind);

class OdbcError : public OperationError {
 public:
  OdbcError(FailureKind kind, Step step, std::vector<Diagnostic> diagnostics, Text description);

  FailureKind Kind() const noexcept { return kind_; }
  Step FailedStep() const noexcept { return step_; }
  const std::vector<Diagnostic>& Diagnostics() const noexcept { return diagnostics_; }

 private:
  FailureKind kind_;
  Step step_;
  std::vector<Diagnostic> diagnostics_;
};

// Throws the OdbcError of a failure at step, classified from its records
// (ClassifyFailure); the description is what followed by ": " and the
// records.
[[noreturn]] void ThrowFailure(Step step, std::vector<Diagnostic> diagnostics, TextView what);

}  // namespace velmora::odbc
