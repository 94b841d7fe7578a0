// QvComboBox: sizing, opening and closing the drop-down, clicks in it, and
// the layout of the parts when the control is resized.
//
// Sizes are twips held as 16-bit signed numbers, rounded halves to even; a
// result beyond 32,767 is the overflow error. DropDown and the resize pass
// over an error step by step: a step that fails leaves what it would have
// set unchanged.
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "QvAccessible.h"
#include "QvComboBox_p.h"
#include "QvDropDownPlacement.h"
#include "QvMultiColumn/QvError.h"
#include "modCombo.h"

namespace velmora {

namespace {

// Rooms kept for a scroll bar, and the largest automatic height in pixels.
constexpr double kScrollBarTwips = 255;
constexpr double kMaxAutoHeightPixels = 600;
// Below this frame width the control shows only its button.
constexpr double kBareButtonBelowTwips = 330;
constexpr double kBareFrameWidthTwips = 255;
constexpr double kPartInsetTwips = 30;

std::int16_t twips16(double twips, const char* what) {
  return narrowTo16(std::nearbyint(twips), QString::fromLatin1(what));
}

// Runs one step; an error ends only that step.
template <typename Step>
void passOver(Step&& step) {
  try {
    step();
  } catch (const QvError&) {
  }
}

}  // namespace

// --- sizing ------------------------------------------------------------------------

int QvComboBox::SumColumnWidths() const {
  double sum = 0;
  for (int c = 1; c <= d->lst->columnHeaderCount(); ++c) sum += d->lst->columnHeaderWidth(c);
  return twips16(sum + d->twipsPerPixelX(), "column widths");
}

int QvComboBox::NeededListWidth() const {
  double width = SumColumnWidths();
  bool lowerThanRows = true;  // rows beyond 16 bits of twips are always higher than the list
  try {
    lowerThanRows = d->lst->height() * d->twipsPerPixelY() < ListHeightFor();
  } catch (const QvError&) {
  }
  if (lowerThanRows) width += kScrollBarTwips;
  return twips16(width, "list width");
}

int QvComboBox::ListHeightFor(std::optional<double> rowsHeight) const {
  const double pxV = d->twipsPerPixelY();
  const int count = d->model.ListCount();
  double rowHeight = 0, total = 0;
  if (count == 0) {
    rowHeight = 2 * pxV + fontMetrics().height() * pxV;  // the height of "X" in the control's font
  } else {
    rowHeight = d->lst->sizeHintForRow(0) * pxV;
    total = count * rowHeight;
  }
  if (rowsHeight) total = *rowsHeight;
  if (!d->model.HideHeadings()) total = 4 * pxV + rowHeight + total;
  if (d->lst->width() * d->twipsPerPixelX() < SumColumnWidths()) total += kScrollBarTwips;
  return twips16(2 * pxV + total, "list height");
}

void QvComboBox::AutoSizeListHeight() {
  const double cap = kMaxAutoHeightPixels * d->twipsPerPixelY();
  double height = cap;  // rows beyond 16 bits of twips are far above the cap
  try {
    height = std::min<double>(ListHeightFor(), cap);
  } catch (const QvError&) {
  }
  d->setListHeightTwips(height);
}

void QvComboBoxPrivate::setListWidthTwips(double twips) { lst->resize(std::max(0, pixelsX(twips)), lst->height()); }

void QvComboBoxPrivate::setListHeightTwips(double twips) { lst->resize(lst->width(), std::max(0, pixelsY(twips))); }

// --- ListRows and ListWidth ----------------------------------------------------------

namespace {
// Twips of one row for ListRows: the assigned font's size x 1.25 in points,
// or 200 twips (an 8-point row) without one; single precision.
float rowUnitOf(const std::optional<QFont>& font, double pixelsToPoints) {
  if (!font) return 200.0f;
  double points = font->pointSizeF();
  if (points <= 0) points = font->pixelSize() * pixelsToPoints;
  return static_cast<float>(points) * 1.25f * 20.0f;
}
}  // namespace

int QvComboBox::ListRows() const {
  const float unit = rowUnitOf(d->assignedFont, 72.0 / logicalDpiY());
  return static_cast<int>(std::nearbyint(d->storedListHeight / unit));
}

void QvComboBox::setListRows(int rows) {
  if (rows == 0) {
    d->storedListHeight = 0;
  } else if (!d->assignedFont) {
    d->storedListHeight = twips16(double(rows) * 200.0, "ListRows");
  } else {
    const float rowsHeight = static_cast<float>(rows) * rowUnitOf(d->assignedFont, 72.0 / logicalDpiY());
    d->storedListHeight = static_cast<std::int16_t>(ListHeightFor(double(rowsHeight)));
  }
  d->listPropertyChanged(QStringLiteral("ListRows"));
}

int QvComboBox::ListWidth() const { return d->storedListWidth; }

void QvComboBox::setListWidth(int twips) {
  d->storedListWidth = narrowTo16(twips, QStringLiteral("ListWidth"));
  d->listPropertyChanged(QStringLiteral("ListWidth"));
}

bool QvComboBox::DroppedDown() const { return d->droppedDown; }

// --- opening and closing ----------------------------------------------------------------

void QvComboBoxPrivate::liftListOut() {
  if (listLifted) return;
  // A top-level tool window with a thin border, no caption and no taskbar
  // entry, owned by the control (so it stays above the form and goes with
  // the control).
  const QSize size = lst->size();
  lst->setParent(q, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  lst->resize(size);
  listLifted = true;
}

QScreen* QvComboBoxPrivate::screenOf(const QRect& globalFrame) const {
  if (QScreen* s = QGuiApplication::screenAt(globalFrame.center())) return s;
  return q->screen();
}

void QvComboBoxPrivate::placeList(const QRect& globalFrame) {
  QScreen* screen = screenOf(globalFrame);
  const QRect area = screen ? screen->availableGeometry() : QRect();
  const QRect place = PlaceDropDown(globalFrame, lst->size(), area);
  lst->setGeometry(place);
}

void QvComboBoxPrivate::setFrmParent(QWidget* form) {
  if (frmParent) frmParent->removeEventFilter(q);
  frmParent = form;
  if (frmParent) frmParent->installEventFilter(q);
}

void QvComboBoxPrivate::keepLookingActive(QWidget* window) {
  restoreLook();
  if (!window) return;
  // Qt cannot tell a window to draw its caption as active while another
  // window has the activation; what it can do is draw the form's contents
  // with its active colours.
  keptActive = window;
  keptHadOwnPalette = window->testAttribute(Qt::WA_SetPalette);
  keptPalette = window->palette();
  QPalette p = keptPalette;
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const auto r = static_cast<QPalette::ColorRole>(role);
    p.setColor(QPalette::Inactive, r, keptPalette.color(QPalette::Active, r));
  }
  window->setPalette(p);
}

void QvComboBoxPrivate::restoreLook() {
  if (!keptActive) return;
  keptActive->setPalette(keptHadOwnPalette ? keptPalette : QPalette());
  keptActive = nullptr;
}

void QvComboBox::DropDown() {
  // 1. The state first, so what follows sees an open list.
  d->droppedDown = true;
  d->rowAtOpen = d->model.ListIndex();
  d->listMoved = false;
  passOver([&] { d->liftListOut(); });
  // 2. Columns added since the last fill: fill again.
  passOver([&] {
    if (d->model.RequeryPending()) d->model.Requery();
  });
  // 3. A click on the form's surface closes the list.
  passOver([&] { d->setFrmParent(parentWidget() ? window() : nullptr); });
  // 4. Width: the fixed ListWidth, or what the columns need and never
  //    narrower than the frame.
  std::optional<double> width;
  passOver([&] {
    if (d->storedListWidth >= 1) {
      width = d->storedListWidth;
      return;
    }
    const double frameWidth = d->border->width() * d->twipsPerPixelX();
    try {
      width = std::max<double>(NeededListWidth(), frameWidth);
    } catch (const QvError&) {
      width = frameWidth;  // columns wider than 16 bits of twips: as wide as the frame, scrolled
    }
  });
  // 5. Height: ListRows' stored height, or all rows up to 600 pixels.
  passOver([&] {
    if (d->storedListHeight < 1) AutoSizeListHeight();
    else d->setListHeightTwips(d->storedListHeight);
  });
  // 6. and 7. Where the control is on the screen, and the window to keep
  //    looking active (a form's top-level window, also for a form inside
  //    another window).
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  QWidget* form = window() != this ? window() : nullptr;
  // 8. and 9. Below the edit box, outside the form; above it when there is
  //    no room below on the control's screen, moved sideways to stay whole
  //    on the screen, and cut to the screen (scrolling) when it is higher
  //    or wider than the screen.
  passOver([&] {
    if (width) d->setListWidthTwips(*width);
  });
  d->placeList(QRect(origin + d->border->pos(), d->border->size()));
  // 10.
  d->keepLookingActive(form);
  // 11. The headings as the model has them, laid out afresh.
  passOver([&] { d->model.setHideHeadings(d->model.HideHeadings()); });
  d->lst->doItemsLayout();
  // 12. Shown and active, the list taking the keys.
  d->lst->show();
  d->lst->activateWindow();
  d->lst->setFocus(Qt::OtherFocusReason);
  // 13.
  modCombo::HookDropDown(d->lst, this);
  NotifyExpandedChanged(this, true);
}

void QvComboBox::HideDropDown(bool keepFocus) {
  d->setFrmParent(nullptr);
  d->droppedDown = false;
  modCombo::UnhookDropDown(d->lst);
  d->restoreUntakenSelection();
  const bool listWasActive = d->lst->isVisible() && d->lst->isActiveWindow();
  d->lst->hide();
  NotifyExpandedChanged(this, false);
  QWidget* form = d->keptActive ? d->keptActive.data() : (window() != this ? window() : nullptr);
  d->restoreLook();
  // The form takes the activation back from the list, but never from a
  // window the user has since activated.
  if (listWasActive && form) form->activateWindow();
  if (keepFocus && d->txtEditor->isVisible()) d->txtEditor->setFocus(Qt::OtherFocusReason);
}

void QvComboBoxPrivate::restoreUntakenSelection() {
  if (!listMoved) return;
  listMoved = false;
  try {
    if (rowAtOpen >= 0 && rowAtOpen < model.ListCount()) model.SelectRow(rowAtOpen);
    else model.ClearSelection();
  } catch (const QvError&) {
  }
}

// --- clicks ------------------------------------------------------------------------------

void QvComboBoxPrivate::dropDownClick(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A click on a row selects it; every click takes the selection over,
  // closes the list and raises Click.
  if (const QModelIndex item = lst->indexAt(event->position().toPoint()); item.isValid())
    model.SelectRow(lst->positionOf(item) - 1);
  CommitAndClose();
  emit q->Click();
}

void QvComboBoxPrivate::dropDownDoubleClick(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !lst->indexAt(event->position().toPoint()).isValid()) return;
  CommitAndClose();
}

void QvComboBoxPrivate::buttonClicked() {
  if (txtEditor->isVisible()) txtEditor->setFocus(Qt::MouseFocusReason);
  q->DropDown();
}

// --- layout --------------------------------------------------------------------------------

void QvComboBoxPrivate::layoutParts() {
  // 1. The frame takes the control's size.
  passOver([&] { border->setGeometry(border->x(), border->y(), q->width(), q->height()); });
  const double frameWidth = border->width() * twipsPerPixelX();
  const double frameHeight = border->height() * twipsPerPixelY();
  if (frameWidth < kBareButtonBelowTwips) {
    // 2. Too narrow for an edit box: a bare drop-down button.
    passOver([&] {
      border->resize(pixelsX(kBareFrameWidthTwips), border->height());
      border->hide();
      btnDownArrow->setGeometry(0, 0, btnDownArrow->width(), q->height());
      txtEditor->hide();
      q->setFocusProxy(btnDownArrow);
      bareButton = true;
    });
  } else {
    // 3. The button at the right edge, the edit box filling the rest.
    passOver([&] {
      if (bareButton) {
        // Widened again: the frame, the edit box and the button's top come
        // back as they were.
        border->show();
        txtEditor->show();
        btnDownArrow->move(btnDownArrow->x(), pixelsY(kPartInsetTwips));
        q->setFocusProxy(txtEditor);
        bareButton = false;
      }
      btnDownArrow->setGeometry(pixelsX(frameWidth - 285), btnDownArrow->y(), btnDownArrow->width(),
                                std::max(0, pixelsY(frameHeight - 60)));
      txtEditor->resize(std::max(0, pixelsX(frameWidth - 330)), std::max(0, pixelsY(frameHeight - 60)));
    });
  }
  // 4. A fixed drop-down width is never narrower than the control.
  passOver([&] {
    const double controlWidth = q->width() * twipsPerPixelX();
    if (storedListWidth != 0 && controlWidth > storedListWidth) q->setListWidth(static_cast<int>(std::nearbyint(controlWidth)));
  });
}

}  // namespace velmora
