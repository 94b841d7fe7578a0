// nwind.mdb and sample.accdb migrated into one PostgreSQL database through
// its ODBC driver (a server started for the test): row counts (mdb-count), a
// checksum of every column (mdb-export), keys, indexes and foreign keys
// (mdb-schema) read back from PostgreSQL's catalogue; Northwind's queries
// as views.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "MigrateTestSupport.h"
#include "OdbcRows.h"
#include "ViewCases.h"
#include "migrate/MigrateCommand.h"
#include "base/Text.h"
#include "testing/postgres/PostgresServer.h"

// Under AddressSanitizer, allocation stacks are unwound in full: the ODBC
// driver manager and drivers are built without frame pointers, and only full
// stacks let the leak checker see that what they keep for the process is
// theirs (scripts/lsan.supp names them).
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace velmora::migrate {
namespace {

using namespace testing;

// These three go to the server, to the migration's command line and to the tests' own queries, so
// one change here reaches all of them.
constexpr const char* kUser = "velmora_migrate";
constexpr const char* kPassword = "Migrate-Secret-4711";
constexpr const char* kDsn = "MigratePg";

using Rows = OdbcRows;

// Every row of sql on the data source, each value as text.
Rows Query(const std::string& sql) { return QueryRows({kDsn, kUser, kPassword, ""}, sql); }

std::string Text1(const Rows& rows) { return FirstValue(rows); }

// The server is started and both databases are migrated once for the whole suite, and the tests
// read that one result. A test that changes the shared tables must therefore undo its change.
// Setup that cannot be done leaves its reason in skip_, and SetUp then skips each test.
class PostgresMigrate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string reason;
    source_ = SharedDatabase("nwind.mdb", reason);
    const std::string sample = SharedDatabase("sample.accdb", reason);
    if (source_.empty() || sample.empty()) {
      skip_ = reason;
      return;
    }
    sources_ = {source_, sample};
    folder_ = new velmora::testing::TempDir();
    server_ = new velmora::testing::PostgresServer(*folder_, kUser, kPassword, kDsn);
    if (!server_->started()) {
      skip_ = server_->skipReason();
      return;
    }
    // Comes before the migration below, which is the first to look up the data source by its name.
    server_->UseOdbcConfiguration();
    const auto passwordFile = folder_->write("password", std::string(kPassword) + "\n");
    for (const std::string& source : sources_) {
      std::ostringstream out, err;
      const int status = RunMigrateCommand(
          {source, "--dsn", kDsn, "--user", kUser, "--password-file", passwordFile.string()}, out, err, false);
      // Keeps the first run's status unless a later run does worse: incomplete and then complete
      // stays incomplete, complete and then failed becomes failed. A failure in the first run is
      // not covered up by a good second one, because status_ is no longer -1 by then.
      if (status_ == -1 || (status != kExitComplete && status != kExitIncomplete)) status_ = status;
      // The text of both runs is kept, both to explain a failure in SetUp and for the test that
      // looks up the views reported as migrated.
      summary_ += out.str() + err.str();
    }
  }
  static void TearDownTestSuite() {
    // The server was built on the folder, so it goes first. After an early return in the setup
    // either pointer may still be null, which delete accepts.
    delete server_;
    delete folder_;
    server_ = nullptr;
    folder_ = nullptr;
  }
  void SetUp() override {
    // A skip or a failed assertion in SetUp keeps the test's body from running, so the bodies can
    // rely on a migrated database.
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    ASSERT_TRUE(status_ == kExitComplete || status_ == kExitIncomplete) << summary_;
  }

  // Each user table with the database it comes from.
  static std::vector<std::pair<std::string, std::string>> UserTables() { return UserTablesOf(sources_); }


  static inline std::string source_, skip_, summary_;
  static inline std::vector<std::string> sources_;
  // -1 means that no run has ended yet.
  static inline int status_ = -1;
  static inline velmora::testing::TempDir* folder_ = nullptr;
  static inline velmora::testing::PostgresServer* server_ = nullptr;
};

// Makes a PostgreSQL identifier that keeps its case and blanks; a quote inside is doubled, so a"b
// becomes "a""b".
std::string Quote(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// The same for a string value, with single quotes: O'Neil becomes 'O''Neil'.
std::string Literal(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

TEST_F(PostgresMigrate, EveryTableHoldsMdbCountsRows) {
  for (const auto& [source, table] : UserTables()) {
    const std::string counted = RunCommand("mdb-count " + ShellQuote(source) + " " + ShellQuote(table));
    EXPECT_EQ(Text1(Query("SELECT COUNT(*) FROM " + Quote(table))), Lines(counted).at(0)) << table;
  }
}

// Compares content column by column without pairing up rows. The hashes of a column's values are
// added up, and a sum does not depend on the order, so the SELECT needs no ORDER BY; overflow just
// wraps round in the unsigned type.
TEST_F(PostgresMigrate, EveryColumnsChecksumMatchesMdbExport) {
  for (const auto& [source, table] : UserTables()) {
    // The switches fix how the export writes binary values and dates, and the expressions below
    // have to give the same text. Changing a format here means changing its counterpart there.
    const auto csv = ParseCsv(RunCommand("mdb-export -b hex -D '%Y-%m-%d %H:%M:%S' -T '%Y-%m-%d %H:%M:%S' " +
                                         ShellQuote(source) + " " + ShellQuote(table)));
    ASSERT_FALSE(csv.empty()) << table;
    std::map<std::string, std::string> types;
    for (const auto& row : Query("SELECT column_name, data_type FROM information_schema.columns WHERE table_name = " +
                                 Literal(table))) {
      types[*row[0]] = *row[1];
    }
    const std::vector<std::string>& header = csv[0];
    for (std::size_t c = 0; c < header.size(); ++c) {
      // A column the catalogue does not list gets an empty type here and so keeps the plain cast
      // to text.
      const std::string& type = types[header[c]];
      const std::string column = Quote(header[c]);
      // Each value as mdb-export writes it.
      std::string expression = column + "::text";
      if (type == "bytea") expression = "upper(encode(" + column + ", 'hex'))";
      // A direct cast to text would give true or false; by way of int it gives 1 or 0.
      if (type == "boolean") expression = "(" + column + "::int)::text";
      // Only the start of the type is compared, because the catalogue spells it out, as in
      // "timestamp without time zone". MI stands for minutes, as MM is the month.
      if (type.rfind("timestamp", 0) == 0) expression = "to_char(" + column + ", 'YYYY-MM-DD HH24:MI:SS')";
      // Widening a real to float8 first shows the digits it really holds: 0.1 stored as real reads
      // 0.10000000149011612. The shortening to the export's form is done below, in C++.
      if (type == "real" || type == "double precision") expression = column + "::float8::text";
      const std::uint64_t expected = ColumnChecksum(csv, c);
      std::uint64_t got = 0;
      const Rows values = Query("SELECT " + expression + " FROM " + Quote(table));
      for (const auto& row : values) {
        // NULL is hashed as empty text, since a CSV field has no other way to show it.
        std::string text = row[0].value_or("");
        // A NULL must stay empty here: strtod would make 0 of it, and the checksum would no longer
        // match.
        if (row[0] && (type == "real" || type == "double precision")) {
          text = AsMdbExportWritesFloat(std::strtod(text.c_str(), nullptr), type == "real");
        }
        got += Fnv1a(text);
      }
      // The first line of the export is the header, hence one less.
      EXPECT_EQ(values.size(), csv.size() - 1) << table;
      EXPECT_EQ(got, expected) << table << "." << header[c] << " (" << type << ")";
    }
  }
}

// Brings both sides to the same short lower-case texts, such as orders(customerid), and compares
// them as sets, so the order in which the catalogue lists things does not matter.
TEST_F(PostgresMigrate, KeysIndexesAndForeignKeysMatchMdbSchema) {
  const SchemaFacts expected = ExpectedSchemaFacts(sources_);
  SchemaFacts got;
  // indkey holds the column numbers in the order of the index. WITH ORDINALITY numbers them, and
  // string_agg sorts by that number; without it a two-column key could come out as b,a in place of
  // a,b.
  const std::string columnsOf =
      "(SELECT string_agg(a.attname, ',' ORDER BY k.n) FROM unnest(ix.indkey) WITH ORDINALITY k(attnum, n) "
      "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum)";
  for (const auto& row : Query("SELECT t.relname, ix.indisprimary, ix.indisunique, " + columnsOf +
                               " FROM pg_index ix JOIN pg_class t ON t.oid = ix.indrelid JOIN pg_namespace ns ON "
                               "ns.oid = t.relnamespace WHERE ns.nspname = 'public'")) {
    const std::string entry = Lower(*row[0]) + "(" + Lower(*row[3]) + ")";
    // The driver hands a boolean over as text, 1 for true. An index behind a primary key is noted
    // as the key only, not a second time among the indexes.
    if (*row[1] == "1") {
      got.primaryKeys.insert(entry);
    } else {
      got.indexes.insert(entry + (*row[2] == "1" ? " unique" : ""));
    }
  }
  // For FOREIGN KEY ("OrderID") REFERENCES "Orders"("OrderID") ON DELETE CASCADE the groups are
  // the own columns, the table referred to, its columns, and the rest with the actions.
  static const std::regex foreign(R"re(FOREIGN KEY \((.*)\) REFERENCES (.*)\((.*?)\)(.*))re");
  for (const auto& row : Query("SELECT t.relname, pg_get_constraintdef(c.oid) FROM pg_constraint c JOIN pg_class t ON "
                               "t.oid = c.conrelid WHERE c.contype = 'f'")) {
    std::smatch m;
    const std::string definition = *row[1];
    ASSERT_TRUE(std::regex_search(definition, m, foreign)) << definition;
    // Drops the quotes and the blank after a comma, so "OrderID", "ProductID" becomes
    // orderid,productid.
    auto names = [](std::string list) {
      std::string out;
      for (char ch : list) {
        if (ch != '"' && ch != ' ') out += ch;
      }
      return Lower(out);
    };
    const std::string rest = m[4];
    got.foreignKeys.insert(Lower(*row[0]) + "(" + names(m[1]) + ")->" + names(m[2]) + "(" + names(m[3]) + ")" +
                           (rest.find("ON UPDATE CASCADE") != std::string::npos ? " update" : "") +
                           (rest.find("ON DELETE CASCADE") != std::string::npos ? " delete" : ""));
  }
  // Without this, two empty sets would agree and the test would show nothing.
  EXPECT_FALSE(expected.foreignKeys.empty());
  EXPECT_EQ(got.primaryKeys, expected.primaryKeys);
  EXPECT_EQ(got.indexes, expected.indexes);
  EXPECT_EQ(got.foreignKeys, expected.foreignKeys);
}

TEST_F(PostgresMigrate, AutoNumbersGoOnAfterTheHighestKey) {
  // A row added without its key takes the next number after Access's last.
  ASSERT_EQ(Query("INSERT INTO \"Shippers\" (\"CompanyName\") VALUES ('Velmora Freight') RETURNING \"ShipperID\"")
                .at(0)
                .at(0)
                .value_or(""),
            "4");
  EXPECT_EQ(Text1(Query("SELECT MAX(\"OrderID\") FROM \"Orders\"")), "11077");
  // The row goes again because another test compares the count of each table with mdb-count. The
  // sequence is not set back by this: PostgreSQL would give 5 next.
  Query("DELETE FROM \"Shippers\" WHERE \"ShipperID\" = 4");
}

TEST_F(PostgresMigrate, NorthwindsQueriesAsViewsGiveWhatPlainSqlOverTheTablesGives) {
  for (const ViewCase& c : NorthwindViewCases()) {
    // The newline after the name makes the match exact: a view whose name merely begins with this
    // one does not count.
    ASSERT_NE(summary_.find(std::string("\n  migrated      ") + c.view + "\n"), std::string::npos)
        << c.view << " is not a view:\n" << summary_;
    const Rows view = Query(c.viewSelect);
    // Checked on its own, since two empty results would compare as equal.
    EXPECT_FALSE(view.empty()) << c.view;
    EXPECT_EQ(CompareRows(view, Query(c.independentSelect)), "") << c.view;
  }
}

// Runs the printed text in a schema of its own, next to the tables copied through the driver, so
// the two ways of writing a value can be joined and compared.
TEST_F(PostgresMigrate, PrintedStatementsMakeTheSameTablesWhenTheServerRunsThem) {
  std::ostringstream out, err;
  EXPECT_EQ(RunMigrateCommand({source_, "--print-sql", "--dialect", "postgresql", "--tables"}, out, err, false),
            kExitComplete)
      << err.str();
  // The search path is set first, so that names without a schema in the printed statements land in
  // printed and do not clash with the tables in public.
  ASSERT_TRUE(server_->RunSql("CREATE SCHEMA printed; SET search_path TO printed;\n" + out.str()));
  for (const std::string& table : Lines(RunCommand("mdb-tables -1 " + ShellQuote(source_)))) {
    EXPECT_EQ(Text1(Query("SELECT COUNT(*) FROM printed." + Quote(table))),
              Lines(RunCommand("mdb-count " + ShellQuote(source_) + " " + ShellQuote(table))).at(0))
        << table;
  }
  // Binary, Currency, dates and Yes/No as literals read back as the bound values did.
  EXPECT_EQ(Text1(Query("SELECT COUNT(*) FROM printed.\"Categories\" p JOIN public.\"Categories\" q USING "
                        "(\"CategoryID\") WHERE p.\"Picture\" = q.\"Picture\"")),
            "8");
  // A row counts only if both pairs are equal, and NULL equals nothing, so 830 means that each
  // order has both values and that they agree.
  EXPECT_EQ(Text1(Query("SELECT COUNT(*) FROM printed.\"Orders\" p JOIN public.\"Orders\" q USING (\"OrderID\") "
                        "WHERE p.\"Freight\" = q.\"Freight\" AND p.\"OrderDate\" = q.\"OrderDate\"")),
            "830");
  EXPECT_EQ(Text1(Query("SELECT COUNT(*) FROM printed.\"Products\" p JOIN public.\"Products\" q USING "
                        "(\"ProductID\") WHERE p.\"Discontinued\" = q.\"Discontinued\"")),
            "77");
}

TEST_F(PostgresMigrate, RowsTheServerRefusesStopTheRunWithItsMessage) {
  // The shippers are there already: their keys refuse the same rows again.
  const auto passwordFile = folder_->write("password", std::string(kPassword) + "\n");
  // Taken before the run, so the last check shows that the refused rows left nothing behind,
  // whatever the table held.
  const std::string before = Text1(Query("SELECT COUNT(*) FROM \"Shippers\""));
  std::ostringstream out, err;
  EXPECT_EQ(RunMigrateCommand({source_, "--dsn", kDsn, "--user", kUser, "--password-file", passwordFile.string(),
                               "--tables=Shippers", "--data-only"},
                              out, err, false),
            kExitFailed);
  EXPECT_NE(err.str().find("duplicate key"), std::string::npos) << err.str();
  EXPECT_NE(out.str().find("not migrated  Shippers (0 rows): interrupted or failed while copying"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("Failed: "), std::string::npos) << out.str();
  EXPECT_EQ(Text1(Query("SELECT COUNT(*) FROM \"Shippers\"")), before);
}

// Here the queries come from a folder of exports, with no source database. One refused view must
// not end the run as failed: it is incomplete, and the report carries the server's own words.
TEST_F(PostgresMigrate, AViewTheServerRefusesIsListedWithItsMessage) {
  // The French Northwind's exports name tables this database does not have.
  std::string reason;
  const std::string exports = SharedFolder("saveastext-queries", reason);
  if (exports.empty()) GTEST_SKIP() << reason;
  const auto passwordFile = folder_->write("password", std::string(kPassword) + "\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunMigrateCommand({"--queries-from", exports, "--dsn", kDsn, "--user", kUser, "--password-file",
                               passwordFile.string()},
                              out, err, false),
            kExitIncomplete)
      << err.str();
  EXPECT_NE(out.str().find("  not migrated  fr_Sous_totaux_commandes: the target refused the view: "),
            std::string::npos)
      << out.str();
  // The server's message names the missing table, accents included, so this also shows that its
  // text comes through unharmed.
  EXPECT_NE(out.str().find("Détails commandes"), std::string::npos) << out.str();
  EXPECT_EQ(Text1(Query("SELECT COUNT(*) FROM information_schema.views WHERE table_name = 'fr_Sous_totaux_commandes'")),
            "0");
}

}  // namespace
}  // namespace velmora::migrate
