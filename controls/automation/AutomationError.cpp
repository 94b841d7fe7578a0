/*
 * Passes number and description on to QvOperationError, with "QvMultiColumn" fixed between them.
 */
#include "QvMultiColumn/automation/AutomationError.h"

namespace velmora {

AutomationError::AutomationError(std::int32_t number, const QString& description)
    : QvOperationError(number, QStringLiteral("QvMultiColumn"), description) {}

}  // namespace velmora
