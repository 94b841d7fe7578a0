// The late-bound face of a control made from two descriptions it already
// has: the type library says which members an interface has, their
// identifiers, arguments and types; the control's meta-object says how each
// one is reached. A property without arguments is the Q_PROPERTY of the same
// name; an indexed property is read through the Q_INVOKABLE of its name and
// assigned through "set" + its name; a method is the Q_INVOKABLE of its name
// taking all its declared arguments. Nothing is listed twice.
#pragma once

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

#include <map>

#include "QvMultiColumn/automation/Dispatch.h"

namespace velmora {

class QvMetaDispatch : public DispatchTarget {
 public:
  // Binds every member of iface to the members of object's class (its own,
  // not those it inherits). Members the class lacks fail when called, with
  // DISP_E_MEMBERNOTFOUND.
  QvMetaDispatch(QObject& object, const typelib::Interface& iface);

  QVariant Call(DispId dispid, Access access, QVariantList& args) override;

  // The member of the class that reaches (member, access), if it has one:
  // the property, or the method's index in the meta-object. For tests and
  // the agreement check.
  struct Binding {
    QMetaProperty property;  // valid for a property without arguments
    int method = -1;         // meta-method index otherwise
  };
  static Binding Find(const QMetaObject& meta, const typelib::Member& member, Access access);

 private:
  QObject& object_;
  std::map<std::pair<DispId, Access>, Binding> bindings_;
};

}  // namespace velmora
