// Attaching tables with aliases, the one-time login, the failure messages
// and the table links.
#include "converter/report/TableAttachment.h"

#include <gtest/gtest.h>

#include "converter/report/ReportCreation.h"
#include "converter/report/ReportSaving.h"
#include "testing/ReportFixtures.h"

namespace velmora {
namespace {

using testing::ReportRun;

// Properties for a report on the given record source. The data source may be given with or without
// the "ODBC:" prefix; the tests below use both and expect the bare name.
PropertySet Source(const char* recordSource, const char* dataSource = "ODBC:Northwind") {
  PropertySet set;
  set.add(u"RecordSource", T(recordSource));
  set.add(u"DataSource", T(dataSource));
  return set;
}

// A table reduced to what the tests compare: name is what formulas and links use, location is the
// table's name in the data source. The defaulted comparison lets whole lists be checked in one
// EXPECT_EQ.
struct TableView {
  std::string name, location;
  bool operator==(const TableView&) const = default;
};

// Copies the tables in the order they were attached, so a comparison also checks that order.
std::vector<TableView> Tables(testing::FakeReport& report) {
  std::vector<TableView> tables;
  auto& list = report.Database().Tables();
  for (std::size_t i = 0; i < list.Count(); ++i) {
    tables.push_back({toUtf8(list.At(i).Name()), toUtf8(list.At(i).Location())});
  }
  return tables;
}

// The references are the field names as the designer receives them, in braces and with the
// attached table name, such as {C.CustomerID}.
struct LinkView {
  std::string from, to, fromReference, toReference;
  int joinType;
  bool operator==(const LinkView&) const = default;
};

// The three settings that are the same for every link are checked here on each call, so LinkView
// holds only what differs between links.
std::vector<LinkView> Links(testing::FakeReport& report) {
  std::vector<LinkView> links;
  for (const auto& l : report.database.links.links) {
    EXPECT_EQ(l.lookupType, 3);
    EXPECT_EQ(l.partialMatch, 0);
    EXPECT_EQ(l.indexInUse, 0);
    links.push_back({toUtf8(l.from), toUtf8(l.to), toUtf8(l.fromReference),
                     toUtf8(l.toReference), l.joinType});
  }
  return links;
}

// Builds the full message logged for a table that cannot be attached. The failure argument must
// include the designer's source and number in parentheses, and the lines end in CR LF, so the
// result is matched against the raw log text and not against its split lines.
std::string LongMessage(const std::string& report, const std::string& failure,
                        const std::string& table, const std::string& dsn) {
  return "error: creating report " + report + ": " + failure +
         "\r\n  Crystal Reports cannot access table: " + table + " in ODBC Data Source: " + dsn +
         "\r\n  Crystal Reports cannot access linked tables or .adp files.\r\n"
         "  To resolve this, try creating a copy of the database as a .mdb file, import the "
         "structure\r\n  of each table, and import the reports. Then try converting the reports "
         "from this new .mdb file.\r\n";
}

// An alias wins over the table name, with AS in either case. Without an alias, the blank in Order
// Details is replaced to form the name, while the location keeps the original.
TEST(AttachTablesTest, AliasesAndSafeNamesNameTheTables) {
  ReportRun run;
  CreateCrReport(run.ctx, u"R",
                 Source("SELECT * FROM Orders AS O, [Order Details], Customers as C"));
  EXPECT_EQ(Tables(run.Report()), (std::vector<TableView>{{"O", "Orders"},
                                                         {"Order_Details", "Order Details"},
                                                         {"C", "Customers"}}));
  // Empty again after success: no table is being attached any more.
  EXPECT_EQ(run.ctx.Report().currentTable, u"");
}

// The joined tables are attached first and Customers last, yet the first link still starts from C,
// since links are made once all the tables are there. [Order Details].OrderID in the statement
// turns into {Order_Details.OrderID}, the name the table was attached under.
TEST(AttachTablesTest, JoinsBecomeLinksOfTypesEqualLeftAndRight) {
  ReportRun run;
  CreateCrReport(run.ctx, u"R",
                 Source("SELECT Customers.City, Orders.Amount AS Sum FROM ((Customers AS C "
                        "INNER JOIN Orders ON C.CustomerID = Orders.CustomerID) LEFT JOIN "
                        "[Order Details] ON Orders.OrderID = [Order Details].OrderID) RIGHT JOIN "
                        "Products ON [Order Details].ProductID = Products.ProductID"));
  EXPECT_EQ(Tables(run.Report()), (std::vector<TableView>{{"Orders", "Orders"},
                                                         {"Order_Details", "Order Details"},
                                                         {"Products", "Products"},
                                                         {"C", "Customers"}}));
  EXPECT_EQ(Links(run.Report()),
            (std::vector<LinkView>{
                {"C", "Orders", "{C.CustomerID}", "{Orders.CustomerID}", 4},
                {"Orders", "Order_Details", "{Orders.OrderID}", "{Order_Details.OrderID}", 5},
                {"Order_Details", "Products", "{Order_Details.ProductID}", "{Products.ProductID}",
                 6}}));
  // Creating the report also fills the column map. Sum is an alias here and not a function call,
  // so it maps to a plain column.
  ASSERT_NE(run.ctx.Report().columnMap.find(u"Sum"), nullptr);
  EXPECT_EQ(*run.ctx.Report().columnMap.find(u"Sum"), u"Orders.Amount");
}

// The join has two conditions, and the first names Archive, which is not among the tables of the
// statement. That condition is passed over without a log line, and the second still becomes a
// link.
TEST(LinkTablesTest, ALinkToATableNotAttachedIsSkippedSilently) {
  ReportRun run;
  CreateCrReport(run.ctx, u"R",
                 Source("SELECT * FROM Orders INNER JOIN Customers ON Archive.CustomerID = "
                        "Customers.CustomerID AND Orders.CustomerID = Customers.CustomerID"));
  EXPECT_EQ(Links(run.Report()),
            (std::vector<LinkView>{
                {"Orders", "Customers", "{Orders.CustomerID}", "{Customers.CustomerID}", 4}}));
  EXPECT_EQ(run.LogLines().size(), 1u);  // only "Creating Report R..."
}

// Unlike a missing table, a field the designer refuses ends the linking: both tables are attached,
// Orders.Nope fails, and the valid second condition is no longer tried.
TEST(LinkTablesTest, AFailedLinkLogsTwoLinesAndEndsLinking) {
  ReportRun run;
  CreateCrReport(run.ctx, u"R",
                 Source("SELECT * FROM Orders INNER JOIN Customers ON Orders.Nope = "
                        "Customers.CustomerID AND Orders.CustomerID = Customers.CustomerID"));
  EXPECT_TRUE(Links(run.Report()).empty());
  const auto lines = run.LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "  error: linking tables:Orders to Customers fields:Orders.Nope = "
                      "Customers.CustomerID");
  EXPECT_EQ(lines[2], "  error: Field {Orders.Nope} is not in table Orders(Velmora Report "
                      "Designer:-2147192828)");
  // The two lines describe one failure and count as one error.
  EXPECT_EQ(run.ctx.Run().tally.errorsLogged, 1);
}

// Covers the login from the first refusal to a later report. Orders is refused without
// credentials, the login supplies them, and Orders is tried again before Customers follows with
// the same user, which makes three attach calls.
TEST(AttachTablesTest, TheLoginIsShownOnceAndItsCredentialsAreUsedForTheRestOfTheRun) {
  ReportRun run;
  // The data source asks for the same credentials that the login returns in the next line, so the
  // retry can succeed.
  run.world.requiredLogin = {{u"reader", u"s3cret-Pw"}};
  run.platform.loginAnswer = {{u"reader", u"s3cret-Pw"}};
  CreateCrReport(run.ctx, u"First", Source("Orders, Customers", "ODBC:Sales"));

  EXPECT_EQ(run.platform.loginDsns, (std::vector<Text>{u"Sales"}));
  EXPECT_EQ(run.platform.pauses, (std::vector<int>{1000}));
  EXPECT_TRUE(run.ctx.Run().loginShown);
  EXPECT_EQ(Tables(run.Report()),
            (std::vector<TableView>{{"Orders", "Orders"}, {"Customers", "Customers"}}));
  const auto lines = run.LogLines();
  // The creation line and three lines for the refused attempt. Since the retry works, no failure
  // message of the report follows.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "error: Login failed for data source Sales");
  EXPECT_EQ(lines[2], "  ODBC Data Source:Sales table:Orders");
  EXPECT_EQ(lines[3], "Trying again.");
  EXPECT_EQ(run.ctx.Run().tally.errorsLogged, 0);  // cleared by the login retry: no error of the run
  ASSERT_EQ(run.world.attachCalls.size(), 3u);
  EXPECT_EQ(run.world.attachCalls[0].userId, u"");
  EXPECT_EQ(run.world.attachCalls[1].userId, u"reader");
  EXPECT_EQ(run.world.attachCalls[1].password, u"s3cret-Pw");
  EXPECT_EQ(run.world.attachCalls[2].userId, u"reader");

  // A later report, even of another data source, is attached with the same
  // credentials and never prompts, also when a table is missing.
  run.world.requiredLogin.reset();
  CreateCrReport(run.ctx, u"Second", Source("Customers, Missing", "ODBC:Other"));
  EXPECT_EQ(run.platform.loginDsns.size(), 1u);
  EXPECT_EQ(run.world.attachCalls.back().userId, u"reader");
  EXPECT_EQ(run.world.attachCalls.back().dataSource, u"Other");
  SaveCrReport(run.ctx);

  const std::string log = run.LogText();
  // Compared as one block, so that the order of the lines and their line ends are checked as well.
  EXPECT_NE(log.find(LongMessage("Second",
                                 "Table not found: Missing(Velmora Report Designer:-2147192829)",
                                 "Missing", "Other")),
            std::string::npos);
  EXPECT_EQ(log.find("s3cret"), std::string::npos);
  // Looks through each file in the run folder, whatever its name, so the check does not depend on
  // how the reports are called.
  for (const auto& entry : std::filesystem::directory_iterator(run.dir.path())) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("s3cret"), std::string::npos) << entry.path();
  }
}

// No login answer is set, which stands for a login closed by the user. Orders is tried once more
// without credentials, fails again, and attaching ends, so Customers is never tried.
TEST(AttachTablesTest, ALoginClosedWithoutLoginRetriesWithoutCredentialsThenGivesUp) {
  ReportRun run;
  run.world.requiredLogin = {{u"reader", u"pw"}};
  CreateCrReport(run.ctx, u"R", Source("Orders, Customers AS C", "Sales"));

  EXPECT_EQ(run.platform.loginDsns.size(), 1u);
  EXPECT_TRUE(run.ctx.Run().loginShown);
  EXPECT_EQ(run.world.attachCalls.size(), 2u);  // first try and one retry, then no more tables
  // Giving up leaves a report with neither tables nor column map, but it remains the current
  // report.
  EXPECT_EQ(run.Report().Database().Tables().Count(), 0u);
  EXPECT_EQ(run.ctx.Run().tally.errorsLogged, 1);  // the refused login is an error of the run
  EXPECT_TRUE(run.ctx.Report().columnMap.empty());
  const auto lines = run.LogLines();
  // Four lines up to "Trying again.", then the report's failure message from index 4 on.
  ASSERT_EQ(lines.size(), 4u + 6u);
  EXPECT_EQ(lines[4], "error: creating report R: Login failed for data source Sales(Velmora "
                      "Report Designer:-2147192830)");
  EXPECT_EQ(lines[5], "  Crystal Reports cannot access table: Orders in ODBC Data Source: Sales");

  // The report is still saved, without its tables.
  SaveCrReport(run.ctx);
  EXPECT_FALSE(run.ctx.Report().currentReport);
  EXPECT_EQ(run.world.savedPaths.size(), 1u);
}

// Credentials already present in the run end the login stage as well, without a login having been
// shown. The second item asks for O, a name the first table has taken as its alias; it is left out
// without a log line, and Customers is still attached.
TEST(AttachTablesTest, TheDesignersPassOverErrorIsSkippedOnceTheLoginStageIsOver) {
  ReportRun run;
  run.ctx.Run().odbcUserId = u"reader";
  CreateCrReport(run.ctx, u"R", Source("Orders AS O, O, Customers"));
  EXPECT_EQ(Tables(run.Report()),
            (std::vector<TableView>{{"O", "Orders"}, {"Customers", "Customers"}}));
  EXPECT_EQ(run.LogLines().size(), 1u);
  EXPECT_TRUE(run.platform.loginDsns.empty());
}

// With the login marked as shown, a missing table goes straight to the failure message instead of
// prompting. The brackets are removed before the table is requested, so the designer and the log
// both get Old Orders.
TEST(AttachTablesTest, AMissingSingleTableAfterTheLoginStageLogsTheLongMessage) {
  ReportRun run;
  run.ctx.Run().loginShown = true;
  CreateCrReport(run.ctx, u"R", Source("[Old Orders]", "Northwind"));
  EXPECT_TRUE(run.platform.loginDsns.empty());
  EXPECT_EQ(run.world.attachCalls.at(0).table, u"Old Orders");
  const auto lines = run.LogLines();
  // Index 2 is the highest one read below, so at least three lines are needed; the rest of the
  // message is checked elsewhere.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "  Crystal Reports cannot access table: Old Orders in ODBC Data Source: "
                      "Northwind");
}

}  // namespace
}  // namespace velmora
