#include "QvMultiColumn/QvSqlDataSource.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

#include "QvFieldCell.h"
#include "QvMultiColumn/QvError.h"
#include "QvRowBlockRecordset.h"

namespace velmora {

namespace {

// Records per block of the snapshot.
constexpr qint64 kBlockRecords = 4096;

// The records of one query, read once, forward only, into a static snapshot
// (every driver can do that, and the list can then count and revisit them).
// Values are kept row after row in blocks of kBlockRecords records, so a
// large result grows without moving what was read.
class QvSqlRecordset : public QvRecordset {
 public:
  using Blocks = std::vector<std::vector<QVariant>>;
  QvSqlRecordset(QStringList names, Blocks blocks, qint64 records)
      : names_(std::move(names)), blocks_(std::move(blocks)), records_(records) {}

  int fieldCount() const override { return int(names_.size()); }
  QString fieldName(int i) const override {
    checkField(i);
    return names_[i];
  }
  QVariant fieldValue(int i) const override {
    checkField(i);
    if (current_ < 0 || current_ >= records_) throwQvError(qverr::kNoCurrentRecord);
    const qint64 fields = names_.size();
    return blocks_[std::size_t(current_ / kBlockRecords)][std::size_t((current_ % kBlockRecords) * fields + i)];
  }
  void moveFirst() override { current_ = 0; }
  void moveLast() override {
    if (records_ > 0) current_ = records_ - 1;
  }
  void moveNext() override {
    if (current_ < records_) ++current_;
  }
  qint64 recordCount() const override { return records_; }

 private:
  void checkField(int i) const {
    if (i < 0 || i >= names_.size()) throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("field %1").arg(i));
  }

  QStringList names_;
  Blocks blocks_;
  qint64 records_;
  qint64 current_ = 0;
};

QString driverMessage(const QSqlError& e) {
  QString m = e.text().trimmed();
  return m.isEmpty() ? QStringLiteral("unknown driver error") : m;
}

// Runs the source's query, forward only; fails with kDataSourceFailed.
QSqlQuery runQuery(const QvSqlDataSource& source, QStringList& names) {
  const QString& connection = source.connectionName();
  if (!QSqlDatabase::contains(connection))
    throwQvError(qverr::kDataSourceFailed, QStringLiteral("no database connection named '%1'").arg(connection));
  QSqlDatabase db = QSqlDatabase::database(connection, true);
  if (!db.isOpen()) throwQvError(qverr::kDataSourceFailed, driverMessage(db.lastError()));

  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.exec(source.sql())) throwQvError(qverr::kDataSourceFailed, driverMessage(query.lastError()));
  const QSqlRecord shape = query.record();
  names.clear();
  names.reserve(shape.count());
  for (int i = 0; i < shape.count(); ++i) names << shape.fieldName(i);
  return query;
}

void checkReadToTheEnd(const QSqlQuery& query) {
  if (query.lastError().isValid()) throwQvError(qverr::kDataSourceFailed, driverMessage(query.lastError()));
}

}  // namespace

QvSqlDataSource::QvSqlDataSource(QString connectionName, QString sql)
    : connectionName_(std::move(connectionName)), sql_(std::move(sql)) {}

std::unique_ptr<QvRecordset> QvSqlDataSource::openRecordset() {
  QStringList names;
  QSqlQuery query = runQuery(*this, names);
  const int fields = int(names.size());
  QvSqlRecordset::Blocks blocks;
  qint64 records = 0;
  while (query.next()) {
    if (records % kBlockRecords == 0) {
      blocks.emplace_back();
      blocks.back().reserve(std::size_t(kBlockRecords * fields));
    }
    std::vector<QVariant>& block = blocks.back();
    for (int i = 0; i < fields; ++i) block.push_back(query.isNull(i) ? QVariant() : query.value(i));
    ++records;
  }
  checkReadToTheEnd(query);
  if (fields == 0) records = 0;
  return std::make_unique<QvSqlRecordset>(std::move(names), std::move(blocks), records);
}

std::unique_ptr<QvRowBlockRecordset> ReadSqlRows(const QvSqlDataSource& source, const QLocale& locale) {
  QStringList names;
  QSqlQuery query = runQuery(source, names);
  const int fields = int(names.size());
  QvRowBlockRecordset::Chunks rows;
  qint64 count = 0;
  QvRowBuilder row;
  // Each value goes from the driver's current record straight into the row
  // being built; a Null makes an empty cell.
  while (fields > 0 && query.next()) {
    row.clear();
    for (int i = 0; i < fields; ++i) {
      if (query.isNull(i)) row.addText({});
      else AppendFieldCell(row, query.value(i), locale);
    }
    if (count % QvRowBlockRecordset::kChunkRows == 0) {
      rows.emplace_back();
      rows.back().reserve(std::size_t(QvRowBlockRecordset::kChunkRows));
    }
    rows.back().push_back(row.block());
    ++count;
  }
  checkReadToTheEnd(query);
  return std::make_unique<QvRowBlockRecordset>(std::move(names), std::move(rows), count, locale);
}

}  // namespace velmora
