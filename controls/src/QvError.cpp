#include "QvMultiColumn/QvError.h"

#include <cmath>

namespace velmora {

QvError::QvError(std::int32_t number, const QString& description)
    : QvOperationError(number, QStringLiteral("QvMultiColumn"), description) {}

QString standardDescription(std::int32_t number) {
  switch (number) {
    case qverr::kInvalidArgument: return QStringLiteral("Invalid procedure call or argument");
    case qverr::kOverflow: return QStringLiteral("Overflow");
    case qverr::kDivisionByZero: return QStringLiteral("Division by zero");
    case qverr::kTypeMismatch: return QStringLiteral("Type mismatch");
    case qverr::kInvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case qverr::kInvalidPropertyValue: return QStringLiteral("Invalid property value");
    case qverr::kNoCurrentRecord:
      return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted.");
    case qverr::kIndexOutOfBounds: return QStringLiteral("Index out of bounds");
    case qverr::kDataSourceFailed: return QStringLiteral("The data source failed");
    default: return QStringLiteral("Application-defined or object-defined error");
  }
}

void throwQvError(std::int32_t number, const QString& detail) {
  QString d = standardDescription(number);
  if (!detail.isEmpty()) d += QStringLiteral(": ") + detail;
  throw QvError(number, d);
}

std::int16_t narrowTo16(double value, const QString& what) {
  if (!std::isfinite(value) || value < -32768.0 || value > 32767.0) throwQvError(qverr::kOverflow, what);
  return static_cast<std::int16_t>(value);
}

}  // namespace velmora
