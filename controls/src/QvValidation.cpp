#include "QvMultiColumn/QvValidation.h"

#include <QVariant>
#include <QWidget>

namespace velmora {

bool CausesValidation(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    const QVariant v = w->property(kCausesValidationProperty);
    if (v.isValid()) return v.toBool();
  }
  return true;
}

void SetCausesValidation(QWidget* widget, bool causes) { widget->setProperty(kCausesValidationProperty, causes); }

}  // namespace velmora
