// What a list needs of a data source: it opens a recordset, and the
// recordset tells its fields and walks its records.
#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

// One pass over the records of a query. Positions start before the first
// record is read; moveFirst and moveLast on an empty recordset do nothing.
// Failures throw QvError.
class QVMULTICOLUMN_EXPORT QvRecordset {
 public:
  virtual ~QvRecordset();

  virtual int fieldCount() const = 0;
  // Name of field i (counted from 0).
  virtual QString fieldName(int i) const = 0;
  // Value of field i in the current record; a null QVariant for Null. Fails
  // with error 3021 when there is no current record.
  virtual QVariant fieldValue(int i) const = 0;
  virtual void moveFirst() = 0;
  virtual void moveLast() = 0;
  virtual void moveNext() = 0;
  // Number of records; negative when the source cannot tell.
  virtual qint64 recordCount() const = 0;
};

// A source of rows: each call opens a fresh recordset over its records.
class QVMULTICOLUMN_EXPORT QvDataSource {
 public:
  virtual ~QvDataSource();
  virtual std::unique_ptr<QvRecordset> openRecordset() = 0;
};

using QvDataSourcePtr = std::shared_ptr<QvDataSource>;

}  // namespace velmora

Q_DECLARE_METATYPE(velmora::QvDataSourcePtr)
