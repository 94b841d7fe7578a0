/*
 * Builds SQL text from the Access table, index and relationship descriptions and runs none of it.
 * What differs between targets is decided here, above all which column numbers itself and where
 * keys are declared. The choice of the identity column shapes the CREATE TABLE text, so both must
 * see the same table and kind.
 */
#include "migrate/SchemaStatements.h"

namespace velmora::migrate {

namespace {

std::string NameList(TargetKind kind, const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) {
    if (!out.empty()) out += ", ";
    out += QuoteName(kind, name);
  }
  return out;
}

std::string ReferenceClause(TargetKind kind, const RelationshipInfo& r) {
  std::string out = "FOREIGN KEY (" + NameList(kind, r.columns) + ") REFERENCES " +
                    QuoteName(kind, r.referencedTable) + " (" + NameList(kind, r.referencedColumns) + ")";
  if (r.cascadeUpdates) out += " ON UPDATE CASCADE";
  if (r.cascadeDeletes) out += " ON DELETE CASCADE";
  return out;
}

}  // namespace

// The first AutoNumber column decides: it is returned if the target can number it, otherwise the
// answer is nullptr. The pointer refers into table.columns and lives no longer than table.
const ColumnInfo* IdentityColumn(TargetKind kind, const TableInfo& table) {
  const IndexInfo* key = table.PrimaryKey();
  for (const ColumnInfo& column : table.columns) {
    if (!column.autoNumber) continue;
    if (kind == TargetKind::Postgres) return &column;
    // A key of two columns does not count, even when the AutoNumber column is one of them.
    const bool wholeKey = key != nullptr && key->columns.size() == 1 && key->columns[0].name == column.name;
    if (wholeKey) return &column;
    if (kind == TargetKind::MariaDb) {
      for (const IndexInfo& index : table.indexes) {
        // Only the first column of an index counts, as MariaDB's InnoDB requires of an
        // AUTO_INCREMENT column.
        if (!index.columns.empty() && index.columns[0].name == column.name) return &column;
      }
    }
    return nullptr;
  }
  return nullptr;
}

std::string CreateTableSql(TargetKind kind, const TableInfo& table,
                           const std::vector<const RelationshipInfo*>& foreignKeys) {
  const ColumnInfo* identity = IdentityColumn(kind, table);
  const IndexInfo* key = table.PrimaryKey();
  const bool sqliteRowidKey = kind == TargetKind::Sqlite && identity != nullptr;
  std::string sql = "CREATE TABLE " + QuoteName(kind, table.name) + " (";
  bool first = true;
  for (const ColumnInfo& column : table.columns) {
    sql += first ? "\n  " : ",\n  ";
    first = false;
    // Comparing addresses is enough, because identity points into this same table.columns.
    sql += QuoteName(kind, column.name) + " " + ColumnType(kind, column, &column == identity);
    if (sqliteRowidKey && &column == identity) {
      sql += " PRIMARY KEY AUTOINCREMENT";
      // The key clause must come directly after the type, and a column that numbers itself needs
      // neither NOT NULL nor a default.
      continue;
    }
    if (column.required) sql += " NOT NULL";
    if (&column != identity) {
      if (auto expression = DefaultExpression(kind, column)) sql += " DEFAULT " + *expression;
    }
  }
  // Left out when the SQLite column already declares the key, since a table can have only one
  // PRIMARY KEY.
  if (key != nullptr && !sqliteRowidKey) {
    std::vector<std::string> names;
    for (const IndexColumn& c : key->columns) names.push_back(c.name);
    sql += ",\n  PRIMARY KEY (" + NameList(kind, names) + ")";
  }
  if (kind == TargetKind::Sqlite) {
    for (const RelationshipInfo* r : foreignKeys) {
      sql += ",\n  CONSTRAINT " + QuoteName(kind, r->name) + " " + ReferenceClause(kind, *r);
    }
  }
  sql += "\n)";
  // Access compares text without regard to case, as this collation does.
  if (kind == TargetKind::MariaDb) sql += " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci";
  return sql;
}

std::vector<std::string> CreateIndexSql(TargetKind kind, const TableInfo& table,
                                        std::set<std::string>& usedNames) {
  std::vector<std::string> statements;
  for (const IndexInfo& index : table.indexes) {
    if (index.primaryKey) continue;
    std::string name = table.name + "_" + index.name;
    // Joined names can collide even between tables: table A_B with index C and table A with index
    // B_C both give A_B_C, so the second becomes A_B_C_2. This works only if the caller passes the
    // same usedNames for all tables of a database.
    for (int n = 2; usedNames.count(name) != 0; ++n) {
      name = table.name + "_" + index.name + "_" + std::to_string(n);
    }
    usedNames.insert(name);
    std::string columns;
    for (const IndexColumn& c : index.columns) {
      if (!columns.empty()) columns += ", ";
      columns += QuoteName(kind, c.name);
      if (c.descending) columns += " DESC";
    }
    statements.push_back(std::string(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                         QuoteName(kind, name) + " ON " + QuoteName(kind, table.name) + " (" +
                         columns + ")");
  }
  return statements;
}

std::string AddForeignKeySql(TargetKind kind, const RelationshipInfo& relationship) {
  return "ALTER TABLE " + QuoteName(kind, relationship.table) + " ADD CONSTRAINT " +
         QuoteName(kind, relationship.name) + " " + ReferenceClause(kind, relationship);
}

// Columns are paired by position, so columns[i] must belong to referencedColumns[i]. For the pair
// a, b the conditions require both c.a and c.b to be set; a row with a NULL in either is not
// counted, just as a foreign key does not check it by default.
std::string OrphanCountSql(TargetKind kind, const RelationshipInfo& r) {
  std::string set, match;
  for (std::size_t i = 0; i < r.columns.size(); ++i) {
    if (i != 0) {
      set += " AND ";
      match += " AND ";
    }
    set += "c." + QuoteName(kind, r.columns[i]) + " IS NOT NULL";
    match += "p." + QuoteName(kind, r.referencedColumns[i]) + " = c." + QuoteName(kind, r.columns[i]);
  }
  return "SELECT COUNT(*) FROM " + QuoteName(kind, r.table) + " c WHERE " + set +
         " AND NOT EXISTS (SELECT 1 FROM " + QuoteName(kind, r.referencedTable) + " p WHERE " + match + ")";
}

// Names and marks grow in step, so values must be bound in the order of table.columns: three
// columns give three question marks.
std::string InsertSql(TargetKind kind, const TableInfo& table) {
  std::string names, marks;
  for (const ColumnInfo& column : table.columns) {
    if (!names.empty()) {
      names += ", ";
      marks += ", ";
    }
    names += QuoteName(kind, column.name);
    marks += "?";
  }
  std::string sql = "INSERT INTO " + QuoteName(kind, table.name) + " (" + names + ")";
  // Rows keep their AutoNumber values, which an ALWAYS identity would refuse.
  if (kind == TargetKind::Postgres) sql += " OVERRIDING SYSTEM VALUE";
  return sql + " VALUES (" + marks + ")";
}

std::vector<std::string> RestartIdentitySql(TargetKind kind, const TableInfo& table,
                                            const ColumnInfo& identity, long long next) {
  switch (kind) {
    case TargetKind::Postgres:
      // The number is written into the text because these statements are DDL, which takes no bound
      // parameters; as a long long it needs no quoting.
      return {"ALTER TABLE " + QuoteName(kind, table.name) + " ALTER COLUMN " +
              QuoteName(kind, identity.name) + " RESTART WITH " + std::to_string(next)};
    case TargetKind::MariaDb:
      return {"ALTER TABLE " + QuoteName(kind, table.name) + " AUTO_INCREMENT = " + std::to_string(next)};
    case TargetKind::Sqlite:
      return {};
  }
  // Reached only for a kind that no case above handles.
  return {};
}

}  // namespace velmora::migrate
