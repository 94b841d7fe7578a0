#include "SampleDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace qvdemo {

QStringList splitSqlScript(const QString& script) {
  QStringList statements;
  QString current;
  QChar quote;  // the quote character of the text or name being read, or none
  for (const QChar c : script) {
    if (quote.isNull()) {
      if (c == u'\'' || c == u'"') quote = c;
      if (c == u';') {
        if (!current.trimmed().isEmpty()) statements << current.trimmed();
        current.clear();
        continue;
      }
    } else if (c == quote) {
      quote = QChar();  // a doubled quote closes and reopens: same result
    }
    current += c;
  }
  if (!current.trimmed().isEmpty()) statements << current.trimmed();
  return statements;
}

QString buildDatabase(const QString& scriptPath, const QString& databasePath) {
  QFile file(scriptPath);
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("cannot read %1: %2").arg(scriptPath, file.errorString());
  const QString script = QString::fromUtf8(file.readAll());
  const QString connection = QStringLiteral("qvdemo-build");
  QString failure;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(databasePath);
    if (!db.open()) {
      failure = QStringLiteral("cannot create %1: %2").arg(databasePath, db.lastError().text());
    } else {
      QSqlQuery query(db);
      for (const QString& statement : splitSqlScript(script)) {
        // Line comments are the script's own notes.
        QStringList lines = statement.split(u'\n');
        lines.removeIf([](const QString& line) { return line.trimmed().startsWith(QStringLiteral("--")); });
        const QString sql = lines.join(u'\n').trimmed();
        if (sql.isEmpty()) continue;
        if (!query.exec(sql)) {
          failure = QStringLiteral("%1: %2").arg(sql.left(60), query.lastError().text());
          break;
        }
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(connection);
  return failure;
}

QString openDatabase(const QString& connectionName, const QString& databasePath) {
  if (!QFile::exists(databasePath)) return QStringLiteral("no database at %1").arg(databasePath);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
  db.setDatabaseName(databasePath);
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  if (!db.open()) return QStringLiteral("cannot open %1: %2").arg(databasePath, db.lastError().text());
  return {};
}

}  // namespace qvdemo
