// The error the controls report to their host: number, source and
// description, with numbers in the usual Basic numbering so a host can test
// them the way it always has.
#pragma once

#include <QString>

#include <cstdint>

#include "QvMultiColumn/QvOperationError.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

namespace qverr {
constexpr std::int32_t kInvalidArgument = 5;        // "Invalid procedure call or argument"
constexpr std::int32_t kOverflow = 6;               // "Overflow"
constexpr std::int32_t kDivisionByZero = 11;        // "Division by zero"
constexpr std::int32_t kTypeMismatch = 13;          // "Type mismatch"
constexpr std::int32_t kInvalidUseOfNull = 94;      // "Invalid use of Null"
constexpr std::int32_t kInvalidPropertyValue = 380; // "Invalid property value"
// A recordset read before its first or after its last record.
constexpr std::int32_t kNoCurrentRecord = 3021;
// The list view's index error: a row, column or heading position that does
// not exist ("Index out of bounds").
constexpr std::int32_t kIndexOutOfBounds = 35600;
// A data source that could not be opened or queried (E_FAIL, as a data
// provider reports it); the description carries the driver's message.
constexpr std::int32_t kDataSourceFailed = -2147467259;
}  // namespace qverr

// Every failure of the controls layer (list view, list model, data sources,
// the controls themselves).
class QVMULTICOLUMN_EXPORT QvError : public QvOperationError {
 public:
  QvError(std::int32_t number, const QString& description);

  // The description (same as description(); kept for older callers).
  const QString& descriptionText() const { return description(); }
};

// Throw helpers with the standard descriptions; `detail`, when given, is
// appended after ": ".
[[noreturn]] QVMULTICOLUMN_EXPORT void throwQvError(std::int32_t number, const QString& detail = {});

// The standard description of an error number ("Overflow", ...).
QVMULTICOLUMN_EXPORT QString standardDescription(std::int32_t number);

// Narrows a whole number to 16 bits signed, or throws the overflow error.
QVMULTICOLUMN_EXPORT std::int16_t narrowTo16(double value, const QString& what = {});

}  // namespace velmora
