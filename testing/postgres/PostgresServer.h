// A PostgreSQL server started for a test: in a folder of its own, with
// password authentication (scram-sha-256) for one user, on a free port of
// 127.0.0.1, and an ODBC data source that names it through the PostgreSQL
// ODBC driver (odbc.ini and odbcinst.ini in the same folder).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "testing/ServerProcesses.h"
#include "testing/TestDataSource.h"

namespace velmora::testing {

class PostgresServer {
 public:
  // Starts the server in dir/server as user with password and writes the
  // data source dsn into dir. When the server cannot be had (PostgreSQL or
  // its ODBC driver not installed, no postgres user to run it as root, the
  // server does not start) started() is false and skipReason() says why.
  PostgresServer(const TempDir& dir, std::string user, std::string password, std::string dsn);
  // Stops the server.
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  bool started() const { return started_; }
  const std::string& skipReason() const { return skipReason_; }
  const std::string& dsn() const { return dsn_; }
  const std::string& user() const { return user_; }
  const std::string& password() const { return password_; }

  // Points unixODBC (ODBCINI, ODBCSYSINI) at this server's data source.
  void UseOdbcConfiguration() const;

  // Runs SQL (one or more statements) as the server's user through ODBC;
  // false, with the driver's diagnostic on stderr, when it fails.
  bool RunSql(const std::string& sql) const;

 private:
  void Start();

  const TempDir& dir_;
  std::string user_, password_, dsn_;
  std::filesystem::path log_;
  std::vector<std::string> stopCommand_;
  bool started_ = false;
  std::string skipReason_;
};


}  // namespace velmora::testing
