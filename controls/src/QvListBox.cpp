#include "QvMultiColumn/QvListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include <cmath>

#include "QvListBox_p.h"
#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvKeys.h"
#include "QvMultiColumn/QvValidation.h"
#include "QvNumberText.h"

namespace velmora {

namespace {
// Sizes as created, in twips.
constexpr double kControlWidth = 2685, kControlHeight = 1320;
constexpr double kListWidth = 1935, kListHeight = 855;
}  // namespace

// --- private part ---------------------------------------------------------------

QvListBoxPrivate::QvListBoxPrivate(QvListBox* owner)
    : q(owner), lst(new QvListView(owner)), model(*lst, *this) {}

double QvListBoxPrivate::twipsPerPixelX() const { return 1440.0 / q->logicalDpiX(); }
double QvListBoxPrivate::twipsPerPixelY() const { return 1440.0 / q->logicalDpiY(); }

void QvListBoxPrivate::listPropertyChanged(const QString& name) { emit q->PropertyChanged(name); }

void QvListBoxPrivate::listRowClicked() { emit q->Click(); }

std::optional<double> QvListBoxPrivate::equalSplitTotalTwips() const { return q->width() * twipsPerPixelX(); }

void QvListBoxPrivate::notifyValueIfSelected() {
  if (model.ListIndex() >= 0) listPropertyChanged(QStringLiteral("Value"));
}

void QvListBoxPrivate::applyColours() {
  const QPalette system = QApplication::palette(lst);
  QPalette p = lst->palette();
  p.setColor(QPalette::Base, OleColorToQColor(backColor, system));
  p.setColor(QPalette::Text, OleColorToQColor(foreColor, system));
  lst->setPalette(p);
}

void QvListBoxPrivate::changeFont(const QFont& font, const QString& name) {
  lst->setFont(font);
  listPropertyChanged(name);
}

bool QvListBoxPrivate::keyEvent(QKeyEvent* event) {
  if (redispatching) return false;
  const short shift = ShiftStateOf(event->modifiers());
  if (event->type() == QEvent::KeyRelease) {
    const short original = KeyCodeOfQtKey(event->key());
    short code = original, s = shift;
    emit q->KeyUp(code, s);
    return original != 0 && code == 0;
  }
  const short original = KeyCodeOfQtKey(event->key());
  short code = original, s = shift;
  emit q->KeyDown(code, s);
  if (original != 0 && code == 0) return true;  // the host cleared the key
  QString text = event->text();
  bool replaced = false;
  int qtKey = event->key();
  if (code != original) {
    qtKey = QtKeyOfKeyCode(code);
    replaced = true;
  }
  if (!text.isEmpty()) {
    const short originalAscii = static_cast<short>(text[0].unicode());
    short ascii = originalAscii;
    emit q->KeyPress(ascii);
    if (ascii == 0) return true;  // the host swallowed the character
    if (ascii != originalAscii) {
      text = QString(QChar(static_cast<char16_t>(ascii)));
      replaced = true;
    }
  }
  if (!replaced) return false;
  // Hand the key on as the host changed it.
  QKeyEvent changed(QEvent::KeyPress, qtKey, event->modifiers(), text, event->isAutoRepeat());
  redispatching = true;
  QCoreApplication::sendEvent(lst, &changed);
  redispatching = false;
  return true;
}

bool QvListBoxPrivate::mouseEvent(QEvent::Type type, QMouseEvent* event) {
  const QPointF pos = event->position();
  float x = static_cast<float>(pos.x() * twipsPerPixelX());
  float y = static_cast<float>(pos.y() * twipsPerPixelY());
  short shift = ShiftStateOf(event->modifiers());
  switch (type) {
    case QEvent::MouseButtonPress: {
      short button = MouseButtonOf(event->button());
      emit q->MouseDown(button, shift, x, y);
      break;
    }
    case QEvent::MouseMove: {
      short button = MouseButtonOf(event->buttons());
      emit q->MouseMove(button, shift, x, y);
      break;
    }
    case QEvent::MouseButtonRelease: {
      short button = MouseButtonOf(event->button());
      emit q->MouseUp(button, shift, x, y);
      if (event->button() != Qt::LeftButton) break;
      if (suppressNextClick) {  // the release that ends a double click
        suppressNextClick = false;
        break;
      }
      // A click on a row selects it and raises Click (the item click); every
      // click of the list raises Click once more.
      if (const QModelIndex item = lst->indexAt(pos.toPoint()); item.isValid()) model.SelectRowAndNotify(lst->positionOf(item) - 1);
      emit q->Click();
      break;
    }
    case QEvent::MouseButtonDblClick:
      suppressNextClick = true;
      emit q->DblClick();
      break;
    default:
      break;
  }
  return false;
}

void QvListBoxPrivate::focusChanged(QWidget* old, QWidget* now) {
  if (!old || (old != lst && !lst->isAncestorOf(old))) return;
  if (!now || now == q || q->isAncestorOf(now) || !CausesValidation(now)) return;
  bool cancel = false;
  emit q->Validate(cancel);
  if (cancel) {
    lst->setFocus(Qt::OtherFocusReason);
    return;
  }
  listPropertyChanged(QStringLiteral("Value"));
}

// --- construction ------------------------------------------------------------------

QvListBox::QvListBox(QWidget* parent) : QWidget(parent), d(std::make_unique<QvListBoxPrivate>(this)) {
  resize(static_cast<int>(std::lround(kControlWidth / d->twipsPerPixelX())),
         static_cast<int>(std::lround(kControlHeight / d->twipsPerPixelY())));
  d->lst->setGeometry(0, 0, static_cast<int>(std::lround(kListWidth / d->twipsPerPixelX())),
                      static_cast<int>(std::lround(kListHeight / d->twipsPerPixelY())));
  // Taking the focus into the list validates nothing elsewhere.
  SetCausesValidation(d->lst, false);
  setFocusProxy(d->lst);
  d->lst->installEventFilter(this);
  d->lst->viewport()->installEventFilter(this);
  d->lst->viewport()->setMouseTracking(true);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget* old, QWidget* now) { d->focusChanged(old, now); });
  InitNew();
}

QvListBox::~QvListBox() {
  // Nothing may call back into a half-destroyed control: destroying the
  // list moves the focus, and the focus watcher would reach the private
  // part after it is gone.
  disconnect(qApp, nullptr, this, nullptr);
  d->lst->removeEventFilter(this);
  d->lst->viewport()->removeEventFilter(this);
}

QvListView* QvListBox::listView() const { return d->lst; }
QvListModel& QvListBox::model() const { return d->model; }

void QvListBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  d->lst->setGeometry(0, 0, width(), height());
}

bool QvListBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == d->lst && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
    return d->keyEvent(static_cast<QKeyEvent*>(event));
  if (watched == d->lst->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        return d->mouseEvent(event->type(), static_cast<QMouseEvent*>(event));
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// --- the shared list ---------------------------------------------------------------

int QvListBox::ColumnCount() const { return d->model.ColumnCount(); }
void QvListBox::setColumnCount(int count) { d->model.setColumnCount(count); }
bool QvListBox::ColumnHeads() const { return d->model.ColumnHeads(); }
void QvListBox::setColumnHeads(bool on) { d->model.setColumnHeads(on); }
QString QvListBox::ColumnWidths() const { return d->model.ColumnWidths(); }
void QvListBox::setColumnWidths(const QString& widths) { d->model.setColumnWidths(widths); }
QString QvListBox::RowValueList() const { return d->model.RowValueList(); }
void QvListBox::setRowValueList(const QString& values) { d->model.setRowValueList(values); }
QvDataSourcePtr QvListBox::RowSource() const { return d->model.RowSource(); }
void QvListBox::setRowSource(QvDataSourcePtr source) { d->model.setRowSource(std::move(source)); }
int QvListBox::ListCount() const { return d->model.ListCount(); }
int QvListBox::ListIndex() const { return d->model.ListIndex(); }

void QvListBox::setListIndex(int row) {
  if (row >= 0 && row < d->model.ListCount()) {
    d->model.SelectRowAndNotify(row);
    d->notifyValueIfSelected();
  } else {
    d->model.ClearSelection();
  }
}

short QvListBox::BoundColumn() const { return d->model.BoundColumn(); }
void QvListBox::setBoundColumn(short column) { d->model.setBoundColumn(column); }

QString QvListBox::Value() const {
  const int row = d->model.ListIndex();
  return row < 0 ? QString() : d->model.ItemData(row);
}

void QvListBox::setValue(const QString& value) {
  if (d->model.BoundColumn() < 0) {
    const std::optional<double> number = qvnumber::parseNumber(value);
    if (!number) throwQvError(qverr::kTypeMismatch, QStringLiteral("'%1' is not a row number").arg(value));
    const std::optional<std::int32_t> row = qvnumber::toWholeNumber(value);
    if (!row) throwQvError(qverr::kOverflow, value);
    setListIndex(*row);
  } else {
    const int row = d->model.FindRow(value, d->model.BoundColumn());
    if (row >= 0) d->model.SelectRow(row);
  }
  d->listPropertyChanged(QStringLiteral("Value"));
}

bool QvListBox::Sorted() const { return d->model.Sorted(); }
void QvListBox::setSorted(bool on) { d->model.setSorted(on); }
short QvListBox::SortKey() const { return d->model.SortKey(); }
void QvListBox::setSortKey(short column) { d->model.setSortKey(column); }
int QvListBox::SortOrder() const { return d->model.SortOrder(); }
void QvListBox::setSortOrder(int order) { d->model.setSortOrder(order); }
bool QvListBox::GridLines() const { return d->model.GridLines(); }
void QvListBox::setGridLines(bool on) { d->model.setGridLines(on); }

QString QvListBox::List(int row, int col) const { return d->model.List(row, col); }
void QvListBox::setList(int row, int col, const QString& text) { d->model.setList(row, col, text); }
QString QvListBox::Column(int col, int row) const { return d->model.Column(col, row); }
QString QvListBox::ItemData(int row) const { return d->model.ItemData(row); }

int QvListBox::AddItem(const QString& Val, const QVariant& Index) { return d->model.AddItemFromVariant(Val, Index); }

void QvListBox::RemoveItem(int Index) { d->model.RemoveItem(Index); }
void QvListBox::Clear() { d->model.Clear(); }

int QvListBox::FindItem(const QString& str, short col, short startRow, bool partial) const {
  return d->model.FindItem(str, col, startRow, partial);
}

void QvListBox::Requery() { d->model.Requery(); }
void QvListBox::SetFocus() { d->lst->setFocus(Qt::OtherFocusReason); }

// --- appearance ----------------------------------------------------------------------

short QvListBox::Appearance() const { return d->appearance3D ? 1 : 0; }

void QvListBox::setAppearance(short value) {
  d->appearance3D = value != 0;
  ApplyBorder();
  d->listPropertyChanged(QStringLiteral("Appearance"));
}

short QvListBox::BorderStyle() const { return d->borderOn ? 1 : 0; }

void QvListBox::setBorderStyle(short value) {
  d->borderOn = value != 0;
  ApplyBorder();
  d->listPropertyChanged(QStringLiteral("BorderStyle"));
}

void QvListBox::ApplyBorder() {
  // The list box's frame is the list view's own.
  if (!d->borderOn) {
    d->lst->setAppearance(0);
    d->lst->setBorderStyle(0);
  } else if (d->appearance3D) {
    d->lst->setAppearance(1);
    d->lst->setBorderStyle(0);
  } else {
    d->lst->setAppearance(0);
    d->lst->setBorderStyle(1);
  }
}

bool QvListBox::Locked() const { return d->locked; }

void QvListBox::setLocked(bool locked) {
  d->locked = locked;
  d->listPropertyChanged(QStringLiteral("Locked"));
}

bool QvListBox::Enabled() const { return isEnabled(); }

void QvListBox::setEnabledProperty(bool enabled) {
  setEnabled(enabled);
  d->lst->setEnabled(enabled);
  d->listPropertyChanged(QStringLiteral("Enabled"));
}

uint QvListBox::BackColor() const { return d->backColor; }

void QvListBox::setBackColor(uint color) {
  OleColorToQColor(color, palette());  // refuses an invalid colour before storing it
  d->backColor = color;
  d->applyColours();
  d->listPropertyChanged(QStringLiteral("BackColor"));
}

uint QvListBox::ForeColor() const { return d->foreColor; }

void QvListBox::setForeColor(uint color) {
  OleColorToQColor(color, palette());
  d->foreColor = color;
  d->applyColours();
  d->listPropertyChanged(QStringLiteral("ForeColor"));
}

QFont QvListBox::Font() const { return d->lst->font(); }

void QvListBox::setFontProperty(const QFont& font) {
  d->assignedFont = font;
  d->lst->setFont(font);
  setFont(font);
  d->listPropertyChanged(QStringLiteral("Font"));
}

bool QvListBox::FontBold() const { return d->lst->font().bold(); }

void QvListBox::setFontBold(bool on) {
  QFont f = d->lst->font();
  f.setBold(on);
  d->changeFont(f, QStringLiteral("FontBold"));
}

bool QvListBox::FontItalic() const { return d->lst->font().italic(); }

void QvListBox::setFontItalic(bool on) {
  QFont f = d->lst->font();
  f.setItalic(on);
  d->changeFont(f, QStringLiteral("FontItalic"));
}

QString QvListBox::FontName() const { return d->lst->font().family(); }

void QvListBox::setFontName(const QString& name) {
  QFont f = d->lst->font();
  f.setFamily(name);
  d->changeFont(f, QStringLiteral("FontName"));
}

float QvListBox::FontSize() const { return static_cast<float>(d->lst->font().pointSizeF()); }

void QvListBox::setFontSize(float points) {
  if (!(points > 0) || points > 2048) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("FontSize"));
  QFont f = d->lst->font();
  f.setPointSizeF(points);
  d->changeFont(f, QStringLiteral("FontSize"));
}

bool QvListBox::FontStrikethru() const { return d->lst->font().strikeOut(); }

void QvListBox::setFontStrikethru(bool on) {
  QFont f = d->lst->font();
  f.setStrikeOut(on);
  d->changeFont(f, QStringLiteral("FontStrikethru"));
}

bool QvListBox::FontUnderline() const { return d->lst->font().underline(); }

void QvListBox::setFontUnderline(bool on) {
  QFont f = d->lst->font();
  f.setUnderline(on);
  d->changeFont(f, QStringLiteral("FontUnderline"));
}

}  // namespace velmora
