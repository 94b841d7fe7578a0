// Report creation through the in-house designer and a SQLite database over
// ODBC: tables, aliases and links in the saved file, the login shown once per
// run, reports saved whatever their tables did, safe file names and a failed
// save retried.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "converter/report/ReportCreation.h"
#include "converter/report/ReportSaving.h"
#include "converter/report/SelectionAndSort.h"
#include "designer/inhouse/Application.h"
#include "testing/ReportFixtures.h"

namespace velmora {
namespace {

using nlohmann::json;

// The designer keeps its connections for the whole process, so every test
// gets a data source name of its own.
std::string FreshDataSourceName() {
  // The counter is static, so it keeps growing over all tests of the process. It is raised before
  // use, so the first name is VelmoraSample1 and the next VelmoraSample2. A name used twice could
  // meet a connection still open to the database of an earlier test.
  static int counter = 0;
  return "VelmoraSample" + std::to_string(++counter);
}

// Each test gets a fresh run folder, a data source name of its own and a SQLite database filled
// with the sample schema. Test bodies create reports through run_.ctx, save them, and then read
// the files back from the run folder.
class ReportIntegrationTest : public ::testing::Test {
 protected:
  // source_ takes run_.dir and dsn_ as arguments, so both must be constructed before it. The
  // member order below ensures this, not the order of this initialiser list.
  ReportIntegrationTest()
      : dsn_(FreshDataSourceName()), source_(run_.dir, dsn_, testing::SampleSchemaSql()) {
    // The designer has to be in place before a test body creates its first report, so it is set
    // here and not in the tests.
    run_.ctx.Run().designerApplication =
        designer::CreateInHouseDesigner(u"CrystalRunTime.Application", designer::Generation::V11);
  }

  // Builds the two properties each of these reports is created from. The data source carries the
  // prefix "ODBC:", while logins, log lines and saved tables show the bare name:
  // "ODBC:VelmoraSample1" becomes "VelmoraSample1".
  PropertySet Block(const char* recordSource) const {
    PropertySet set;
    set.add(u"RecordSource", T(recordSource));
    set.add(u"DataSource", T("ODBC:" + dsn_));
    return set;
  }

  // Parses a saved report from the run folder. The last argument turns parse exceptions off, so
  // text that is not JSON gives a discarded value instead of an exception. A file that does not
  // open is reported with its name, but the test goes on, since this is an EXPECT.
  json ReadReport(const std::string& fileName) {
    std::ifstream in(run_.dir.path() / fileName, std::ios::binary);
    EXPECT_TRUE(in.good()) << fileName;
    return json::parse(in, nullptr, false);
  }

  // Returns the bytes as they are, without parsing, so that a search covers the whole file and not
  // just the known JSON keys. A file that does not open gives an empty string; callers read the
  // same file with ReadReport first, which checks that it opens.
  std::string FileText(const std::string& fileName) {
    std::ifstream in(run_.dir.path() / fileName, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // The order of these members matters. They are constructed from top to bottom and destroyed in
  // reverse, so the folder and the name exist before the database and outlive it.
  testing::ReportRun run_;
  std::string dsn_;
  testing::SqliteDataSource source_;
};

// Takes one report through creation, selection and sorting, and saving, then checks the file. The
// three nested joins are of different kinds, so each link must get its own type: INNER 4, LEFT 5
// and RIGHT 6.
TEST_F(ReportIntegrationTest, JoinedTablesGetTheirAliasesAndLinksOfTypesFourFiveAndSix) {
  PropertySet block = Block(
      "SELECT C.CompanyName, Orders.Amount AS Total FROM ((Customers AS C INNER JOIN Orders ON "
      "C.CustomerID = Orders.CustomerID) LEFT JOIN [Order Details] ON Orders.OrderID = "
      "[Order Details].OrderID) RIGHT JOIN Products ON [Order Details].ProductID = "
      "Products.ProductID;");
  // Total is no field of a table but an alias in the SELECT list. The filter must be traced back
  // through the column map, from Total to Orders.Amount, which gives {Orders.Amount} > 100 in the
  // saved file.
  block.add(u"RecordFilter", u"[Total] > 100");
  // The first item names its table by the alias C, the second names no table at all. Both must
  // resolve, which is why two sort fields are expected below.
  block.add(u"RecordSortFields", u"C.CompanyName, Amount DESC");
  CreateCrReport(run_.ctx, u"Joined Orders", block);
  // This has to run between creation and saving: it works on the current report, and a successful
  // save ends that report.
  ApplySelectionAndSort(run_.ctx);
  SaveCrReport(run_.ctx);

  // The creation line alone means that no table, link or save failed.
  EXPECT_EQ(run_.LogLines(), (std::vector<std::string>{"Creating Report Joined Orders..."}));
  const json report = ReadReport("Joined_Orders.rpt")["report"];
  const json& tables = report["database"]["tables"];
  // An ASSERT, because the lines below index into the array. The joined tables come first, in the
  // order of their joins, and Customers, the leftmost table of the innermost join, comes last.
  ASSERT_EQ(tables.size(), 4u);
  EXPECT_EQ(tables[0]["name"], "Orders");
  EXPECT_EQ(tables[1]["name"], "Order Details");
  // The blank in the table name becomes an underscore in the alias. The links below refer to the
  // table by this alias, not by its name in the database.
  EXPECT_EQ(tables[1]["alias"], "Order_Details");
  EXPECT_EQ(tables[2]["name"], "Products");
  EXPECT_EQ(tables[3]["name"], "Customers");
  EXPECT_EQ(tables[3]["alias"], "C");
  EXPECT_EQ(tables[3]["dataSource"], dsn_);
  EXPECT_EQ(tables[3]["driverName"], "crdb_odbc.dll");

  // Links follow the joins from the innermost outwards. Their table names are the aliases, so
  // Customers appears as C and Order Details as Order_Details.
  const json& links = report["database"]["links"];
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0]["fromTable"], "C");
  EXPECT_EQ(links[0]["toTable"], "Orders");
  EXPECT_EQ(links[0]["joinType"], 4);
  EXPECT_EQ(links[1]["toTable"], "Order_Details");
  EXPECT_EQ(links[1]["toField"], "OrderID");
  EXPECT_EQ(links[1]["joinType"], 5);
  EXPECT_EQ(links[2]["fromTable"], "Order_Details");
  EXPECT_EQ(links[2]["toTable"], "Products");
  EXPECT_EQ(links[2]["joinType"], 6);

  EXPECT_EQ(report["recordSelectionFormula"], "{Orders.Amount} > 100");
  EXPECT_EQ(report["formulaSyntax"], 0);
  EXPECT_EQ(report["sortFields"].size(), 2u);
}

// Archive fails as the first table, which brings up the login; the retry fails too, and attaching
// ends before Orders is reached. In the second report the login stage is over, so Customers is
// attached with the credentials already given and Vanished is just logged.
TEST_F(ReportIntegrationTest, AMissingTableInTheSecondReportShowsNoSecondLogin) {
  // The password is a distinctive text, so that finding it anywhere in the log or the files can
  // only mean that it was written there.
  run_.platform.loginAnswer = {{u"nobody", u"Hidden-Pass-42"}};
  CreateCrReport(run_.ctx, u"First", Block("Archive, Orders"));
  EXPECT_EQ(run_.platform.loginDsns, (std::vector<Text>{T(dsn_)}));
  // First was never saved explicitly. Creating the next report saves the current one beforehand,
  // so First.rpt exists by the time it is read below.
  CreateCrReport(run_.ctx, u"Second", Block("Customers, Vanished"));
  SaveCrReport(run_.ctx);
  EXPECT_EQ(run_.platform.loginDsns.size(), 1u);

  // Both reports are saved, the first without any table.
  EXPECT_TRUE(ReadReport("First.rpt")["report"]["database"]["tables"].empty());
  const json second = ReadReport("Second.rpt")["report"]["database"]["tables"];
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0]["name"], "Customers");
  // The user of the single login is stored with the table, although the login was shown for the
  // report before. The password must not be stored, as checked at the end.
  EXPECT_EQ(second[0]["userId"], "nobody");

  const std::string log = run_.LogText();
  EXPECT_NE(log.find("error: creating report First: "), std::string::npos);
  EXPECT_NE(log.find("  Crystal Reports cannot access table: Vanished in ODBC Data Source: " +
                     dsn_ + "\r\n"),
            std::string::npos);
  // The password may appear neither in the log nor in either report file, including the one whose
  // tables could not be attached.
  EXPECT_EQ(log.find("Hidden-Pass-42"), std::string::npos);
  EXPECT_EQ(FileText("First.rpt").find("Hidden-Pass-42"), std::string::npos);
  EXPECT_EQ(FileText("Second.rpt").find("Hidden-Pass-42"), std::string::npos);
}

// The hint for the console names the data source and the table as the data
// source would know it, without brackets.
TEST_F(ReportIntegrationTest, AMissingTableLeavesAHintNamingTheDataSourceAndTheTable) {
  // The missing table stands first and in brackets. The hint and the log must both show it as Open
  // Orders.
  CreateCrReport(run_.ctx, u"Totals", Block("SELECT [Open Orders].Amount FROM [Open Orders], Customers"));
  SaveCrReport(run_.ctx);
  ASSERT_EQ(run_.ctx.Run().hints.size(), 1u);
  EXPECT_EQ(run_.ctx.Run().hints[0].reportName, u"Totals");
  // The expected text comes from HintText itself, so this checks the kind of hint, the data source
  // and the table, not the wording.
  EXPECT_EQ(run_.ctx.Run().hints[0].text, HintText(FailureHint::TableMissing, T(dsn_), u"Open Orders"));
  // The log keeps its own message.
  EXPECT_NE(run_.LogText().find("  Crystal Reports cannot access table: Open Orders in ODBC Data Source: "),
            std::string::npos)
      << run_.LogText();
}

// A record source can be a bare name instead of a statement. Brackets and the closing semicolon
// are dropped, so "[Order Totals];" attaches Order Totals. In the file name a run of unsafe
// characters becomes one underscore: ": " and " (" give one each, and the final ")" leaves one at
// the end.
TEST_F(ReportIntegrationTest, ASingleQueryNameIsAttachedAndSavedUnderTheSafeName) {
  CreateCrReport(run_.ctx, u"Order Totals: by order (2024)", Block("[Order Totals];"));
  SaveCrReport(run_.ctx);
  const json tables = ReadReport("Order_Totals_by_order_2024_.rpt")["report"]["database"]["tables"];
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0]["name"], "Order Totals");
  // The table is attached at the first try, so there is no reason to show the login.
  EXPECT_TRUE(run_.platform.loginDsns.empty());
}

// A folder with the name of the report file makes the write fail. The report must survive that
// failure and be written once the folder is gone.
TEST_F(ReportIntegrationTest, ASaveBlockedByAFolderIsLoggedAndRetriedAtTheNextReportBlock) {
  const auto blocked = run_.dir.path() / "Blocked.rpt";
  std::filesystem::create_directory(blocked);
  CreateCrReport(run_.ctx, u"Blocked", Block("Orders"));
  SaveCrReport(run_.ctx);
  // A failed save leaves the report current; the retry depends on it.
  EXPECT_TRUE(run_.ctx.Report().currentReport);
  ASSERT_EQ(run_.LogLines().size(), 2u);
  // Searching backwards from position 0 can only match at the start, so this tests the prefix and
  // leaves the designer's own message open.
  EXPECT_EQ(run_.LogLines()[1].rfind("error: saving report Blocked: ", 0), 0u);

  // The path must be free before the next report is created, because that call retries the save
  // first.
  std::filesystem::remove(blocked);
  CreateCrReport(run_.ctx, u"Next", Block("Customers"));
  EXPECT_TRUE(std::filesystem::is_regular_file(blocked));
  // The title shows that the retried file holds the old report and not the one just being created.
  EXPECT_EQ(ReadReport("Blocked.rpt")["report"]["title"], "Blocked");
}

}  // namespace
}  // namespace velmora
