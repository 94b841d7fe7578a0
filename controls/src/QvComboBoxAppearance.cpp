// QvComboBox: frame, enabled state, colours and fonts.
#include <QApplication>

#include "QvComboBox_p.h"
#include "QvMultiColumn/QvError.h"

namespace velmora {

// --- private part ------------------------------------------------------------------

void QvComboBoxPrivate::applyColours() {
  const QPalette system = QApplication::palette(txtEditor);
  const QColor back = OleColorToQColor(backColor, system);
  const QColor fore = OleColorToQColor(foreColor, system);
  for (QWidget* w : {static_cast<QWidget*>(txtEditor), static_cast<QWidget*>(lst)}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Text, fore);
    w->setPalette(p);
  }
  // The frame's inside shows around the edit box: it takes the edit box's
  // background so the two look like one field.
  QPalette p = border->palette();
  p.setColor(QPalette::Window, back);
  border->setPalette(p);
}

void QvComboBoxPrivate::applyFrame() {
  if (borderStyle == 0) {
    border->setFrameStyle(QFrame::NoFrame);
  } else if (appearance == 1) {
    border->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    border->setLineWidth(2);
  } else {
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setLineWidth(1);
  }
}

void QvComboBoxPrivate::changeFont(const QFont& editFont, const QFont& listFont, const QString& name) {
  txtEditor->setFont(editFont);
  lst->setFont(listFont);
  listPropertyChanged(name);
}

// --- frame ---------------------------------------------------------------------------

short QvComboBox::Appearance() const { return d->appearance; }

void QvComboBox::setAppearance(short value) {
  if (value != 0 && value != 1) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("Appearance"));
  d->appearance = value;
  d->applyFrame();
  d->listPropertyChanged(QStringLiteral("Appearance"));
}

short QvComboBox::BorderStyle() const { return d->borderStyle; }

void QvComboBox::setBorderStyle(short value) {
  if (value != 0 && value != 1) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("BorderStyle"));
  d->borderStyle = value;
  d->applyFrame();
  d->listPropertyChanged(QStringLiteral("BorderStyle"));
}

// --- enabled state and colours ---------------------------------------------------------

bool QvComboBox::Enabled() const { return isEnabled(); }

void QvComboBox::setEnabledProperty(bool enabled) {
  setEnabled(enabled);
  d->txtEditor->setEnabled(enabled);
  d->btnDownArrow->setEnabled(enabled);
  d->listPropertyChanged(QStringLiteral("Enabled"));
}

uint QvComboBox::BackColor() const { return d->backColor; }

void QvComboBox::setBackColor(uint color) {
  OleColorToQColor(color, palette());  // refuses an invalid colour before storing it
  d->backColor = color;
  d->applyColours();
  d->listPropertyChanged(QStringLiteral("BackColor"));
}

uint QvComboBox::ForeColor() const { return d->foreColor; }

void QvComboBox::setForeColor(uint color) {
  OleColorToQColor(color, palette());
  d->foreColor = color;
  d->applyColours();
  d->listPropertyChanged(QStringLiteral("ForeColor"));
}

// --- fonts ---------------------------------------------------------------------------------

QFont QvComboBox::Font() const { return d->txtEditor->font(); }

void QvComboBox::setFontProperty(const QFont& font) {
  d->assignedFont = font;
  d->txtEditor->setFont(font);
  d->lst->setFont(font);
  setFont(font);
  d->listPropertyChanged(QStringLiteral("Font"));
}

bool QvComboBox::FontBold() const { return d->txtEditor->font().bold(); }

void QvComboBox::setFontBold(bool on) {
  QFont e = d->txtEditor->font(), l = d->lst->font();
  e.setBold(on);
  l.setBold(on);
  d->changeFont(e, l, QStringLiteral("FontBold"));
}

bool QvComboBox::FontItalic() const { return d->txtEditor->font().italic(); }

void QvComboBox::setFontItalic(bool on) {
  QFont e = d->txtEditor->font(), l = d->lst->font();
  e.setItalic(on);
  l.setItalic(on);
  d->changeFont(e, l, QStringLiteral("FontItalic"));
}

QString QvComboBox::FontName() const { return d->txtEditor->font().family(); }

void QvComboBox::setFontName(const QString& name) {
  QFont e = d->txtEditor->font(), l = d->lst->font();
  e.setFamily(name);
  l.setFamily(name);
  d->changeFont(e, l, QStringLiteral("FontName"));
}

float QvComboBox::FontSize() const { return static_cast<float>(d->txtEditor->font().pointSizeF()); }

void QvComboBox::setFontSize(float points) {
  if (!(points > 0) || points > 2048) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("FontSize"));
  QFont e = d->txtEditor->font(), l = d->lst->font();
  e.setPointSizeF(points);
  l.setPointSizeF(points);
  d->changeFont(e, l, QStringLiteral("FontSize"));
}

bool QvComboBox::FontStrikethru() const { return d->txtEditor->font().strikeOut(); }

void QvComboBox::setFontStrikethru(bool on) {
  QFont e = d->txtEditor->font();
  e.setStrikeOut(on);
  d->changeFont(e, d->lst->font(), QStringLiteral("FontStrikethru"));
}

bool QvComboBox::FontUnderline() const { return d->txtEditor->font().underline(); }

void QvComboBox::setFontUnderline(bool on) {
  QFont e = d->txtEditor->font();
  e.setUnderline(on);
  d->changeFont(e, d->lst->font(), QStringLiteral("FontUnderline"));
}

}  // namespace velmora
