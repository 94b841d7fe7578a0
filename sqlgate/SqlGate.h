// The one gate for SQL that comes from a report file, a layout or an Access
// export and reaches a data source.
//
// A text passes only if it parses into the gate's tree and the tree holds
// nothing but column references, literals, operators, CASE, CAST, scalar
// subqueries over plain tables, and calls of the dialect's allowlisted
// functions (sqlgate/SqlFunctions.cpp). What is sent to the server is the
// tree written back, never the text as given.
#pragma once

#include "sqlgate/SqlDialect.h"
#include "sqlgate/SqlGateError.h"
#include "sqlgate/SqlTree.h"

namespace velmora::sqlgate {

struct GatedSql {
  SqlNode tree;
  Text sql;  // the tree written back in the dialect
  std::size_t parameterCount = 0;  // the "?" marks in sql
};

// text as one expression of dialect, checked and written back. Throws
// SqlGateError whose description names the refused function or construct.
GatedSql GateSqlExpression(TextView text, SqlDialect dialect);

// text as one SELECT statement (WITH ... SELECT, UNION), checked and
// written back. parameterMarks: "?" marks (values bound when the statement
// runs) are read; otherwise they are refused. Throws SqlGateError.
GatedSql GateSqlSelect(TextView text, SqlDialect dialect, bool parameterMarks = false);

// Checks a tree (as parsed, or made by a translation) against dialect's
// allowlist. Throws SqlGateError kRefused.
void CheckSqlTree(const SqlNode& tree, SqlDialect dialect);

// True when tree calls an aggregate function outside any subquery: the
// expression totals the query's rows.
bool IsAggregateSql(const SqlNode& tree, SqlDialect dialect);

}  // namespace velmora::sqlgate
