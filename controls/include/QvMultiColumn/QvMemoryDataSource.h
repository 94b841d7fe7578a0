// A data source serving rows held in memory (for tests and for hosts that
// build their rows themselves).
#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

#include "QvMultiColumn/QvDataSource.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

using QvRecords = QList<QVariantList>;

// A recordset over field names and records in memory. A record shorter than
// the field list reads Null in its missing fields.
class QVMULTICOLUMN_EXPORT QvMemoryRecordset : public QvRecordset {
 public:
  QvMemoryRecordset(QStringList fieldNames, std::shared_ptr<const QvRecords> records);

  int fieldCount() const override;
  QString fieldName(int i) const override;
  QVariant fieldValue(int i) const override;
  void moveFirst() override;
  void moveLast() override;
  void moveNext() override;
  qint64 recordCount() const override;

 private:
  QStringList fieldNames_;
  std::shared_ptr<const QvRecords> records_;
  qint64 current_ = 0;
};

class QVMULTICOLUMN_EXPORT QvMemoryDataSource : public QvDataSource {
 public:
  QvMemoryDataSource(QStringList fieldNames, QvRecords records);

  std::unique_ptr<QvRecordset> openRecordset() override;

  const QStringList& fieldNames() const { return fieldNames_; }
  const QvRecords& records() const { return *records_; }

 private:
  QStringList fieldNames_;
  std::shared_ptr<const QvRecords> records_;
};

}  // namespace velmora
