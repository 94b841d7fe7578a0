// What differs between the databases a migration writes: quoting of names,
// the type each Access type becomes, identity columns, literals.
#pragma once

#include <optional>
#include <string>

#include "migrate/AccessSchema.h"
#include "migrate/FieldValue.h"
#include "sqlgate/SqlDialect.h"

namespace velmora::migrate {

enum class TargetKind { Sqlite, Postgres, MariaDb };

const char* TargetKindName(TargetKind kind);

// The SQL gate's dialect of kind: how its names and queries are written.
sqlgate::SqlDialect DialectOf(TargetKind kind);

// name as a quoted identifier of kind: "name" (SQLite, PostgreSQL) or
// `name` (MariaDB), the quote character doubled inside, as the SQL gate
// writes names.
std::string QuoteName(TargetKind kind, const std::string& name);

// text as a string literal of kind, quote doubled (and, for MariaDB,
// backslash doubled). Only for DDL text that cannot take parameters
// (column defaults) and for the statements --print-sql writes.
std::string QuoteString(TargetKind kind, const std::string& text);

// The column type column becomes in kind (without NULL / NOT NULL).
// identity: the column is an AutoNumber the target numbers itself.
std::string ColumnType(TargetKind kind, const ColumnInfo& column, bool identity);

// The column's Access default value as a target DEFAULT expression when it
// is a constant (a number, a string, Yes/No, True/False) or Date()/Now();
// nullopt when it is another expression (the migration notes it).
std::optional<std::string> DefaultExpression(TargetKind kind, const ColumnInfo& column);

// value as a literal of kind, for --print-sql: NULL, numbers, quoted text,
// X'..' / '\x..' binary.
std::string ValueLiteral(TargetKind kind, const FieldValue& value, AccessType type);

}  // namespace velmora::migrate
