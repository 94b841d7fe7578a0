// Tables made from Access schemas in a real SQLite file: names kept exactly
// however odd, keys, defaults, identities and foreign keys as the catalogue
// shows them, exact decimals kept.
#include <gtest/gtest.h>

#include <set>

#include "MigrateTestSupport.h"
#include "migrate/SchemaStatements.h"
#include "migrate/SqliteTarget.h"
#include "migrate/TargetDialect.h"

namespace velmora::migrate {
namespace {

using testing::SqliteFile;
using testing::TempFolder;

// Only the quote character of the target itself is doubled: MariaDB's backtick is, while the
// double quote in the same name stays single. Letters outside ASCII pass through unchanged.
TEST(QuoteName, DoublesTheTargetsQuoteInside) {
  struct Case {
    TargetKind kind;
    const char* name;
    const char* quoted;
  } const cases[] = {
      {TargetKind::Sqlite, "Order Details", "\"Order Details\""},
      {TargetKind::Postgres, "a\"b", "\"a\"\"b\""},
      {TargetKind::MariaDb, "a`b\"c", "`a``b\"c`"},
      {TargetKind::Postgres, "Umsätze", "\"Umsätze\""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteName(c.kind, c.name), c.quoted) << c.name;
}

// A default that is not kept gives an empty optional, not an error.
TEST(DefaultExpression, KeepsConstantsAndTheClockOnly) {
  auto column = [](AccessType type, const char* value) {
    ColumnInfo c;
    c.type = type;
    c.defaultValue = value;
    return c;
  };
  // A leading "=" is dropped, and the column type decides the spelling: No becomes FALSE for a
  // PostgreSQL YesNo, Yes becomes 1 in SQLite. Text is unquoted by Access's rules and quoted again
  // by the target's, so the doubled double quotes around x become single ones and the apostrophe
  // of it's is doubled. MariaDB reads a backslash in a string as an escape, hence the doubling
  // there. "1; DROP TABLE x" shows that a constant at the start is not enough; the whole text has
  // to be one.
  struct Case {
    TargetKind kind;
    ColumnInfo column;
    const char* expected;  // nullptr: not kept
  } const cases[] = {
      {TargetKind::Sqlite, column(AccessType::Long, "0"), "0"},
      {TargetKind::Postgres, column(AccessType::Currency, "=-1.5"), "-1.5"},
      {TargetKind::Postgres, column(AccessType::YesNo, "=No"), "FALSE"},
      {TargetKind::Sqlite, column(AccessType::YesNo, "Yes"), "1"},
      {TargetKind::Sqlite, column(AccessType::Text, "\"it's \"\"x\"\"\""), "'it''s \"x\"'"},
      {TargetKind::MariaDb, column(AccessType::Text, "'a\\b'"), "'a\\\\b'"},
      {TargetKind::Postgres, column(AccessType::DateTime, "=Now()"), "CURRENT_TIMESTAMP"},
      {TargetKind::Postgres, column(AccessType::DateTime, "Date()"), "CURRENT_DATE"},
      {TargetKind::Sqlite, column(AccessType::Long, "=DMax(\"x\",\"y\")+1"), nullptr},
      {TargetKind::Sqlite, column(AccessType::Text, "\"a\" & \"b\""), nullptr},
      {TargetKind::Sqlite, column(AccessType::Long, "1; DROP TABLE x"), nullptr},
  };
  for (const Case& c : cases) {
    const auto got = DefaultExpression(c.kind, c.column);
    if (c.expected == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.column.defaultValue << " gave " << got.value_or("");
    } else {
      EXPECT_EQ(got.value_or("(none)"), c.expected) << c.column.defaultValue;
    }
  }
}

// Both the table name and a column name hold a double quote, and the table name would also end a
// statement and start a comment if it were written unquoted. The autonumber is the sole column of
// the primary key, which SQLite needs to number it.
TableInfo OddTable() {
  TableInfo t;
  t.name = "we\"ird; DROP TABLE x; --";
  ColumnInfo id;
  id.name = "Nº";
  id.type = AccessType::Long;
  id.autoNumber = true;
  id.required = true;
  ColumnInfo text;
  text.name = "a\"b";
  text.type = AccessType::Text;
  text.length = 20;
  text.required = true;
  text.defaultValue = "\"none\"";
  ColumnInfo money;
  money.name = "Price ($)";
  money.type = AccessType::Currency;
  t.columns = {id, text, money};
  // The second index has the same name as its column. It is not the primary key, so it has to come
  // from CreateIndexSql rather than from the table's own statement.
  t.indexes = {{"PrimaryKey", {{"Nº", false}}, true, true}, {"a\"b", {{"a\"b", true}}, false, true}};
  t.lastAutoNumber = 41;
  return t;
}

// Writes through the target, then reads the file back through a separate connection, so what is
// compared is SQLite's own catalogue and not the generated text.
TEST(SchemaStatements, OddNamesKeysAndDefaultsReachTheSqliteCatalogue) {
  TempFolder folder;
  const auto path = folder.path() / "odd.db";
  const TableInfo table = OddTable();
  TableInfo parent;
  parent.name = "Parent";
  parent.columns = {table.columns[1]};
  // A foreign key in SQLite has to refer to a primary key or unique columns, so the parent needs
  // this key.
  parent.indexes = {{"PrimaryKey", {{"a\"b", false}}, true, true}};
  // The last two flags are what the catalogue later shows as ON UPDATE CASCADE and ON DELETE NO
  // ACTION.
  RelationshipInfo relationship{"Parent'odd", table.name, {"a\"b"}, "Parent", {"a\"b"}, true, true, false};
  {
    // The block ends the target's life before the file is opened again for checking.
    auto target = OpenSqliteTarget(path.string(), false);
    target->Execute(CreateTableSql(TargetKind::Sqlite, parent, {}), {});
    target->Execute(CreateTableSql(TargetKind::Sqlite, table, {&relationship}), {});
    std::set<std::string> used{"we\"ird; DROP TABLE x; --_a\"b"};  // taken: the next is numbered
    // SQLite keeps index names unique across the whole database, not per table, so the names
    // already used are passed in.
    for (const std::string& sql : CreateIndexSql(TargetKind::Sqlite, table, used)) target->Execute(sql, {});
    std::vector<FieldValue> row(3);
    row[0].SetInteger(7);
    // Parent has no rows, so this row is an orphan, and the foreign key must not stop it from
    // being loaded.
    row[1].SetText("x'); DROP TABLE \"Parent\"; --");
    row[2].SetText("99999999999.9999");
    target->PrepareInsert(InsertSql(TargetKind::Sqlite, table), {})->Insert(row);
    target->Finish();
  }
  SqliteFile db(path);
  const auto columns = db.Rows("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info('we\"ird; DROP TABLE x; --')");
  const std::vector<std::vector<std::string>> expectedColumns = {
      {"Nº", "INTEGER", "0", "<null>", "1"},
      {"a\"b", "VARCHAR(20)", "1", "'none'", "0"},
      {"Price ($)", "DECIMAL(19,4)", "0", "<null>", "0"},
  };
  EXPECT_EQ(columns, expectedColumns);
  // Origin 'c' keeps the indexes made by CREATE INDEX and leaves out those SQLite makes for key
  // constraints.
  EXPECT_EQ(db.Rows("SELECT name, \"unique\" FROM pragma_index_list('we\"ird; DROP TABLE x; --') WHERE origin = 'c'"),
            (std::vector<std::vector<std::string>>{{"we\"ird; DROP TABLE x; --_a\"b_2", "1"}}));
  EXPECT_EQ(db.Rows("SELECT \"table\", \"from\", \"to\", on_update, on_delete FROM pragma_foreign_key_list('we\"ird; DROP TABLE x; --')"),
            (std::vector<std::vector<std::string>>{{"Parent", "a\"b", "a\"b", "CASCADE", "NO ACTION"}}));
  // The value bound, not spliced; a Currency of 15 digits a number that
  // gives back its four places.
  EXPECT_EQ(db.Rows("SELECT \"a\"\"b\", typeof(\"Price ($)\"), printf('%.4f', \"Price ($)\") FROM \"we\"\"ird; DROP TABLE x; --\""),
            (std::vector<std::vector<std::string>>{{"x'); DROP TABLE \"Parent\"; --", "real", "99999999999.9999"}}));
  // Parent would be gone if the text of the inserted row had been run as SQL.
  EXPECT_EQ(db.Integer("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Parent'"), 1);
}

TEST(SchemaStatements, OrphanCountFindsRowsNoParentMatches) {
  TempFolder folder;
  const auto path = folder.path() / "orphans.db";
  RelationshipInfo r{"R", "Child", {"p1", "p2"}, "Parent", {"k1", "k2"}, true, false, false};
  // Stays -1 if no count comes back, which cannot be mistaken for a result.
  std::int64_t orphans = -1;
  {
    auto target = OpenSqliteTarget(path.string(), false);
    // The tables are made without constraints so that the orphans can be inserted. For (1, 3) the
    // 1 does occur in k1, so only a comparison of both columns together finds it.
    target->Execute(
        "CREATE TABLE Parent (k1, k2); CREATE TABLE Child (p1, p2);"
        "INSERT INTO Parent VALUES (1, 1), (1, 2);"
        "INSERT INTO Child VALUES (1, 1), (1, 2), (1, NULL), (NULL, 9), (2, 1), (1, 3)",
        {});
    orphans = target->QueryInteger(OrphanCountSql(TargetKind::Sqlite, r)).value_or(-1);
  }
  // (2, 1) and (1, 3): a row with a NULL in its key references nothing.
  EXPECT_EQ(orphans, 2);
}

// OddTable's key is first the single column Nº, then Nº with a second column. SQLite numbers only
// a lone INTEGER PRIMARY KEY, a PostgreSQL identity does not depend on the key, and MariaDB needs
// the numbered column to come first in an index, as it still does.
TEST(SchemaStatements, IdentityNeedsAKeyTheTargetCanNumber) {
  TableInfo table = OddTable();
  EXPECT_NE(IdentityColumn(TargetKind::Sqlite, table), nullptr);
  table.indexes[0].columns.push_back({"a\"b", false});  // a two-column key
  EXPECT_EQ(IdentityColumn(TargetKind::Sqlite, table), nullptr);
  EXPECT_NE(IdentityColumn(TargetKind::Postgres, table), nullptr);
  // The result points into table.columns, so it is usable only while the table lives and its
  // columns are not changed.
  EXPECT_EQ(IdentityColumn(TargetKind::MariaDb, table), &table.columns[0]);
}

}  // namespace
}  // namespace velmora::migrate
