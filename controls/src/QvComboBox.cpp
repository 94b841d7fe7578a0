// QvComboBox: construction, the edit text and its link to the selected row,
// validation, and the shared list members.
#include "QvMultiColumn/QvComboBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QResizeEvent>

#include <cmath>
#include <limits>

#include "QvAccessible.h"
#include "QvComboBox_p.h"
#include "modCombo.h"
#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvValidation.h"

namespace velmora {

namespace {

// Sizes of the control and its parts as created, in twips.
constexpr double kControlWidth = 2460, kControlHeight = 825;
constexpr double kBorderWidth = 2320, kBorderHeight = 315;
constexpr double kEditorLeft = 30, kEditorTop = 30, kEditorWidth = 1990, kEditorHeight = 255;
constexpr double kButtonLeft = 2040, kButtonTop = 30, kButtonSize = 255;
constexpr double kListTop = 360, kListWidth = 2295, kListHeight = 375;

// A text as a whole row number: a number in the user's or the C locale,
// rounded halves to even. Type mismatch for anything else, overflow beyond
// 32 bits.
int toRowNumber(const QString& text) {
  const QString t = text.trimmed();
  bool ok = false;
  double v = QLocale().toDouble(t, &ok);
  if (!ok) v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) throwQvError(qverr::kTypeMismatch, QStringLiteral("'%1' is not a row number").arg(text));
  v = std::nearbyint(v);
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throwQvError(qverr::kOverflow, text);
  return static_cast<int>(v);
}

}  // namespace

// --- private part ---------------------------------------------------------------

QvComboBoxPrivate::QvComboBoxPrivate(QvComboBox* owner)
    : q(owner),
      border(new QFrame(owner)),
      txtEditor(new QvComboEdit(this, owner)),
      btnDownArrow(new QvDropDownButton(this, owner)),
      lst(new QvListView(owner)),
      model(*lst, *this) {}

double QvComboBoxPrivate::twipsPerPixelX() const { return 1440.0 / q->logicalDpiX(); }
double QvComboBoxPrivate::twipsPerPixelY() const { return 1440.0 / q->logicalDpiY(); }
int QvComboBoxPrivate::pixelsX(double twips) const { return static_cast<int>(std::lround(twips / twipsPerPixelX())); }
int QvComboBoxPrivate::pixelsY(double twips) const { return static_cast<int>(std::lround(twips / twipsPerPixelY())); }

void QvComboBoxPrivate::listPropertyChanged(const QString& name) { emit q->PropertyChanged(name); }

void QvComboBoxPrivate::listRowClicked() { emit q->Click(); }

std::optional<double> QvComboBoxPrivate::equalSplitTotalTwips() const {
  // The columns share the fixed drop-down width; with none set they keep
  // their widths.
  if (storedListWidth <= 0) return std::nullopt;
  return double(storedListWidth);
}

void QvComboBoxPrivate::listColumnsRemoved() {
  // A drop-down wider than its remaining columns need goes back to the
  // automatic width.
  try {
    if (lst->width() * twipsPerPixelX() > q->NeededListWidth()) storedListWidth = 0;
  } catch (const QvError&) {
  }
}

void QvComboBoxPrivate::putEditText(const QString& text) { txtEditor->setText(text); }

bool QvComboBoxPrivate::MatchTextToRow() {
  const QString text = txtEditor->text();
  if (text.isEmpty()) return true;
  const int row = model.FindRow(text, textColumn);
  if (row >= 0) {
    model.SelectRowAndNotify(row);
    return true;
  }
  return !limitToList;
}

void QvComboBoxPrivate::CommitSelection() {
  listMoved = false;
  const int row = model.ListIndex();
  if (row < 0) return;
  putEditText(model.List(row, textColumn));
  listPropertyChanged(QStringLiteral("Value"));
}

void QvComboBoxPrivate::CommitAndClose() {
  CommitSelection();
  q->HideDropDown(true);
}

void QvComboBoxPrivate::takeTypedRowOver() {
  // A completed type-ahead shows a row's text the selection does not have
  // yet; Enter takes that row over instead of putting the selected row's
  // text back, so Text and Value agree afterwards.
  const QString text = txtEditor->text();
  if (text.isEmpty()) return;
  const int selected = model.ListIndex();
  if (selected >= 0 && model.List(selected, textColumn) == text) return;
  const int row = model.FindRow(text, textColumn);
  if (row >= 0) model.SelectRowAndNotify(row);
}

void QvComboBoxPrivate::HandleNavigationKey(short keyCode) {
  switch (keyCode) {
    case keycode::kF4:
      if (droppedDown) CommitAndClose();
      else q->DropDown();
      break;
    case keycode::kEnter:
      takeTypedRowOver();
      CommitAndClose();
      break;
    case keycode::kEscape:
      q->HideDropDown(true);
      break;
    case keycode::kUp:
      if (model.ListIndex() > 0) q->setListIndex(model.ListIndex() - 1);
      break;
    case keycode::kDown:
      if (model.ListIndex() == -1) q->setListIndex(0);
      else if (model.ListIndex() < model.ListCount() - 1) q->setListIndex(model.ListIndex() + 1);
      break;
    default:
      break;
  }
}

void QvComboBoxPrivate::focusChanged(QWidget* old, QWidget* now) {
  if (old != txtEditor) return;
  if (!now || now == q || q->isAncestorOf(now) || now == lst || lst->isAncestorOf(now)) return;
  if (!CausesValidation(now)) {
    // No validation, but a completed type-ahead still chooses its row, so
    // Text and Value agree once the focus has left the control.
    try {
      const int before = model.ListIndex();
      takeTypedRowOver();
      if (model.ListIndex() != before) listPropertyChanged(QStringLiteral("Value"));
    } catch (const QvError&) {
    }
    return;
  }
  bool cancel = false;
  emit q->Validate(cancel);
  if (!cancel) {
    try {
      if (MatchTextToRow()) listPropertyChanged(QStringLiteral("Value"));
      else cancel = true;
    } catch (const QvError&) {
      // A TextColumn beyond the columns matches nothing; the focus is let go
      // rather than held by a text no row can ever have.
    }
  }
  if (cancel) txtEditor->setFocus(Qt::OtherFocusReason);
}

// --- construction ------------------------------------------------------------------

QvComboBox::QvComboBox(QWidget* parent) : QvComboBox(QString(), parent) {}

QvComboBox::QvComboBox(const QString& name, QWidget* parent)
    : QWidget(parent), d(std::make_unique<QvComboBoxPrivate>(this)) {
  setObjectName(name);
  resize(d->pixelsX(kControlWidth), d->pixelsY(kControlHeight));
  d->border->setGeometry(0, 0, d->pixelsX(kBorderWidth), d->pixelsY(kBorderHeight));
  d->border->setAutoFillBackground(true);
  d->txtEditor->setGeometry(d->pixelsX(kEditorLeft), d->pixelsY(kEditorTop), d->pixelsX(kEditorWidth),
                            d->pixelsY(kEditorHeight));
  d->btnDownArrow->setGeometry(d->pixelsX(kButtonLeft), d->pixelsY(kButtonTop), d->pixelsX(kButtonSize),
                               d->pixelsY(kButtonSize));
  d->lst->setGeometry(0, d->pixelsY(kListTop), d->pixelsX(kListWidth), d->pixelsY(kListHeight));
  d->partsDpiX = logicalDpiX();
  d->partsDpiY = logicalDpiY();
  d->lst->hide();
  // The drop-down's thin border.
  d->lst->setAppearance(0);
  d->lst->setBorderStyle(1);
  // Taking the focus into the list validates nothing.
  SetCausesValidation(d->lst, false);
  setFocusProxy(d->txtEditor);
  d->txtEditor->setValidator(new QvMaxLengthValidator(d->txtEditor, 0));
  d->lst->installEventFilter(this);
  d->lst->viewport()->installEventFilter(this);
  d->border->installEventFilter(this);
  connect(d->txtEditor, &QLineEdit::textChanged, this, [this] { emit Change(); });
  InstallQvAccessibility();
  connect(d->txtEditor, &QLineEdit::textChanged, this, [this](const QString& text) { NotifyComboValueChanged(this, text); });
  connect(d->btnDownArrow, &QPushButton::clicked, this, [this] { d->buttonClicked(); });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { d->focusChanged(old, now); });
  d->applyFrame();
  d->applyColours();
  d->layoutParts();
  InitNew();
}

QvComboBox::~QvComboBox() {
  // Nothing may call back into a half-destroyed control.
  if (d->droppedDown) {
    try {
      HideDropDown(false);
    } catch (...) {
    }
  }
  modCombo::UnhookDropDown(d->lst);
  disconnect(qApp, nullptr, this, nullptr);
  disconnect(d->txtEditor, nullptr, this, nullptr);
  d->lst->removeEventFilter(this);
  d->lst->viewport()->removeEventFilter(this);
  d->border->removeEventFilter(this);
  if (d->frmParent) d->frmParent->removeEventFilter(this);
}

void QvComboBox::InitNew() {
  try {
    setAutoExpand(true);
  } catch (const QvError&) {
  }
  try {
    setLimitToList(true);
  } catch (const QvError&) {
  }
  try {
    setColumnCount(1);
  } catch (const QvError&) {
  }
  try {
    setText(objectName());
  } catch (const QvError&) {
  }
}

QvListView* QvComboBox::listView() const { return d->lst; }
QvListModel& QvComboBox::model() const { return d->model; }
QLineEdit* QvComboBox::editor() const { return d->txtEditor; }
QPushButton* QvComboBox::dropButton() const { return d->btnDownArrow; }
QFrame* QvComboBox::frame() const { return d->border; }

void QvComboBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  d->layoutParts();
}

void QvComboBox::keyPressEvent(QKeyEvent* event) {
  if (!d->controlKeyPress(event)) QWidget::keyPressEvent(event);
}

void QvComboBox::keyReleaseEvent(QKeyEvent* event) {
  if (!d->controlKeyRelease(event)) QWidget::keyReleaseEvent(event);
}

bool QvComboBox::eventFilter(QObject* watched, QEvent* event) {
  try {
    if (watched == d->border && (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show))
      d->screenChanged();  // shown on, or moved to, a screen of another resolution
    if (watched == d->lst) {
      if (event->type() == QEvent::KeyPress) return d->dropDownKeyPress(static_cast<QKeyEvent*>(event));
      if (event->type() == QEvent::FocusOut && d->droppedDown) HideDropDown(false);
    } else if (watched == d->lst->viewport()) {
      if (event->type() == QEvent::MouseButtonPress) d->listMoved = true;  // the list view selects the row
      if (event->type() == QEvent::MouseButtonRelease) {
        d->dropDownClick(static_cast<QMouseEvent*>(event));
        return true;
      }
      if (event->type() == QEvent::MouseButtonDblClick) {
        d->dropDownDoubleClick(static_cast<QMouseEvent*>(event));
        return true;
      }
    } else if (watched == d->frmParent.data() && event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Only the form's own surface, not a control on it.
      if (mouse->button() == Qt::LeftButton && !d->frmParent->childAt(mouse->position().toPoint()))
        HideDropDown(false);
    }
  } catch (const QvError&) {
    // An error inside an event of a part is passed over: the event goes on.
  }
  return QWidget::eventFilter(watched, event);
}

// --- the edit text -------------------------------------------------------------------

QString QvComboBox::Text() const { return d->txtEditor->text(); }

void QvComboBox::setText(const QString& text) {
  d->listMoved = false;
  const QString old = d->txtEditor->text();
  d->putEditText(text);
  if (text.isEmpty()) d->model.ClearSelection();
  else if (!d->MatchTextToRow()) d->putEditText(old);
  d->listPropertyChanged(QStringLiteral("Text"));
}

QString QvComboBox::Value() const {
  const int row = d->model.ListIndex();
  return row < 0 ? d->txtEditor->text() : d->model.ItemData(row);
}

void QvComboBox::setValue(const QString& value) {
  d->listMoved = false;
  if (d->model.BoundColumn() < 0) {
    setListIndex(toRowNumber(value));
  } else {
    const int row = d->model.FindRow(value, d->model.BoundColumn());
    if (row >= 0) {
      d->model.SelectRow(row);
      d->putEditText(d->model.List(row, d->textColumn));
    } else {
      setText(value);
    }
  }
  d->listPropertyChanged(QStringLiteral("Value"));
}

short QvComboBox::TextColumn() const { return d->textColumn; }

void QvComboBox::setTextColumn(short column) {
  d->textColumn = column;
  d->listPropertyChanged(QStringLiteral("TextColumn"));
}

bool QvComboBox::AutoExpand() const { return d->autoExpandOn; }

void QvComboBox::setAutoExpand(bool on) {
  d->autoExpandOn = on;
  d->listPropertyChanged(QStringLiteral("AutoExpand"));
}

bool QvComboBox::LimitToList() const { return d->limitToList; }

void QvComboBox::setLimitToList(bool on) {
  d->limitToList = on;
  d->listPropertyChanged(QStringLiteral("LimitToList"));
  if (!d->MatchTextToRow()) setText(QString());
}

bool QvComboBox::Locked() const { return d->locked; }

void QvComboBox::setLocked(bool locked) {
  d->locked = locked;
  d->txtEditor->setReadOnly(locked);
  d->listPropertyChanged(QStringLiteral("Locked"));
}

int QvComboBox::MaxLength() const { return d->maxLength; }

void QvComboBox::setMaxLength(int length) {
  if (length < 0) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("MaxLength"));
  d->maxLength = length;
  static_cast<QvMaxLengthValidator*>(const_cast<QValidator*>(d->txtEditor->validator()))->setMaxLength(length);
  d->listPropertyChanged(QStringLiteral("MaxLength"));
}

int QvComboBox::SelStart() const {
  const QLineEdit* e = d->txtEditor;
  return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void QvComboBox::setSelStart(int start) {
  if (start < 0) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("SelStart"));
  d->txtEditor->setCursorPosition(std::min(start, static_cast<int>(d->txtEditor->text().size())));
}

int QvComboBox::SelLength() const { return d->txtEditor->selectionLength(); }

void QvComboBox::setSelLength(int length) {
  if (length < 0) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("SelLength"));
  const int start = SelStart();
  const int available = static_cast<int>(d->txtEditor->text().size()) - start;
  d->txtEditor->setSelection(start, std::min(length, available));
}

QString QvComboBox::SelText() const { return d->txtEditor->selectedText(); }

void QvComboBox::setSelText(const QString& text) { d->txtEditor->insert(text); }

int QvComboBox::TextAlign() const { return d->textAlign; }

void QvComboBox::setTextAlign(int align) {
  static constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
  if (align < 0 || align > 2) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("TextAlign"));
  d->textAlign = align;
  d->txtEditor->setAlignment(kAlignments[align] | Qt::AlignVCenter);
  d->listPropertyChanged(QStringLiteral("TextAlign"));
}

void QvComboBox::SetFocus() {
  if (d->txtEditor->isVisible()) d->txtEditor->setFocus(Qt::OtherFocusReason);
}

// --- the shared list ---------------------------------------------------------------

int QvComboBox::ColumnCount() const { return d->model.ColumnCount(); }
void QvComboBox::setColumnCount(int count) { d->model.setColumnCount(count); }
bool QvComboBox::ColumnHeads() const { return d->model.ColumnHeads(); }
void QvComboBox::setColumnHeads(bool on) { d->model.setColumnHeads(on); }
QString QvComboBox::ColumnWidths() const { return d->model.ColumnWidths(); }
void QvComboBox::setColumnWidths(const QString& widths) { d->model.setColumnWidths(widths); }
QString QvComboBox::RowValueList() const { return d->model.RowValueList(); }
void QvComboBox::setRowValueList(const QString& values) { d->model.setRowValueList(values); }
QvDataSourcePtr QvComboBox::RowSource() const { return d->model.RowSource(); }
void QvComboBox::setRowSource(QvDataSourcePtr source) { d->model.setRowSource(std::move(source)); }
int QvComboBox::ListCount() const { return d->model.ListCount(); }
int QvComboBox::ListIndex() const { return d->model.ListIndex(); }

void QvComboBox::setListIndex(int row) {
  if (row >= 0 && row < d->model.ListCount()) {
    d->model.SelectRowAndNotify(row);
    d->CommitSelection();
  } else {
    setText(QString());
  }
}

short QvComboBox::BoundColumn() const { return d->model.BoundColumn(); }
void QvComboBox::setBoundColumn(short column) { d->model.setBoundColumn(column); }
bool QvComboBox::Sorted() const { return d->model.Sorted(); }
void QvComboBox::setSorted(bool on) { d->model.setSorted(on); }
short QvComboBox::SortKey() const { return d->model.SortKey(); }
void QvComboBox::setSortKey(short column) { d->model.setSortKey(column); }
int QvComboBox::SortOrder() const { return d->model.SortOrder(); }
void QvComboBox::setSortOrder(int order) { d->model.setSortOrder(order); }
bool QvComboBox::GridLines() const { return d->model.GridLines(); }
void QvComboBox::setGridLines(bool on) { d->model.setGridLines(on); }

QString QvComboBox::List(int row, int col) const { return d->model.List(row, col); }
void QvComboBox::setList(int row, int col, const QString& text) { d->model.setList(row, col, text); }
QString QvComboBox::Column(int col, int row) const { return d->model.Column(col, row); }
QString QvComboBox::ItemData(int row) const { return d->model.ItemData(row); }

int QvComboBox::AddItem(const QString& Val, const QVariant& Index) { return d->model.AddItemFromVariant(Val, Index); }

void QvComboBox::RemoveItem(int Index) { d->model.RemoveItem(Index); }

void QvComboBox::Clear() {
  d->model.Clear();
  d->putEditText(QString());
}

int QvComboBox::FindItem(const QString& str, short col, short startRow, bool partial) const {
  return d->model.FindItem(str, col, startRow, partial);
}

void QvComboBox::Requery() { d->model.Requery(); }

}  // namespace velmora
