// A MariaDB server started for a test: in a folder of its own, on a free
// port of 127.0.0.1, with one database and one user who logs in with a
// password, and an ODBC data source that names them through the MariaDB
// ODBC driver (odbc.ini and odbcinst.ini in the same folder).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "testing/TestDataSource.h"

namespace velmora::testing {

class MariaDbServer {
 public:
  // Starts the server in dir/server, makes database and user with password,
  // and writes the data source dsn into dir. When the server cannot be had
  // (MariaDB or its ODBC driver not installed, the server does not start)
  // started() is false and skipReason() says why.
  MariaDbServer(const TempDir& dir, std::string database, std::string user, std::string password, std::string dsn);
  // Stops the server.
  ~MariaDbServer();
  MariaDbServer(const MariaDbServer&) = delete;
  MariaDbServer& operator=(const MariaDbServer&) = delete;

  bool started() const { return started_; }
  const std::string& skipReason() const { return skipReason_; }

  // Points unixODBC (ODBCINI, ODBCSYSINI) at this server's data source.
  void UseOdbcConfiguration() const;

 private:
  void Start();
  // Runs SQL as the server's administrator over its socket; false when it fails.
  bool RunAdministratorSql(const std::string& sql) const;

  const TempDir& dir_;
  std::string database_, user_, password_, dsn_;
  std::filesystem::path server_, log_;
  int pid_ = -1;
  bool started_ = false;
  std::string skipReason_;
};

}  // namespace velmora::testing
