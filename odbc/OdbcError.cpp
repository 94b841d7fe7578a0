/*
 * Gives each failure kind its number and builds the exception, with ThrowFailure classifying the
 * records and wording the description before the constructor takes them over.
 */
#include "odbc/OdbcError.h"

namespace velmora::odbc {

std::int32_t ErrorNumberOf(FailureKind kind) {
  switch (kind) {
    case FailureKind::DataSourceMissing: return odbc_errnum::kDataSourceMissing;
    case FailureKind::LoginRefused: return odbc_errnum::kLoginRefused;
    case FailureKind::TableOrColumnMissing: return odbc_errnum::kTableOrColumnMissing;
    case FailureKind::Other: break;
  }
  // Outside the switch, so a value that matches no case still gets a number.
  return odbc_errnum::kOther;
}

OdbcError::OdbcError(FailureKind kind, Step step, std::vector<Diagnostic> diagnostics, Text description)
    : OperationError(ErrorNumberOf(kind), u"Velmora ODBC", std::move(description)),
      kind_(kind),
      step_(step),
      diagnostics_(std::move(diagnostics)) {}

void ThrowFailure(Step step, std::vector<Diagnostic> diagnostics, TextView what) {
  const FailureKind kind = ClassifyFailure(step, diagnostics);
  // Must precede the move below, which empties diagnostics. A record with state 28000 and message
  // "refused" adds ": [28000] refused".
  Text description = Text(what) + u": " + JoinDiagnostics(diagnostics);
  throw OdbcError(kind, step, std::move(diagnostics), std::move(description));
}

}  // namespace velmora::odbc
