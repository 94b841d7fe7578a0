// The tree of an SQL text the gate has read: expressions and SELECT
// statements, nothing else. Parentheses are not nodes (the writer puts them
// back around every operation), so a text and its written form give equal
// trees.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Text.h"

namespace velmora::sqlgate {

// One part of a name: "Orders", [Order Details], "OrderID".
struct SqlName {
  Text text;
  bool quoted = false;
  bool bang = false;  // Access: written after '!' ([Forms]![frmX]) rather than '.'
  bool operator==(const SqlName&) const = default;
};

enum class SqlNodeKind : std::uint8_t {
  // Expressions.
  Column,       // names: the reference, table or alias parts first
  AllColumns,   // names: the qualifier of "t.*" (empty for "*")
  Number,       // text: the digits as written
  String,       // text: the value
  DateLiteral,  // text: what stands between Access's #...#
  Keyword,      // text: NULL, TRUE, FALSE, CURRENT_DATE, CURRENT_TIME, CURRENT_TIMESTAMP
  Parameter,    // "?", a value bound when the statement runs; text: the parameter's name when known
  Unary,        // text: "-", "+", "~", "NOT"; children: operand
  Binary,       // text: the operator (words in upper case); children: left, right
  IsNull,       // flags kNegated; children: operand
  Like,         // text: LIKE or ILIKE; flags kNegated; children: value, pattern[, escape]
  Between,      // flags kNegated; children: value, low, high
  InList,       // flags kNegated; children: value, items...
  InQuery,      // flags kNegated; children: value, Query
  Exists,       // children: Query
  Subquery,     // children: Query (a scalar subquery)
  Call,         // text: the function name as written; flags kDistinct, kStar; children: arguments
  Cast,         // text: the type as written back; children: operand
  Extract,      // text: the field (YEAR, MONTH, ...); children: operand
  Case,         // flags kHasOperand, kHasElse; children: [operand], when, then, ..., [else]

  // Statements.
  Query,        // children: With?, Compound, OrderBy?, Limit?
  With,         // children: CommonTable...
  CommonTable,  // names: the table's name, then its column names; children: Query
  Compound,     // children: SelectCore, then (SetOperator, SelectCore)...
  SetOperator,  // text: UNION, UNION ALL, INTERSECT, EXCEPT
  SelectCore,   // flags kDistinct/kDistinctRow; text: TOP n [PERCENT]; children: Items, From?, Where?, GroupBy?, Having?
  Items,        // children: SelectItem...
  SelectItem,   // names: the alias (none or one part); children: expression or AllColumns
  From,         // children: table expressions (TableRef, DerivedTable, Join)
  TableRef,     // names: the table's name parts; text: empty; children: Alias?
  DerivedTable, // children: Query, Alias
  Alias,        // names: the alias (one part)
  Join,         // text: INNER, LEFT, RIGHT, FULL, CROSS; children: left, right[, condition]
  Where,        // children: condition
  GroupBy,      // children: expressions
  Having,       // children: condition
  OrderBy,      // children: OrderItem...
  OrderItem,    // flags kDescending; children: expression
  Limit,        // children: count[, offset]
};

namespace sql_flag {
constexpr std::uint8_t kNegated = 1;
constexpr std::uint8_t kDistinct = 2;
constexpr std::uint8_t kStar = 4;
constexpr std::uint8_t kHasOperand = 8;
constexpr std::uint8_t kHasElse = 16;
constexpr std::uint8_t kDistinctRow = 32;
constexpr std::uint8_t kDescending = 64;
constexpr std::uint8_t kAscending = 128;  // ASC written out
}  // namespace sql_flag

struct SqlNode {
  SqlNodeKind kind = SqlNodeKind::Keyword;
  std::uint8_t flags = 0;
  Text text;
  std::vector<SqlName> names;
  std::vector<SqlNode> children;
  // Levels of the tree from this node down (1 for a leaf); kept by the
  // parser so that no tree grows deeper than it allows. Not compared.
  std::uint16_t depth = 1;

  bool has(std::uint8_t flag) const { return (flags & flag) != 0; }
  bool operator==(const SqlNode& o) const {
    return kind == o.kind && flags == o.flags && text == o.text && names == o.names && children == o.children;
  }
};

}  // namespace velmora::sqlgate
