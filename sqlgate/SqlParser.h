// Reads SQL tokens into a tree: one expression, or one SELECT statement
// (WITH, UNION, joins, subqueries). Whatever the grammar does not have,
// from a second statement to a window or a table function, is refused.
#pragma once

#include "sqlgate/SqlDialect.h"
#include "sqlgate/SqlTree.h"

namespace velmora::sqlgate {

// The tree of text as one expression. Throws SqlGateError.
SqlNode ParseSqlExpression(TextView text, SqlDialect dialect);

// The tree of text as one SELECT statement (a Query node); one trailing
// ';' is refused like any other. parameterMarks: "?" is read as a Parameter
// (not in Access SQL). Throws SqlGateError.
SqlNode ParseSqlSelect(TextView text, SqlDialect dialect, bool parameterMarks = false);

}  // namespace velmora::sqlgate
