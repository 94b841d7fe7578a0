// The drop-down watcher: while a combo box's list is dropped down, the
// watcher closes it when the list's window is deactivated, that is when
// another window of the program becomes active or the program loses the
// activation. It is one application event filter (the Qt counterpart of
// replacing a window's procedure), installed by the first hook and removed
// by the unhook, and it remembers one combo box per thread: opening a second
// drop-down replaces the remembered control.
#pragma once

class QWidget;

namespace velmora {

class QvComboBox;

namespace modCombo {

// Remembers combo and starts watching dropDown's window.
void HookDropDown(QWidget* dropDown, QvComboBox* combo);
// Stops watching (when anything is watched) and forgets the remembered
// combo box.
void UnhookDropDown(QWidget* dropDown);
// The combo box remembered on this thread, or none.
QvComboBox* RememberedCombo();

}  // namespace modCombo
}  // namespace velmora
