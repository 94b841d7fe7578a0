/*
 * Turns an Access SELECT into SQL for the server plus the parameters to ask the user for. The
 * statement is first parsed as Access SQL to learn its tables, aliases and columns. Those names
 * then decide, during translation, which references become parameters, and the marks that come
 * back are merged with the declared parameters. An SqlGateError leaves as kBadCommand, while what
 * columnsOf throws passes through.
 */
#include "designer/inhouse/CommandPlan.h"

#include <set>

#include "designer/DesignerError.h"
#include "sqlgate/AccessTranslation.h"
#include "sqlgate/SqlGate.h"
#include "sqlgate/SqlGateError.h"

namespace velmora::designer::inhouse {

namespace {

using sqlgate::SqlName;
using sqlgate::SqlNode;
using sqlgate::SqlNodeKind;

// The tables a statement reads and the names it gives (select item, table
// and derived table aliases, common table names), folded.
struct StatementNames {
  std::vector<Text> tables;
  std::set<Text> given;
};

void collectNames(const SqlNode& n, StatementNames& out) {
  switch (n.kind) {
    case SqlNodeKind::TableRef:
      // Only the last part of a qualified name counts, so dbo.Orders is recorded as Orders.
      out.tables.push_back(n.names.back().text);
      break;
    case SqlNodeKind::SelectItem:
    case SqlNodeKind::Alias:
    case SqlNodeKind::CommonTable:
      for (const SqlName& name : n.names) out.given.insert(foldCase(name.text));
      break;
    default: break;
  }
  for (const SqlNode& c : n.children) collectNames(c, out);
}

bool readsFormOrReport(const std::vector<SqlName>& reference) {
  for (const SqlName& part : reference)
    if (part.bang) return true;
  return reference.size() > 1 &&
         (equalsIgnoreCase(reference[0].text, u"Forms") || equalsIgnoreCase(reference[0].text, u"Reports"));
}

[[noreturn]] void badCommand(const Text& what) {
  throw DesignerError(designer_errnum::kBadCommand, u"The record source cannot be kept: " + what);
}

}  // namespace

CommandPlan PlanCommand(TextView accessSelect, sqlgate::SqlDialect dialect, const ColumnNamesOf& columnsOf) {
  CommandPlan plan;
  try {
    std::vector<sqlgate::DeclaredParameter> declared;
    const TextView statement = sqlgate::SplitParametersDeclaration(accessSelect, declared);
    const sqlgate::GatedSql access = sqlgate::GateSqlSelect(statement, sqlgate::SqlDialect::Access);

    StatementNames names;
    collectNames(access.tree, names);
    std::set<Text> columns;
    for (const Text& table : names.tables) {
      if (names.given.count(foldCase(table)) != 0) continue;  // a common table of the statement
      for (const Text& column : columnsOf(table)) columns.insert(foldCase(column));
    }
    std::set<Text> declaredNames;
    for (const auto& p : declared) declaredNames.insert(foldCase(p.name));

    const sqlgate::IsAccessParameter isParameter = [&](const std::vector<SqlName>& reference) {
      const Text name = foldCase(sqlgate::AccessParameterName(reference));
      if (declaredNames.count(name) != 0) return true;
      // Tested before the length check below, because [Forms]![Main]![Id] has three parts and
      // would otherwise be taken for a column.
      if (readsFormOrReport(reference)) return true;
      if (reference.size() != 1) return false;
      const Text single = foldCase(reference[0].text);
      // With a table Orders (Id, Total), Total is a column, while StartDate, matching no column or
      // alias, becomes a parameter.
      return columns.count(single) == 0 && names.given.count(single) == 0;
    };
    const sqlgate::GatedSql translated = sqlgate::TranslateAccessSelect(statement, dialect, isParameter, plan.markNames);
    plan.sql = translated.sql;

    plan.parameters = declared;
    // markNames has an entry for each mark, repeats included, while parameters lists a name once,
    // ignoring case. With To declared and marks From, From, To, the result is To, From.
    for (const Text& used : plan.markNames) {
      bool known = false;
      for (const auto& p : plan.parameters) known = known || equalsIgnoreCase(p.name, used);
      if (!known) plan.parameters.push_back({used, Text()});
    }
  } catch (const sqlgate::SqlGateError& e) {
    badCommand(e.description());
  }
  return plan;
}

}  // namespace velmora::designer::inhouse
