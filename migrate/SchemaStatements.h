// The SQL statements that make an Access table's schema in a target: every
// name quoted for the target, every value left to bound parameters.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "migrate/AccessSchema.h"
#include "migrate/TargetDialect.h"

namespace velmora::migrate {

// The AutoNumber column the target numbers itself, or nullptr. SQLite can
// only number a column that is the whole primary key (INTEGER PRIMARY KEY);
// MariaDB one that leads an index.
const ColumnInfo* IdentityColumn(TargetKind kind, const TableInfo& table);

// CREATE TABLE with columns, NOT NULL, constant defaults and the primary
// key. For SQLite, which cannot add a foreign key later, foreignKeys are
// declared in it too (the relationships whose table is this one).
std::string CreateTableSql(TargetKind kind, const TableInfo& table,
                           const std::vector<const RelationshipInfo*>& foreignKeys);

// CREATE [UNIQUE] INDEX for every index but the primary key. Index names are
// per table in Access and per database in the targets: each becomes
// "<table>_<index>", numbered on when taken (usedNames keeps them).
std::vector<std::string> CreateIndexSql(TargetKind kind, const TableInfo& table,
                                        std::set<std::string>& usedNames);

// ALTER TABLE ... ADD CONSTRAINT ... FOREIGN KEY (PostgreSQL, MariaDB).
std::string AddForeignKeySql(TargetKind kind, const RelationshipInfo& relationship);

// SELECT COUNT(*) of the rows of relationship.table whose columns are all
// set and match no row of relationship.referencedTable.
std::string OrphanCountSql(TargetKind kind, const RelationshipInfo& relationship);

// INSERT INTO table (every column) VALUES (?, ...).
std::string InsertSql(TargetKind kind, const TableInfo& table);

// The statements that make the target's next number for identity the
// Access table's next AutoNumber, next; none for SQLite, whose
// sqlite_sequence the migration sets with bound values.
std::vector<std::string> RestartIdentitySql(TargetKind kind, const TableInfo& table,
                                            const ColumnInfo& identity, long long next);

}  // namespace velmora::migrate
