#include "QvMultiColumn/QvListModel.h"

#include <QStringList>

#include <cmath>
#include <vector>

#include "QvMultiColumn/QvColumnWidths.h"
#include "QvMultiColumn/QvError.h"

namespace velmora {

QvListModelHost::~QvListModelHost() = default;

QvListModel::QvListModel(QvListView& view, QvListModelHost& host) : view_(view), host_(host) {
  view_.setHideColumnHeaders(hideHeadings_);
}

int QvListModel::itemOf(int row) const {
  if (row < 0 || row >= view_.itemCount())
    throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("row %1").arg(row));
  return row + 1;
}

int QvListModel::resolveRow(int row) const { return row < 0 ? ListIndex() : row; }

// --- columns -----------------------------------------------------------------

int QvListModel::ColumnCount() const { return view_.columnHeaderCount(); }

void QvListModel::setColumnCount(int count) {
  if (count < 0) throwQvError(qverr::kInvalidPropertyValue, QStringLiteral("ColumnCount"));
  if (count == 0) count = sourceFieldCount_;
  if (count < ColumnCount()) {
    while (ColumnCount() > count) view_.removeColumnHeader(ColumnCount());
    host_.listColumnsRemoved();
  } else {
    while (ColumnCount() < count) view_.addColumnHeader(QString(), QString());
    requeryPending_ = true;
  }
  notify(QStringLiteral("ColumnCount"));
}

void QvListModel::setColumnHeads(bool on) {
  columnHeads_ = on;
  setHideHeadings(!on);
  notify(QStringLiteral("ColumnHeads"));
}

void QvListModel::setHideHeadings(bool hide) {
  hideHeadings_ = hide;
  view_.setHideColumnHeaders(hide);
}

void QvListModel::setColumnWidths(const QString& widths) {
  columnWidths_ = widths;
  ApplyColumnWidths();
  notify(QStringLiteral("ColumnWidths"));
}

void QvListModel::ApplyColumnWidths() {
  const int count = ColumnCount();
  if (!columnWidths_.isEmpty()) {
    const QStringList entries = columnWidths_.split(u';');
    for (int k = 1; k <= count && k <= entries.size(); ++k) {
      const QString& entry = entries[k - 1];
      const std::int16_t w = narrowTo16(ParseWidthTwips(entry), QStringLiteral("column width '%1'").arg(entry));
      view_.setColumnHeaderWidth(k, entry.isEmpty() || w < 0 ? 1440.0 : double(w));
    }
    return;
  }
  const std::optional<double> total = host_.equalSplitTotalTwips();
  if (!total) return;
  if (count == 0) throwQvError(qverr::kDivisionByZero, QStringLiteral("no columns to share the width"));
  const double each = std::nearbyint(*total / count);
  for (int k = 1; k <= count; ++k) view_.setColumnHeaderWidth(k, each);
}

// --- rows and cells ----------------------------------------------------------------

void QvListModel::setRowValueList(const QString& values) {
  rowValueList_ = values;
  view_.clearItems();
  const QStringList parts = values.isEmpty() ? QStringList() : values.split(u';');
  int r = columnHeads_ ? -1 : 0;
  int c = 0;
  // The rows are gathered and added to the list view in one step, which is
  // much cheaper than writing cells into shown rows; each cell still
  // notifies "Column" as a cell assignment does. A failure part-way adds
  // what was gathered before it.
  std::vector<QString> blocks;
  QStringList row;
  auto endRow = [&] {
    if (row.isEmpty()) return;
    blocks.push_back(QvListView::makeRowBlock(row));
    for (qsizetype i = 1; i < row.size(); ++i) notify(QStringLiteral("Column"));
    row.clear();
  };
  try {
    for (const QString& v : parts) {
      if (r == -1) {
        view_.setColumnHeaderText(c + 1, v);
      } else if (c > 0) {
        if (c >= ColumnCount()) throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("sub-item %1").arg(c));
        row << v;
      } else {
        endRow();
        row << v;
      }
      if (c + 1 == ColumnCount()) {
        ++r;
        c = 0;
      } else {
        ++c;
      }
    }
  } catch (...) {
    endRow();
    view_.appendRowBlocks(std::move(blocks));
    throw;
  }
  endRow();
  // Added in one step and, while sorted, ordered by the sort column now
  // that their cells are there.
  view_.appendRowBlocks(std::move(blocks));
  notify(QStringLiteral("RowValueList"));
}

QString QvListModel::List(int row, int col) const {
  row = resolveRow(row);
  if (row < 0) return QString();
  const int item = itemOf(row);
  if (col == 0) return view_.itemText(item);
  return view_.subItem(item, col);
}

void QvListModel::setList(int row, int col, const QString& text) {
  row = resolveRow(row);
  if (row < 0) return;
  const int item = itemOf(row);
  if (col == 0) view_.setItemText(item, text);
  else view_.setSubItem(item, col, text);
  notify(QStringLiteral("Column"));
}

int QvListModel::ListCount() const { return view_.itemCount(); }

int QvListModel::ListIndex() const { return view_.selectedPosition() - 1; }

QString QvListModel::ItemData(int row) const {
  if (boundColumn_ >= 0) return List(row, boundColumn_);
  row = resolveRow(row);
  if (row < 0) return QString();
  itemOf(row);
  return QString::number(row);
}

void QvListModel::setBoundColumn(std::int16_t column) {
  boundColumn_ = column;
  notify(QStringLiteral("BoundColumn"));
}

int QvListModel::AddItem(const QString& text, std::optional<int> index) { return view_.addItem(text, index) - 1; }

int QvListModel::AddItemFromVariant(const QString& text, const QVariant& index) {
  std::optional<int> position;
  if (index.isValid() && !index.isNull()) {
    bool ok = false;
    position = index.toInt(&ok);
    if (!ok) throwQvError(qverr::kTypeMismatch, QStringLiteral("AddItem Index"));
  }
  return AddItem(text, position);
}

void QvListModel::RemoveItem(int row) { view_.removeItem(itemOf(row)); }

void QvListModel::Clear() { view_.clearItems(); }

// --- search ----------------------------------------------------------------------

int QvListModel::FindItem(const QString& str, std::int16_t col, std::int16_t startRow, bool partial) const {
  const int count = ListCount();
  if (startRow >= count) return -1;
  if (col == 0) return view_.findItem(str, startRow + 1, partial) - 1;
  itemOf(startRow);
  // The cells are compared where they are stored, without copying them.
  return view_.findInColumn(str, col, startRow + 1, partial) - 1;
}

int QvListModel::FindRow(const QString& str, int col) const {
  return FindItem(str, narrowTo16(col, QStringLiteral("column")), 0, false);
}

// --- sorting and grid lines --------------------------------------------------------

bool QvListModel::Sorted() const { return view_.sorted(); }

void QvListModel::setSorted(bool on) {
  view_.setSorted(on);
  notify(QStringLiteral("Sorted"));
}

std::int16_t QvListModel::SortKey() const { return static_cast<std::int16_t>(view_.sortKey()); }

void QvListModel::setSortKey(std::int16_t column) {
  view_.setSortKey(column);
  notify(QStringLiteral("SortKey"));
}

int QvListModel::SortOrder() const { return view_.sortOrder(); }

void QvListModel::setSortOrder(int order) {
  view_.setSortOrder(order);
  notify(QStringLiteral("SortOrder"));
}

bool QvListModel::GridLines() const { return view_.gridLines(); }

void QvListModel::setGridLines(bool on) {
  view_.setGridLines(on);
  notify(QStringLiteral("GridLines"));
}

// --- selection -----------------------------------------------------------------------

void QvListModel::ClearSelection() { view_.clearItemSelection(); }

void QvListModel::SelectRow(int row) {
  const int item = itemOf(row);
  view_.selectItem(item);
  if (host_.scrollsSelectionIntoView()) view_.scrollItemIntoView(item);
}

void QvListModel::SelectRowAndNotify(int row) {
  SelectRow(row);
  host_.listRowClicked();
}

}  // namespace velmora
