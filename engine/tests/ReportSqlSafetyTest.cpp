// A report file from someone else cannot make its data source run code:
// SQL from the report passes the SQL gate, and the engine's connections
// refuse to write.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "designer/inhouse/OdbcCatalog.h"
#include "engine/EngineError.h"
#include "engine/odbc/OdbcQuery.h"
#include "engine/tests/EngineTestSupport.h"

namespace velmora::engine::test {
namespace {

namespace fs = std::filesystem;

using Outcome = CommandOutcome;

class HostileReport : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = SalesDatabase::Get().folder() / "hostile";
    fs::create_directories(folder_);
    marker_ = folder_ / "loaded.marker";
    fs::remove(marker_);
    setenv("VELMORA_TEST_MARKER_FILE", marker_.string().c_str(), 1);
  }
  void TearDown() override { unsetenv("VELMORA_TEST_MARKER_FILE"); }

  Outcome render(const fs::path& report) {
    return RunCommand("LC_ALL=C.UTF-8 " + ShellQuoted(VELMORA_RENDER_BINARY) + " --text " + ShellQuoted(report.string()), folder_);
  }

  fs::path folder_, marker_;
};

// The shared object does write its marker when something loads it, so its
// absence below means it was never loaded.
TEST_F(HostileReport, TheMarkerObjectMarksWhenLoaded) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(dlopen(VELMORA_MARKER_EXTENSION, RTLD_NOW) != nullptr ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(fs::exists(marker_));
}

TEST_F(HostileReport, AnSqlExpressionCallingLoadExtensionIsRefusedAndNothingLoads) {
  ReportBuilder b;
  b.Attach("Sales");
  auto& expression =
      b.report->SqlExpressions().Add(u"Loaded", u"load_extension('" + fromUtf8(VELMORA_MARKER_EXTENSION) + u"')");
  b.ShowField("D", "loaded", expression);
  const fs::path path = folder_ / "load.rpt";
  b.report->Save(fromUtf8(path.string()), designer::kSaveOptionCurrentFormat);

  const Outcome o = render(path);
  EXPECT_EQ(o.status, 1) << o.out << o.err;
  EXPECT_NE(o.err.find("load_extension"), std::string::npos) << o.err;
  EXPECT_EQ(o.out.find("D #"), std::string::npos) << "the report ran:\n" << o.out;
  EXPECT_FALSE(fs::exists(marker_)) << "the data source loaded the shared object";
}

// The same select item in an Access layout, converted as usual: the report
// file holds the call, and rendering it loads nothing.
TEST_F(HostileReport, ALayoutWhoseRecordSourceCallsLoadExtensionConvertsButDoesNotRun) {
  const std::string layout =
      "Version = 20\n"
      "Begin Report rptLoad\n"
      "    RecordSource = \"SELECT Sales.id, load_extension('" + std::string(VELMORA_MARKER_EXTENSION) +
      "') AS Loaded FROM Sales\"\n"
      "    DataSource = \"ODBC:" + SalesDatabase::Get().dsn() + "\"\n"
      "    Begin Section ReportDetail\n"
      "        Height = 280\n"
      "        Begin TextBox txtLoaded\n"
      "            Left = 0\n"
      "            Top = 0\n"
      "            Width = 3000\n"
      "            Height = 260\n"
      "            ControlSource = \"Loaded\"\n"
      "        End\n"
      "    End\n"
      "End\n";
  std::ofstream(folder_ / "rptLoad.lyt") << layout;
  std::ofstream(folder_ / "reports.txt") << (folder_ / "rptLoad.lyt").string() << "\n";
  fs::create_directories(folder_ / "config");
  std::ofstream(folder_ / "config" / "Calverin.ini") << "[Calverin]\nLeaveLyt=yes\n";
  const Outcome converted = RunCommand("VELMORA_UI=console XDG_CONFIG_HOME=" + ShellQuoted((folder_ / "config").string()) + " " +
                                    ShellQuoted(VELMORA11_PROGRAM) + " " + ShellQuoted((folder_ / "reports.txt").string()),
                                folder_);
  ASSERT_EQ(converted.status, 0) << converted.out << converted.err << ReadWhole(folder_ / "ReportConversion.txt");
  const std::string rpt = ReadWhole(folder_ / "rptLoad.rpt");
  ASSERT_NE(rpt.find("load_extension"), std::string::npos) << "the call did not reach the report file:\n" << rpt;

  const Outcome o = render(folder_ / "rptLoad.rpt");
  EXPECT_EQ(o.status, 1) << o.out << o.err;
  EXPECT_NE(o.err.find("load_extension"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(marker_)) << "the data source loaded the shared object";
}

TEST_F(HostileReport, AllowedSqlExpressionsStillRun) {
  ReportBuilder b;
  b.Attach("Sales");
  auto& twice = b.report->SqlExpressions().Add(u"Twice", u"Sales.id * 2");
  auto& total = b.report->SqlExpressions().Add(u"Total", u"sum(Sales.qty)");
  b.ShowField("D", "twice", twice);
  b.ShowField("RF", "total", total);
  const fs::path path = folder_ / "allowed.rpt";
  b.report->Save(fromUtf8(path.string()), designer::kSaveOptionCurrentFormat);
  const Outcome o = render(path);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("D #48\n  twice = 96\n"), std::string::npos) << o.out;
  const auto sum = QueryColumn(SalesDatabase::Get().path(), "SELECT sum(qty) FROM Sales");
  EXPECT_NE(o.out.find("total = " + sum.at(0)), std::string::npos) << o.out;
}

// What the gate lets through still cannot write: the connection is read-only.
TEST(EngineConnection, RefusesToWriteToASqliteDataSource) {
  // The catalogue keeps its connection for the process, as in a render, so
  // the driver stays loaded and what it keeps for the process is known as
  // its own when the leak checker looks (scripts/lsan.supp).
  Text password;
  designer::inhouse::OdbcCatalog::Instance().ReadTable(fromUtf8(SalesDatabase::Get().dsn()), Text(), password, u"Sales");
  const auto before = QueryColumn(SalesDatabase::Get().path(), "SELECT count(*) FROM Sales");
  odbc::Connection connection(fromUtf8(SalesDatabase::Get().dsn()), Text(), Text());
  EXPECT_EQ(connection.Dialect(), sqlgate::SqlDialect::Sqlite);
  for (const char16_t* statement : {u"DELETE FROM Sales", u"CREATE TABLE Intruder (a INTEGER)",
                                    u"INSERT INTO Sales (id) VALUES (999)"}) {
    SCOPED_TRACE(toUtf8(statement));
    try {
      odbc::Statement s(connection, statement);
      s.Execute();
      ADD_FAILURE() << "the statement ran";
    } catch (const EngineError& e) {
      EXPECT_NE(std::string(e.what()).find("readonly"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(QueryColumn(SalesDatabase::Get().path(), "SELECT count(*) FROM Sales"), before);
}

}  // namespace
}  // namespace velmora::engine::test
