/*
 * Runs a private MariaDB server inside a test's temporary folder and makes it reachable through
 * ODBC. The constructor does this through Start: it makes the data folder, launches the server,
 * creates the database and user, writes the ODBC files and sets the environment. A step that
 * reports failure leaves started_ false and a reason in skipReason_, so callers check started()
 * before connecting. The destructor goes by pid_ and not started_, so it also stops a server whose
 * later set-up failed. The TempDir is held by reference and must outlive this object.
 */
#include "testing/mariadb/MariaDbServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "testing/ServerProcesses.h"

namespace velmora::testing {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDriverLibrary = "/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so";
constexpr const char* kServerProgram = "/usr/sbin/mariadbd";

// A literal of MariaDB's SQL.
std::string Quoted(const std::string& text) {
  // Quotes and backslashes are both doubled, since MariaDB by default reads a backslash as an
  // escape: it's becomes 'it''s'.
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out += c;
    out += c;
  }
  return out + "'";
}

}  // namespace

MariaDbServer::MariaDbServer(const TempDir& dir, std::string database, std::string user, std::string password,
                             std::string dsn)
    : dir_(dir),
      database_(std::move(database)),
      user_(std::move(user)),
      password_(std::move(password)),
      dsn_(std::move(dsn)) {
  Start();
}

void MariaDbServer::Start() {
  if (!fs::exists(kServerProgram)) {
    skipReason_ = "the MariaDB server (package mariadb-server) is not installed";
    return;
  }
  if (!fs::exists(kDriverLibrary)) {
    skipReason_ = "the MariaDB ODBC driver (package odbc-mariadb) is missing";
    return;
  }
  server_ = dir_.path() / "mariadb";
  fs::create_directory(server_);
  log_ = dir_.path() / "mariadb.log";
  const std::string user = geteuid() == 0 ? "--user=root" : "--user=" + std::to_string(geteuid());
  // A folder of its own for temporary tables: servers of tests run side by
  // side would otherwise share /tmp and clash on their files' names.
  const std::string tmpdir = "--tmpdir=" + (server_ / "tmp").string();
  fs::create_directory(server_ / "tmp");
  if (RunProgram({"mariadb-install-db", "--no-defaults", "--datadir=" + (server_ / "data").string(), user,
                  "--auth-root-authentication-method=socket", "--skip-test-db", tmpdir},
                 log_) != 0) {
    skipReason_ = "mariadb-install-db failed: " + ReadTextFile(log_);
    return;
  }
  // The free port may be taken by another test's server before this one
  // binds it: a server that stops at once is started again on another.
  int port = -1;
  // Up to five attempts, each waiting at most 600 * 100 ms = 60 seconds. The socket file appearing
  // is the sign that the server is up.
  for (int attempt = 0; attempt < 5 && !fs::exists(server_ / "socket"); ++attempt) {
    port = FreeLoopbackPort();
    pid_ = SpawnProgram({kServerProgram, "--no-defaults", "--datadir=" + (server_ / "data").string(),
                  "--socket=" + (server_ / "socket").string(), "--port=" + std::to_string(port),
                  "--bind-address=127.0.0.1", "--pid-file=" + (server_ / "pid").string(), user, tmpdir,
                  "--innodb-buffer-pool-size=32M", "--innodb-log-file-size=16M", "--skip-name-resolve",
                  "--character-set-server=utf8mb4", "--collation-server=utf8mb4_unicode_ci"},
                 log_);
    for (int i = 0; i < 600 && !fs::exists(server_ / "socket"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // A server that has exited is reaped here and its id cleared, because the system may give
      // that number to another process, which the destructor must not signal.
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
    }
  }
  if (pid_ < 0 || !fs::exists(server_ / "socket")) {
    skipReason_ = "the MariaDB server did not start: " + ReadTextFile(log_);
    return;
  }
  started_ = true;
  // The account names the host as an address because --skip-name-resolve keeps the server from
  // turning client addresses into host names.
  if (!RunAdministratorSql("CREATE DATABASE `" + database_ + "` CHARACTER SET utf8mb4;\nCREATE USER " +
                           Quoted(user_) + "@'127.0.0.1' IDENTIFIED BY " + Quoted(password_) + ";\nGRANT ALL ON `" +
                           database_ + "`.* TO " + Quoted(user_) + "@'127.0.0.1';\n")) {
    skipReason_ = "the test database could not be made: " + ReadTextFile(log_);
    started_ = false;
    return;
  }
  // The section name must equal the Driver value in odbc.ini below. The data source holds no user
  // or password, so a connection has to supply them.
  dir_.write("odbcinst.ini", std::string("[MariaDB Unicode]\nDriver=") + kDriverLibrary + "\n");
  dir_.write("odbc.ini", "[" + dsn_ + "]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=" + std::to_string(port) +
                             "\nDatabase=" + database_ + "\nCharset=utf8mb4\n");
  UseOdbcConfiguration();
}

bool MariaDbServer::RunAdministratorSql(const std::string& sql) const {
  const fs::path script = dir_.write("mariadb-setup.sql", sql);
  return RunProgram({"mariadb", "--no-defaults", "--socket=" + (server_ / "socket").string(), "-u", "root"}, log_,
                    script) == 0;
}

MariaDbServer::~MariaDbServer() {
  // Without this check, kill(-1) would signal every process the test is permitted to reach.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // An orderly stop gets 300 * 100 ms = 30 seconds before SIGKILL; the waitpid calls also collect
  // the process so that no zombie stays behind.
  for (int i = 0; i < 300; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void MariaDbServer::UseOdbcConfiguration() const {
  setenv("ODBCINI", (dir_.path() / "odbc.ini").c_str(), 1);
  setenv("ODBCSYSINI", dir_.path().c_str(), 1);
}

}  // namespace velmora::testing
