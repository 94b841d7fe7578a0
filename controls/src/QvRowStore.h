// The rows of a list, held once and compactly: each row is one block of
// UTF-16 text holding its cells one after another, each cell preceded by its
// length. A row costs one allocation whatever its number of cells, and cells
// are read as views into the block, without copying.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace velmora {

class QvRowStore {
 public:
  int rowCount() const { return static_cast<int>(rows_.size()); }
  // Cell `column` (from 0) of a row (from 0); a cell never written is empty.
  // The view is valid until the row changes.
  QStringView cell(int row, int column) const;
  // Number of cells a row holds (those after it read as empty).
  int storedCells(int row) const;
  QStringList cells(int row) const;

  // Inserts a row with the cells given (the others empty) before row `at`.
  void insertRow(int at, const QStringList& cells);
  void appendRow(const QStringList& cells) { insertRow(rowCount(), cells); }
  // A row block built from `count` cells read by `cellAt(i)`, for
  // appendBlocks.
  template <typename CellAt>
  static QString makeRow(int count, CellAt&& cellAt);
  // Appends rows made by makeRow.
  void appendBlocks(std::vector<QString>&& blocks);
  void setCell(int row, int column, QStringView text);
  void removeRow(int row);
  // Removes cell `column` from every row; the cells after it move one left.
  void removeColumn(int column);
  void clear();
  void reserve(int rows) { rows_.reserve(static_cast<std::size_t>(rows)); }
  // Puts the rows in the order given: new row i is old row order[i].
  void reorder(const std::vector<int>& order);

 private:
  static void appendCell(QString& block, QStringView text);
  // Code units that hold the length of a cell of n units.
  static qsizetype lengthUnits(qsizetype n) { return n < 0xFFFF ? 1 : 3; }
  // Start of the length of cell `column` in a block, or -1 past its end.
  static qsizetype cellStart(const QString& block, int column);
  static qsizetype readLength(const QString& block, qsizetype& at);

  std::vector<QString> rows_;
};

template <typename CellAt>
QString QvRowStore::makeRow(int count, CellAt&& cellAt) {
  // Sized once: the block is allocated exactly, with no growing.
  qsizetype size = 0;
  for (int i = 0; i < count; ++i) size += lengthUnits(cellAt(i).size()) + cellAt(i).size();
  QString block;
  block.reserve(size);
  for (int i = 0; i < count; ++i) appendCell(block, cellAt(i));
  return block;
}

}  // namespace velmora
