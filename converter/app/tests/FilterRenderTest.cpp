// A layout's filter and sort, converted by velmora11 and rendered by
// velmora-render against SQLite data made here: the records printed are
// those SQLite itself selects with the same condition, in the same order.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/TestDataSource.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;

// Balances with zero, negative and missing ones; opening days around
// November 2014, the month's last day included.
const char kAccountsSql[] =
    "CREATE TABLE Accounts (id INTEGER PRIMARY KEY, Name VARCHAR(20), Bal NUMERIC, Opened DATE);\n"
    "INSERT INTO Accounts VALUES (1, 'Ames', 0, '2014-10-31');\n"
    "INSERT INTO Accounts VALUES (2, 'Bell', 12.5, '2014-11-01');\n"
    "INSERT INTO Accounts VALUES (3, 'Cole', -3, '2014-11-15');\n"
    "INSERT INTO Accounts VALUES (4, 'Dorn', NULL, '2014-11-27');\n"
    "INSERT INTO Accounts VALUES (5, 'Bal', 0, '2014-11-28');\n"
    "INSERT INTO Accounts VALUES (6, 'Eck', 7, '2014-12-01');\n"
    "INSERT INTO Accounts VALUES (7, 'Fay', 0.01, '2013-11-10');\n";

// Makes text one word for the shell. Nothing is special inside single quotes except the quote
// itself, so each one closes the quoting, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs command in folder; its standard output, or the failure.
std::string RunCommand(const std::string& command, const fs::path& folder, int& status) {
  // The file is reused: a second command in the same folder overwrites the first one's output,
  // which has been read by then.
  const fs::path out = folder / "command-out.txt";
  // system returns a wait status, not the plain exit status: an exit with 1 gives 256 on Linux.
  // Callers should therefore only compare it with 0. The cd lets commands use relative file names.
  status = std::system(("cd " + Quoted(folder.string()) + " && " + command + " >" + Quoted(out.string()) +
                        " 2>&1")
                           .c_str());
  return readBytes(out);
}

// The ids SQLite gives for sql.
std::vector<std::string> SqliteIds(const fs::path& database, const std::string& sql) {
  sqlite3* db = nullptr;
  std::vector<std::string> ids;
  // Opening read-only never creates a missing database. Any failure here or in preparing the
  // statement gives an empty list, which the test refuses.
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
      while (sqlite3_step(st) == SQLITE_ROW) ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      sqlite3_finalize(st);
    }
  }
  // SQLite wants the handle closed even when opening failed, so this stands outside the condition.
  sqlite3_close(db);
  return ids;
}

// The values of txtId in the detail sections of a --text listing, in order.
std::vector<std::string> PrintedIds(const std::string& listing) {
  std::vector<std::string> ids;
  const std::string mark = "  txtId = ";
  // Each find moves at past the mark, so the next search starts behind it. If the last line has no
  // line break, the length becomes huge and substr stops at the end of the text.
  for (std::size_t at = listing.find(mark); at != std::string::npos; at = listing.find(mark, at)) {
    at += mark.size();
    ids.push_back(listing.substr(at, listing.find('\n', at) - at));
  }
  return ids;
}

struct FilterCase {
  const char* name;
  // Stands between double quotes in the layout, so it must not hold a double quote itself; text
  // values use single quotes.
  const char* filter;   // the layout's RecordFilter, as the importer writes Access's Filter
  const char* orderBy;  // its RecordSortFields (Access's OrderBy)
  // Its ORDER BY must match orderBy, since the ids are compared in order.
  const char* sql;      // the same selection, written for SQLite
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.filter; }

class FilterRender : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterRender, PrintsTheRecordsSqlSelects) {
  const FilterCase& c = GetParam();
  TempDir dir;
  const std::string dsn = "FilterAccounts";
  testing::SqliteDataSource source(dir, dsn, kAccountsSql);
  // Only id is printed, yet the record source also selects the columns that the filter and the
  // sort refer to.
  const std::string layout = std::string("Version = 20\n") +
                             "Begin Report rptAccounts\n"
                             "    RecordSource = \"SELECT id, Name, Bal, Opened FROM Accounts\"\n"
                             "    DataSource = \"ODBC:" + dsn + "\"\n"
                             "    RecordFilter = \"" + c.filter + "\"\n"
                             "    RecordSortFields = \"" + c.orderBy + "\"\n"
                             "    Begin Section ReportDetail\n"
                             "        Height = 280\n"
                             "        Begin TextBox txtId\n"
                             "            Width = 1000\n"
                             "            Height = 260\n"
                             "            ControlSource = \"id\"\n"
                             "        End\n"
                             "    End\n"
                             "End\n";
  dir.write("rptAccounts.lyt", layout);
  dir.write("reports.txt", (dir.path() / "rptAccounts.lyt").string() + "\n");
  // The converter is pointed at this folder by XDG_CONFIG_HOME below, so the user's own settings
  // play no part.
  dir.write("config/Calverin.ini", "[Calverin]\nLeaveLyt=yes\n");

  int status = 0;
  const std::string converted =
      RunCommand("VELMORA_UI=console XDG_CONFIG_HOME=" + Quoted((dir.path() / "config").string()) + " " +
              Quoted(VELMORA11_PROGRAM) + " reports.txt",
          dir.path(), status);
  const std::string log = readBytes(dir.path() / "ReportConversion.txt");
  // A status of 0 already means that the report was saved and no error logged; the rendering below
  // would have no file otherwise.
  ASSERT_EQ(status, 0) << converted << log;
  EXPECT_EQ(log.find("error"), std::string::npos) << log;

  const std::string listing =
      RunCommand("LC_ALL=C.UTF-8 " + Quoted(VELMORA_RENDER_PROGRAM) + " --text rptAccounts.rpt", dir.path(), status);
  ASSERT_EQ(status, 0) << listing;
  const std::vector<std::string> expected = SqliteIds(source.databasePath(), c.sql);
  // Two empty lists would be equal, so a mistyped query could pass unnoticed without this.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(PrintedIds(listing), expected) << listing;
}

// Expected ids by case: BareName 2, 3, 6, 7, as the zeros and the missing balance drop out;
// BareNameSortedDescending 2, 6, 7, with balances 12.5, 7 and 0.01; MonthNameDates 4, 3, 2,
// leaving out 28 November; OtherDateForms 2, 3, 4, 5, 7, where #11/10/13# is read month first as
// 10 November 2013. The days are stored as year-month-day text, so SQLite's text comparison puts
// them in date order. One account is named Bal like the column, so a quoted 'Bal' must stay a
// text.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterRender,
    ::testing::Values(
        FilterCase{"BareName", "(Bal <> 0)", "id", "SELECT id FROM Accounts WHERE Bal <> 0 ORDER BY id"},
        FilterCase{"BareNameSortedDescending", "Bal > 0 And Name <> 'Bal'", "[Accounts].[Bal] DESC",
                   "SELECT id FROM Accounts WHERE Bal > 0 AND Name <> 'Bal' ORDER BY Bal DESC"},
        FilterCase{"MonthNameDates", "[Opened] >= #01-Nov-14# AND [OPENED] <= #27-Nov-14#", "Opened DESC",
                   "SELECT id FROM Accounts WHERE Opened >= '2014-11-01' AND Opened <= '2014-11-27' "
                   "ORDER BY Opened DESC"},
        FilterCase{"OtherDateForms", "Opened Between #November 1, 2014# And #2014-11-30# Or Opened = #11/10/13#",
                   "Accounts.id",
                   "SELECT id FROM Accounts WHERE Opened BETWEEN '2014-11-01' AND '2014-11-30' "
                   "OR Opened = '2013-11-10' ORDER BY id"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
