// The property bag a control saves its design-time properties into and
// loads them back from. Names are compared without regard to case; values
// are variants of the kinds in ValueConversion.h (text, Boolean, 16/32-bit
// integers, single, double, OLE colour, font).
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

class QVMULTICOLUMN_EXPORT PropertyBag {
 public:
  virtual ~PropertyBag() = default;

  // The value saved under name, converted to the kind of defaultValue (as is
  // when defaultValue is an invalid QVariant); defaultValue when the bag
  // lacks the name. Throws AutomationError 13 (type mismatch) or 6
  // (overflow) when the saved value does not convert.
  QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const;

  // The value saved under name, as saved. Throws AutomationError 327 ("Data
  // value named not found") when the bag lacks the name.
  QVariant ReadProperty(const QString& name) const;

  // Saves value under name, or leaves it out (and drops a value saved
  // earlier under that name) when it is the same value as defaultValue.
  // Throws AutomationError 13 for a value of a kind a bag cannot hold
  // (objects, lists, ...). A name already present keeps its place.
  void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue);

  // Saves value under name whatever it is (a property without a default).
  void WriteProperty(const QString& name, const QVariant& value);

  bool Contains(const QString& name) const { return find(name) != nullptr; }

  // The saved names in the order they were first written.
  virtual QStringList Names() const = 0;

 protected:
  virtual const QVariant* find(const QString& name) const = 0;
  virtual void store(const QString& name, const QVariant& value) = 0;
  virtual void erase(const QString& name) = 0;
};

}  // namespace velmora
