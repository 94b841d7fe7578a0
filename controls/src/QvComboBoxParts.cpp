#include "QvComboBoxParts.h"

#include <QKeyEvent>
#include <QPainter>

#include "QvComboBox_p.h"

namespace velmora {

QPixmap DownArrowPixmap(const QColor& color) {
  // A filled triangle, 9 pixels wide at the top and one pixel at the bottom
  // row, two pixels of padding below: rows 0 to 4 of 9, 7, 5, 3 and 1 pixels.
  QPixmap pixmap(9, 8);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(color);
  for (int row = 0; row < 5; ++row) painter.drawLine(row, row + 1, 8 - row, row + 1);
  return pixmap;
}

QvMaxLengthValidator::QvMaxLengthValidator(QLineEdit* edit, int maxLength) : QValidator(edit), maxLength_(maxLength) {
  acceptedLength_ = edit->text().size();
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { acceptedLength_ = text.size(); });
}

QValidator::State QvMaxLengthValidator::validate(QString& input, int&) const {
  if (maxLength_ > 0 && input.size() > maxLength_ && input.size() > acceptedLength_) return Invalid;
  return Acceptable;
}

// --- edit box -----------------------------------------------------------------

QvComboEdit::QvComboEdit(QvComboBoxPrivate* owner, QWidget* parent) : QLineEdit(parent), d(owner) {
  setFrame(false);
}

void QvComboEdit::keyPressEvent(QKeyEvent* event) {
  d->editKeyPress(event);
  event->accept();
}

void QvComboEdit::keyReleaseEvent(QKeyEvent* event) {
  if (!d->editKeyRelease(event)) QLineEdit::keyReleaseEvent(event);
  event->accept();
}

void QvComboEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // The edit box selects all its text whenever it receives the focus.
  selectAll();
}

void QvComboEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  emit d->q->DblClick();
}

// --- drop-down button ------------------------------------------------------------

QvDropDownButton::QvDropDownButton(QvComboBoxPrivate* owner, QWidget* parent) : QPushButton(parent), d(owner) {
  setIconSize(QSize(9, 8));
  setAutoDefault(false);
  // Tab passes the button by: leaving the edit box with Tab goes to the next
  // control of the form, which validates the edit text. A click still
  // focuses the edit box (and the button key handling stays for a host that
  // focuses the button itself).
  setFocusPolicy(Qt::ClickFocus);
  updateArrow();
}

void QvDropDownButton::updateArrow() {
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  setIcon(QIcon(DownArrowPixmap(palette().color(group, QPalette::ButtonText))));
}

void QvDropDownButton::keyPressEvent(QKeyEvent* event) {
  if (!d->buttonKeyPress(event)) QPushButton::keyPressEvent(event);
  event->accept();
}

void QvDropDownButton::keyReleaseEvent(QKeyEvent* event) {
  QPushButton::keyReleaseEvent(event);
  event->accept();  // no key event of the control
}

void QvDropDownButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) updateArrow();
}

}  // namespace velmora
