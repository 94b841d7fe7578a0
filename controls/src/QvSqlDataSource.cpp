#include "QvMultiColumn/QvSqlDataSource.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvMemoryDataSource.h"

namespace velmora {

namespace {

QString driverMessage(const QSqlError& e) {
  QString m = e.text().trimmed();
  return m.isEmpty() ? QStringLiteral("unknown driver error") : m;
}

}  // namespace

QvSqlDataSource::QvSqlDataSource(QString connectionName, QString sql)
    : connectionName_(std::move(connectionName)), sql_(std::move(sql)) {}

std::unique_ptr<QvRecordset> QvSqlDataSource::openRecordset() {
  if (!QSqlDatabase::contains(connectionName_))
    throwQvError(qverr::kDataSourceFailed, QStringLiteral("no database connection named '%1'").arg(connectionName_));
  QSqlDatabase db = QSqlDatabase::database(connectionName_, true);
  if (!db.isOpen()) throwQvError(qverr::kDataSourceFailed, driverMessage(db.lastError()));

  // The records are read once, forward only, into a static snapshot: every
  // driver can do that, and the list can then count and revisit them.
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.exec(sql_)) throwQvError(qverr::kDataSourceFailed, driverMessage(query.lastError()));
  const QSqlRecord shape = query.record();
  QStringList names;
  names.reserve(shape.count());
  for (int i = 0; i < shape.count(); ++i) names << shape.fieldName(i);

  auto records = std::make_shared<QvRecords>();
  while (query.next()) {
    QVariantList row;
    row.reserve(shape.count());
    for (int i = 0; i < shape.count(); ++i) row << (query.isNull(i) ? QVariant() : query.value(i));
    records->append(std::move(row));
  }
  if (query.lastError().isValid()) throwQvError(qverr::kDataSourceFailed, driverMessage(query.lastError()));
  return std::make_unique<QvMemoryRecordset>(std::move(names), std::move(records));
}

}  // namespace velmora
