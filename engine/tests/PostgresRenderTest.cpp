// A report run against PostgreSQL through its ODBC driver, the password
// given in a file: a server started for this test in a temporary folder
// with password authentication (as the designer's login tests do).
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "designer/ReportDesigner.h"
#include "designer/testing/TestDataSource.h"
#include "engine/EngineError.h"
#include "engine/ReportRun.h"

namespace velmora::engine::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "velmora_engine";
constexpr const char* kPassword = "Render-Secret-0815";
constexpr const char* kDriverLibrary = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so";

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
  socklen_t length = sizeof a;
  int port = -1;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool runSql(const std::string& dsn, const char* sql) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  bool ok = false;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  if (SQL_SUCCEEDED(SQLConnect(dbc, (SQLCHAR*)dsn.c_str(), SQL_NTS, (SQLCHAR*)kUser, SQL_NTS, (SQLCHAR*)kPassword,
                               SQL_NTS))) {
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    ok = SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)sql, SQL_NTS));
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
  }
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return ok;
}

struct Invoice {
  int id;
  const char* customer;
  const char* amount;
  const char* issued;
};
const Invoice kInvoices[] = {
    {1, "Alfreds", "100.50", "2024-01-05"}, {2, "Alfreds", "20.25", "2024-02-10"},
    {3, "Bólido", "7.00", "2024-02-11"},    {4, "Chop-suey", "350.00", "2024-03-01"},
    {5, "Bólido", "12.75", "2024-03-02"},   {6, "Alfreds", "0.25", "2024-03-03"},
};

class PostgresRender : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path bin = [] {
      std::error_code ec;
      if (fs::is_directory("/usr/lib/postgresql", ec))
        for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
          if (fs::exists(e.path() / "bin" / "initdb")) return e.path() / "bin";
      return fs::path();
    }();
    if (bin.empty()) GTEST_SKIP() << "the PostgreSQL server programs (package postgresql) are not installed";
    if (!fs::exists(kDriverLibrary)) GTEST_SKIP() << "the PostgreSQL ODBC driver (odbc-postgresql) is missing";
    std::vector<std::string> asServerUser;
    uid_t uid = 0;
    gid_t gid = 0;
    if (geteuid() == 0) {
      const passwd* pw = getpwnam("postgres");
      if (!pw) GTEST_SKIP() << "running as root and there is no postgres user to run the server";
      uid = pw->pw_uid;
      gid = pw->pw_gid;
      asServerUser = {"runuser", "-u", "postgres", "--"};
    }
    const fs::path server = dir_.path() / "server";
    fs::create_directory(server);
    const fs::path pwfile = dir_.write("server/pwfile", std::string(kPassword) + "\n");
    if (geteuid() == 0 && (chown(server.c_str(), uid, gid) != 0 || chown(pwfile.c_str(), uid, gid) != 0))
      GTEST_SKIP() << "cannot hand the server folder to the postgres user";
    auto command = [&](std::vector<std::string> args) {
      std::vector<std::string> all = asServerUser;
      all.insert(all.end(), args.begin(), args.end());
      return all;
    };
    log_ = dir_.path() / "server.log";
    const fs::path data = server / "data";
    if (runProgram(command({(bin / "initdb").string(), "-D", data.string(), "-U", kUser, "--pwfile=" + pwfile.string(),
                            "--auth=scram-sha-256", "-E", "UTF8", "--no-sync"}),
                   log_) != 0)
      GTEST_SKIP() << "initdb failed: " << slurp(log_);
    const int port = freePort();
    const std::string options = "-p " + std::to_string(port) + " -k " + server.string() + " -c listen_addresses=127.0.0.1";
    if (runProgram(command({(bin / "pg_ctl").string(), "-D", data.string(), "-l", (server / "postgres.log").string(),
                            "-o", options, "-w", "-t", "60", "start"}),
                   log_) != 0)
      GTEST_SKIP() << "the server did not start: " << slurp(log_);
    stop_ = command({(bin / "pg_ctl").string(), "-D", data.string(), "-m", "immediate", "-w", "stop"});
    dir_.write("odbcinst.ini", std::string("[PostgreSQL Unicode]\nDriver=") + kDriverLibrary + "\n");
    dir_.write("odbc.ini", "[EnginePg]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" +
                               std::to_string(port) + "\nDatabase=postgres\n");
    setenv("ODBCINI", (dir_.path() / "odbc.ini").c_str(), 1);
    setenv("ODBCSYSINI", dir_.path().c_str(), 1);
    std::string sql = "CREATE TABLE invoices (id integer, customer varchar(40), amount numeric(10,2), issued date);"
                      "INSERT INTO invoices VALUES ";
    for (const auto& i : kInvoices)
      sql += std::string(&i == kInvoices ? "" : ",") + "(" + std::to_string(i.id) + ", '" + i.customer + "', " +
             i.amount + ", '" + i.issued + "')";
    if (!runSql("EnginePg", sql.c_str())) GTEST_SKIP() << "cannot create the test table on the server";
  }

  void TearDown() override {
    if (!stop_.empty()) runProgram(stop_, log_);
  }

  struct Outcome {
    int status;
    std::string out, err;
  };
  Outcome render(const std::vector<std::string>& args) {
    std::string command = std::string(VELMORA_RENDER_BINARY);
    for (const auto& a : args) command += " '" + a + "'";
    command = "env -u VELMORA_ODBC_PASSWORD LC_ALL=C.UTF-8 " + command + " > '" + (dir_.path() / "out").string() +
              "' 2> '" + (dir_.path() / "err").string() + "' < /dev/null";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir_.path() / "out"), slurp(dir_.path() / "err")};
  }

  velmora::testing::TempDir dir_;
  fs::path log_;
  std::vector<std::string> stop_;
};

TEST_F(PostgresRender, RunsAReportWithThePasswordFromAFile) {
  auto app = designer::CreateInHouseDesigner(u"CrystalRunTime.Application", designer::Generation::V11);
  auto report = app->NewReport();
  auto& table = report->Database().Tables().Add(u"INVOICES", u"crdb_odbc.dll", u"EnginePg", fromUtf8(kUser),
                                                fromUtf8(kPassword));
  auto fieldNamed = [&](const char16_t* name) -> designer::DatabaseField& {
    for (std::size_t i = 0; i < table.FieldCount(); ++i)
      if (table.FieldAt(i).Name() == name) return table.FieldAt(i);
    throw std::runtime_error("no field");
  };
  report->AddGroup(1, fieldNamed(u"customer"), 14, designer::kAscending);
  report->SortFields().Add(fieldNamed(u"id"), designer::kAscending);
  report->Sections().Item(u"GH").AddFieldObject(fieldNamed(u"customer"), 0, 0).SetName(u"customer");
  report->Sections().Item(u"D").AddFieldObject(fieldNamed(u"issued"), 0, 0).SetName(u"issued");
  auto& total = report->Formulas().Add(u"Total", u"formula=Sum({INVOICES.amount})");
  report->Sections().Item(u"GF").AddFieldObject(total, 0, 0).SetName(u"total");
  report->SetRecordSelectionFormula(u"{INVOICES.amount} > 1");
  const fs::path path = dir_.path() / "invoices.rpt";
  report->Save(fromUtf8(path.string()), designer::kSaveOptionCurrentFormat);
  EXPECT_EQ(slurp(path).find(kPassword), std::string::npos) << "the report file holds the password";

  const fs::path good = dir_.write("password", std::string(kPassword) + "\n");
  const Outcome o = render({"--text", "--password-file", good.string(), path.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  // Totals by customer over the invoices above 1, in customer order.
  std::map<std::string, double> sums;
  for (const auto& i : kInvoices)
    if (std::stod(i.amount) > 1) sums[i.customer] += std::stod(i.amount);
  std::string expected;
  for (const auto& [customer, sum] : sums) {
    char line[64];
    std::snprintf(line, sizeof line, "  total = %g\n", sum);
    expected += "  customer = " + customer + "\n";
    const std::size_t at = o.out.find("  customer = " + customer + "\n");
    ASSERT_NE(at, std::string::npos) << o.out;
    EXPECT_NE(o.out.find(line, at), std::string::npos) << customer << "\n" << o.out;
  }
  EXPECT_NE(o.out.find("issued = 2024-03-01"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("end: 5 records"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find(kPassword), std::string::npos);
  EXPECT_EQ(o.err.find(kPassword), std::string::npos);

  // Without a password the run asks for one, once, and goes on with it;
  // when none can be had the refused login ends the run.
  auto loaded = LoadReport(fromUtf8(path.string()));
  struct Count : RunSink {
    std::uint64_t records = 0;
    void EndReport(const ReportEnd& e) override { records = e.recordCount; }
  } counted;
  int asked = 0;
  RunOptions ask;
  ask.askPassword = [&](const Text& dsn, const Text& user) -> std::optional<Text> {
    ++asked;
    EXPECT_EQ(toUtf8(dsn), "EnginePg");
    EXPECT_EQ(toUtf8(user), kUser);
    return fromUtf8(kPassword);
  };
  RunReport(*loaded, ask, counted);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(counted.records, 5u);
  RunOptions noAnswer;
  noAnswer.askPassword = [](const Text&, const Text&) -> std::optional<Text> { return std::nullopt; };
  try {
    RunReport(*loaded, noAnswer, counted);
    ADD_FAILURE() << "ran without a password";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.number(), engine_errnum::kLoginRefused);
  }

  const fs::path wrong = dir_.write("wrong-password", "not-the-password\n");
  const Outcome refused = render({"--text", "--password-file", wrong.string(), path.string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("EnginePg"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("refused"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.err.find("not-the-password"), std::string::npos);
}

}  // namespace
}  // namespace velmora::engine::test
