// A data source that runs the host's SQL query through Qt SQL on a database
// connection the host has opened (QSQLITE, QODBC or any other Qt driver).
//
// The query text is the host's own and is run as given; nothing else is
// ever built into it.
#pragma once

#include <QString>

#include "QvMultiColumn/QvDataSource.h"
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

class QVMULTICOLUMN_EXPORT QvSqlDataSource : public QvDataSource {
 public:
  // connectionName names a connection made with QSqlDatabase::addDatabase;
  // it is looked up (and opened when closed) each time a recordset opens.
  QvSqlDataSource(QString connectionName, QString sql);

  // Runs the query and reads its records. Fails with QvError
  // kDataSourceFailed and the driver's message when the connection cannot
  // be opened or the query fails.
  std::unique_ptr<QvRecordset> openRecordset() override;

  const QString& connectionName() const { return connectionName_; }
  const QString& sql() const { return sql_; }

 private:
  QString connectionName_;
  QString sql_;
};

}  // namespace velmora
