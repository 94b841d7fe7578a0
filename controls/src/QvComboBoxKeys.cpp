// QvComboBox: keys of the edit box, the control, the button and the
// drop-down, and type-ahead completion.
//
// KeyDown, KeyPress and KeyUp are raised before the control acts, with
// references the host may change: a cleared KeyCode or KeyAscii stops the
// key, a changed one is handled as the new key. An error met while a key is
// handled (for example a TextColumn beyond the columns) is passed over; the
// key has then done what it did before the error.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include "QvComboBox_p.h"
#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvKeys.h"

namespace velmora {

namespace {

bool isNavigationKey(short code) {
  return code == keycode::kF4 || code == keycode::kEnter || code == keycode::kEscape || code == keycode::kUp ||
         code == keycode::kDown;
}

// The character code a key produces for KeyPress, or 0 for a key without a
// character (Delete produces none).
short characterOf(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty()) return 0;
  const char16_t c = text[0].unicode();
  if (c == 0 || c == 127) return 0;
  return static_cast<short>(c);
}

}  // namespace

void QvComboBoxPrivate::editKeyPress(QKeyEvent* event) {
  try {
    const short original = KeyCodeOfQtKey(event->key());
    short code = original, shift = ShiftStateOf(event->modifiers());
    emit q->KeyDown(code, shift);
    if (isNavigationKey(code)) {
      HandleNavigationKey(code);
      return;
    }
    if (original != 0 && code == 0) return;  // the host cleared the key
    if (code != original) {
      // The host replaced the key: the edit box acts on the new key, which
      // brings no character of its own.
      QKeyEvent changed(QEvent::KeyPress, QtKeyOfKeyCode(code), event->modifiers());
      txtEditor->defaultKeyPress(&changed);
      return;
    }
    const short ascii = characterOf(event);
    if (ascii == 0) {
      txtEditor->defaultKeyPress(event);
      return;
    }
    const short handOn = autoExpand(ascii);
    if (handOn == 0) return;
    if (handOn == ascii) {
      txtEditor->defaultKeyPress(event);
    } else {
      const QString text(QChar(static_cast<char16_t>(static_cast<unsigned short>(handOn))));
      QKeyEvent changed(QEvent::KeyPress, event->key(), event->modifiers(), text, event->isAutoRepeat());
      txtEditor->defaultKeyPress(&changed);
    }
  } catch (const QvError&) {
  }
}

short QvComboBoxPrivate::autoExpand(short keyAscii) {
  emit q->KeyPress(keyAscii);
  // A locked edit box keeps its text: the key goes on to it and is refused.
  if (!autoExpandOn || keyAscii < 32 || keyAscii > 126 || locked) return keyAscii;
  // The character replaces the selected text here, not in the edit box's
  // own handling, so the completion below sees the typed text.
  txtEditor->insert(QString(QChar(static_cast<char16_t>(keyAscii))));
  const QString typed = txtEditor->text();
  const int row = model.FindItem(typed, textColumn, 0, true);
  if (row >= 0) {
    const int p = static_cast<int>(typed.size());
    putEditText(model.List(row, textColumn));
    // The completed part is selected, so the next character replaces it.
    txtEditor->setSelection(p, static_cast<int>(txtEditor->text().size()) - p);
  }
  return 0;
}

bool QvComboBoxPrivate::editKeyRelease(QKeyEvent* event) {
  const short original = KeyCodeOfQtKey(event->key());
  short code = original, shift = ShiftStateOf(event->modifiers());
  emit q->KeyUp(code, shift);
  return original != 0 && code == 0;
}

bool QvComboBoxPrivate::controlKeyPress(QKeyEvent* event) {
  try {
    const short original = KeyCodeOfQtKey(event->key());
    short code = original, shift = ShiftStateOf(event->modifiers());
    emit q->KeyDown(code, shift);
    HandleNavigationKey(code);
    if (const short ascii = characterOf(event)) {
      short changed = ascii;
      emit q->KeyPress(changed);
    }
    return isNavigationKey(code) || (original != 0 && code == 0);
  } catch (const QvError&) {
    return true;
  }
}

bool QvComboBoxPrivate::controlKeyRelease(QKeyEvent* event) { return editKeyRelease(event); }

bool QvComboBoxPrivate::buttonKeyPress(QKeyEvent* event) {
  const short code = KeyCodeOfQtKey(event->key());
  try {
    HandleNavigationKey(code);
  } catch (const QvError&) {
  }
  return isNavigationKey(code);
}

bool QvComboBoxPrivate::dropDownKeyPress(QKeyEvent* event) {
  switch (KeyCodeOfQtKey(event->key())) {
    case keycode::kF4:
    case keycode::kEnter:
      CommitAndClose();
      return true;
    case keycode::kEscape:
      q->HideDropDown(true);
      return true;
    case keycode::kUp:
    case keycode::kDown:
      listMoved = true;
      // With no row selected the first arrow key selects the first row, as
      // a list that has no current row does.
      if (model.ListIndex() >= 0 || model.ListCount() == 0) {
        keepCurrentCellVisible();
        return false;
      }
      lst->selectItem(1);
      keepCurrentCellVisible();
      return true;
    default:
      listMoved = true;
      keepCurrentCellVisible();
      return false;  // the list view moves its selection
  }
}

void QvComboBoxPrivate::keepCurrentCellVisible() {
  // The list view moves its selection by the rectangle of its current cell.
  // A current cell in a hidden column (a bound Id column of width 0) has
  // none, and the arrow keys would then move only the current row, leaving
  // the selection where it was; Enter would take that row over. The current
  // cell is moved to the first shown column of the same row, the selection
  // untouched.
  const QModelIndex current = lst->currentIndex();
  if (!current.isValid()) return;
  const QHeaderView* header = lst->header();
  auto shown = [header](int column) { return !header->isSectionHidden(column) && header->sectionSize(column) > 0; };
  if (shown(current.column())) return;
  for (int column = 0; column < header->count(); ++column) {
    if (!shown(column)) continue;
    lst->selectionModel()->setCurrentIndex(current.sibling(current.row(), column), QItemSelectionModel::NoUpdate);
    return;
  }
}

}  // namespace velmora
