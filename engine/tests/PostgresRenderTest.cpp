// A report run against PostgreSQL through its ODBC driver, the password
// given in a file: a server started for this test in a temporary folder
// with password authentication (as the designer's login tests do).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "designer/ReportDesigner.h"
#include "designer/inhouse/Application.h"
#include "engine/EngineError.h"
#include "engine/ReportRun.h"
#include "engine/odbc/OdbcQuery.h"
#include "testing/postgres/PostgresServer.h"

namespace velmora::engine::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "velmora_engine";
constexpr const char* kPassword = "Render-Secret-0815";
using velmora::testing::ReadTextFile;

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
    server_ = std::make_unique<velmora::testing::PostgresServer>(dir_, kUser, kPassword, "EnginePg");
    if (!server_->started()) GTEST_SKIP() << server_->skipReason();
    std::string sql = "CREATE TABLE invoices (id integer, customer varchar(40), amount numeric(10,2), issued date);"
                      "INSERT INTO invoices VALUES ";
    for (const auto& i : kInvoices)
      sql += std::string(&i == kInvoices ? "" : ",") + "(" + std::to_string(i.id) + ", '" + i.customer + "', " +
             i.amount + ", '" + i.issued + "')";
    if (!server_->RunSql(sql)) GTEST_SKIP() << "cannot create the test table on the server";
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
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadTextFile(dir_.path() / "out"), ReadTextFile(dir_.path() / "err")};
  }

  velmora::testing::TempDir dir_;
  std::unique_ptr<velmora::testing::PostgresServer> server_;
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
  EXPECT_EQ(ReadTextFile(path).find(kPassword), std::string::npos) << "the report file holds the password";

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

// A grouped record source with a parameter, kept whole: the printed rows
// are those the same SELECT returns on the server.
TEST_F(PostgresRender, AKeptGroupedSelectWithAParameterPrintsWhatTheServerReturns) {
  auto app = designer::CreateInHouseDesigner(u"CrystalRunTime.Application", designer::Generation::V11);
  auto report = app->NewReport();
  auto& table = report->Database().Tables().AddCommand(
      u"Command",
      u"PARAMETERS [Least] Currency; SELECT customer, Count(*) AS n, Sum(amount) AS total FROM invoices "
      u"WHERE amount >= [Least] GROUP BY customer",
      u"crdb_odbc.dll", u"EnginePg", fromUtf8(kUser), fromUtf8(kPassword));
  ASSERT_EQ(table.FieldCount(), 3u);
  EXPECT_EQ(table.FieldAt(1).Name(), u"n");
  report->SortFields().Add(table.FieldAt(0), designer::kAscending);
  report->Sections().Item(u"D").AddFieldObject(table.FieldAt(0), 0, 0).SetName(u"customer");
  report->Sections().Item(u"D").AddFieldObject(table.FieldAt(1), 2000, 0).SetName(u"n");
  const fs::path path = dir_.path() / "kept.rpt";
  report->Save(fromUtf8(path.string()), designer::kSaveOptionCurrentFormat);

  const fs::path password = dir_.write("password", std::string(kPassword) + "\n");
  const Outcome o = render({"--text", "--password-file", password.string(), "--param", "Least=10", path.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  std::map<std::string, int> counts;
  for (const auto& i : kInvoices)
    if (std::stod(i.amount) >= 10) ++counts[i.customer];
  std::string expected;
  for (const auto& [customer, n] : counts)
    expected += "  customer = " + customer + "\n  n = " + std::to_string(n) + "\n";
  std::string printed;
  for (std::size_t at = o.out.find("  customer = "); at != std::string::npos; at = o.out.find("  customer = ", at + 1))
    printed += o.out.substr(at, o.out.find('\n', o.out.find("  n = ", at)) + 1 - at);
  EXPECT_EQ(printed, expected) << o.out;
}

// On PostgreSQL too, report SQL that would read files is refused before the
// server sees it, allowed SQL runs, and the connection cannot write.
TEST_F(PostgresRender, RefusesServerFunctionsAndCannotWrite) {
  auto app = designer::CreateInHouseDesigner(u"CrystalRunTime.Application", designer::Generation::V11);
  const fs::path passwordFile = dir_.write("password", std::string(kPassword) + "\n");
  auto reportWith = [&](const char* name, const char16_t* expression) {
    auto report = app->NewReport();
    report->Database().Tables().Add(u"INVOICES", u"crdb_odbc.dll", u"EnginePg", fromUtf8(kUser), fromUtf8(kPassword));
    auto& e = report->SqlExpressions().Add(u"Probe", expression);
    report->Sections().Item(u"D").AddFieldObject(e, 0, 0).SetName(u"probe");
    const fs::path path = dir_.path() / name;
    report->Save(fromUtf8(path.string()), designer::kSaveOptionCurrentFormat);
    return path;
  };
  const struct {
    const char16_t* expression;
    const char* refused;
  } hostile[] = {
      {u"pg_read_file('/etc/passwd')", "pg_read_file"},
      {u"pg_sleep(5)", "pg_sleep"},
      {u"(SELECT passwd FROM pg_shadow)", "pg_shadow"},
      {u"current_setting('data_directory')", "current_setting"},
  };
  for (const auto& h : hostile) {
    SCOPED_TRACE(h.refused);
    const Outcome o = render({"--text", "--password-file", passwordFile.string(),
                              reportWith("hostile.rpt", h.expression).string()});
    EXPECT_EQ(o.status, 1) << o.out << o.err;
    EXPECT_NE(o.err.find(h.refused), std::string::npos) << o.err;
  }
  const Outcome allowed = render({"--text", "--password-file", passwordFile.string(),
                                  reportWith("allowed.rpt", u"\"INVOICES\".\"amount\" * 2").string()});
  ASSERT_EQ(allowed.status, 0) << allowed.err;
  EXPECT_NE(allowed.out.find("probe = 700"), std::string::npos) << allowed.out;

  odbc::Connection connection(u"EnginePg", fromUtf8(kUser), fromUtf8(kPassword));
  EXPECT_EQ(connection.Dialect(), sqlgate::SqlDialect::Postgres);
  try {
    odbc::Statement write(connection, u"CREATE TABLE intruder (a integer)");
    write.Execute();
    ADD_FAILURE() << "the connection wrote";
  } catch (const EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace velmora::engine::test
