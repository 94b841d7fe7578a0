/*
 * Shows rows of text cells in a flat QTreeView and addresses them by positions that count from 1.
 * Cells and heading texts live in the item model, while the view keeps the columns' keys and
 * widths in two parallel lists. Widths are held in twips, and the pixels are worked out from them
 * again when a width, the set of columns or the screen's DPI changes. Calls that take a position
 * check it, subtract one and pass it to the model. With sorting on, single items added without a
 * position go in by binary search, and added blocks have the whole list sorted again.
 */
#include "QvMultiColumn/QvListView.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>

#include <cmath>

#include "QvAccessible.h"
#include "QvListItemModel.h"
#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvTextCompare.h"

namespace velmora {

QvListView::QvListView(QWidget* parent) : QTreeView(parent), model_(new QvListItemModel(this)) {
  setModel(model_);
  setRootIsDecorated(false);
  setIndentation(0);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  // Stretching would give the last column the spare width, so it would no longer match its twips.
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  // Lets a heading be dragged down to a single pixel.
  header()->setMinimumSectionSize(1);
  header()->setSortIndicatorShown(false);
  header()->setDefaultSectionSize(static_cast<int>(std::lround(kDefaultColumnWidthTwips / twipsPerPixelX())));
  setHeaderHidden(true);
  // This signal also comes for widths set in code; settingWidth_ tells those from the user's
  // drags.
  connect(header(), &QHeaderView::sectionResized, this, &QvListView::onSectionResized);
  applyFrame();
  InstallQvAccessibility();
}

QvListView::~QvListView() = default;

// An inch has 1440 twips, so a pixel is 15 twips at 96 DPI and 10 at 144 DPI.
double QvListView::twipsPerPixelX() const { return 1440.0 / logicalDpiX(); }
double QvListView::twipsPerPixelY() const { return 1440.0 / logicalDpiY(); }

bool QvListView::event(QEvent* event) {
  // The base class goes first, so the widths are set again only after the view has reacted to the
  // event itself.
  const bool result = QTreeView::event(event);
  // Moved to another screen (or the screen's resolution changed): the same
  // twips make another number of pixels.
  if ((event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) &&
      appliedDpiX_ != logicalDpiX())
    reapplyColumnWidths();
  return result;
}

// Starts from the stored twips and not from the pixels shown, so moving between screens back and
// forth adds up no rounding errors.
void QvListView::reapplyColumnWidths() {
  for (int c = 0; c < columnHeaderCount(); ++c) applyColumnPixelWidth(c);
}

// --- items -------------------------------------------------------------------

void QvListView::checkItemPosition(int position, int allowedExtra) const {
  // With 3 items, an allowedExtra of 0 admits positions 1 to 3, and 1 admits 4 as well, the place
  // after the last. An empty list has no valid position unless an extra is allowed.
  if (position < 1 || position > itemCount() + allowedExtra)
    throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("item %1").arg(position));
}

void QvListView::checkColumnPosition(int position) const {
  if (position < 1 || position > columnHeaderCount())
    throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("column heading %1").arg(position));
}

int QvListView::itemCount() const { return model_->rows().rowCount(); }

QModelIndex QvListView::listItem(int position) const {
  checkItemPosition(position);
  return model_->index(position - 1, 0);
}

// Returns 0, which is no item's position, for an invalid index or one that belongs to another
// model.
int QvListView::positionOf(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model_) return 0;
  return index.row() + 1;
}

// Needs the rows to be in the order of sortKey_ and sortOrder_ already; on unordered rows the
// search has no meaning.
int QvListView::sortedInsertPosition(const QString& keyText) const {
  // Binary search for the first item that sorts after keyText (stable: equal
  // texts keep their order of arrival).
  int lo = 0, hi = itemCount();
  // Items before lo do not sort after keyText, and items from hi on do. With a, b, b, d ascending
  // and the key b, mid 2 (b) moves lo to 3, then mid 3 (d) moves hi to 3, and the result is
  // position 4, behind both b's.
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const int c = compareListTexts(model_->textCell(mid, sortKey_), keyText);
    // Descending order only turns the sign round; an equal text still counts as not after, so the
    // new item goes behind it.
    const bool after = sortOrder_ == 0 ? c > 0 : c < 0;
    if (after) hi = mid;
    else lo = mid + 1;
  }
  return lo + 1;
}

// A given position is used as it is, even with sorting on, and no resort follows. Without one, the
// item goes where the sort order puts it, or last in an unsorted list.
int QvListView::addItem(const QString& text, std::optional<int> position) {
  if (!position) return addItemWithCells(QStringList{text});
  checkItemPosition(*position, 1);
  model_->insertRow(*position - 1, QStringList{text});
  return *position;
}

int QvListView::addItemWithCells(const QStringList& texts) {
  // sortKey_ counts from 0, the item's own text. A row too short to have that cell is placed as if
  // the cell were empty.
  const int position =
      sorted_ ? sortedInsertPosition(sortKey_ < texts.size() ? texts[sortKey_] : QString()) : itemCount() + 1;
  model_->insertRow(position - 1, texts);
  return position;
}

QString QvListView::makeRowBlock(const QStringList& texts) {
  return QvRowStore::makeRow(static_cast<int>(texts.size()), [&](int i) { return QStringView(texts[i]); });
}

// Takes over the blocks' contents. A fill that delivers its rows in several batches has the list
// sorted after each of them when sorting is on.
int QvListView::appendRowBlocks(std::vector<QString>&& blocks) {
  // Counted before the move, as the vector's size cannot be relied on afterwards.
  const int added = static_cast<int>(blocks.size());
  model_->appendRowBlocks(std::move(blocks));
  if (sorted_ && added > 0) resort();
  return added;
}

void QvListView::removeItem(int position) {
  checkItemPosition(position);
  model_->removeRow(position - 1);
}

void QvListView::clearItems() { model_->clearRows(); }

QString QvListView::itemText(int position) const {
  checkItemPosition(position);
  return model_->text(position - 1, 0);
}

void QvListView::setItemText(int position, const QString& text) {
  checkItemPosition(position);
  model_->setCell(position - 1, 0, text);
}

QString QvListView::subItem(int position, int column) const {
  checkItemPosition(position);
  // Column 0 is the item's own text, so sub-items start at 1: with 3 headings the valid columns
  // are 1 and 2, and sub-item 1 stands under heading 2.
  if (column < 1 || column >= columnHeaderCount())
    throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("sub-item %1").arg(column));
  return model_->text(position - 1, column);
}

void QvListView::setSubItem(int position, int column, const QString& text) {
  checkItemPosition(position);
  if (column < 1 || column >= columnHeaderCount())
    throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("sub-item %1").arg(column));
  model_->setCell(position - 1, column, text);
}

QStringList QvListView::itemTexts(int position) const {
  checkItemPosition(position);
  return model_->rows().cells(position - 1);
}

// --- column headings -----------------------------------------------------------

int QvListView::columnHeaderCount() const { return static_cast<int>(widthsTwips_.size()); }

void QvListView::addColumnHeader(const QString& key, const QString& text) {
  const int column = columnHeaderCount();
  // The order matters: applyColumnPixelWidth reads the stored width, and the model must have added
  // the section before it can be sized.
  widthsTwips_.push_back(kDefaultColumnWidthTwips);
  keys_.push_back(key);
  model_->appendHeading(text);
  applyColumnPixelWidth(column);
}

void QvListView::removeColumnHeader(int position) {
  checkColumnPosition(position);
  const int removed = position - 1;
  widthsTwips_.erase(widthsTwips_.begin() + removed);
  keys_.erase(keys_.begin() + removed);
  // Both lists have already closed the gap, so a resize signal sent while the section goes must
  // not be stored under a column number that now means another column.
  settingWidth_ = true;
  model_->removeHeading(removed);
  settingWidth_ = false;
  // The columns behind the removed one have moved down by one, so their pixel widths and hidden
  // state are set again from their own twips.
  for (int c = removed; c < columnHeaderCount(); ++c) applyColumnPixelWidth(c);
}

void QvListView::clearColumnHeaders() {
  widthsTwips_.clear();
  keys_.clear();
  settingWidth_ = true;
  model_->clearHeadings();
  settingWidth_ = false;
}

QString QvListView::columnHeaderKey(int position) const {
  checkColumnPosition(position);
  return keys_[static_cast<std::size_t>(position - 1)];
}

QString QvListView::columnHeaderText(int position) const {
  checkColumnPosition(position);
  return model_->heading(position - 1);
}

void QvListView::setColumnHeaderText(int position, const QString& text) {
  checkColumnPosition(position);
  model_->setHeading(position - 1, text);
}

// Gives the twips as they were set, not a figure worked back from whole pixels: 1000 twips show as
// 67 pixels at 96 DPI but still read as 1000.
double QvListView::columnHeaderWidth(int position) const {
  checkColumnPosition(position);
  return widthsTwips_[static_cast<std::size_t>(position - 1)];
}

void QvListView::setColumnHeaderWidth(int position, double twips) {
  checkColumnPosition(position);
  widthsTwips_[static_cast<std::size_t>(position - 1)] = twips;
  applyColumnPixelWidth(position - 1);
}

void QvListView::applyColumnPixelWidth(int column) {
  // Noted for event(), which sets the widths again once the DPI differs from this.
  appliedDpiX_ = logicalDpiX();
  const double twips = widthsTwips_[static_cast<std::size_t>(column)];
  // Rounded to the nearest pixel: at 96 DPI, 7 twips make 0.47 pixels and become 0, which hides
  // the column just as a width of 0 or less does.
  const int pixels = static_cast<int>(std::lround(twips / twipsPerPixelX()));
  // The header sends sectionResized during these calls. Without the flag, onSectionResized would
  // store the rounded width, turning 1000 twips into 67 * 15 = 1005.
  settingWidth_ = true;
  // A width of 0 hides the column; it keeps its cells and its number.
  header()->setSectionHidden(column, pixels <= 0);
  if (pixels > 0) header()->resizeSection(column, pixels);
  settingWidth_ = false;
}

void QvListView::onSectionResized(int column, int, int newSize) {
  // A heading dragged by the user: take its new width over in twips.
  if (settingWidth_ || column < 0 || column >= columnHeaderCount() || header()->isSectionHidden(column)) return;
  // A drag to 80 pixels at 96 DPI is stored as 80 * 15 = 1200 twips.
  widthsTwips_[static_cast<std::size_t>(column)] = newSize * twipsPerPixelX();
}

// --- selection -------------------------------------------------------------------

int QvListView::selectedPosition() const {
  // Single selection leaves at most one row here; 0 is returned when there is none.
  const QModelIndexList selected = selectionModel()->selectedRows();
  return selected.isEmpty() ? 0 : positionOf(selected.first());
}

void QvListView::selectItem(int position) {
  // Looked up first, so a position out of range is an error even when there are no columns.
  const QModelIndex index = listItem(position);
  if (columnHeaderCount() == 0) {  // nothing to show a selection in
    clearSelection();
    return;
  }
  // One change of the selection: the rows selected before are let go and
  // this one taken, so a row that was the selected one already is not
  // unselected and selected again (which screen readers would announce).
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void QvListView::clearItemSelection() { clearSelection(); }

void QvListView::scrollItemIntoView(int position) { scrollTo(listItem(position)); }

// --- view settings -----------------------------------------------------------------

bool QvListView::hideColumnHeaders() const { return isHeaderHidden(); }

void QvListView::setHideColumnHeaders(bool hide) { setHeaderHidden(hide); }

// Turning sorting off leaves the rows in the order they have; the order of arrival is not brought
// back.
void QvListView::setSorted(bool sorted) {
  sorted_ = sorted;
  resort();
}

// Counts from 0, unlike heading positions. There is no check against the headings, so the key can
// be set before they are added.
void QvListView::setSortKey(int column) {
  if (column < 0) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("SortKey"));
  sortKey_ = column;
  resort();
}

// 0 is ascending and 1 is descending.
void QvListView::setSortOrder(int order) {
  if (order != 0 && order != 1) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("SortOrder"));
  sortOrder_ = order;
  resort();
}

// Does nothing while sorting is off, so the setters above can call it whatever the state.
void QvListView::resort() {
  if (!sorted_) return;
  model_->sortRows(sortKey_, sortOrder_ == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void QvListView::setGridLines(bool on) {
  gridLines_ = on;
  // The lines are painted in drawRow, so the rows must be painted again for the change to show.
  viewport()->update();
}

void QvListView::setAppearance(int appearance) {
  if (appearance != 0 && appearance != 1) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("Appearance"));
  appearance_ = appearance;
  applyFrame();
}

void QvListView::setBorderStyle(int style) {
  if (style != 0 && style != 1) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("BorderStyle"));
  borderStyle_ = style;
  applyFrame();
}

// Appearance 1 gives a sunken frame, where the border style only chooses a line width of 2 or 1.
// Appearance 0 gives a plain box for border style 1 and no frame for 0.
void QvListView::applyFrame() {
  if (appearance_ == 1) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWidth(borderStyle_ == 1 ? 2 : 1);
  } else if (borderStyle_ == 1) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
  } else {
    setFrameStyle(QFrame::NoFrame);
  }
}

void QvListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The row is painted first so that the lines lie on top of its cells.
  QTreeView::drawRow(painter, option, index);
  if (!gridLines_) return;
  painter->save();
  painter->setPen(palette().color(QPalette::Mid));
  const QRect r = option.rect;
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  for (int c = 0; c < header()->count(); ++c) {
    if (header()->isSectionHidden(c)) continue;
    // The line takes the section's last pixel: a column at 100 that is 50 wide gets it at x = 149.
    // The viewport position already allows for horizontal scrolling.
    const int x = header()->sectionViewportPosition(c) + header()->sectionSize(c) - 1;
    painter->drawLine(x, r.top(), x, r.bottom());
  }
  painter->restore();
}

// --- search --------------------------------------------------------------------------

int QvListView::findItem(const QString& text, int start, bool partial) const {
  // One past the last item is allowed, so a search carried on after a hit in the last item returns
  // 0 instead of failing.
  checkItemPosition(start, 1);
  const int count = itemCount();
  for (int i = start - 1; i < count; ++i) {
    const QStringView t = model_->textCell(i, 0);
    // A partial search cuts the cell to the length of text, so "ab" is compared with the "Ab" of
    // "Absent" and matches only at the start of a cell.
    if (SameTextIgnoringCase(partial ? t.left(text.size()) : t, text)) return i + 1;
  }
  return 0;
}

int QvListView::findInColumn(const QString& text, int column, int start, bool partial) const {
  checkItemPosition(start, 1);
  // Searches sub-items only; column 0 is an error here and is searched by findItem.
  if (column < 1 || column >= columnHeaderCount())
    throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("sub-item %1").arg(column));
  const int count = itemCount();
  for (int i = start - 1; i < count; ++i) {
    const QStringView cell = model_->textCell(i, column);
    const QStringView taken = partial ? cell.left(text.size()) : cell;
    if (SameTextIgnoringCase(taken, text)) return i + 1;
  }
  return 0;
}

}  // namespace velmora
