// nwind.mdb and sample.accdb migrated into one MariaDB database through its
// ODBC driver (a server started for the test): row counts (mdb-count), a
// checksum of every column (mdb-export), keys, indexes and foreign keys
// (mdb-schema) read back from MariaDB's information schema; Northwind's
// queries as views.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "MigrateTestSupport.h"
#include "OdbcRows.h"
#include "ViewCases.h"
#include "migrate/MigrateCommand.h"
#include "testing/mariadb/MariaDbServer.h"

// Allocation stacks unwound in full, as in the PostgreSQL tests: the ODBC
// driver manager and drivers are built without frame pointers.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace velmora::migrate {
namespace {

using namespace testing;

// These four values go to the test server when it starts; the migration and the queries then log
// in with the same data source, user and password, so they have to stay in step.
constexpr const char* kDatabase = "northwind";
constexpr const char* kUser = "velmora_migrate";
constexpr const char* kPassword = "Migrate-Secret-4711";
constexpr const char* kDsn = "MigrateMaria";

// Double quotes name columns and || joins text in the independent SQL the
// view cases share with the other servers.
OdbcRows Query(const std::string& sql) {
  // The modes are appended to the session's own instead of replacing them. Without them MariaDB
  // would read "name" as a string and || as a logical OR; names in backticks work either way.
  return QueryRows({kDsn, kUser, kPassword, "SET SESSION sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES,PIPES_AS_CONCAT')"},
                   sql);
}

// A backtick inside a name is doubled so that it does not end the name: a`b becomes `a``b`.
std::string Quote(const std::string& name) {
  std::string out = "`";
  for (char c : name) out += c == '`' ? std::string("``") : std::string(1, c);
  return out + "`";
}

// For values compared inside SQL, where Quote is for identifiers; a single quote is doubled, so
// O'Neil becomes 'O''Neil'.
std::string Literal(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// The server is started and both databases are migrated once for the whole suite, and the tests
// share the result through the static members. A test that changes a table must therefore put it
// back, or the row counts and checksums of the others no longer hold.
class MariaDbMigrate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string reason;
    source_ = SharedDatabase("nwind.mdb", reason);
    const std::string sample = SharedDatabase("sample.accdb", reason);
    // The reason is kept in skip_ and acted on in SetUp, so each test reports itself as skipped
    // with the cause.
    if (source_.empty() || sample.empty()) {
      skip_ = reason;
      return;
    }
    sources_ = {source_, sample};
    folder_ = new velmora::testing::TempDir();
    server_ = new velmora::testing::MariaDbServer(*folder_, kDatabase, kUser, kPassword, kDsn);
    if (!server_->started()) {
      skip_ = server_->skipReason();
      return;
    }
    // The password reaches the command through a file, which also puts the --password-file option
    // to use.
    const auto passwordFile = folder_->write("password", std::string(kPassword) + "\n");
    for (const std::string& source : sources_) {
      std::ostringstream out, err;
      const int status = RunMigrateCommand(
          {source, "--dsn", kDsn, "--user", kUser, "--password-file", passwordFile.string()}, out, err, false);
      // Keeps the first status, but lets a later failure replace it. Complete followed by failed
      // ends as failed; incomplete followed by complete stays incomplete.
      if (status_ == -1 || (status != kExitComplete && status != kExitIncomplete)) status_ = status;
      summary_ += out.str() + err.str();
    }
  }
  // The server goes before the folder it was given. After an early skip both pointers are still
  // null, and deleting null does nothing.
  static void TearDownTestSuite() {
    delete server_;
    delete folder_;
    server_ = nullptr;
    folder_ = nullptr;
  }
  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    // An incomplete migration is let through, since not each Access query has to become a view;
    // the views that matter are looked up by name in summary_ by the test that reads them.
    ASSERT_TRUE(status_ == kExitComplete || status_ == kExitIncomplete) << summary_;
  }

  static std::vector<std::pair<std::string, std::string>> UserTables() { return UserTablesOf(sources_); }


  static inline std::string source_, skip_, summary_;
  static inline std::vector<std::string> sources_;
  // -1 means that no migration has run yet.
  static inline int status_ = -1;
  static inline velmora::testing::TempDir* folder_ = nullptr;
  static inline velmora::testing::MariaDbServer* server_ = nullptr;
};

TEST_F(MariaDbMigrate, EveryTableHoldsMdbCountsRows) {
  for (const auto& [source, table] : UserTables()) {
    // The counts are compared as text. If mdb-count prints nothing, at(0) throws and the test
    // fails instead of comparing with an empty string.
    const std::string counted = RunCommand("mdb-count " + ShellQuote(source) + " " + ShellQuote(table));
    EXPECT_EQ(FirstValue(Query("SELECT COUNT(*) FROM " + Quote(table))), Lines(counted).at(0)) << table;
  }
}

TEST_F(MariaDbMigrate, EveryColumnsChecksumMatchesMdbExport) {
  for (const auto& [source, table] : UserTables()) {
    // The date patterns given to mdb-export must agree with the DATE_FORMAT pattern below, as the
    // checksums are taken over the text.
    const auto csv = ParseCsv(RunCommand("mdb-export -b hex -D '%Y-%m-%d %H:%M:%S' -T '%Y-%m-%d %H:%M:%S' " +
                                         ShellQuote(source) + " " + ShellQuote(table)));
    // Even a table without records gives a header row, so an empty result means that the export
    // itself failed.
    ASSERT_FALSE(csv.empty()) << table;
    std::map<std::string, std::string> types;
    for (const auto& row : Query("SELECT COLUMN_NAME, DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                 "DATABASE() AND TABLE_NAME = " + Literal(table)))
      types[*row[0]] = *row[1];
    const std::vector<std::string>& header = csv[0];
    for (std::size_t c = 0; c < header.size(); ++c) {
      // A column MariaDB does not list under exactly this name gets an empty type here and is then
      // read as plain text.
      const std::string& type = types[header[c]];
      const std::string column = Quote(header[c]);
      // Each value as mdb-export writes it.
      std::string expression = "CAST(" + column + " AS CHAR)";
      if (type == "blob" || type == "longblob" || type == "varbinary") expression = "HEX(" + column + ")";
      if (type == "datetime") expression = "DATE_FORMAT(" + column + ", '%Y-%m-%d %H:%i:%s')";
      const bool floating = type == "float" || type == "double";
      // Floating-point values are fetched as they are and formatted in C++, because the server's
      // own number format need not agree with mdb-export's digits.
      if (floating) expression = column;
      const std::uint64_t expected = ColumnChecksum(csv, c);
      std::uint64_t got = 0;
      const OdbcRows values = Query("SELECT " + expression + " FROM " + Quote(table));
      for (const auto& row : values) {
        // NULL is hashed as an empty field, so the checksum does not tell NULL from empty text.
        // The test on row[0] below keeps a NULL from being formatted as the number 0.
        std::string text = row[0].value_or("");
        if (row[0] && floating) {
          text = AsMdbExportWritesFloat(std::strtod(text.c_str(), nullptr), type == "float");
        }
        // The sum wraps modulo 2^64 and does not depend on row order, so the query needs no ORDER
        // BY.
        got += Fnv1a(text);
      }
      EXPECT_EQ(values.size(), csv.size() - 1) << table;
      EXPECT_EQ(got, expected) << table << "." << header[c] << " (" << type << ")";
    }
  }
}

TEST_F(MariaDbMigrate, KeysIndexesAndForeignKeysMatchMdbSchema) {
  const SchemaFacts expected = ExpectedSchemaFacts(sources_);
  SchemaFacts got;
  std::set<std::string> foreignKeyColumns;
  // The foreign keys are read before the indexes, which need foreignKeyColumns. GROUP_CONCAT in
  // key order, joined by bare commas, gives the same form as QuotedList, such as "order
  // details(orderid,productid)".
  for (const auto& row : Query(
           "SELECT k.TABLE_NAME, GROUP_CONCAT(k.COLUMN_NAME ORDER BY k.ORDINAL_POSITION), k.REFERENCED_TABLE_NAME, "
           "GROUP_CONCAT(k.REFERENCED_COLUMN_NAME ORDER BY k.ORDINAL_POSITION), r.UPDATE_RULE, r.DELETE_RULE "
           "FROM information_schema.KEY_COLUMN_USAGE k JOIN information_schema.REFERENTIAL_CONSTRAINTS r "
           "ON r.CONSTRAINT_SCHEMA = k.CONSTRAINT_SCHEMA AND r.CONSTRAINT_NAME = k.CONSTRAINT_NAME "
           "AND r.TABLE_NAME = k.TABLE_NAME WHERE k.TABLE_SCHEMA = DATABASE() AND k.REFERENCED_TABLE_NAME IS NOT NULL "
           "GROUP BY k.TABLE_NAME, k.CONSTRAINT_NAME, k.REFERENCED_TABLE_NAME, r.UPDATE_RULE, r.DELETE_RULE")) {
    foreignKeyColumns.insert(Lower(*row[0]) + "(" + Lower(*row[1]) + ")");
    got.foreignKeys.insert(Lower(*row[0]) + "(" + Lower(*row[1]) + ")->" + Lower(*row[2]) + "(" + Lower(*row[3]) +
                           ")" + (*row[4] == "CASCADE" ? " update" : "") + (*row[5] == "CASCADE" ? " delete" : ""));
  }
  for (const auto& row :
       Query("SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) "
             "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
             "GROUP BY TABLE_NAME, INDEX_NAME, NON_UNIQUE")) {
    const std::string entry = Lower(*row[0]) + "(" + Lower(*row[3]) + ")";
    // MariaDB gives the index of a primary key the fixed name PRIMARY, so it is told apart by name
    // and kept out of the ordinary indexes.
    if (*row[1] == "PRIMARY") {
      got.primaryKeys.insert(entry);
    } else {
      const std::string index = entry + (*row[2] == "0" ? " unique" : "");
      // InnoDB makes an index of its own for a foreign key no index serves.
      if (!expected.indexes.count(index) && foreignKeyColumns.count(entry)) continue;
      got.indexes.insert(index);
    }
  }
  // Guards against an empty expectation, with which two empty sets would count as a match.
  EXPECT_FALSE(expected.foreignKeys.empty());
  EXPECT_EQ(got.primaryKeys, expected.primaryKeys);
  EXPECT_EQ(got.indexes, expected.indexes);
  EXPECT_EQ(got.foreignKeys, expected.foreignKeys);
}

TEST_F(MariaDbMigrate, AutoNumbersGoOnAfterTheHighestKey) {
  // No ShipperID is given, so the server has to choose it; 4 shows that the counter went on behind
  // the migrated keys. The check does not stop the test on failure, so the DELETE still runs to
  // restore the table.
  Query("INSERT INTO `Shippers` (`CompanyName`) VALUES ('Velmora Freight')");
  EXPECT_EQ(FirstValue(Query("SELECT `ShipperID` FROM `Shippers` WHERE `CompanyName` = 'Velmora Freight'")), "4");
  Query("DELETE FROM `Shippers` WHERE `ShipperID` = 4");
}

TEST_F(MariaDbMigrate, TextKeepsItsLettersAndComparesAsAccessDoes) {
  EXPECT_EQ(FirstValue(Query("SELECT COUNT(*) FROM `Umsätze`")), "830");
  // Access compares text without regard to case.
  EXPECT_EQ(FirstValue(Query("SELECT COUNT(*) FROM `Customers` WHERE `Country` = 'germany'")),
            FirstValue(Query("SELECT COUNT(*) FROM `Customers` WHERE `Country` = 'Germany'")));
  EXPECT_EQ(FirstValue(Query("SELECT `CompanyName` FROM `Customers` WHERE `CustomerID` = 'KOENE'")),
            "Königlich Essen");
}

TEST_F(MariaDbMigrate, NorthwindsQueriesAsViewsGiveWhatPlainSqlOverTheTablesGives) {
  for (const ViewCase& c : NorthwindViewCases()) {
    // The search takes in the line breaks and the padding, so a view whose name merely begins with
    // this one is not mistaken for it.
    ASSERT_NE(summary_.find(std::string("\n  migrated      ") + c.view + "\n"), std::string::npos)
        << c.view << " is not a view:\n" << summary_;
    // A line's amount is a double here (Discount is a FLOAT): the view
    // rounds it once to the cent, as Access's CCur does, and so must the
    // independent SQL (a cast to DECIMAL would round it twice).
    std::string independent = c.independentSelect;
    // The search goes on from the same position, which now holds "AS DOUBLE" and cannot match
    // again, so the loop ends after the last occurrence.
    for (std::size_t at = independent.find("AS NUMERIC"); at != std::string::npos;
         at = independent.find("AS NUMERIC", at))
      independent.replace(at, 10, "AS DOUBLE");
    const OdbcRows view = Query(c.viewSelect);
    // Two empty results would compare as equal, so the view has to return rows.
    EXPECT_FALSE(view.empty()) << c.view;
    EXPECT_EQ(CompareRows(view, Query(independent)), "") << c.view;
  }
}

}  // namespace
}  // namespace velmora::migrate
