// The item model a QvListView shows: one level of rows over a QvRowStore,
// one column per heading. Cells are stored once, as text or as the value a
// fill read; the model hands their texts to the view as the view asks for
// them (display text of the rows being painted), so no per-row or per-cell
// object exists.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <vector>

#include "QvRowStore.h"

namespace velmora {

class QvListItemModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit QvListItemModel(QObject* parent = nullptr);

  // QAbstractItemModel
  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  const QvRowStore& rows() const { return rows_; }
  // The text a cell shows (see QvRowStore::text).
  QString text(int row, int column) const { return rows_.text(row, column); }
  // The text of a cell as a view, a value being written as text for good
  // (see QvRowStore::textCell); for searches and sorts.
  QStringView textCell(int row, int column) { return rows_.textCell(row, column); }
  // Room for `more` rows beyond those there.
  void reserveRows(qint64 more) { rows_.reserve(int(std::min<qint64>(rows_.rowCount() + more, INT_MAX))); }
  // Locale the values of the next fill are written with.
  void setValueLocale(const QLocale& locale) { rows_.setValueLocale(locale); }

  // Rows (all 0-based here). Each tells the views as Qt's models do.
  void insertRow(int at, const QStringList& cells);
  void setCell(int row, int column, const QString& text);
  void removeRow(int row);
  void clearRows();
  // Appends rows made by QvRowStore::makeRow, as one insertion (cheap for
  // the views).
  void appendRowBlocks(std::vector<QString>&& blocks);

  // Headings.
  void appendHeading(const QString& text);
  void removeHeading(int column);  // the cells to its right move one left
  void clearHeadings();
  QString heading(int column) const { return headings_[static_cast<std::size_t>(column)]; }
  void setHeading(int column, const QString& text);

  // Orders the rows by the text of a column in the list's collation
  // (stable: equal texts keep their order); selection and current row follow
  // their rows.
  void sortRows(int column, Qt::SortOrder order);

 private:
  QvRowStore rows_;
  std::vector<QString> headings_;
};

// The list's text order: the locale's collation, ignoring case.
int compareListTexts(QStringView a, QStringView b);

}  // namespace velmora
