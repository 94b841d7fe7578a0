#include "QvRowStore.h"

#include <limits>

namespace velmora {

namespace {
// Lengths below this take one code unit; longer cells take an escape unit
// and two more for a 32-bit length.
constexpr char16_t kLongLength = 0xFFFF;
}  // namespace

void QvRowStore::appendCell(QString& block, QStringView text) {
  const qsizetype n = text.size();
  if (n < kLongLength) {
    block += QChar(char16_t(n));
  } else {
    const auto n32 = static_cast<std::uint32_t>(n);
    block += QChar(kLongLength);
    block += QChar(char16_t(n32 >> 16));
    block += QChar(char16_t(n32 & 0xFFFF));
  }
  block += text;
}

qsizetype QvRowStore::readLength(const QString& block, qsizetype& at) {
  const char16_t first = block.at(at++).unicode();
  if (first != kLongLength) return first;
  const std::uint32_t high = block.at(at).unicode(), low = block.at(at + 1).unicode();
  at += 2;
  return qsizetype((high << 16) | low);
}

qsizetype QvRowStore::cellStart(const QString& block, int column) {
  qsizetype at = 0;
  for (int c = 0; c < column; ++c) {
    if (at >= block.size()) return -1;
    at += readLength(block, at);
  }
  return at < block.size() ? at : -1;
}

QStringView QvRowStore::cell(int row, int column) const {
  const QString& block = rows_[static_cast<std::size_t>(row)];
  qsizetype at = cellStart(block, column);
  if (at < 0) return {};
  const qsizetype n = readLength(block, at);
  return QStringView(block).mid(at, n);
}

int QvRowStore::storedCells(int row) const {
  const QString& block = rows_[static_cast<std::size_t>(row)];
  int cells = 0;
  for (qsizetype at = 0; at < block.size(); ++cells) at += readLength(block, at);
  return cells;
}

QStringList QvRowStore::cells(int row) const {
  QStringList out;
  const int n = storedCells(row);
  out.reserve(n);
  for (int c = 0; c < n; ++c) out << cell(row, c).toString();
  return out;
}

void QvRowStore::insertRow(int at, const QStringList& cells) {
  QString block;
  qsizetype size = 0;
  for (const QString& c : cells) size += lengthUnits(c.size()) + c.size();
  block.reserve(size);
  for (const QString& c : cells) appendCell(block, c);
  rows_.insert(rows_.begin() + at, std::move(block));
}

void QvRowStore::setCell(int row, int column, QStringView text) {
  QString& block = rows_[static_cast<std::size_t>(row)];
  QString rebuilt;
  rebuilt.reserve(block.size() + text.size() + 1);
  const int stored = storedCells(row);
  const int count = std::max(stored, column + 1);
  for (int c = 0; c < count; ++c) appendCell(rebuilt, c == column ? text : cell(row, c));
  block = std::move(rebuilt);
}

void QvRowStore::appendBlocks(std::vector<QString>&& blocks) {
  // No exact reserve here: batches arrive one after another, and the
  // vector's own doubling keeps their appending linear.
  for (QString& b : blocks) rows_.push_back(std::move(b));
}

void QvRowStore::removeRow(int row) { rows_.erase(rows_.begin() + row); }

void QvRowStore::removeColumn(int column) {
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const int row = static_cast<int>(r);
    const int stored = storedCells(row);
    if (column >= stored) continue;
    QString rebuilt;
    rebuilt.reserve(rows_[r].size());
    for (int c = 0; c < stored; ++c)
      if (c != column) appendCell(rebuilt, cell(row, c));
    rows_[r] = std::move(rebuilt);
  }
}

void QvRowStore::clear() { std::vector<QString>().swap(rows_); }

void QvRowStore::reorder(const std::vector<int>& order) {
  std::vector<QString> sorted;
  sorted.reserve(rows_.size());
  for (int from : order) sorted.push_back(std::move(rows_[static_cast<std::size_t>(from)]));
  rows_ = std::move(sorted);
}

}  // namespace velmora
