/*
 * Encodes list rows as flat blocks of UTF-16 units and reads them back. QvRowBuilder and
 * appendCell write cells, each opening with a header unit that gives its text length or its value
 * type; cellUnits turns that header into the cell's size, and the walks over a block depend on it.
 * Cells have no index, so reaching a column means stepping over those before it. Values stay
 * binary until text() formats them for the caller or textCell() rewrites the cell as text in
 * place.
 */
#include "QvRowStore.h"

#include <QVariant>

#include <algorithm>
#include <cstring>

#include "QvMultiColumn/QvFieldFormat.h"

namespace velmora {

namespace {

// A cell starts with one header unit. Below kFirstTag it is the length of
// the text that follows; kLongText is followed by a 32-bit length (two
// units) and the text; the tags between hold a value of 2 or 4 units.
constexpr char16_t kFirstTag = 0xFFF0;
constexpr char16_t kInteger = 0xFFF0;   // qint64, 4 units
constexpr char16_t kNumber = 0xFFF1;    // double, 4 units
constexpr char16_t kDate = 0xFFF2;      // Julian day, 4 units
constexpr char16_t kDateTime = 0xFFF3;  // Julian day, 4 units; milliseconds of the day, 2 units
constexpr char16_t kTime = 0xFFF4;      // milliseconds of the day, 2 units
constexpr char16_t kLongText = 0xFFFF;

// Units the cell starting at `at` takes, its header included. (Functions of
// this file only, so that the walks over cells inline them.)
inline qsizetype cellUnits(const QChar* d, qsizetype at) {
  const char16_t h = d[at].unicode();
  if (h < kFirstTag) return 1 + h;
  switch (h) {
    case kInteger:
    case kNumber:
    case kDate: return 5;
    case kDateTime: return 7;
    case kTime: return 3;
    default: {
      // The long length is stored high unit first, the opposite of value cells, whose low unit
      // comes first.
      const std::uint32_t high = d[at + 1].unicode(), low = d[at + 2].unicode();
      return 3 + qsizetype((high << 16) | low);
    }
  }
}
inline qsizetype cellUnits(const QString& block, qsizetype at) { return cellUnits(block.constData(), at); }

// Where a text cell's text starts and how long it is; false for a value.
inline bool textSpan(const QString& block, qsizetype at, qsizetype& start, qsizetype& length) {
  const QChar* d = block.constData();
  const char16_t h = d[at].unicode();
  if (h < kFirstTag) {
    start = at + 1;
    length = h;
    return true;
  }
  if (h != kLongText) return false;
  start = at + 3;
  // A long text cell has three units ahead of its text: the header and two for the length.
  length = cellUnits(d, at) - 3;
  return true;
}

// Start of cell `column` in a block, or -1 past its end.
inline qsizetype cellStart(const QString& block, int column) {
  const QChar* d = block.constData();
  const qsizetype size = block.size();
  qsizetype at = 0;
  // Steps from header to header, so the cost grows with the column number; a row with fewer cells
  // ends the walk with -1.
  for (int c = 0; c < column; ++c) {
    if (at >= size) return -1;
    at += cellUnits(d, at);
  }
  return at < size ? at : -1;
}

// Reverses addValue: the lowest 16 bits are in d[0], so the loop starts from the last unit.
quint64 readBits(const QChar* d, int units) {
  quint64 bits = 0;
  for (int i = units - 1; i >= 0; --i) bits = (bits << 16) | d[i].unicode();
  return bits;
}

}  // namespace

// --- building rows -------------------------------------------------------------------

void QvRowBuilder::addText(QStringView text) {
  QvRowStore::appendCell(units_, text);
  ++cells_;
}

void QvRowBuilder::addValue(char16_t tag, quint64 bits, int units) {
  // Room for the tag and at most four value units; a larger `units` would overrun the array.
  QChar v[5];
  v[0] = QChar(tag);
  for (int i = 1; i <= units; ++i, bits >>= 16) v[i] = QChar(char16_t(bits & 0xFFFF));
  units_.append(v, units + 1);
  ++cells_;
}

void QvRowBuilder::addInteger(qint64 value) { addValue(kInteger, quint64(value), 4); }

void QvRowBuilder::addNumber(double value) {
  quint64 bits;
  // The bit pattern is copied, not converted, so valueText gets back exactly the same double.
  std::memcpy(&bits, &value, sizeof bits);
  addValue(kNumber, bits, 4);
}

void QvRowBuilder::addDate(QDate date) { addValue(kDate, quint64(date.toJulianDay()), 4); }

void QvRowBuilder::addDateTime(QDate date, QTime time) {
  addValue(kDateTime, quint64(date.toJulianDay()), 4);  // the time follows in the same cell
  // The two time units are appended directly, not through addValue, so date and time count as one
  // cell. Their low-first order is what readBits expects.
  const auto ms = quint32(time.msecsSinceStartOfDay());
  const QChar t[2] = {QChar(char16_t(ms & 0xFFFF)), QChar(char16_t(ms >> 16))};
  units_.append(t, 2);
}

void QvRowBuilder::addTime(QTime time) { addValue(kTime, quint32(time.msecsSinceStartOfDay()), 2); }

// --- reading cells -------------------------------------------------------------------

qsizetype QvRowStore::lengthUnits(qsizetype n) { return n < kFirstTag ? 1 : 3; }

// "abc" becomes four units: 3, a, b, c. A text of 65520 units no longer fits below the tags, so it
// is written as 0xFFFF, 0x0000, 0xFFF0 and then the text.
void QvRowStore::appendCell(QString& block, QStringView text) {
  const qsizetype n = text.size();
  if (n < kFirstTag) {
    block += QChar(char16_t(n));
  } else {
    const auto n32 = static_cast<std::uint32_t>(n);
    block += QChar(kLongText);
    block += QChar(char16_t(n32 >> 16));
    block += QChar(char16_t(n32 & 0xFFFF));
  }
  block += text;
}




// Expects `at` to be the start of a value cell; d points just past its header. Any other header
// gives an empty string.
QString QvRowStore::valueText(const QString& block, qsizetype at) const {
  const QChar* d = block.constData() + at + 1;
  switch (block.at(at).unicode()) {
    case kInteger: return QString::number(qint64(readBits(d, 4)));
    case kNumber: {
      const quint64 bits = readBits(d, 4);
      double value;
      std::memcpy(&value, &bits, sizeof value);
      // Written as the fill's formatting writes a number value.
      return FormatFieldValue(QVariant(value), locale_);
    }
    case kDate: return FormatDateValue(QvDateValue{QDate::fromJulianDay(qint64(readBits(d, 4))), QTime(0, 0)}, locale_);
    case kDateTime:
      // The day fills units 0 to 3 after the header and the milliseconds units 4 and 5, matching
      // addDateTime.
      return FormatDateValue(QvDateValue{QDate::fromJulianDay(qint64(readBits(d, 4))),
                                         QTime::fromMSecsSinceStartOfDay(int(readBits(d + 4, 2)))},
                             locale_);
    case kTime: return FormatDateValue(QvDateValue{std::nullopt, QTime::fromMSecsSinceStartOfDay(int(readBits(d, 2)))}, locale_);
  }
  return QString();
}

QStringView QvRowStore::cell(int row, int column) const {
  const QString& block = rows_[static_cast<std::size_t>(row)];
  const qsizetype at = cellStart(block, column);
  qsizetype start = 0, length = 0;
  // A missing cell and a value cell both give an empty view, so the caller cannot tell them apart
  // here.
  if (at < 0 || !textSpan(block, at, start, length)) return {};
  return QStringView(block).mid(start, length);
}

QString QvRowStore::text(int row, int column) const {
  const QString& block = rows_[static_cast<std::size_t>(row)];
  const qsizetype at = cellStart(block, column);
  if (at < 0) return QString();
  qsizetype start = 0, length = 0;
  if (textSpan(block, at, start, length)) return QStringView(block).mid(start, length).toString();
  return valueText(block, at);
}

// Not const, because a value cell is replaced by its text on first use. That rebuilds the row's
// block, so views taken earlier into the same row become invalid.
QStringView QvRowStore::textCell(int row, int column) {
  const QString& block = rows_[static_cast<std::size_t>(row)];
  const qsizetype at = cellStart(block, column);
  if (at < 0) return {};
  qsizetype start = 0, length = 0;
  if (!textSpan(block, at, start, length)) {
    const QString written = valueText(block, at);
    QString units;
    appendCell(units, written);
    replaceCell(row, column, units);
    // Looked up again because the row now has a new block; `written` is local and could not back
    // the returned view.
    return cell(row, column);
  }
  return QStringView(block).mid(start, length);
}

int QvRowStore::storedCells(int row) const {
  const QString& block = rows_[static_cast<std::size_t>(row)];
  int cells = 0;
  // The count is not stored, so it is found by walking the whole block.
  for (qsizetype at = 0; at < block.size(); ++cells) at += cellUnits(block, at);
  return cells;
}

QStringList QvRowStore::cells(int row) const {
  QStringList out;
  const int n = storedCells(row);
  out.reserve(n);
  for (int c = 0; c < n; ++c) out << text(row, c);
  return out;
}

// --- changing rows -------------------------------------------------------------------

void QvRowStore::insertRow(int at, const QStringList& cells) {
  QString block;
  qsizetype size = 0;
  // Adds up headers and texts first, so the block is allocated once.
  for (const QString& c : cells) size += lengthUnits(c.size()) + c.size();
  block.reserve(size);
  for (const QString& c : cells) appendCell(block, c);
  rows_.insert(rows_.begin() + at, std::move(block));
}

void QvRowStore::replaceCell(int row, int column, QStringView units) {
  QString& block = rows_[static_cast<std::size_t>(row)];
  const int stored = storedCells(row);
  QString rebuilt;
  // Each missing cell before `column` needs one unit for its empty header, hence the extra room.
  rebuilt.reserve(block.size() + units.size() + std::max(0, column - stored));
  qsizetype at = 0;
  // Runs to whichever is further, the last stored cell or `column`. Setting column 4 of a row with
  // two cells copies cells 0 and 1, adds empty cells 2 and 3, then writes the new units.
  for (int c = 0; c < std::max(stored, column + 1); ++c) {
    const qsizetype n = c < stored ? cellUnits(block, at) : 1;
    if (c == column) rebuilt += units;
    else if (c < stored) rebuilt += QStringView(block).mid(at, n);
    else appendCell(rebuilt, {});
    if (c < stored) at += n;
  }
  block = std::move(rebuilt);
}

void QvRowStore::setCell(int row, int column, QStringView text) {
  QString units;
  appendCell(units, text);
  replaceCell(row, column, units);
}

// The blocks are taken over as they are, without checking their layout, so they must come from
// makeRow or QvRowBuilder.
void QvRowStore::appendBlocks(std::vector<QString>&& blocks) {
  // No exact reserve here: batches arrive one after another, and the
  // vector's own doubling keeps their appending linear.
  for (QString& b : blocks) rows_.push_back(std::move(b));
}

void QvRowStore::removeRow(int row) { rows_.erase(rows_.begin() + row); }

void QvRowStore::removeColumn(int column) {
  for (QString& block : rows_) {
    const qsizetype at = cellStart(block, column);
    // A row too short to hold the column already reads as empty there and needs no change.
    if (at < 0) continue;
    block.remove(at, cellUnits(block, at));
  }
}

// Swapping with an empty vector also releases the row array's capacity, which vector::clear would
// keep.
void QvRowStore::clear() { std::vector<QString>().swap(rows_); }

// `order` must name every old row exactly once: strings are moved out, so a repeated index would
// find its row already taken, and an omitted row is dropped. With order {2, 0, 1}, old row 2 comes
// first.
void QvRowStore::reorder(const std::vector<int>& order) {
  std::vector<QString> sorted;
  sorted.reserve(rows_.size());
  for (int from : order) sorted.push_back(std::move(rows_[static_cast<std::size_t>(from)]));
  rows_ = std::move(sorted);
}

}  // namespace velmora
