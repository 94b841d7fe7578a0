// An Access database (.mdb or .accdb) opened with libmdb, read only: its user
// tables, their schema, its relationships, and rows streamed one at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "migrate/AccessSchema.h"
#include "migrate/FieldValue.h"

namespace velmora::migrate {

// Rows of one table in the order they are stored. Only one TableRows of a
// database may be in use at a time (they share the database's page buffer).
class TableRows {
 public:
  virtual ~TableRows() = default;
  // Reads the next row into row (one value per column of the table's
  // TableInfo, in its order). False at the end. Throws MigrateError when the
  // table's pages are cut or unreadable.
  virtual bool Next(std::vector<FieldValue>& row) = 0;
  virtual std::uint64_t RowsRead() const = 0;
};

class AccessDatabase {
 public:
  // Opens path after checking it is an Access database whose pages are all
  // there and readable. Throws MigrateError: kCannotOpen, kNotAccess,
  // kTruncated, kEncrypted.
  static std::unique_ptr<AccessDatabase> Open(const std::string& path);
  ~AccessDatabase();
  AccessDatabase(const AccessDatabase&) = delete;
  AccessDatabase& operator=(const AccessDatabase&) = delete;

  // "Jet 3 (Access 97)", "Jet 4 (Access 2000-2003)", "ACE 12 (Access 2007)", ...
  std::string FormatName() const;
  // Every table a user made, in catalogue order: no MSys* or ~* tables and
  // no linked tables.
  std::vector<std::string> UserTableNames() const;
  // Tables linked from other files or servers (not migrated).
  std::vector<std::string> LinkedTableNames() const;
  bool HasTable(const std::string& name) const;
  // The columns, indexes, row count and AutoNumber of a table (user or system).
  TableInfo ReadTable(const std::string& name) const;
  // Relationships between user tables, from MSysRelationships.
  std::vector<RelationshipInfo> Relationships() const;
  // Streams the rows of table.
  std::unique_ptr<TableRows> OpenRows(const TableInfo& table) const;

  struct Handle;

 private:
  explicit AccessDatabase(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

}  // namespace velmora::migrate
