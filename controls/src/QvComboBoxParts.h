// The constituent widgets of QvComboBox that handle their own input: the
// edit box (txtEditor) and the drop-down button (btnDownArrow). They pass
// their keys, focus and mouse events to the control's private part, which
// decides what happens, and keep every key they are given, so no key of the
// edit box or the button reaches the control as its own.
#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QValidator>

namespace velmora {

class QvComboBoxPrivate;

// The 9 x 8 pixel down arrow the button shows, in the given colour.
QPixmap DownArrowPixmap(const QColor& color);

// The edit box's MaxLength (0: no limit) as the user meets it: typing and
// pasting cannot make the text longer than the limit, while a text put in
// by the program is kept whole, and deleting from a text beyond the limit
// stays possible.
class QvMaxLengthValidator : public QValidator {
  Q_OBJECT

 public:
  QvMaxLengthValidator(QLineEdit* edit, int maxLength);
  void setMaxLength(int maxLength) { maxLength_ = maxLength; }
  State validate(QString& input, int& pos) const override;

 private:
  int maxLength_;
  qsizetype acceptedLength_ = 0;  // length of the text before the change
};

class QvComboEdit : public QLineEdit {
  Q_OBJECT

 public:
  QvComboEdit(QvComboBoxPrivate* owner, QWidget* parent);

  // The edit box's own handling of a key (no events, no completion).
  void defaultKeyPress(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QvComboBoxPrivate* d;
};

class QvDropDownButton : public QPushButton {
  Q_OBJECT

 public:
  QvDropDownButton(QvComboBoxPrivate* owner, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void updateArrow();
  QvComboBoxPrivate* d;
};

}  // namespace velmora
