// The parsed form of a formula text.
#pragma once

#include <memory>
#include <vector>

#include "engine/Value.h"

namespace velmora::engine::formula {

struct FormulaFunction;

enum class NodeKind {
  Literal,     // a number, string, date, True, False or Null
  Field,       // {Table.Field}: table, field; slot = the column of the record
  FormulaRef,  // {@Name}: name; slot = the formula's index
  SqlExprRef,  // {%Name}: name; slot = the column of the record
  Parameter,   // {?Name}: name; the report's program puts the answer in its place
  Unary,       // op ("-", "+", "not"), one argument
  Binary,      // op ("+", "mod", "and", "<=", ...), two arguments
  Call,        // name (folded), function, arguments; slot = the aggregate's id for Sum/Count/Avg/Min/Max
};

struct Node {
  NodeKind kind = NodeKind::Literal;
  Value literal;
  Text name;   // table (Field), formula or expression name, function name (folded)
  Text spelling;  // Call: the function's name as written, for messages
  Text field;  // Field: the field name
  Text op;     // Unary/Binary: the operator, folded
  std::vector<std::unique_ptr<Node>> args;
  // Call: the function of that name, looked up by the parser; null when the
  // language has no such function (evaluating the call then gives an Error).
  const FormulaFunction* function = nullptr;
  int slot = -1;
  bool countAll = false;  // Count(*)
  std::size_t position = 0;  // where the node starts in the text, 0-based
  int height = 1;            // levels of the tree from this node down (a leaf is 1)
};

}  // namespace velmora::engine::formula
