// Reading a report's record source: an Access SQL statement, a
// comma-separated list of tables, or one table or query name.
#pragma once

#include "converter/accesssql/SelectShape.h"
#include "converter/core/ConversionContext.h"
#include "base/KeyedList.h"
#include "base/Text.h"

namespace velmora {

// What a record source names, ready for attaching and linking.
struct RecordSourcePlan {
  // The record source without ";", trimmed, bracketed names rewritten.
  Text statement;
  // Table references (possibly with " as " alias), each keyed by itself.
  KeyedList<Text> tables;
  // Join conditions in "(+)" notation, unkeyed, in join order.
  KeyedList<Text> links;
  // The single table or query name, without brackets; empty for a
  // statement or a list of tables.
  Text singleTable;
  // A SELECT its tables and select list cannot represent: kept whole as
  // written, with the first clause that decided it. Tables, links and
  // singleTable are then empty.
  Text keptSelect;
  Text keptBecause;
  // A SELECT whose tables and select list are attached: its WHERE
  // (whereReading.where, empty when none) and the names it reads
  // (converter/accesssql/SelectShape.h).
  SelectReading whereReading;
};

// The name of the table a record source kept whole becomes.
inline constexpr TextView kKeptSelectTable = u"Command";

// Classifies recordSource and fills the plan. A SELECT (or PARAMETERS
// declaration) that attaching tables cannot represent is kept whole
// (converter/accesssql/SelectShape.h). Otherwise a SELECT holding " join "
// goes through the join translation (whose failure lines go to the log);
// another SELECT lists the tables of its FROM clause, and its WHERE is kept
// for the record selection; a text with a comma after its first character
// is a list of tables; anything else is one name. Steps that fail are
// passed over.
RecordSourcePlan AnalyseRecordSource(ConversionContext& ctx, TextView recordSource);

// A WHERE that reads a name which is neither a column of the tables the
// statement reads nor a name its select list gives asks the user for a value
// when the report opens (a parameter): the record selection cannot hold
// that, so the statement is kept whole instead. The columns are read from
// dsn through the current report's designer; when they cannot be read, the
// plan stays as it is and attaching the tables logs the failure.
void KeepWholeWhenTheWhereAsks(ConversionContext& ctx, RecordSourcePlan& plan, TextView recordSource,
                               const Text& dsn);

// Adds each table of statement's FROM clause (split at ",") to tables. A
// part that fails to be added (a duplicate) or is empty is passed over.
void AddFromTables(TextView statement, KeyedList<Text>& tables);

// The ODBC data source name of a "DataSource" value: trimmed, without a
// leading "ODBC:" (any letter case).
Text DataSourceName(TextView dataSource);

}  // namespace velmora
