// Focus validation on Qt: a control validates its input when the focus
// leaves it for a widget that causes validation. A widget causes validation
// unless it, or the nearest ancestor that says, carries the dynamic property
// "CausesValidation" set to false (widgets cause validation by default).
#pragma once

#include "QvMultiColumn/qvmulticolumn_export.h"

class QWidget;

namespace velmora {

inline constexpr char kCausesValidationProperty[] = "CausesValidation";

QVMULTICOLUMN_EXPORT bool CausesValidation(const QWidget* widget);
QVMULTICOLUMN_EXPORT void SetCausesValidation(QWidget* widget, bool causes);

}  // namespace velmora
