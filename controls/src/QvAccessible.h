// What assistive technologies read of the controls (Qt's accessibility
// interfaces):
//
// - a QvListView (the combo box's drop-down and the list box's list) is a
//   table: its children are the column headings (row of headings first,
//   role ColumnHeader, invisible while the headings are hidden), then the
//   cells row after row, so child (r + 1) * columns + c is cell (r, c), the
//   numbering Qt's tree view uses when it reports focus and selection
//   changes;
// - a QvComboBox is a combo box whose value is its edit text, with its edit
//   box, its button and its drop-down as children, expanded while the list
//   is dropped down, with the actions to open and close the list.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace velmora {

class QvComboBox;

// Installs the interface factory of the controls (once; later calls do
// nothing).
void InstallQvAccessibility();

// Tells assistive technologies that the combo box's list opened or closed.
void NotifyExpandedChanged(QvComboBox* combo, bool expanded);
// Tells them that the combo box's value (its edit text) changed.
void NotifyComboValueChanged(QvComboBox* combo, const QString& text);

}  // namespace velmora
