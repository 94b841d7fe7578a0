#include "QvMultiColumn/QvListView.h"

#include <QCollator>
#include <QHeaderView>
#include <QPainter>

#include <cmath>

#include "QvMultiColumn/QvError.h"

namespace velmora {

namespace {

// Text order of the list: the locale's collation, ignoring case.
int compareTexts(const QString& a, const QString& b) {
  static thread_local QCollator collator = [] {
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator.compare(a, b);
}

// An item that sorts by the text of the sort column in the list's collation.
class QvListItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& other) const override {
    const auto* view = qobject_cast<const QvListView*>(treeWidget());
    const int column = view ? view->sortKey() : 0;
    return compareTexts(text(column), other.text(column)) < 0;
  }
};

}  // namespace

QvListView::QvListView(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setIndentation(0);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  header()->setMinimumSectionSize(1);
  header()->setSortIndicatorShown(false);
  setColumnCount(0);
  setHeaderHidden(true);
  connect(header(), &QHeaderView::sectionResized, this, &QvListView::onSectionResized);
  applyFrame();
}

QvListView::~QvListView() = default;

double QvListView::twipsPerPixelX() const { return 1440.0 / logicalDpiX(); }
double QvListView::twipsPerPixelY() const { return 1440.0 / logicalDpiY(); }

// --- items -------------------------------------------------------------------

void QvListView::checkItemPosition(int position, int allowedExtra) const {
  if (position < 1 || position > itemCount() + allowedExtra)
    throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("item %1").arg(position));
}

void QvListView::checkColumnPosition(int position) const {
  if (position < 1 || position > columnHeaderCount())
    throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("column heading %1").arg(position));
}

int QvListView::itemCount() const { return topLevelItemCount(); }

QTreeWidgetItem* QvListView::listItem(int position) const {
  checkItemPosition(position);
  return topLevelItem(position - 1);
}

int QvListView::positionOf(const QTreeWidgetItem* item) const {
  if (!item || item->treeWidget() != this) return 0;
  return indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) + 1;
}

int QvListView::sortedInsertPosition(const QString& keyText) const {
  // Binary search for the first item that sorts after keyText (stable: equal
  // texts keep their order of arrival).
  int lo = 0, hi = itemCount();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const int c = compareTexts(topLevelItem(mid)->text(sortKey_), keyText);
    const bool after = sortOrder_ == 0 ? c > 0 : c < 0;
    if (after) hi = mid;
    else lo = mid + 1;
  }
  return lo + 1;
}

int QvListView::addItem(const QString& text, std::optional<int> position) {
  if (position) checkItemPosition(*position, 1);
  return position ? (insertTopLevelItem(*position - 1, new QvListItem(QStringList{text})), *position)
                  : addItemWithCells(QStringList{text});
}

int QvListView::addItemWithCells(const QStringList& texts) {
  auto* item = new QvListItem(texts);
  if (sorted_) {
    const int position = sortedInsertPosition(item->text(sortKey_));
    insertTopLevelItem(position - 1, item);
    return position;
  }
  addTopLevelItem(item);
  return itemCount();
}

void QvListView::removeItem(int position) { delete listItem(position); }

void QvListView::clearItems() { clear(); }

QString QvListView::itemText(int position) const { return listItem(position)->text(0); }

void QvListView::setItemText(int position, const QString& text) { listItem(position)->setText(0, text); }

QString QvListView::subItem(int position, int column) const {
  QTreeWidgetItem* item = listItem(position);
  if (column < 1 || column >= columnHeaderCount())
    throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("sub-item %1").arg(column));
  return item->text(column);
}

void QvListView::setSubItem(int position, int column, const QString& text) {
  QTreeWidgetItem* item = listItem(position);
  if (column < 1 || column >= columnHeaderCount())
    throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("sub-item %1").arg(column));
  item->setText(column, text);
}

// --- column headings -----------------------------------------------------------

int QvListView::columnHeaderCount() const { return static_cast<int>(widthsTwips_.size()); }

void QvListView::addColumnHeader(const QString& key, const QString& text) {
  const int column = columnHeaderCount();
  widthsTwips_.push_back(kDefaultColumnWidthTwips);
  keys_.push_back(key);
  setColumnCount(column + 1);
  // An explicit (possibly empty) text, so the heading never shows a number.
  headerItem()->setText(column, text);
  applyColumnPixelWidth(column);
}

void QvListView::removeColumnHeader(int position) {
  checkColumnPosition(position);
  const int count = columnHeaderCount();
  const int removed = position - 1;
  if (removed < count - 1) {
    for (int i = 0; i < itemCount(); ++i) {
      QTreeWidgetItem* item = topLevelItem(i);
      for (int c = removed; c < count - 1; ++c) item->setText(c, item->text(c + 1));
      item->setText(count - 1, QString());
    }
    for (int c = removed; c < count - 1; ++c) headerItem()->setText(c, headerItem()->text(c + 1));
  }
  widthsTwips_.erase(widthsTwips_.begin() + removed);
  keys_.erase(keys_.begin() + removed);
  setColumnCount(count - 1);
  for (int c = removed; c < count - 1; ++c) applyColumnPixelWidth(c);
}

void QvListView::clearColumnHeaders() {
  widthsTwips_.clear();
  keys_.clear();
  setColumnCount(0);
}

QString QvListView::columnHeaderKey(int position) const {
  checkColumnPosition(position);
  return keys_[static_cast<std::size_t>(position - 1)];
}

QString QvListView::columnHeaderText(int position) const {
  checkColumnPosition(position);
  return headerItem()->text(position - 1);
}

void QvListView::setColumnHeaderText(int position, const QString& text) {
  checkColumnPosition(position);
  headerItem()->setText(position - 1, text);
}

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
  const double twips = widthsTwips_[static_cast<std::size_t>(column)];
  const int pixels = static_cast<int>(std::lround(twips / twipsPerPixelX()));
  settingWidth_ = true;
  // A width of 0 hides the column; it keeps its cells and its number.
  header()->setSectionHidden(column, pixels <= 0);
  if (pixels > 0) header()->resizeSection(column, pixels);
  settingWidth_ = false;
}

void QvListView::onSectionResized(int column, int, int newSize) {
  // A heading dragged by the user: take its new width over in twips.
  if (settingWidth_ || column < 0 || column >= columnHeaderCount() || header()->isSectionHidden(column)) return;
  widthsTwips_[static_cast<std::size_t>(column)] = newSize * twipsPerPixelX();
}

// --- selection -------------------------------------------------------------------

int QvListView::selectedPosition() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? 0 : positionOf(selected.first());
}

void QvListView::selectItem(int position) {
  QTreeWidgetItem* item = listItem(position);
  clearSelection();
  setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void QvListView::clearItemSelection() { clearSelection(); }

void QvListView::scrollItemIntoView(int position) { scrollToItem(listItem(position)); }

// --- view settings -----------------------------------------------------------------

bool QvListView::hideColumnHeaders() const { return isHeaderHidden(); }

void QvListView::setHideColumnHeaders(bool hide) { setHeaderHidden(hide); }

void QvListView::setSorted(bool sorted) {
  sorted_ = sorted;
  resort();
}

void QvListView::setSortKey(int column) {
  if (column < 0) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("SortKey"));
  sortKey_ = column;
  resort();
}

void QvListView::setSortOrder(int order) {
  if (order != 0 && order != 1) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("SortOrder"));
  sortOrder_ = order;
  resort();
}

void QvListView::resort() {
  if (!sorted_) return;
  sortItems(sortKey_, sortOrder_ == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void QvListView::setGridLines(bool on) {
  gridLines_ = on;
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
  QTreeWidget::drawRow(painter, option, index);
  if (!gridLines_) return;
  painter->save();
  painter->setPen(palette().color(QPalette::Mid));
  const QRect r = option.rect;
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  for (int c = 0; c < header()->count(); ++c) {
    if (header()->isSectionHidden(c)) continue;
    const int x = header()->sectionViewportPosition(c) + header()->sectionSize(c) - 1;
    painter->drawLine(x, r.top(), x, r.bottom());
  }
  painter->restore();
}

// --- search --------------------------------------------------------------------------

int QvListView::findItem(const QString& text, int start, bool partial) const {
  checkItemPosition(start, 1);
  const int count = itemCount();
  for (int i = start - 1; i < count; ++i) {
    const QString t = topLevelItem(i)->text(0);
    const bool match = partial ? t.startsWith(text, Qt::CaseInsensitive)
                               : t.compare(text, Qt::CaseInsensitive) == 0;
    if (match) return i + 1;
  }
  return 0;
}

}  // namespace velmora
