// The shared Access databases migrated into SQLite, checked against
// mdbtools' own programs: row counts (mdb-count), a checksum of every column
// (mdb-export), keys, indexes and foreign keys (mdb-schema).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <map>
#include <set>
#include <sstream>

#include "MigrateTestSupport.h"
#include "migrate/MigrateCommand.h"

// Under AddressSanitizer, allocation stacks are unwound in full: the ODBC
// driver manager and drivers are built without frame pointers, and only full
// stacks let the leak checker see that what they keep for the process is
// theirs (scripts/lsan.supp names them).
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace velmora::migrate {
namespace {

using namespace testing;

constexpr const char* kSqliteOdbcDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// A shared database, written straight into a SQLite file or through the
// SQLite ODBC driver.
using Route = std::tuple<const char*, bool>;

// Each test runs its own complete migration in SetUp and then inspects the result through db_. The
// same checks therefore hold for both routes.
class AccessToSqlite : public ::testing::TestWithParam<Route> {
 protected:
  void SetUp() override {
    std::string reason;
    const auto [name, throughOdbc] = GetParam();
    source_ = SharedDatabase(name, reason);
    // A skip or a failed assertion in SetUp keeps the test body from running, so the tests can
    // rely on db_ being open.
    if (source_.empty()) GTEST_SKIP() << reason;
    target_ = folder_.path() / "out.db";
    std::vector<std::string> arguments = {source_, "sqlite:" + target_.string()};
    if (throughOdbc) {
      if (!std::filesystem::exists(kSqliteOdbcDriver)) GTEST_SKIP() << "the SQLite ODBC driver is not installed";
      // Driver gives the library's full path, so the data source works without a driver registered
      // under a name.
      WriteFileBytes(folder_.path() / "odbc.ini", std::string("[MigrateSqlite]\nDriver=") + kSqliteOdbcDriver +
                                                       "\nDatabase=" + target_.string() + "\n");
      WriteFileBytes(folder_.path() / "odbcinst.ini", "");
      // These variables point unixODBC at the temporary folder instead of the machine's own
      // configuration, with the empty odbcinst.ini as its driver list. They must be set before the
      // migration runs, because it connects inside this process.
      setenv("ODBCINI", (folder_.path() / "odbc.ini").c_str(), 1);
      setenv("ODBCSYSINI", folder_.path().c_str(), 1);
      arguments = {source_, "--dsn", "MigrateSqlite"};
    }
    std::ostringstream out, err;
    const int status = RunMigrateCommand(arguments, out, err, false);
    // An incomplete run is accepted too: it has still written a database, and the tests below
    // decide whether the contents are right.
    ASSERT_TRUE(status == kExitComplete || status == kExitIncomplete) << err.str() << out.str();
    ASSERT_NE(out.str().find("Tables: "), std::string::npos) << out.str();
    summary_ = out.str();
    db_ = std::make_unique<SqliteFile>(target_);
  }

  std::vector<std::string> UserTables() const {
    return Lines(RunCommand("mdb-tables -1 " + ShellQuote(source_)));
  }

  std::string source_;
  TempFolder folder_;
  std::filesystem::path target_;
  std::string summary_;
  // Declared after folder_, so it is destroyed first and the database is closed before its folder
  // object goes away.
  std::unique_ptr<SqliteFile> db_;
};

TEST_P(AccessToSqlite, EveryTableHoldsMdbCountsRows) {
  const auto tables = UserTables();
  ASSERT_FALSE(tables.empty());
  for (const std::string& table : tables) {
    const std::string counted = RunCommand("mdb-count " + ShellQuote(source_) + " " + ShellQuote(table));
    EXPECT_EQ(db_->Integer("SELECT COUNT(*) FROM \"" + table + "\""), std::stoll(counted)) << table;
    EXPECT_NE(summary_.find("migrated      " + table + " ("), std::string::npos) << table;
  }
  // Comparing the totals catches extra tables, which the loop over the source's tables would miss.
  // SQLite's own tables, such as sqlite_sequence, are left out by name.
  EXPECT_EQ(db_->Integer("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"),
            static_cast<std::int64_t>(tables.size()));
}

// A value as mdb-export writes it, from what SQLite holds and the column's
// declared type.
std::string AsMdbExportWrites(sqlite3_stmt* statement, int i, const std::string& declared) {
  // The type has to be read before any other column call, because sqlite3_column_text and its
  // relatives may convert the value in place and make the reported type meaningless.
  const int type = sqlite3_column_type(statement, i);
  // NULL becomes an empty field, as in the CSV, so this comparison does not separate NULL from an
  // empty string.
  if (type == SQLITE_NULL) return "";
  char text[64];
  if (declared == "BLOB") return Hex(sqlite3_column_blob(statement, i), static_cast<std::size_t>(sqlite3_column_bytes(statement, i)));
  // A DECIMAL column has NUMERIC affinity, so SQLite stores the text 14.0000 as the integer 14;
  // "%.4f" restores the four places. Text that SQLite could not convert without loss stays text
  // and is returned unchanged at the end.
  if (declared == "DECIMAL(19,4)" && type != SQLITE_TEXT) {
    std::snprintf(text, sizeof text, "%.4f", sqlite3_column_double(statement, i));
    return text;
  }
  // SQLite holds both types as 8-byte floats, so the declared name is what tells a
  // single-precision source column from a double one.
  if (declared == "REAL" || declared == "DOUBLE")
    return AsMdbExportWritesFloat(sqlite3_column_double(statement, i), declared == "REAL");
  return reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
}

// Summary of one column that can be built from either side without sorting the rows. The additions
// wrap modulo 2^64, which keeps the sum independent of order.
struct ColumnSum {
  std::uint64_t rows = 0;
  std::uint64_t hashes = 0;  // the sum of every value's hash: independent of row order
  bool operator==(const ColumnSum&) const = default;
};

// Lets a failed EXPECT_EQ print both sums readably. The stream is set back to decimal so that
// later numbers are not printed in hex.
std::ostream& operator<<(std::ostream& out, const ColumnSum& s) {
  return out << s.rows << " rows, sum " << std::hex << s.hashes << std::dec;
}

// Adds up a hash per value for each column, once from mdb-export's CSV and once from SQLite, and
// compares the two. The export options fix hex for binary data and one date format, so that equal
// values give equal text.
TEST_P(AccessToSqlite, EveryColumnsChecksumMatchesMdbExport) {
  for (const std::string& table : UserTables()) {
    const auto csv = ParseCsv(RunCommand("mdb-export -b hex -D '%Y-%m-%d %H:%M:%S' -T '%Y-%m-%d %H:%M:%S' " +
                                         ShellQuote(source_) + " " + ShellQuote(table)));
    ASSERT_FALSE(csv.empty()) << table;
    const std::vector<std::string>& header = csv[0];
    std::vector<ColumnSum> expected(header.size()), got(header.size());
    // Row 0 is the header, so the data starts at row 1.
    for (std::size_t r = 1; r < csv.size(); ++r) {
      ASSERT_EQ(csv[r].size(), header.size()) << table << " row " << r;
      for (std::size_t c = 0; c < header.size(); ++c) {
        ++expected[c].rows;
        expected[c].hashes += Fnv1a(csv[r][c]);
      }
    }
    std::map<std::string, std::string> declared;
    for (const auto& row : db_->Rows("SELECT name, type FROM pragma_table_info('" + table + "')")) declared[row[0]] = row[1];
    std::string select;
    // Selecting the columns in the CSV header's order makes index c mean the same column in
    // expected and got, whatever order the SQLite table uses.
    for (const std::string& column : header) select += (select.empty() ? "\"" : ", \"") + column + "\"";
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_->get(), ("SELECT " + select + " FROM \"" + table + "\"").c_str(), -1, &statement,
                                 nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db_->get());
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (std::size_t c = 0; c < header.size(); ++c) {
        ++got[c].rows;
        got[c].hashes += Fnv1a(AsMdbExportWrites(statement, static_cast<int>(c), declared[header[c]]));
      }
    }
    sqlite3_finalize(statement);
    for (std::size_t c = 0; c < header.size(); ++c) {
      EXPECT_EQ(got[c], expected[c]) << table << "." << header[c] << " (" << declared[header[c]] << ")";
    }
  }
}

// Turns SQLite's catalogue into the same kind of strings that FromMdbSchema yields, so the two can
// be compared as sets. Names are lowercased and column order inside a key is kept. A cascading
// foreign key reads like orders(customerid)->customers(customerid) update delete.
SchemaFacts FromSqlite(const SqliteFile& db, const std::vector<std::string>& tables) {
  SchemaFacts facts;
  for (const std::string& table : tables) {
    const std::string t = Lower(table);
    std::string key;
    // pk is 0 for a column outside the key and otherwise its position in the key from 1, so
    // sorting by it gives key order rather than table order.
    for (const auto& row : db.Rows("SELECT name FROM pragma_table_info('" + table + "') WHERE pk > 0 ORDER BY pk")) {
      key += (key.empty() ? "" : ",") + Lower(row[0]);
    }
    if (!key.empty()) facts.primaryKeys.insert(t + "(" + key + ")");
    // Origin 'c' selects indexes made by CREATE INDEX and leaves out those SQLite creates itself
    // for PRIMARY KEY and UNIQUE constraints.
    for (const auto& index : db.Rows("SELECT name, \"unique\" FROM pragma_index_list('" + table + "') WHERE origin = 'c'")) {
      std::string columns;
      for (const auto& row : db.Rows("SELECT name FROM pragma_index_info('" + index[0] + "') ORDER BY seqno")) {
        columns += (columns.empty() ? "" : ",") + Lower(row[0]);
      }
      facts.indexes.insert(t + "(" + columns + ")" + (index[1] == "1" ? " unique" : ""));
    }
    std::map<std::string, std::vector<std::string>> byId;  // id -> table, from..., to..., update, delete
    for (const auto& row : db.Rows("SELECT id, \"table\", \"from\", \"to\", on_update, on_delete FROM "
                                   "pragma_foreign_key_list('" + table + "') ORDER BY id, seq")) {
      // A foreign key over several columns comes back as one row per column under the same id.
      // Rows a->x and b->y of one id are gathered into "a,b" and "x,y"; the table and the actions
      // are taken from the first row.
      auto& fk = byId[row[0]];
      if (fk.empty()) fk = {Lower(row[1]), "", "", row[4], row[5]};
      fk[1] += (fk[1].empty() ? "" : ",") + Lower(row[2]);
      fk[2] += (fk[2].empty() ? "" : ",") + Lower(row[3]);
    }
    for (const auto& [id, fk] : byId) {
      // Only CASCADE leaves a mark; other actions look the same as no action.
      facts.foreignKeys.insert(t + "(" + fk[1] + ")->" + fk[0] + "(" + fk[2] + ")" +
                               (fk[3] == "CASCADE" ? " update" : "") + (fk[4] == "CASCADE" ? " delete" : ""));
    }
  }
  return facts;
}

TEST_P(AccessToSqlite, KeysIndexesAndForeignKeysMatchMdbSchema) {
  const auto tables = UserTables();
  std::set<std::string> lower;
  for (const std::string& t : tables) lower.insert(Lower(t));
  const SchemaFacts expected = FromMdbSchema(RunCommand("mdb-schema " + ShellQuote(source_) + " postgres"), lower);
  const SchemaFacts got = FromSqlite(*db_, tables);
  // Guards against an empty pass: if nothing were parsed from mdb-schema, two empty sets would
  // compare equal.
  EXPECT_FALSE(expected.primaryKeys.empty());
  EXPECT_EQ(got.primaryKeys, expected.primaryKeys);
  EXPECT_EQ(got.indexes, expected.indexes);
  EXPECT_EQ(got.foreignKeys, expected.foreignKeys);
}

TEST_P(AccessToSqlite, AutoNumbersGoOnAfterTheHighestKey) {
  // SQLite creates sqlite_sequence only once a table uses AUTOINCREMENT, and querying it before
  // that is an error, so its presence is checked first.
  if (db_->Integer("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'") == 0) return;  // none
  for (const auto& row : db_->Rows("SELECT name, seq FROM sqlite_sequence")) {
    std::string key;
    // AUTOINCREMENT requires a single-column integer primary key, so this finds one name.
    for (const auto& c : db_->Rows("SELECT name FROM pragma_table_info('" + row[0] + "') WHERE pk = 1")) key = c[0];
    // seq is the last number handed out, and it may lie above the highest key still present.
    // COALESCE turns the missing maximum of an empty table into 0.
    EXPECT_GE(std::stoll(row[1]), db_->Integer("SELECT COALESCE(MAX(\"" + key + "\"), 0) FROM \"" + row[0] + "\""))
        << row[0];
  }
}

// nwind.mdb with customer VINET renamed VINEX in its Customers row only:
// five orders then name a customer that does not exist.
TEST(BrokenRelationship, IsANoteAndTheTableIsMadeWithoutItsForeignKey) {
  std::string reason;
  const std::string path = SharedDatabase("nwind.mdb", reason);
  if (path.empty()) GTEST_SKIP() << reason;
  std::string bytes = ReadFileBytes(path);
  // A data page (type 1) of the Customers table: its owner, at offset 4, is
  // the table's definition page, which MSysObjects gives as its Id.
  std::int64_t customersPage = -1;
  const auto objects = ParseCsv(RunCommand("mdb-export " + ShellQuote(path) + " MSysObjects"));
  for (const auto& row : objects) {
    // The CSV header row fails this test by itself, as its third field is a column title and not
    // Customers.
    if (row.size() > 3 && row[2] == "Customers" && row[3] == "1") customersPage = std::stoll(row[0]);
  }
  ASSERT_GT(customersPage, 0);
  int patched = 0;
  for (std::size_t at = bytes.find("VINET"); at != std::string::npos; at = bytes.find("VINET", at + 1)) {
    // Integer division rounds down to the start of the 2048-byte page: offset 5000 gives 4096.
    const std::size_t page = at / 2048 * 2048;
    std::uint32_t owner = 0;
    std::memcpy(&owner, bytes.data() + page + 4, sizeof owner);
    // VINET also occurs in pages of other tables, such as Orders. Those must stay unchanged, or
    // the orders would still match a customer.
    if (bytes[page] == 1 && owner == customersPage) {
      // Replaces the last letter, T, turning VINET into VINEX. The length stays the same, so no
      // offset in the page has to change.
      bytes[at + 4] = 'X';
      ++patched;
    }
  }
  // Exactly one match shows that the Customers row was changed and nothing else.
  ASSERT_EQ(patched, 1);
  TempFolder folder;
  WriteFileBytes(folder.path() / "broken.mdb", bytes);
  const auto target = folder.path() / "out.db";
  std::ostringstream out, err;
  EXPECT_EQ(RunMigrateCommand({(folder.path() / "broken.mdb").string(), "sqlite:" + target.string(), "--tables"}, out,
                              err, false),
            kExitIncomplete)
      << err.str();
  EXPECT_NE(out.str().find("relationship CustomersOrders (Orders -> Customers): no foreign key, 5 rows of Orders "
                           "match no row of Customers"),
            std::string::npos)
      << out.str();
  SqliteFile db(target);
  // Only the broken relationship is dropped; the other two foreign keys of Orders are still made.
  EXPECT_EQ(db.Rows("SELECT \"table\" FROM pragma_foreign_key_list('Orders') ORDER BY \"table\""),
            (std::vector<std::vector<std::string>>{{"Employees"}, {"Shippers"}}));
  // The orders keep the customer that no longer exists: rows are neither dropped nor altered to
  // satisfy the relationship.
  EXPECT_EQ(db.Integer("SELECT COUNT(*) FROM Orders WHERE CustomerID = 'VINET'"), 5);
  EXPECT_EQ(db.Integer("SELECT COUNT(*) FROM pragma_index_list('Orders') WHERE origin = 'c'"), 5);
  EXPECT_EQ(db.Integer("SELECT seq FROM sqlite_sequence WHERE name = 'Orders'"), 11077);
  // No table or index with velmora in its name may remain in the finished database.
  EXPECT_EQ(db.Integer("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%velmora%'"), 0);
}

// Two databases by two routes give four runs of each test. The extension is cut off because test
// names may not contain a dot, giving names such as nwind_odbc and sample_file.
INSTANTIATE_TEST_SUITE_P(SharedDatabases, AccessToSqlite,
                         ::testing::Combine(::testing::Values("nwind.mdb", "sample.accdb"), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Route>& info) {
                           const std::string name = std::get<0>(info.param);
                           return name.substr(0, name.find('.')) + (std::get<1>(info.param) ? "_odbc" : "_file");
                         });

}  // namespace
}  // namespace velmora::migrate
