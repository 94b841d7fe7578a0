// Where a migration writes: a SQLite file, an ODBC data source, or the
// statements printed instead of run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "migrate/FieldValue.h"
#include "migrate/TargetDialect.h"

namespace velmora::migrate {

// One prepared INSERT: rows are bound to its parameters and run.
class RowInserter {
 public:
  virtual ~RowInserter() = default;
  // Runs the INSERT with row's values bound in order. Throws MigrateError
  // kTargetFailed with the target's message.
  virtual void Insert(const std::vector<FieldValue>& row) = 0;
};

class Target {
 public:
  virtual ~Target() = default;
  virtual TargetKind Kind() const = 0;
  // What the summary calls the target ("sqlite:out.db", "DSN Northwind").
  virtual std::string Description() const = 0;
  // Runs sql with parameters bound to its ? marks. Throws MigrateError
  // kTargetFailed with the target's message.
  virtual void Execute(const std::string& sql, const std::vector<FieldValue>& parameters = {}) = 0;
  // The first column of the first row of a query; nullopt when the target
  // runs nothing (printing).
  virtual std::optional<std::int64_t> QueryInteger(const std::string& sql) = 0;
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // columnTypes: the Access type of each parameter, for targets that bind
  // by type.
  virtual std::unique_ptr<RowInserter> PrepareInsert(const std::string& sql,
                                                     const std::vector<AccessType>& columnTypes) = 0;
  // A remark for whoever reads the statements (only --print-sql shows it).
  virtual void Comment(const std::string& text) { (void)text; }
  // Makes the written data the target's for good (the SQLite file is
  // renamed into place). A target destroyed without Finish leaves what it
  // replaces untouched where it can.
  virtual void Finish() = 0;
};

}  // namespace velmora::migrate
