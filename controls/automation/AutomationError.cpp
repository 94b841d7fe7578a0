#include "controls/automation/AutomationError.h"

namespace velmora {

AutomationError::AutomationError(std::int32_t number, const QString& description)
    : OperationError(number, u"QvMultiColumn", toText(description)) {}

Text toText(const QString& s) { return s.toStdU16String(); }

QString toQString(TextView t) {
  return QString(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size()));
}

}  // namespace velmora
