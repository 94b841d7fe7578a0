/*
 * Serves records held in memory through the recordset interface. The source keeps them in one
 * shared constant list, and each recordset it opens shares that list but has its own cursor, so it
 * can outlive the source.
 */
#include "QvMultiColumn/QvMemoryDataSource.h"

#include "QvMultiColumn/QvError.h"

namespace velmora {

QvRecordset::~QvRecordset() = default;
QvDataSource::~QvDataSource() = default;

QvMemoryRecordset::QvMemoryRecordset(QStringList fieldNames, std::shared_ptr<const QvRecords> records)
    : fieldNames_(std::move(fieldNames)), records_(std::move(records)) {}

int QvMemoryRecordset::fieldCount() const { return static_cast<int>(fieldNames_.size()); }

QString QvMemoryRecordset::fieldName(int i) const {
  if (i < 0 || i >= fieldNames_.size()) throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("field %1").arg(i));
  return fieldNames_[i];
}

QVariant QvMemoryRecordset::fieldValue(int i) const {
  if (i < 0 || i >= fieldNames_.size()) throwQvError(qverr::kIndexOutOfBounds, QStringLiteral("field %1").arg(i));
  if (current_ < 0 || current_ >= records_->size()) throwQvError(qverr::kNoCurrentRecord);
  const QVariantList& record = (*records_)[current_];
  // A record shorter than the field list gives an invalid QVariant for the fields it lacks.
  return i < record.size() ? record[i] : QVariant();
}

// With no records, 0 equals the size, so fieldValue reports that there is no current record.
void QvMemoryRecordset::moveFirst() { current_ = 0; }

void QvMemoryRecordset::moveLast() {
  if (!records_->isEmpty()) current_ = records_->size() - 1;
}

void QvMemoryRecordset::moveNext() {
  // Stops one past the last record, where reading a field fails.
  if (current_ < records_->size()) ++current_;
}

qint64 QvMemoryRecordset::recordCount() const { return records_->size(); }

QvMemoryDataSource::QvMemoryDataSource(QStringList fieldNames, QvRecords records)
    : fieldNames_(std::move(fieldNames)), records_(std::make_shared<const QvRecords>(std::move(records))) {}

std::unique_ptr<QvRecordset> QvMemoryDataSource::openRecordset() {
  return std::make_unique<QvMemoryRecordset>(fieldNames_, records_);
}

}  // namespace velmora
