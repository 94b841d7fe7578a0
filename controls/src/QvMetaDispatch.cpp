/*
 * Links a QObject control with late-bound callers through its meta-object. The dispatcher looks up
 * the interface's members once, when it is built, and stores what it finds under identifier and
 * access; Call then takes the stored entry, converts the arguments to the C++ types and reads,
 * writes or invokes. The relay works the other way: it connects the control's signals to method
 * numbers of its own, passes each one raised to the sink, and writes the values the sink leaves
 * back into the signal's arguments.
 */
#include "QvMetaDispatch.h"

#include <utility>
#include <vector>

#include "QvMultiColumn/automation/AutomationError.h"
#include "QvMultiColumn/automation/HResult.h"
#include "QvMultiColumn/automation/ValueConversion.h"

namespace velmora {

using typelib::DataType;

namespace {

[[noreturn]] void fail(hresult::HResult hr, const QString& what) { throw AutomationError(hr, what); }

// The class's own Q_INVOKABLE (or slot) called name with paramCount
// parameters; -1 when it has none. Default arguments make moc list a method
// once per shorter form, so the count picks the full one.
int findMethod(const QMetaObject& meta, const QByteArray& name, int paramCount) {
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
    const QMetaMethod m = meta.method(i);
    // The meta-object lists protected and private slots too; those must not be reachable from
    // outside.
    if (m.access() != QMetaMethod::Public) continue;
    if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot) continue;
    if (m.name() == name && m.parameterCount() == paramCount) return i;
  }
  return -1;
}

// A value the dispatcher already converted to the member's declared kind,
// brought to the C++ type the control takes (short for a 16-bit property
// declared as a 32-bit enumeration, int for a 16-bit argument, ...).
QVariant toMetaType(const QVariant& value, QMetaType type, const QString& what) {
  // Tested first because metaType() tells the type of the value held, so a QVariant parameter
  // would not be recognised by the comparison below.
  if (type == QMetaType::fromType<QVariant>()) return isMissing(value) ? QVariant() : value;
  if (value.metaType() == type) return value;
  // Builds the type's default value: a null pointer for an object pointer, 0 for a number.
  if (!value.isValid()) return QVariant(type);  // Nothing assigned to an object property
  QVariant converted = value;
  if (!converted.convert(type)) fail(hresult::kTypeMismatch, QStringLiteral("Type mismatch: %1").arg(what));
  return converted;
}

}  // namespace

QvMetaDispatch::Binding QvMetaDispatch::Find(const QMetaObject& meta, const typelib::Member& member,
                                             Access access) {
  Binding binding;
  const QByteArray name = member.name.toLatin1();
  const int params = static_cast<int>(member.params.size());
  if (member.kind == typelib::MemberKind::Method) {
    if (access == Access::Method) binding.method = findMethod(meta, name, params);
    return binding;
  }
  // A property has no binding for Method access, just as a method has none for Get or Put, so a
  // call of the wrong kind finds no entry.
  if (access == Access::Method) return binding;
  if (params == 0) {
    const int index = meta.indexOfProperty(name.constData());
    // indexOfProperty searches the base classes as well; an index below the offset is an inherited
    // property, such as objectName, and is not bound.
    if (index >= meta.propertyOffset()) binding.property = meta.property(index);
    return binding;
  }
  // The setter takes the indexes and then the value, one parameter more: a property with 1
  // argument is read by its name with 1 and assigned through "set" + its name with 2.
  binding.method = access == Access::Get ? findMethod(meta, name, params)
                                         : findMethod(meta, "set" + name, params + 1);
  return binding;
}

QvMetaDispatch::QvMetaDispatch(QObject& object, const typelib::Interface& iface) : object_(object) {
  const QMetaObject& meta = *object.metaObject();
  for (const typelib::Member& m : iface.members) {
    for (const Access access : {Access::Method, Access::Get, Access::Put, Access::PutRef}) {
      // Put needs a member that can be assigned at all, PutRef one that can be assigned by
      // reference. Method and Get are tried for every member, and Find sorts out which applies.
      if (access == Access::Put && m.access != typelib::PropertyAccess::GetPut &&
          m.access != typelib::PropertyAccess::GetPutRef) {
        continue;
      }
      if (access == Access::PutRef && m.access != typelib::PropertyAccess::GetPutRef) continue;
      const Binding b = Find(meta, m, access);
      if (b.property.isValid() || b.method >= 0) bindings_[{m.dispid, access}] = b;
    }
  }
}

QVariant QvMetaDispatch::Call(DispId dispid, Access access, QVariantList& args) {
  const auto it = bindings_.find({dispid, access});
  if (it == bindings_.end()) {
    fail(hresult::kMemberNotFound, QStringLiteral("Member %1 is not implemented").arg(dispid));
  }
  const Binding& b = it->second;
  if (b.property.isValid()) {
    if (access == Access::Get) return b.property.read(&object_);
    const QString what = QStringLiteral("value assigned to %1").arg(QLatin1String(b.property.name()));
    // The assigned value is the last of args, so a Put or PutRef must come with at least one
    // argument.
    if (!b.property.write(&object_, toMetaType(args.back(), b.property.metaType(), what))) {
      fail(hresult::kTypeMismatch, QStringLiteral("Type mismatch: %1").arg(what));
    }
    return QVariant();
  }

  const QMetaMethod method = object_.metaObject()->method(b.method);
  const int count = method.parameterCount();
  // One value per parameter, of the parameter's own type; argv points at
  // each (at the QVariant itself for a QVariant parameter).
  std::vector<QVariant> values;
  values.reserve(static_cast<std::size_t>(count));
  std::vector<void*> argv(static_cast<std::size_t>(count) + 1, nullptr);
  for (int i = 0; i < count; ++i) {
    const QMetaType type = method.parameterMetaType(i);
    // args.value(i) gives an invalid QVariant past the end, so an argument that was not passed
    // arrives as its type's default value. Arguments beyond count are ignored.
    values.push_back(toMetaType(args.value(i), type,
                                QStringLiteral("argument %1 of %2").arg(i + 1).arg(QLatin1String(method.name()))));
  }
  // The addresses are taken only now that values is complete, since they must stay good until the
  // call.
  for (int i = 0; i < count; ++i) {
    QVariant& v = values[static_cast<std::size_t>(i)];
    argv[static_cast<std::size_t>(i) + 1] = method.parameterMetaType(i) == QMetaType::fromType<QVariant>()
                                                 ? static_cast<void*>(&v)
                                                 : v.data();
  }
  const QMetaType returnType = method.returnMetaType();
  QVariant result;
  if (returnType.isValid() && returnType.id() != QMetaType::Void) {
    // The return value is written straight into result's storage, so that must hold a value of the
    // right type beforehand. For a void method argv[0] stays null and result stays invalid.
    result = QVariant(returnType);
    argv[0] = result.data();
  }
  QMetaObject::metacall(&object_, QMetaObject::InvokeMetaMethod, b.method, argv.data());
  return result;
}

namespace {

// The signal argument an event argument of the type is: a reference of this C++ type.
const char* referenceTypeName(DataType type) {
  switch (type) {
    case DataType::Int16: return "short&";
    case DataType::Single: return "float&";
    case DataType::Boolean: return "bool&";
    // A type without an entry here matches no signal in FindSignal, so such an event is never
    // connected. The default cases in relay() count on this.
    default: return nullptr;
  }
}

}  // namespace

int QvEventRelay::FindSignal(const QMetaObject& meta, const typelib::Event& event) {
  const QByteArray name = event.name.toLatin1();
  for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
    const QMetaMethod m = meta.method(i);
    if (m.methodType() != QMetaMethod::Signal || m.name() != name) continue;
    if (m.parameterCount() != static_cast<int>(event.params.size())) continue;
    const QList<QByteArray> types = m.parameterTypes();
    bool same = true;
    for (std::size_t p = 0; p < event.params.size(); ++p) {
      const char* expected = referenceTypeName(event.params[p].type);
      same = same && expected != nullptr && types[static_cast<qsizetype>(p)] == expected;
    }
    if (same) return i;
  }
  return -1;
}

QvEventRelay::QvEventRelay(QObject& control, const typelib::Interface& events, Sink sink)
    : QObject(&control), sink_(std::move(sink)) {
  const QMetaObject& meta = *control.metaObject();
  // The class has no methods known to moc, so its numbers start right after QObject's own. The nth
  // connected signal gets firstSlot + n, which is also its place in relayed_.
  const int firstSlot = QObject::staticMetaObject.methodCount();
  for (const typelib::Event& e : events.events) {
    const int signal = FindSignal(meta, e);
    if (signal < 0) continue;
    // The connection must be direct: the arguments are references into the emitting code, and the
    // sink's changes have to be in them before the emit returns.
    QMetaObject::connect(&control, signal, this, firstSlot + static_cast<int>(relayed_.size()),
                         Qt::DirectConnection);
    // Only the address is kept, so the event interface must outlive the relay.
    relayed_.push_back(&e);
  }
}

int QvEventRelay::qt_metacall(QMetaObject::Call call, int id, void** argv) {
  // QObject handles its own methods and takes their number off id, so the first relayed signal
  // arrives here as 0. A negative id means the call is already dealt with.
  id = QObject::qt_metacall(call, id, argv);
  if (id < 0 || call != QMetaObject::InvokeMetaMethod) return id;
  if (id < static_cast<int>(relayed_.size())) relay(*relayed_[static_cast<std::size_t>(id)], argv);
  return -1;
}

void QvEventRelay::relay(const typelib::Event& event, void** argv) {
  // argv[0] is the (absent) result; argv[1...] point at the signal's arguments.
  QVariantList args;
  for (std::size_t i = 0; i < event.params.size(); ++i) {
    void* arg = argv[i + 1];
    switch (event.params[i].type) {
      case DataType::Int16: args << QVariant::fromValue(*static_cast<short*>(arg)); break;
      case DataType::Single: args << QVariant::fromValue(*static_cast<float*>(arg)); break;
      // Only Boolean can get here, because FindSignal accepts no other type besides the two above.
      default: args << QVariant(*static_cast<bool*>(arg)); break;
    }
  }
  sink_(event.dispid, args);
  for (std::size_t i = 0; i < event.params.size(); ++i) {
    void* arg = argv[i + 1];
    // If the sink has shortened args, the missing value is an invalid QVariant and the signal's
    // argument is set to 0 or false.
    const QVariant value = args.value(static_cast<qsizetype>(i));
    switch (event.params[i].type) {
      case DataType::Int16: *static_cast<short*>(arg) = value.value<short>(); break;
      case DataType::Single: *static_cast<float*>(arg) = value.value<float>(); break;
      default: *static_cast<bool*>(arg) = value.toBool(); break;
    }
  }
}

}  // namespace velmora
