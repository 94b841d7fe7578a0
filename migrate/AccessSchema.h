// What the migration knows of an Access database's tables: columns with
// their Access types, indexes and relationships, names as UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::migrate {

// The Access field types (the table designer's names).
enum class AccessType {
  YesNo,
  Byte,
  Integer,       // 16 bits
  Long,          // 32 bits
  Currency,      // 64-bit count of ten-thousandths
  Single,
  Double,
  DateTime,
  Binary,        // fixed-size binary (not shown in the designer)
  Text,          // Text(n)
  OleObject,
  Memo,
  ReplicationId, // a GUID
  Decimal,       // Decimal(precision, scale)
  Attachment,    // Access 2007+ complex column
};

// The designer's name of type, for messages and the summary.
const char* AccessTypeName(AccessType type);

struct ColumnInfo {
  std::string name;
  AccessType type = AccessType::Text;
  int length = 0;     // Text(n): characters; Binary: bytes
  int precision = 0;  // Decimal only
  int scale = 0;      // Decimal only
  bool required = false;
  bool autoNumber = false;      // a Long that Access numbers itself
  std::string defaultValue;     // the Access expression, "" when none
};

struct IndexColumn {
  std::string name;
  bool descending = false;
};

struct IndexInfo {
  std::string name;
  std::vector<IndexColumn> columns;
  bool primaryKey = false;
  bool unique = false;
};

struct TableInfo {
  std::string name;
  std::vector<ColumnInfo> columns;
  std::vector<IndexInfo> indexes;   // the primary key among them
  std::uint32_t rowCount = 0;       // as the table's definition records it
  std::int64_t lastAutoNumber = 0;  // the last AutoNumber Access handed out

  const IndexInfo* PrimaryKey() const;
  const ColumnInfo* FindColumn(const std::string& column) const;
};

// A relationship between two tables, from MSysRelationships: the columns of
// table (the many side) reference those of referencedTable.
struct RelationshipInfo {
  std::string name;
  std::string table;
  std::vector<std::string> columns;
  std::string referencedTable;
  std::vector<std::string> referencedColumns;
  bool enforced = true;       // Access checks referential integrity
  bool cascadeUpdates = false;
  bool cascadeDeletes = false;
};

}  // namespace velmora::migrate
