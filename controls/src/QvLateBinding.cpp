// The late-bound faces and event connections of the two controls, and the
// class objects' creation hooks.
#include "QvMultiColumn/QvLateBinding.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <utility>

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
  return new QvEventRelay(control, eventsOf(kDiidQvComboBoxEvents), std::move(sink));
}

QObject* connectEventSink(QvListBox& control, QvEventSink sink) {
  return new QvEventRelay(control, eventsOf(kDiidQvListBoxEvents), std::move(sink));
}

}  // namespace velmora

#include "QvLateBinding.moc"
