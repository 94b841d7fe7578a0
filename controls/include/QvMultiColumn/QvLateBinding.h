// Late-bound access to live controls, for a scripting host: each control's
// default interface (_QvComboBox, _QvListBox in the type library) mapped to
// its real properties and methods, and its events delivered to a sink by
// their identifiers in the event interface (__QvComboBox, __QvListBox).
//
// A host drives a control by name or identifier with variant arguments
// through a Dispatcher (<QvMultiColumn/automation/Dispatch.h>):
//
//   velmora::Dispatcher combo(velmora::qvComboBoxInterface(), velmora::dispatchTargetOf(*box));
//   combo.Put("RowValueList", "Apple;Banana");
//   int row = combo.Call("FindItem", {"Ban"}).toInt();
#pragma once

#include <QObject>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

class DispatchTarget;
class QvComboBox;
class QvListBox;

// The control's late-bound face: every member of its default interface
// (properties read, assigned and assigned by reference; methods) reaching the
// control's own property or method. Made on first use, owned by the control
// and destroyed with it. The control's own errors (QvError) reach the caller.
QVMULTICOLUMN_EXPORT DispatchTarget& dispatchTargetOf(QvComboBox& control);
QVMULTICOLUMN_EXPORT DispatchTarget& dispatchTargetOf(QvListBox& control);

// Receives one event: its identifier in the control's event interface and
// its arguments in declared order. All arguments are by reference: values
// the sink leaves in args go back to the control (KeyCode, KeyAscii,
// Cancel, ...), converted to the argument's type.
using QvEventSink = std::function<void(std::int32_t dispid, QVariantList& args)>;

// Connects the sink to every event of the control. Returns the connection:
// a child object of the control; deleting it disconnects the sink.
QVMULTICOLUMN_EXPORT QObject* connectEventSink(QvComboBox& control, QvEventSink sink);
QVMULTICOLUMN_EXPORT QObject* connectEventSink(QvListBox& control, QvEventSink sink);

}  // namespace velmora
