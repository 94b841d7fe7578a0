// Moving an Access database's tables, keys, indexes and relationships into
// a target, and saying what was and was not moved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "migrate/AccessDatabase.h"
#include "migrate/Target.h"

namespace velmora::migrate {

struct MigrationOptions {
  bool schema = true;     // create tables, keys, indexes, foreign keys
  bool data = true;       // copy rows
  bool tables = true;     // tables at all (false: queries only)
  bool queries = true;    // saved queries as views
  std::vector<std::string> onlyTables;  // empty: every user table
  std::size_t batchRows = 5000;         // rows per transaction
};

struct TableOutcome {
  std::string name;
  std::uint64_t rows = 0;
  bool migrated = false;
  std::string reason;  // why not, when not
};

struct QueryOutcome {
  std::string name;
  bool migrated = false;
  std::string reason;
};

struct MigrationSummary {
  std::string source;
  std::string target;
  std::vector<TableOutcome> tables;
  std::vector<std::string> foreignKeys;  // relationships made foreign keys
  std::vector<std::string> notes;        // what was left out or changed, one line each
  std::vector<QueryOutcome> queries;
  bool interrupted = false;
  std::string failure;  // the error that stopped the run, "" when none

  // True when nothing was left out: every table and query migrated, no note.
  bool Complete() const;
};

// Told of each table's progress (the command draws a line on a terminal).
class MigrationProgress {
 public:
  virtual ~MigrationProgress() = default;
  virtual void Rows(const std::string& table, std::uint64_t done, std::uint64_t total) = 0;
  virtual void TableDone(const std::string& table, std::uint64_t rows) = 0;
};

// Migrates source into target and finishes the target. summary is filled as
// the run goes, so that it says what was done when a MigrateError (source
// damaged, target refusal, kInterrupted) ends the run early; the target is
// then left unfinished.
void Migrate(const AccessDatabase& source, Target& target, const MigrationOptions& options,
             MigrationSummary& summary, MigrationProgress* progress);

}  // namespace velmora::migrate
