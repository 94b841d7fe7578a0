// The late-bound faces and event connections of the two controls, and the
// class objects' creation hooks.
#include "QvMultiColumn/QvLateBinding.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include "QvMultiColumn/automation/AutomationError.h"
#include "QvMultiColumn/automation/Dispatch.h"
#include "QvMultiColumn/automation/QvTypeLibrary.h"
#include "QvMultiColumn/automation/Registration.h"
#include "QvMultiColumn/automation/ValueConversion.h"
#include "QvMultiColumn/QvComboBox.h"
#include "QvMultiColumn/QvListBox.h"
#include "QvMetaDispatch.h"

namespace velmora {

namespace {

// Holds a control's late-bound face as a child object, so it lives and dies
// with the control. The face reaches the control's Q_PROPERTYs and
// Q_INVOKABLEs by the names the type library gives its members.
class DispatchHolder : public QObject {
  Q_OBJECT
 public:
  DispatchHolder(QObject* control, const typelib::Interface& iface) : QObject(control), target(*control, iface) {}
  QvMetaDispatch target;
};

DispatchTarget& targetOf(QObject& control, const typelib::Interface& iface) {
  auto* holder = control.findChild<DispatchHolder*>(QString(), Qt::FindDirectChildrenOnly);
  if (holder == nullptr) holder = new DispatchHolder(&control, iface);
  return holder->target;
}

// --- events -----------------------------------------------------------------------

const typelib::Interface& eventsOf(const Guid& diid) { return *qvTypeLibrary().FindInterface(diid); }

typelib::DispId eventId(const typelib::Interface& events, const char* name) {
  return events.FindEvent(QLatin1String(name))->dispid;
}

template <class Control>
void connectSharedEvents(Control& c, QObject* holder, const QvEventSink& sink, const typelib::Interface& events) {
  const auto plain = [&](const char* name, void (Control::*signal)()) {
    const typelib::DispId id = eventId(events, name);
    QObject::connect(&c, signal, holder, [sink, id] {
      QVariantList args;
      sink(id, args);
    }, Qt::DirectConnection);
  };
  plain("Change", &Control::Change);
  plain("Click", &Control::Click);
  plain("DblClick", &Control::DblClick);
  const auto key = [&](const char* name, void (Control::*signal)(short&, short&)) {
    const typelib::DispId id = eventId(events, name);
    QObject::connect(&c, signal, holder, [sink, id](short& keyCode, short& shift) {
      QVariantList args{QVariant::fromValue(keyCode), QVariant::fromValue(shift)};
      sink(id, args);
      keyCode = args.value(0).template value<short>();
      shift = args.value(1).template value<short>();
    }, Qt::DirectConnection);
  };
  key("KeyDown", &Control::KeyDown);
  key("KeyUp", &Control::KeyUp);
  const typelib::DispId keyPress = eventId(events, "KeyPress");
  QObject::connect(&c, &Control::KeyPress, holder, [sink, keyPress](short& keyAscii) {
    QVariantList args{QVariant::fromValue(keyAscii)};
    sink(keyPress, args);
    keyAscii = args.value(0).template value<short>();
  }, Qt::DirectConnection);
  const typelib::DispId validate = eventId(events, "Validate");
  QObject::connect(&c, &Control::Validate, holder, [sink, validate](bool& cancel) {
    QVariantList args{QVariant(cancel)};
    sink(validate, args);
    cancel = args.value(0).toBool();
  }, Qt::DirectConnection);
}

void connectMouseEvents(QvListBox& c, QObject* holder, const QvEventSink& sink, const typelib::Interface& events) {
  const auto mouse = [&](const char* name, void (QvListBox::*signal)(short&, short&, float&, float&)) {
    const typelib::DispId id = eventId(events, name);
    QObject::connect(&c, signal, holder, [sink, id](short& button, short& shift, float& x, float& y) {
      QVariantList args{QVariant::fromValue(button), QVariant::fromValue(shift), QVariant::fromValue(x),
                        QVariant::fromValue(y)};
      sink(id, args);
      button = args.value(0).value<short>();
      shift = args.value(1).value<short>();
      x = args.value(2).value<float>();
      y = args.value(3).value<float>();
    }, Qt::DirectConnection);
  };
  mouse("MouseDown", &QvListBox::MouseDown);
  mouse("MouseMove", &QvListBox::MouseMove);
  mouse("MouseUp", &QvListBox::MouseUp);
}

// --- class objects ----------------------------------------------------------------

// Creates a control for a class object. Widgets need the application object
// of a widget program, and a parent that is a widget (or none).
template <class Control>
QObject* createControl(QObject* parent) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    throw AutomationError(hresult::kFail, QStringLiteral("A control needs a running QApplication"));
  }
  QWidget* parentWidget = qobject_cast<QWidget*>(parent);
  if (parent != nullptr && parentWidget == nullptr) {
    throw AutomationError(hresult::kInvalidArg, QStringLiteral("A control's parent must be a widget"));
  }
  return new Control(parentWidget);
}

// Sets the creation hooks when the library is loaded.
const bool kCreatorsSet = [] {
  setControlCreator(kClsidQvComboBox, &createControl<QvComboBox>);
  setControlCreator(kClsidQvListBox, &createControl<QvListBox>);
  return true;
}();

}  // namespace

DispatchTarget& dispatchTargetOf(QvComboBox& control) { return targetOf(control, qvComboBoxInterface()); }

DispatchTarget& dispatchTargetOf(QvListBox& control) { return targetOf(control, qvListBoxInterface()); }

QObject* connectEventSink(QvComboBox& control, QvEventSink sink) {
  auto* holder = new QObject(&control);
  connectSharedEvents(control, holder, sink, eventsOf(kDiidQvComboBoxEvents));
  return holder;
}

QObject* connectEventSink(QvListBox& control, QvEventSink sink) {
  auto* holder = new QObject(&control);
  const typelib::Interface& events = eventsOf(kDiidQvListBoxEvents);
  connectSharedEvents(control, holder, sink, events);
  connectMouseEvents(control, holder, sink, events);
  return holder;
}

}  // namespace velmora

#include "QvLateBinding.moc"
