// The late-bound face of a control made from two descriptions it already
// has: the type library says which members an interface has, their
// identifiers, arguments and types; the control's meta-object says how each
// one is reached. A property without arguments is the Q_PROPERTY of the same
// name; an indexed property is read through the Q_INVOKABLE of its name and
// assigned through "set" + its name; a method is the Q_INVOKABLE of its name
// taking all its declared arguments; an event of the event interface is the
// signal of its name. Nothing is listed twice.
#pragma once

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

#include <functional>
#include <map>
#include <vector>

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

// Relays a control's signals to an event sink: each event of the event
// interface comes from the control's own signal of the same name whose
// arguments are references of the event's types (short& for a 16-bit
// integer, float& for a single, bool& for a Boolean). The sink gets the
// event's identifier and the argument values; what it leaves in them goes
// back to the signal's arguments. A child of the control; deleting it
// disconnects.
class QvEventRelay : public QObject {
 public:
  using Sink = std::function<void(DispId dispid, QVariantList& args)>;

  QvEventRelay(QObject& control, const typelib::Interface& events, Sink sink);

  // The control's signal that raises event, or -1 when it has none.
  static int FindSignal(const QMetaObject& meta, const typelib::Event& event);

  // Receives the connected signals (as methods past QObject's own).
  int qt_metacall(QMetaObject::Call call, int id, void** argv) override;

 private:
  void relay(const typelib::Event& event, void** argv);

  Sink sink_;
  std::vector<const typelib::Event*> relayed_;
};

}  // namespace velmora
