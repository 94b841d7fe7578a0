#include "QvMultiColumn/automation/PropertyBag.h"

#include "QvMultiColumn/automation/AutomationError.h"
#include "QvMultiColumn/automation/ValueConversion.h"

namespace velmora {

namespace {

// Kinds a bag can hold: every scalar kind, texts and fonts.
void checkStorable(const QString& name, const QVariant& value) {
  const auto kind = kindOf(value);
  if (!kind || *kind == ValueKind::Object || *kind == ValueKind::Missing ||
      *kind == ValueKind::Empty) {
    throw AutomationError(automation_errnum::kTypeMismatch,
                          QStringLiteral("Property \"%1\" has a value of a type a property bag "
                                         "cannot hold (%2)")
                              .arg(name, QString::fromLatin1(value.typeName() ? value.typeName()
                                                                               : "empty")));
  }
}

}  // namespace

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
  const QVariant* saved = find(name);
  if (saved == nullptr) return defaultValue;
  if (!defaultValue.isValid()) return *saved;
  const auto kind = kindOf(defaultValue);
  if (!kind || *kind == ValueKind::Object || *kind == ValueKind::Missing) return *saved;
  return convertTo(*saved, *kind);
}

QVariant PropertyBag::ReadProperty(const QString& name) const {
  const QVariant* saved = find(name);
  if (saved == nullptr) {
    throw AutomationError(automation_errnum::kDataValueNotFound,
                          QStringLiteral("Data value named \"%1\" not found").arg(name));
  }
  return *saved;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value,
                                const QVariant& defaultValue) {
  checkStorable(name, value);
  if (defaultValue.isValid() && sameValue(value, defaultValue)) {
    erase(name);
    return;
  }
  store(name, value);
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value) {
  checkStorable(name, value);
  store(name, value);
}

}  // namespace velmora
