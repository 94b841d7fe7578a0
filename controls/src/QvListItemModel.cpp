#include "QvListItemModel.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace velmora {

namespace {

const QCollator& listCollator() {
  static thread_local const QCollator collator = [] {
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
  }();
  return collator;
}

}  // namespace

int compareListTexts(QStringView a, QStringView b) { return listCollator().compare(a, b); }

QvListItemModel::QvListItemModel(QObject* parent) : QAbstractItemModel(parent) {}

QModelIndex QvListItemModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || row < 0 || column < 0 || row >= rows_.rowCount() || column >= columnCount()) return {};
  return createIndex(row, column);
}

QModelIndex QvListItemModel::parent(const QModelIndex&) const { return {}; }

int QvListItemModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.rowCount(); }

int QvListItemModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant QvListItemModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  return rows_.text(index.row(), index.column());
}

QVariant QvListItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
  return headings_[static_cast<std::size_t>(section)];
}

Qt::ItemFlags QvListItemModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// --- rows ----------------------------------------------------------------------

void QvListItemModel::insertRow(int at, const QStringList& cells) {
  beginInsertRows({}, at, at);
  rows_.insertRow(at, cells);
  endInsertRows();
}

void QvListItemModel::setCell(int row, int column, const QString& text) {
  rows_.setCell(row, column, text);
  if (column < columnCount()) {
    const QModelIndex i = createIndex(row, column);
    emit dataChanged(i, i, {Qt::DisplayRole});
  }
}

void QvListItemModel::removeRow(int row) {
  beginRemoveRows({}, row, row);
  rows_.removeRow(row);
  endRemoveRows();
}

void QvListItemModel::clearRows() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void QvListItemModel::appendRowBlocks(std::vector<QString>&& blocks) {
  if (blocks.empty()) return;
  const int first = rows_.rowCount();
  beginInsertRows({}, first, first + static_cast<int>(blocks.size()) - 1);
  rows_.appendBlocks(std::move(blocks));
  endInsertRows();
}

// --- headings --------------------------------------------------------------------

void QvListItemModel::appendHeading(const QString& text) {
  const int column = columnCount();
  beginInsertColumns({}, column, column);
  headings_.push_back(text);
  endInsertColumns();
}

void QvListItemModel::removeHeading(int column) {
  beginRemoveColumns({}, column, column);
  headings_.erase(headings_.begin() + column);
  rows_.removeColumn(column);
  endRemoveColumns();
}

void QvListItemModel::clearHeadings() {
  if (headings_.empty()) return;
  beginRemoveColumns({}, 0, columnCount() - 1);
  headings_.clear();
  endRemoveColumns();
}

void QvListItemModel::setHeading(int column, const QString& text) {
  headings_[static_cast<std::size_t>(column)] = text;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

// --- sorting -----------------------------------------------------------------------

void QvListItemModel::sortRows(int column, Qt::SortOrder order) {
  const int count = rows_.rowCount();
  if (count < 2) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Sort keys of the collation order exactly as its comparison does; taken
  // once per row, they make each comparison a plain byte comparison.
  const QCollator& collator = listCollator();
  std::vector<QCollatorSortKey> keys;
  keys.reserve(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) keys.push_back(collator.sortKey(rows_.textCell(r, column).toString()));
  std::vector<int> sorted(static_cast<std::size_t>(count));
  std::iota(sorted.begin(), sorted.end(), 0);
  std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
    const int c = keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
  });
  keys.clear();
  // Persistent indexes (selection, current row) move with their rows.
  std::vector<int> newRowOf(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) newRowOf[static_cast<std::size_t>(sorted[static_cast<std::size_t>(i)])] = i;
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& i : from) to << createIndex(newRowOf[static_cast<std::size_t>(i.row())], i.column());
  rows_.reorder(sorted);
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace velmora
