// The sample database of the demo: a SQLite file opened as a Qt SQL
// connection, either one the user names or one built from a script of SQL
// statements in a temporary folder.
#pragma once

#include <QString>

namespace qvdemo {

// Splits a script into its statements at the semicolons outside quoted
// texts and names; blank statements are dropped.
QStringList splitSqlScript(const QString& script);

// Runs the statements of the script file at scriptPath in a new SQLite file
// at databasePath. Returns an empty text on success, else what failed.
QString buildDatabase(const QString& scriptPath, const QString& databasePath);

// Opens the SQLite file as the Qt SQL connection connectionName. Returns an
// empty text on success, else what failed.
QString openDatabase(const QString& connectionName, const QString& databasePath);

}  // namespace qvdemo
