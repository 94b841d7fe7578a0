// A data source that requires a user ID and password: a PostgreSQL server
// started for these tests in a temporary folder, with password
// authentication, reached through the PostgreSQL ODBC driver.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "designer/inhouse/OdbcCatalog.h"
#include "designer/tests/DesignerTestSupport.h"

namespace velmora::designer::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "velmora_reporter";
constexpr const char* kPassword = "Pg-Secret-4711";
constexpr const char* kDriverLibrary = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so";

// Runs a program (no shell), its output appended to log. Returns the exit
// status, or -1 when it could not be run.
int runProgram(const std::vector<std::string>& args, const fs::path& log) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t length = sizeof a;
  int port = -1;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

std::optional<fs::path> postgresBinaries() {
  std::error_code ec;
  if (fs::is_directory("/usr/lib/postgresql", ec)) {
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
      if (fs::exists(e.path() / "bin" / "initdb") && fs::exists(e.path() / "bin" / "pg_ctl")) return e.path() / "bin";
  }
  return std::nullopt;
}

std::string readText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs one SQL statement with the given credentials (set-up only).
bool runSql(const std::string& dsn, const std::string& user, const std::string& password, const char* sql) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  bool ok = false;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  if (SQL_SUCCEEDED(SQLConnect(dbc, (SQLCHAR*)dsn.c_str(), SQL_NTS, (SQLCHAR*)user.c_str(), SQL_NTS,
                               (SQLCHAR*)password.c_str(), SQL_NTS))) {
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    ok = SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS));
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
  } else {
    SQLCHAR state[6] = {}, message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 1, state, &native, message, sizeof message, &length);
    std::fprintf(stderr, "set-up connection failed: [%s] %s\n", state, message);
  }
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return ok;
}

class PostgresLoginTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    skipReason_.clear();
    auto bin = postgresBinaries();
    if (!bin) return skip("the PostgreSQL server programs (package postgresql) are not installed");
    if (!fs::exists(kDriverLibrary)) return skip("the PostgreSQL ODBC driver (package odbc-postgresql) is missing");
    std::vector<std::string> asServerUser;
    uid_t uid = 0;
    gid_t gid = 0;
    if (geteuid() == 0) {
      // The server refuses to run as root: run it as the postgres user.
      const passwd* pw = getpwnam("postgres");
      if (!pw) return skip("running as root and there is no postgres user to run the server");
      uid = pw->pw_uid;
      gid = pw->pw_gid;
      asServerUser = {"runuser", "-u", "postgres", "--"};
    }
    dir_ = new velmora::testing::TempDir();
    const fs::path server = dir_->path() / "server";
    fs::create_directory(server);
    const fs::path passwordFile = dir_->write("server/pwfile", std::string(kPassword) + "\n");
    if (geteuid() == 0 && (chown(server.c_str(), uid, gid) != 0 || chown(passwordFile.c_str(), uid, gid) != 0))
      return skip("cannot hand the server folder to the postgres user");
    dataDir_ = server / "data";
    log_ = dir_->path() / "server.log";
    bin_ = *bin;
    auto command = [&](std::vector<std::string> args) {
      std::vector<std::string> all = asServerUser;
      all.insert(all.end(), args.begin(), args.end());
      return all;
    };
    if (runProgram(command({(*bin / "initdb").string(), "-D", dataDir_.string(), "-U", kUser,
                            "--pwfile=" + passwordFile.string(), "--auth=scram-sha-256", "-E", "UTF8",
                            "--no-sync"}),
                   log_) != 0)
      return skip("initdb failed: " + readText(log_));
    port_ = freePort();
    const std::string options =
        "-p " + std::to_string(port_) + " -k " + server.string() + " -c listen_addresses=127.0.0.1";
    if (runProgram(command({(*bin / "pg_ctl").string(), "-D", dataDir_.string(), "-l",
                            (server / "postgres.log").string(), "-o", options, "-w", "-t", "60", "start"}),
                   log_) != 0)
      return skip("the server did not start: " + readText(log_));
    stopCommand_ = command({(*bin / "pg_ctl").string(), "-D", dataDir_.string(), "-m", "immediate", "-w", "stop"});
    started_ = true;

    dir_->write("odbcinst.ini", std::string("[PostgreSQL Unicode]\nDriver=") + kDriverLibrary + "\n");
    dsn_ = FreshDsn() + "Pg";
    dir_->write("odbc.ini", "[" + dsn_ + "]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" +
                                std::to_string(port_) + "\nDatabase=postgres\n");
    setenv("ODBCINI", (dir_->path() / "odbc.ini").c_str(), 1);
    setenv("ODBCSYSINI", dir_->path().c_str(), 1);
    if (!runSql(dsn_, kUser, kPassword,
                "CREATE TABLE invoices (id integer, issued date, posted timestamp, customer varchar(40),"
                " amount numeric(10,2))"))
      return skip("cannot create the test table on the server");
  }

  static void TearDownTestSuite() {
    // The cached connection to the stopped server stays unused: no later
    // test names this data source. (Closing every cached connection here
    // would unload the drivers, and with them the ODBC configuration cache
    // they keep for the life of the process.)
    if (started_) runProgram(stopCommand_, log_);
    started_ = false;
    unsetenv("ODBCINI");
    unsetenv("ODBCSYSINI");
    delete dir_;
    dir_ = nullptr;
  }

  void SetUp() override {
    if (!skipReason_.empty()) GTEST_SKIP() << "PostgreSQL login tests skipped: " << skipReason_;
    // Each test sees the server's data source, whatever other suites set.
    setenv("ODBCINI", (dir_->path() / "odbc.ini").c_str(), 1);
    setenv("ODBCSYSINI", dir_->path().c_str(), 1);
    app_ = CreateInHouseDesigner(u"CrystalRunTime.Application", Generation::V9);
    report_ = app_->NewReport();
  }

  DatabaseTable& Add(const Text& user, const Text& password) {
    return report_->Database().Tables().Add(u"invoices", u"crdb_odbc.dll", fromUtf8(dsn_), user, password);
  }

  static void skip(const std::string& reason) { skipReason_ = reason; }

  static inline velmora::testing::TempDir* dir_ = nullptr;
  static inline fs::path bin_, dataDir_, log_;
  static inline int port_ = 0;
  static inline bool started_ = false;
  static inline std::string dsn_, skipReason_;
  static inline std::vector<std::string> stopCommand_;

  std::unique_ptr<DesignerApplication> app_;
  std::unique_ptr<DesignerReport> report_;
};

TEST_F(PostgresLoginTest, ConnectionWithoutOrWithWrongCredentialsIsRefusedAsLogin) {
  struct Case {
    const char* name;
    Text user, password;
  };
  const Case cases[] = {
      {"no credentials", u"", u""},
      {"user without password", fromUtf8(kUser), u""},
      {"wrong password", fromUtf8(kUser), u"not-the-password"},
      {"unknown user", u"nobody_here", fromUtf8(kPassword)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Text d = ExpectDesignerError(designer_errnum::kLoginRefused, [&] { Add(c.user, c.password); });
    EXPECT_EQ(d.find(fromUtf8(kPassword)), Text::npos);
  }
  EXPECT_EQ(report_->Database().Tables().Count(), 0u);
}

TEST_F(PostgresLoginTest, ConnectionWithCredentialsAttachesTheTable) {
  DatabaseTable& t = Add(fromUtf8(kUser), fromUtf8(kPassword));
  ASSERT_EQ(t.FieldCount(), 5u);
  const std::pair<const char16_t*, int> expected[] = {{u"id", value_type::kInt32s},
                                                      {u"issued", value_type::kDate},
                                                      {u"posted", value_type::kDateTime},
                                                      {u"customer", value_type::kString},
                                                      {u"amount", value_type::kNumber}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(t.FieldAt(i).Name(), expected[i].first);
    EXPECT_EQ(t.FieldAt(i).ValueType(), expected[i].second) << toUtf8(expected[i].first);
  }
  // Table names are matched ignoring case (the server folds them to lower case).
  auto other = app_->NewReport();
  EXPECT_EQ(other->Database().Tables().Add(u"INVOICES", u"crdb_odbc.dll", fromUtf8(dsn_), fromUtf8(kUser),
                                           fromUtf8(kPassword)).FieldCount(),
            5u);
  ExpectDesignerError(designer_errnum::kTableNotFound, [&] {
    report_->Database().Tables().Add(u"receipts", u"crdb_odbc.dll", fromUtf8(dsn_), fromUtf8(kUser),
                                     fromUtf8(kPassword));
  });
}

TEST_F(PostgresLoginTest, SavedReportKeepsTheUserIdButNotThePassword) {
  Add(fromUtf8(kUser), fromUtf8(kPassword));
  const fs::path file = dir_->path() / "invoices.rpt";
  report_->Save(fromUtf8(file.string()), kSaveOptionCurrentFormat);
  const std::string bytes = readText(file);
  EXPECT_EQ(bytes.find(kPassword), std::string::npos);
  EXPECT_NE(bytes.find(kUser), std::string::npos);
}

}  // namespace
}  // namespace velmora::designer::test
