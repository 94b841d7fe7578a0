// Resolving names to designer field objects and reference texts, and the
// join operators of converted SQL to table-link join types.
#pragma once

#include <cstdint>

#include "converter/core/ConversionContext.h"
#include "designer/ReportDesigner.h"
#include "base/Text.h"

namespace velmora {

// Splits "Table.Field" at the first "." outside double quotes (NextToken with
// "." as delimiter; empty parts skipped), trims both parts and strips one
// bracket pair from each. Without a second part the table is empty and the
// field is the first part. A third part is ignored.
void SplitTableField(TextView text, Text& table, Text& field);

// Join type for a link operator: ">" 8, ">=" 10, "<" 9, "<=" 11, "<>" 12,
// "= (+)"/"=+" 5, "(+) ="/"+=" 6, anything else 4.
std::int16_t MapJoinOperator(TextView op);

// The report's first table whose name equals tableName ignoring case, or
// nullptr. Designer failures propagate.
designer::DatabaseTable* FindTable(TextView tableName, designer::DesignerReport& report);

// The report's first SQL expression field named alias (ignoring case), or nullptr.
designer::SqlExpressionField* FindSqlExpression(TextView alias, designer::DesignerReport& report);

// The first database field named fieldName in the report's tables (only the
// table named table, when table is not empty). On success table is set to
// the name of the field's table. nullptr when none.
designer::DatabaseField* FindDatabaseField(TextView fieldName, Text& table,
                                           designer::DesignerReport& report);

// FindDatabaseField in the subreport object's own embedded report (any of
// its tables), read only: the field a subreport link names.
const designer::DatabaseField* FindEmbeddedDatabaseField(TextView fieldName,
                                                         const designer::SubreportObject& subreport);

// Resolves a control source or field name: "=" expressions become formula
// fields (ProcessCrFormula, which may change text), ColumnMap aliases
// resolve to SQL expression or database fields, anything else is a database
// field. nullptr when nothing is found.
designer::Field* FindField(ConversionContext& ctx, Text& text, designer::DesignerReport& report);

// Reference text for a field name (optionally table-qualified through table)
// against ctx.Report().currentReport: the designer's reference text when found,
// else "{" + safe table + "." + field + "}", "{" + ColumnMap entry + "}" or
// "{" + name + "}".
Text FieldReference(ConversionContext& ctx, const Text& name, Text& table);

}  // namespace velmora
