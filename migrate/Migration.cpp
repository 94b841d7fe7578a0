/*
 * Copies the tables of a source into a target in a fixed order: descriptions and relationships are
 * read, tables created, rows copied in batches, then foreign keys, indexes and the next AutoNumber
 * values set, and views made last. The summary is filled along the way, so it holds the state
 * reached when an exception leaves. The interrupt flag is polled between rows and between steps
 * and turned into an exception. Target::Finish runs only when nothing has thrown.
 */
#include "migrate/Migration.h"

#include <algorithm>
#include <map>
#include <set>

#include "migrate/Interrupt.h"
#include "migrate/MigrateError.h"
#include "migrate/QueryMigration.h"
#include "migrate/SchemaStatements.h"

namespace velmora::migrate {

// One note is enough for false: a skipped linked table makes the command exit with 1 although the
// other tables were copied.
bool MigrationSummary::Complete() const {
  if (interrupted || !failure.empty() || !notes.empty()) return false;
  for (const TableOutcome& t : tables) {
    if (!t.migrated) return false;
  }
  for (const QueryOutcome& q : queries) {
    if (!q.migrated) return false;
  }
  return true;
}

namespace {

// Uses an exception so that an interrupt takes the same way out as a failure, through the
// rollbacks below.
void ThrowIfInterrupted() {
  if (InterruptRequested()) {
    throw MigrateError(migrate_errnum::kInterrupted, "interrupted");
  }
}

std::vector<std::string> SelectedTables(const AccessDatabase& source, const MigrationOptions& options,
                                        MigrationSummary& summary) {
  const std::vector<std::string> user = source.UserTableNames();
  if (options.onlyTables.empty()) {
    for (const std::string& linked : source.LinkedTableNames()) {
      summary.notes.push_back("linked table " + linked + ": not migrated (its data lives in another file or server)");
    }
    return user;
  }
  // The names are checked, by exact spelling, before the list is returned, so a wrong one throws
  // before a table is created.
  for (const std::string& name : options.onlyTables) {
    if (std::find(user.begin(), user.end(), name) == user.end()) {
      throw MigrateError(migrate_errnum::kUnknownTable, "the database has no user table " + name);
    }
  }
  return options.onlyTables;
}

// Commits after every batchRows rows. With 12000 rows and batches of 5000 the commits fall after
// 5000, 10000 and 12000; if row 11001 fails, the third batch is rolled back and outcome.rows goes
// from 11000 back to 10000. One prepared insert serves all the rows.
void CopyRows(const AccessDatabase& source, Target& target, const TableInfo& table,
              const MigrationOptions& options, TableOutcome& outcome, MigrationProgress* progress) {
  std::vector<AccessType> types;
  for (const ColumnInfo& column : table.columns) types.push_back(column.type);
  auto inserter = target.PrepareInsert(InsertSql(target.Kind(), table), types);
  auto rows = source.OpenRows(table);
  std::vector<FieldValue> row;
  std::size_t inBatch = 0;
  std::uint64_t committed = 0;  // what the summary counts: the rows of committed batches
  target.Begin();
  try {
    while (rows->Next(row)) {
      ThrowIfInterrupted();
      inserter->Insert(row);
      ++outcome.rows;
      if (++inBatch == options.batchRows) {
        target.Commit();
        committed = outcome.rows;
        if (progress != nullptr) progress->Rows(table.name, outcome.rows, table.rowCount);
        target.Begin();
        inBatch = 0;
      }
    }
    target.Commit();
  } catch (...) {
    target.Rollback();
    outcome.rows = committed;
    throw;
  }
  if (progress != nullptr) progress->TableDone(table.name, outcome.rows);
}

// Notes what the target's columns do not keep of the Access columns.
void NoteColumnLosses(TargetKind kind, const TableInfo& table, MigrationSummary& summary) {
  // Points into table.columns and is compared by address below, so the loop must take the columns
  // by reference.
  const ColumnInfo* identity = IdentityColumn(kind, table);
  for (const ColumnInfo& column : table.columns) {
    const std::string where = table.name + "." + column.name;
    if (!column.defaultValue.empty() && &column != identity && !DefaultExpression(kind, column)) {
      summary.notes.push_back(where + ": default value " + column.defaultValue +
                              " not kept (not a constant)");
    }
    if (column.autoNumber && &column != identity) {
      summary.notes.push_back(where + ": AutoNumber kept as plain numbers (" + TargetKindName(kind) +
                              " numbers only a column that is the whole primary key)");
    }
    if (column.type == AccessType::Attachment) {
      summary.notes.push_back(where + ": attachments not migrated (the column is left empty)");
    }
  }
}

std::string Describe(const RelationshipInfo& r) {
  return r.name + " (" + r.table + " -> " + r.referencedTable + ")";
}

// SQLite declares foreign keys in CREATE TABLE only: a table whose data
// breaks one is made again without it.
void RebuildWithoutForeignKeys(Target& target, const TableInfo& table,
                               const std::vector<const RelationshipInfo*>& kept) {
  const TargetKind kind = target.Kind();
  TableInfo copy = table;
  copy.name = table.name + " (velmora rebuild)";
  target.Begin();
  try {
    target.Execute(CreateTableSql(kind, copy, kept));
    // SELECT * fits because both tables are made from the same columns in the same order. The
    // steps share one transaction, so that a failure can be rolled back to the first table.
    target.Execute("INSERT INTO " + QuoteName(kind, copy.name) + " SELECT * FROM " + QuoteName(kind, table.name));
    target.Execute("DROP TABLE " + QuoteName(kind, table.name));
    target.Execute("ALTER TABLE " + QuoteName(kind, copy.name) + " RENAME TO " + QuoteName(kind, table.name));
    target.Commit();
  } catch (...) {
    target.Rollback();
    throw;
  }
}

// Makes each identity column go on after the larger of the source's last AutoNumber and the
// highest copied value: with 120 and 150, the next number is 151.
void SetIdentities(Target& target, const std::vector<TableInfo>& tables, const MigrationOptions& options) {
  const TargetKind kind = target.Kind();
  for (const TableInfo& table : tables) {
    const ColumnInfo* identity = IdentityColumn(kind, table);
    if (identity == nullptr) continue;
    long long last = table.lastAutoNumber;
    if (options.data) {
      if (auto max = target.QueryInteger("SELECT COALESCE(MAX(" + QuoteName(kind, identity->name) + "), 0) FROM " +
                                         QuoteName(kind, table.name))) {
        last = std::max<long long>(last, *max);
      }
    }
    if (kind == TargetKind::Sqlite) {
      if (!options.schema) continue;  // a table made elsewhere may have no sqlite_sequence
      FieldValue name, seq;
      name.SetText(table.name);
      seq.SetInteger(last);
      // sqlite_sequence holds the last number used, hence last and not last + 1. It has no unique
      // key on name, so an existing row is deleted first.
      target.Execute("DELETE FROM sqlite_sequence WHERE name = ?", {name});
      target.Execute("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {name, seq});
      continue;
    }
    for (const std::string& sql : RestartIdentitySql(kind, table, *identity, last + 1)) target.Execute(sql);
  }
}

void MigrateTables(const AccessDatabase& source, Target& target, const MigrationOptions& options,
                   MigrationSummary& summary, MigrationProgress* progress) {
  const TargetKind kind = target.Kind();
  std::vector<TableInfo> tables;
  std::set<std::string> selected;
  for (const std::string& name : SelectedTables(source, options, summary)) {
    tables.push_back(source.ReadTable(name));
    selected.insert(name);
    // Has the same position as in tables; the copy loop relies on it. The reason stands if the run
    // ends before this table.
    summary.tables.push_back({name, 0, false, "not reached"});
  }

  std::map<std::string, std::vector<const RelationshipInfo*>> foreignKeys;  // by the referencing table
  // foreignKeys keeps pointers into this vector, so it must stay unchanged while they are used.
  const std::vector<RelationshipInfo> relationships = source.Relationships();
  for (const RelationshipInfo& r : relationships) {
    if (selected.count(r.table) == 0 || selected.count(r.referencedTable) == 0) continue;
    if (!r.enforced) {
      summary.notes.push_back("relationship " + Describe(r) +
                              ": no foreign key (Access does not enforce it either)");
      continue;
    }
    foreignKeys[r.table].push_back(&r);
  }

  // SQLite gets its foreign keys here. For the other kinds they are added after the rows, so their
  // tables can be filled in any order.
  if (options.schema) {
    for (const TableInfo& table : tables) {
      ThrowIfInterrupted();
      const auto it = foreignKeys.find(table.name);
      target.Execute(CreateTableSql(kind, table, it == foreignKeys.end() ? std::vector<const RelationshipInfo*>{}
                                                                          : it->second));
      NoteColumnLosses(kind, table, summary);
    }
  }

  for (std::size_t i = 0; i < tables.size(); ++i) {
    TableOutcome& outcome = summary.tables[i];
    outcome.reason = "interrupted or failed while copying";
    // With --schema-only nothing is copied and the table still counts as migrated.
    if (options.data) CopyRows(source, target, tables[i], options, outcome, progress);
    outcome.migrated = true;
    outcome.reason.clear();
  }

  if (options.schema) {
    for (TableInfo& table : tables) {
      auto it = foreignKeys.find(table.name);
      if (it == foreignKeys.end()) continue;
      std::vector<const RelationshipInfo*> kept;
      for (const RelationshipInfo* r : it->second) {
        ThrowIfInterrupted();
        // Stays empty when no rows were copied or the target gives no count; the key is then kept.
        // Only a count above 0 drops it.
        std::optional<std::int64_t> orphans;
        if (options.data) orphans = target.QueryInteger(OrphanCountSql(kind, *r));
        if (orphans && *orphans > 0) {
          summary.notes.push_back("relationship " + Describe(*r) + ": no foreign key, " +
                                  std::to_string(*orphans) + " rows of " + r->table + " match no row of " +
                                  r->referencedTable);
          continue;
        }
        kept.push_back(r);
      }
      if (kind == TargetKind::Sqlite && kept.size() != it->second.size()) {
        // Done before the indexes are made, as DROP TABLE would remove them.
        RebuildWithoutForeignKeys(target, table, kept);
      }
      for (const RelationshipInfo* r : kept) {
        if (kind != TargetKind::Sqlite) target.Execute(AddForeignKeySql(kind, *r));
        summary.foreignKeys.push_back(Describe(*r));
      }
    }
    // Shared by all the tables, because SQLite and PostgreSQL want index names unique beyond one
    // table.
    std::set<std::string> indexNames;
    for (const TableInfo& table : tables) {
      for (const std::string& sql : CreateIndexSql(kind, table, indexNames)) {
        ThrowIfInterrupted();
        // A refused index costs a note, not the run. The interrupt check stands outside the try,
        // or its MigrateError would end as a note.
        try {
          target.Execute(sql);
        } catch (const MigrateError& error) {
          summary.notes.push_back("table " + table.name + ": an index not created: " + error.what());
        }
      }
    }
  }
  // Comes last: it reads the highest copied values, and a rebuild replaces the table the sequence
  // row belongs to.
  SetIdentities(target, tables, options);
}

}  // namespace

void Migrate(const AccessDatabase& source, Target& target, const MigrationOptions& options,
             MigrationSummary& summary, MigrationProgress* progress) {
  summary.target = target.Description();
  if (options.tables) MigrateTables(source, target, options, summary, progress);
  // Views read the tables, so they follow them.
  if (options.queries) MigrateQueries(source, target, summary);
  ThrowIfInterrupted();
  target.Finish();
}

}  // namespace velmora::migrate
