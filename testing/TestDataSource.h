// Test fixtures: a temporary folder, and a SQLite database reachable as an
// ODBC data source through a test-made odbc.ini (ODBCINI / ODBCSYSINI point
// at the temporary folder while the fixture lives).
#pragma once

#include <filesystem>
#include <string>

namespace velmora::testing {

// A fresh folder under the system's temporary folder, removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes bytes to a file below the folder and returns its path.
  std::filesystem::path write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

// The whole file's bytes; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& path);

// A SQLite database file made from SQL text, registered as data source dsn
// with the SQLite ODBC driver. The data source is visible to unixODBC in this
// process (environment variables) until the fixture is destroyed.
class SqliteDataSource {
 public:
  // Runs sql (several statements) on a new database dsn + ".db" in dir.
  // Throws std::runtime_error when SQLite reports an error.
  SqliteDataSource(const TempDir& dir, const std::string& dsn, const std::string& sql);
  ~SqliteDataSource();

  const std::string& dsn() const { return dsn_; }
  const std::filesystem::path& databasePath() const { return database_; }

 private:
  std::string dsn_;
  std::filesystem::path database_;
  std::string oldOdbcIni_, oldOdbcSysIni_;
  bool hadOdbcIni_ = false, hadOdbcSysIni_ = false;
};

// The Northwind-style schema and rows most tests use: Customers, Orders,
// "Order Details", Products, Categories, Employees, and a view.
const std::string& SampleSchemaSql();

}  // namespace velmora::testing
