// Reading a report's record source: an Access SQL statement, a
// comma-separated list of tables, or one table or query name.
#pragma once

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
};

// Classifies recordSource and fills the plan. A SELECT holding " join " goes
// through the join translation (whose failure lines go to the log); another
// SELECT lists the tables of its FROM clause; a text with a comma after its
// first character is a list of tables; anything else is one name. Steps that
// fail are passed over.
RecordSourcePlan AnalyseRecordSource(ConversionContext& ctx, TextView recordSource);

// Adds each table of statement's FROM clause (split at ",") to tables. A
// part that fails to be added (a duplicate) or is empty is passed over.
void AddFromTables(TextView statement, KeyedList<Text>& tables);

// The ODBC data source name of a "DataSource" value: trimmed, without a
// leading "ODBC:" (any letter case).
Text DataSourceName(TextView dataSource);

}  // namespace velmora
