// A recordset whose records were read straight into list rows (row blocks
// of QvRowStore, each field's cell as AppendFieldCell makes it), so that a
// fill moves them into the list instead of reading field after field.
// fieldValue gives a cell's text.
#pragma once

#include <QLocale>
#include <QStringList>

#include <iterator>
#include <memory>
#include <vector>

#include "QvMultiColumn/QvDataSource.h"
#include "QvMultiColumn/QvError.h"
#include "QvRowStore.h"

namespace velmora {

class QvSqlDataSource;

class QvRowBlockRecordset : public QvRecordset {
 public:
  // Rows are kept in chunks of kChunkRows (the last one possibly shorter).
  static constexpr qint64 kChunkRows = 4096;
  using Chunks = std::vector<std::vector<QString>>;
  QvRowBlockRecordset(QStringList names, Chunks rows, qint64 count, QLocale locale)
      : names_(std::move(names)), rows_(std::move(rows)), count_(count), locale_(std::move(locale)) {}

  int fieldCount() const override { return int(names_.size()); }
  QString fieldName(int i) const override {
    checkField(i);
    return names_[i];
  }
  QVariant fieldValue(int i) const override {
    checkField(i);
    if (current_ < 0 || current_ >= recordCount()) throwQvError(qverr::kNoCurrentRecord);
    QvRowStore one;
    one.setValueLocale(locale_);
    one.appendBlocks({row(current_)});
    return one.text(0, i);
  }
  void moveFirst() override { current_ = 0; }
  void moveLast() override {
    if (recordCount() > 0) current_ = recordCount() - 1;
  }
  void moveNext() override {
    if (current_ < recordCount()) ++current_;
  }
  qint64 recordCount() const override { return count_; }

  // The locale the rows' values are written with.
  const QLocale& locale() const { return locale_; }
  // The rows of the records from `first` to the end of its chunk, moved
  // out (those records then read as empty).
  std::vector<QString> takeRows(qint64 first) {
    if (first < 0 || first >= count_) return {};
    std::vector<QString>& chunk = rows_[std::size_t(first / kChunkRows)];
    if (first % kChunkRows == 0) return std::move(chunk);
    return std::vector<QString>(std::make_move_iterator(chunk.begin() + first % kChunkRows),
                                std::make_move_iterator(chunk.end()));
  }

 private:
  const QString& row(qint64 n) const { return rows_[std::size_t(n / kChunkRows)][std::size_t(n % kChunkRows)]; }
  void checkField(int i) const {
    if (i < 0 || i >= names_.size()) throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("field %1").arg(i));
  }

  QStringList names_;
  Chunks rows_;
  qint64 count_;
  QLocale locale_;
  qint64 current_ = 0;
};

// Runs the source's query and reads its records straight into list rows, in
// one forward pass; fails as QvSqlDataSource::openRecordset does.
std::unique_ptr<QvRowBlockRecordset> ReadSqlRows(const QvSqlDataSource& source, const QLocale& locale);

}  // namespace velmora
