/*
 * Sets up a throwaway PostgreSQL cluster in a test's temporary folder, serves it on a loopback
 * port and points unixODBC at it. The constructor runs the whole sequence through Start, and a
 * step that reports failure stores its reason in skipReason_ and leaves started_ false. Start also
 * prepares stopCommand_, which the destructor runs while the folder still exists, so the TempDir
 * must outlive this object. RunSql connects through the written data source, so it needs the
 * environment variables to point at this server.
 */
#include "testing/postgres/PostgresServer.h"

#include <pwd.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace velmora::testing {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDriverLibrary = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so";

// Returns the first version folder whose bin holds both programs, such as
// /usr/lib/postgresql/16/bin. Directory order is unspecified, so with several versions installed
// any of them may be picked.
std::optional<fs::path> PostgresBinaries() {
  std::error_code ec;
  if (fs::is_directory("/usr/lib/postgresql", ec)) {
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
      if (fs::exists(e.path() / "bin" / "initdb") && fs::exists(e.path() / "bin" / "pg_ctl"))
        return e.path() / "bin";
  }
  return std::nullopt;
}

}  // namespace

PostgresServer::PostgresServer(const TempDir& dir, std::string user, std::string password,
                               std::string dsn)
    : dir_(dir), user_(std::move(user)), password_(std::move(password)), dsn_(std::move(dsn)) {
  Start();
}

void PostgresServer::Start() {
  const auto bin = PostgresBinaries();
  if (!bin) {
    skipReason_ = "the PostgreSQL server programs (package postgresql) are not installed";
    return;
  }
  if (!fs::exists(kDriverLibrary)) {
    skipReason_ = "the PostgreSQL ODBC driver (package odbc-postgresql) is missing";
    return;
  }
  // Stays empty unless the test runs as root, in which case it becomes the prefix that switches to
  // the postgres user.
  std::vector<std::string> asServerUser;
  uid_t uid = 0;
  gid_t gid = 0;
  if (geteuid() == 0) {
    // The server refuses to run as root: run it as the postgres user.
    const passwd* pw = getpwnam("postgres");
    if (!pw) {
      skipReason_ = "running as root and there is no postgres user to run the server";
      return;
    }
    uid = pw->pw_uid;
    gid = pw->pw_gid;
    asServerUser = {"runuser", "-u", "postgres", "--"};
  }
  const fs::path server = dir_.path() / "server";
  fs::create_directory(server);
  const fs::path passwordFile = dir_.write("server/pwfile", password_ + "\n");
  // initdb runs as postgres here and must create the data folder inside server and read the
  // password file, so both change owner first.
  if (geteuid() == 0 &&
      (chown(server.c_str(), uid, gid) != 0 || chown(passwordFile.c_str(), uid, gid) != 0)) {
    skipReason_ = "cannot hand the server folder to the postgres user";
    return;
  }
  const fs::path data = server / "data";
  log_ = dir_.path() / "server.log";
  auto command = [&](std::vector<std::string> args) {
    std::vector<std::string> all = asServerUser;
    all.insert(all.end(), args.begin(), args.end());
    return all;
  };
  // The password reaches initdb in a file, which keeps it off the command line. --no-sync skips
  // waiting for the disk, as the cluster does not outlast the test.
  if (RunProgram(command({(*bin / "initdb").string(), "-D", data.string(), "-U", user_,
                          "--pwfile=" + passwordFile.string(), "--auth=scram-sha-256", "-E", "UTF8",
                          "--no-sync"}),
                 log_) != 0) {
    skipReason_ = "initdb failed: " + ReadTextFile(log_);
    return;
  }
  const int port = FreeLoopbackPort();
  // -k puts the Unix socket in the fixture's own folder instead of the server's default place.
  const std::string options =
      "-p " + std::to_string(port) + " -k " + server.string() + " -c listen_addresses=127.0.0.1";
  // With -w, pg_ctl returns only once the server is ready or 60 seconds have passed, so no polling
  // is needed here.
  if (RunProgram(command({(*bin / "pg_ctl").string(), "-D", data.string(), "-l",
                          (server / "postgres.log").string(), "-o", options, "-w", "-t", "60", "start"}),
                 log_) != 0) {
    skipReason_ = "the server did not start: " + ReadTextFile(log_);
    return;
  }
  // An immediate stop skips the shutdown checkpoint, which is fine for data that is about to be
  // deleted.
  stopCommand_ = command({(*bin / "pg_ctl").string(), "-D", data.string(), "-m", "immediate", "-w", "stop"});
  started_ = true;

  dir_.write("odbcinst.ini", std::string("[PostgreSQL Unicode]\nDriver=") + kDriverLibrary + "\n");
  dir_.write("odbc.ini", "[" + dsn_ + "]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" +
                             std::to_string(port) + "\nDatabase=postgres\n");
  UseOdbcConfiguration();
}

PostgresServer::~PostgresServer() {
  if (started_) RunProgram(stopCommand_, log_);
}

void PostgresServer::UseOdbcConfiguration() const {
  setenv("ODBCINI", (dir_.path() / "odbc.ini").c_str(), 1);
  setenv("ODBCSYSINI", dir_.path().c_str(), 1);
}

// Each call opens and closes its own connection, so session settings and temporary tables do not
// carry over to the next call.
bool PostgresServer::RunSql(const std::string& sql) const {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  bool ok = false;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  // The ODBC version must be set before a connection handle can be allocated from the environment.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  auto text = [](const std::string& s) { return (SQLCHAR*)s.c_str(); };
  if (SQL_SUCCEEDED(SQLConnect(dbc, text(dsn_), SQL_NTS, text(user_), SQL_NTS, text(password_),
                               SQL_NTS))) {
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    ok = SQL_SUCCEEDED(SQLExecDirect(stmt, text(sql), SQL_NTS));
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
  } else {
    SQLCHAR state[6] = {}, message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 1, state, &native, message, sizeof message, &length);
    std::fprintf(stderr, "set-up connection failed: [%s] %s\n", state, message);
  }
  // Handles are freed from the inside out: statement, connection, then environment.
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return ok;
}

}  // namespace velmora::testing
