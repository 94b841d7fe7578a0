// Name resolution against a report: tables, SQL expression fields, database
// fields and the reference texts that formulas and links use.
#include "converter/lookup/FieldLookup.h"

#include "converter/lookup/FormulaTranslation.h"
#include "converter/core/FailureSteps.h"
#include "base/OperationError.h"
#include "base/TextScan.h"

namespace velmora {

namespace {

// Such an entry is already a finished reference to an SQL expression, so callers must test for it
// before splitting the entry into table and field.
bool StartsWithSqlExpressionMark(TextView entry) { return entry.starts_with(u"{%"); }

}  // namespace

// "[Orders].[Total]" gives Orders and Total; "Total" gives an empty table and Total. Both parts
// are copied before the outputs are written.
void SplitTableField(TextView text, Text& table, Text& field) {
  std::int16_t position = 1;
  const Text first = trimSpaces(NextToken(text, position, u"."));
  const Text second = trimSpaces(NextToken(text, position, u"."));
  // Tested after trimming, so a second part of blanks counts as none and the first part becomes
  // the field.
  if (!second.empty()) {
    table = StripBrackets(first);
    field = StripBrackets(second);
  } else {
    table.clear();
    field = StripBrackets(first);
  }
}

// An operator must match a row as a whole, inner spaces included. "=" has no row and takes the
// equal join of the fallback.
std::int16_t MapJoinOperator(TextView op) {
  using namespace designer::join_type;
  struct Row {
    TextView text;
    std::int16_t type;
  };
  static constexpr Row kRows[] = {
      {u">", kGreater},        {u">=", kGreaterOrEqual}, {u"<", kLess},
      {u"<=", kLessOrEqual},   {u"<>", kNotEqual},       {u"= (+)", kLeftOuter},
      {u"=+", kLeftOuter},     {u"(+) =", kRightOuter},  {u"+=", kRightOuter},
  };
  for (const Row& row : kRows) {
    if (equalsIgnoreCase(op, row.text)) return row.type;
  }
  return kEqual;
}

// The pointer refers to the report's own table object, so the caller must not delete it.
designer::DatabaseTable* FindTable(TextView tableName, designer::DesignerReport& report) {
  designer::TableList& tables = report.Database().Tables();
  const std::size_t count = tables.Count();
  for (std::size_t i = 0; i < count; ++i) {
    designer::DatabaseTable& table = tables.At(i);
    if (equalsIgnoreCase(table.Name(), tableName)) return &table;
  }
  return nullptr;
}

// Compares the bare name, without the "{%" mark that a ColumnMap entry carries.
designer::SqlExpressionField* FindSqlExpression(TextView alias, designer::DesignerReport& report) {
  designer::SqlExpressionList& expressions = report.SqlExpressions();
  const std::size_t count = expressions.Count();
  for (std::size_t i = 0; i < count; ++i) {
    designer::SqlExpressionField& expression = expressions.At(i);
    if (equalsIgnoreCase(expression.Name(), alias)) return &expression;
  }
  return nullptr;
}

namespace {

// The first field named fieldName among tableCount tables, reached through
// tableAt(i) (a DatabaseTable, const or not); only the table named table
// when table is not empty, and table set to the field's table when found.
template <class TableAt>
auto findAmongTables(TextView fieldName, Text& table, std::size_t tableCount, TableAt tableAt)
    -> decltype(&tableAt(0).FieldAt(0)) {
  for (std::size_t i = 0; i < tableCount; ++i) {
    // The try sits inside the loop so that a failing table costs just its own fields and the
    // search goes on with the next one.
    try {
      auto& candidate = tableAt(i);
      const Text candidateName = candidate.Name();
      if (!table.empty() && !equalsIgnoreCase(candidateName, table)) continue;
      const std::size_t fieldCount = candidate.FieldCount();
      for (std::size_t f = 0; f < fieldCount; ++f) {
        auto& field = candidate.FieldAt(f);
        if (equalsIgnoreCase(field.Name(), fieldName)) {
          // Written on a hit alone, so a failed search leaves the caller's table as it was. When
          // two tables have the field and no table was asked for, the earlier table wins.
          table = candidateName;
          return &field;
        }
      }
    } catch (const OperationError&) {
      // A table whose fields cannot be read is passed over.
    } catch (const std::exception& failure) {
      PassOverInternalError(failure, u"FindDatabaseField");
    }
  }
  return nullptr;
}

}  // namespace

designer::DatabaseField* FindDatabaseField(TextView fieldName, Text& table,
                                           designer::DesignerReport& report) {
  std::size_t tableCount = 0;
  designer::TableList* tables = nullptr;
  // A report whose table list cannot be read looks to the caller like one without the field.
  if (!RunSkippingFailure([&] {
        tables = &report.Database().Tables();
        tableCount = tables->Count();
      }))
    return nullptr;
  return findAmongTables(fieldName, table, tableCount,
                         [&](std::size_t i) -> designer::DatabaseTable& { return tables->At(i); });
}

const designer::DatabaseField* FindEmbeddedDatabaseField(TextView fieldName,
                                                         const designer::SubreportObject& subreport) {
  // Starts empty so that no table is ruled out; the name found is dropped. The table count is read
  // outside the search's try, so its failure reaches the caller.
  Text anyTable;
  return findAmongTables(fieldName, anyTable, subreport.EmbeddedTableCount(),
                         [&](std::size_t i) -> const designer::DatabaseTable& { return subreport.EmbeddedTableAt(i); });
}

designer::Field* FindField(ConversionContext& ctx, Text& text, designer::DesignerReport& report) {
  if (text.starts_with(u'=')) return ProcessCrFormula(ctx, text, report);

  Text table;
  Text field;
  SplitTableField(text, table, field);
  // Aliases apply to unqualified names alone. With Total mapped to "Orders.Amount", the search
  // goes on for Amount in Orders.
  if (table.empty()) {
    if (const Text* entry = ctx.Report().columnMap.find(field)) {
      // Looked up by the alias, not by the entry's text; if the report lacks the expression the
      // result is nullptr, with no try at the database fields.
      if (StartsWithSqlExpressionMark(*entry)) return FindSqlExpression(field, report);
      SplitTableField(*entry, table, field);
    }
  }
  return FindDatabaseField(field, table, report);
}

// table is both input and output: a ColumnMap entry or a field that is found can fill or respell
// it. Unlike FindField, name is not split here, so a qualifier has to come in through table.
Text FieldReference(ConversionContext& ctx, const Text& name, Text& table) {
  Text field = name;
  const Text* entry = nullptr;
  if (table.empty()) {
    entry = ctx.Report().columnMap.find(name);
    if (entry != nullptr) {
      // Returned as it stands, with table left empty.
      if (StartsWithSqlExpressionMark(*entry)) return *entry;
      SplitTableField(*entry, table, field);
    }
  }

  if (ctx.Report().currentReport) {
    // Without a current report, or without a match, control falls to the texts built below from
    // the names known so far.
    if (designer::DatabaseField* found = FindDatabaseField(field, table, *ctx.Report().currentReport)) {
      return found->ReferenceText();
    }
  }

  if (!table.empty()) return u"{" + MakeSafeName(table) + u"." + field + u"}";
  // Reached when the entry has no table part: an alias mapped to "Amount" gives "{Amount}".
  if (entry != nullptr) return u"{" + *entry + u"}";
  return u"{" + name + u"}";
}

}  // namespace velmora
