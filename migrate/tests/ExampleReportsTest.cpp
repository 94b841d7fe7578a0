// The road from an Access database to rendered reports: nwind.mdb migrated
// into SQLite, the six example layouts converted by velmora11 against it as
// the data source Northwind, and each report run by velmora-render. No step
// warns, and the invoice's line totals add up per order to what SQL over the
// migrated data gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "MigrateTestSupport.h"
#include "migrate/MigrateCommand.h"

namespace velmora::migrate {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// This is a fixed path for x86-64 Linux. On a machine that keeps the driver elsewhere the test
// skips, because the check below looks nowhere else.
constexpr const char* kSqliteOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

TEST(ExampleReports, RenderAgainstTheMigratedNorthwindWithoutAWarning) {
  std::string reason;
  const std::string source = SharedDatabase("nwind.mdb", reason);
  if (source.empty()) GTEST_SKIP() << reason;
  if (!fs::exists(kSqliteOdbcDriver)) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
  TempFolder folder;
  const fs::path work = folder.path();
  const fs::path database = work / "northwind.db";
  std::ostringstream out, err;
  // A partly done migration is not accepted here: the totals compared at the end need the whole of
  // Order Details.
  const int status = RunMigrateCommand({source, "sqlite:" + database.string(), "--tables"}, out, err, false);
  ASSERT_EQ(status, kExitComplete) << err.str() << out.str();

  // Driver names the library by its path, so odbcinst.ini needs no driver section and can stay
  // empty. ODBCINI and ODBCSYSINI point into this folder, which keeps the machine's own data
  // sources out of the run.
  WriteFileBytes(work / "odbc.ini",
                 std::string("[Northwind]\nDriver=") + kSqliteOdbcDriver + "\nDatabase=" + database.string() + "\n");
  WriteFileBytes(work / "odbcinst.ini", "");
  // The folder has to exist before the file is written: an output stream creates a file but no
  // folders.
  fs::create_directories(work / "config");
  // The converter keeps its input files (the layouts are the project's).
  WriteFileBytes(work / "config" / "Calverin.ini", "[Calverin]\r\nLeaveLyt=yes\r\n");
  // The converter starts in the examples folder but is handed this copy, and its log and the .rpt
  // files are then looked for beside the copy.
  fs::copy_file(fs::path(VELMORA_SOURCE_TREE) / "examples" / "reports.txt", work / "reports.txt");
  const std::string environment = "ODBCINI=" + ShellQuote((work / "odbc.ini").string()) +
                                  " ODBCSYSINI=" + ShellQuote(work.string()) +
                                  " XDG_CONFIG_HOME=" + ShellQuote((work / "config").string()) +
                                  " VELMORA_UI=console QT_QPA_PLATFORM=offscreen";
  int converted = -1;
  RunCommand("cd " + ShellQuote((fs::path(VELMORA_SOURCE_TREE) / "examples").string()) + " && env " + environment +
                 " " + ShellQuote(VELMORA11_PROGRAM) + " " + ShellQuote((work / "reports.txt").string()) +
                 " > /dev/null 2>&1",
             &converted);
  EXPECT_EQ(converted, 0);
  const std::string log = ReadFileBytes(work / "ReportConversion.txt");
  EXPECT_NE(log.find("Report Conversion Completed."), std::string::npos) << log;
  // The first letter is left out so that "Error" and "error" are both found; the search for
  // warnings below does the same.
  EXPECT_EQ(log.find("rror"), std::string::npos) << log;

  int reports = 0;
  for (const char* name : {"rptOrderLines", "rptInvoice", "rptSalesByCategory", "rptCustomerList",
                           "rptProductCatalogue", "rptGermanOrders"}) {
    const fs::path report = work / (std::string(name) + ".rpt");
    ASSERT_TRUE(fs::exists(report)) << name;
    int rendered = -1;
    // The two streams go to separate files: the .err file is searched for warnings, and the
    // invoice's .txt file is parsed for its totals further down.
    RunCommand("env " + environment + " " + ShellQuote(VELMORA_RENDER_PROGRAM) + " --text " +
                   ShellQuote(report.string()) + " > " + ShellQuote(report.string() + ".txt") + " 2> " +
                   ShellQuote(report.string() + ".err"),
               &rendered);
    EXPECT_EQ(rendered, 0) << name << ": " << ReadFileBytes(report.string() + ".err");
    const std::string warnings = ReadFileBytes(report.string() + ".err");
    EXPECT_EQ(warnings.find("arning"), std::string::npos) << name << ": " << warnings;
    ++reports;
  }
  EXPECT_EQ(reports, 6);

  // The invoice: per order, its lines' totals (from the order-lines subreport).
  std::map<long, double> listed;
  // Holds the order number read last, so a line total counts towards the order listed above it. A
  // total ahead of the first number would go to order 0 and upset the size comparison.
  long order = 0;
  std::istringstream listing(ReadFileBytes(work / "rptInvoice.rpt.txt"));
  for (std::string line; std::getline(listing, line);) {
    // For "  txtLineTotal = 168.00" equals is 14: the field is the 12 characters from position 2,
    // and the value starts at 17, behind the three characters of " = ".
    const std::size_t equals = line.find(" = ");
    if (equals == std::string::npos) continue;
    const std::string field = line.substr(line.find_first_not_of(' '), equals - line.find_first_not_of(' '));
    const std::string value = line.substr(equals + 3);
    if (field == "txtOrderID") order = std::stol(value);
    if (field == "txtLineTotal") listed[order] += std::stod(value);
  }
  SqliteFile db(database);
  const auto totals = db.Rows(
      "SELECT \"OrderID\", SUM(\"Quantity\" * \"UnitPrice\" * (1 - \"Discount\")) FROM \"Order Details\" "
      "GROUP BY \"OrderID\" ORDER BY 1");
  // Equal sizes are required first, because the lookup in the loop would quietly add a missing
  // order with a total of 0.
  ASSERT_EQ(listed.size(), totals.size());
  for (const auto& row : totals) {
    // Half a cent of tolerance takes up the rounding noise of adding doubles in a different order.
    EXPECT_NEAR(listed[std::stol(row[0])], std::stod(row[1]), 0.005) << "order " << row[0];
  }
}

}  // namespace
}  // namespace velmora::migrate
