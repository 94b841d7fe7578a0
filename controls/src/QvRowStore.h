// The rows of a list, held once and compactly: each row is one block of
// UTF-16 code units holding its cells one after another. A cell is either a
// text, preceded by its length, or a value a fill read (an integer, a
// floating-point number, a date, a date and time, a time of day), kept as
// the value itself and written as text only when someone asks for its text.
// A row costs one allocation whatever its number of cells; text cells are
// read as views into the block, without copying.
//
// Values are written with the locale the store was given (setValueLocale),
// exactly as FormatFieldValue writes them.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTime>

#include <vector>

namespace velmora {

// Builds one row block cell after cell; reused from row to row, so a fill
// allocates nothing but the blocks it keeps.
class QvRowBuilder {
 public:
  void clear() {
    units_.truncate(0);
    cells_ = 0;
  }
  int cellCount() const { return cells_; }
  void addText(QStringView text);
  void addInteger(qint64 value);
  void addNumber(double value);
  void addDate(QDate date);                 // a valid date
  void addDateTime(QDate date, QTime time);  // a valid date and time
  void addTime(QTime time);                 // a valid time
  // The block of the cells added so far, allocated to its exact size.
  QString block() const { return QString(units_.constData(), units_.size()); }

 private:
  void addValue(char16_t tag, quint64 bits, int units);
  QString units_;
  int cells_ = 0;
};

class QvRowStore {
 public:
  int rowCount() const { return static_cast<int>(rows_.size()); }
  // Text of cell `column` (from 0) of a row (from 0), written now when the
  // cell holds a value; a cell never written is empty.
  QString text(int row, int column) const;
  // The text of a text cell as a view into its row (valid until the row
  // changes); empty for a cell that holds a value (see textCell).
  QStringView cell(int row, int column) const;
  // The text of any cell as a view: a cell holding a value is written as
  // text and kept that way, so searches and sorts write each value once.
  QStringView textCell(int row, int column);
  // Number of cells a row holds (those after it read as empty).
  int storedCells(int row) const;
  QStringList cells(int row) const;

  // Locale values are written with (the fill's).
  void setValueLocale(const QLocale& locale) { locale_ = locale; }

  // Inserts a row with the cells given (the others empty) before row `at`.
  void insertRow(int at, const QStringList& cells);
  void appendRow(const QStringList& cells) { insertRow(rowCount(), cells); }
  // A row block of text cells built from `count` cells read by `cellAt(i)`,
  // for appendBlocks.
  template <typename CellAt>
  static QString makeRow(int count, CellAt&& cellAt);
  // Appends rows made by makeRow or QvRowBuilder.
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
  friend class QvRowBuilder;
  static void appendCell(QString& block, QStringView text);
  // Code units that hold the length of a text cell of n units.
  static qsizetype lengthUnits(qsizetype n);
  QString valueText(const QString& block, qsizetype at) const;
  // Rebuilds a row with cell `column` replaced by the units given.
  void replaceCell(int row, int column, QStringView units);

  std::vector<QString> rows_;
  QLocale locale_;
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
