#include "sqlgate/SqlGate.h"

#include "sqlgate/SqlFunctions.h"
#include "sqlgate/SqlParser.h"
#include "sqlgate/SqlWriter.h"

namespace velmora::sqlgate {

namespace {

// Bare words that are not names to some server though the grammar takes
// them as such: session information read without parentheses, and words
// that would join what follows into another construct.
constexpr const char16_t* kRefusedBareWords[] = {
    u"user", u"current_user", u"session_user", u"system_user", u"current_role", u"current_schema",
    u"current_catalog", u"sysdate", u"localtime", u"localtimestamp", u"into", u"collate", u"over", u"filter",
    u"window", u"returning", u"using", u"natural", u"lateral", u"minus", u"regexp", u"rlike", u"glob",
    u"match", u"notnull", u"isnull", u"values", u"default", u"interval", u"array", u"row",
};

// Tables no report reads: the servers' catalogues and SQLite's built-in
// virtual tables (pragma_*, json_each, ...), which read more than rows.
constexpr const char16_t* kRefusedTablePrefixes[] = {
    u"sqlite_", u"pg_", u"pragma_", u"json_each", u"json_tree", u"dbstat", u"fsdir", u"zipfile", u"sqlar",
    u"generate_series", u"carray", u"completion",
};
constexpr const char16_t* kRefusedSchemas[] = {
    u"information_schema", u"pg_catalog", u"mysql", u"performance_schema", u"sys", u"temp", u"main",
};

[[noreturn]] void refuse(const Text& what) { throw SqlGateError(gate_errnum::kRefused, what + u" is not allowed in report SQL"); }

void checkName(const SqlName& n) {
  if (n.quoted) return;
  for (const char16_t* w : kRefusedBareWords)
    if (equalsIgnoreCase(n.text, w)) refuse(u"the word " + n.text);
}

void checkTable(const SqlNode& t) {
  for (std::size_t i = 0; i + 1 < t.names.size(); ++i)
    for (const char16_t* s : kRefusedSchemas)
      if (equalsIgnoreCase(t.names[i].text, s)) refuse(u"the schema " + t.names[i].text);
  checkName(t.names[0]);
  const Text last = foldCase(t.names.back().text);
  for (const char16_t* p : kRefusedTablePrefixes)
    if (last.starts_with(p)) refuse(u"the system table " + t.names.back().text);
}

void checkCall(const SqlNode& n, SqlDialect d) {
  const std::size_t args = n.has(sql_flag::kStar) ? 0 : n.children.size();
  const SqlFunction* f = FindSqlFunction(n.text, d, args);
  if (!f) {
    if (HasSqlFunction(n.text, d))
      refuse(u"the function " + n.text + u" with " + fromUtf8(std::to_string(args)) + u" argument" +
             (args == 1 ? u"" : u"s"));
    if (IsSqlFunctionElsewhere(n.text)) refuse(u"the function " + n.text + u" (not in " + DialectName(d) + u")");
    refuse(u"the function " + n.text);
  }
  if (n.has(sql_flag::kStar) && !equalsIgnoreCase(n.text, u"count")) refuse(u"the argument * of " + n.text);
  if (n.has(sql_flag::kDistinct) && !f->aggregate) refuse(u"DISTINCT in " + n.text);
}

void check(const SqlNode& n, SqlDialect d) {
  using K = SqlNodeKind;
  switch (n.kind) {
    case K::Column:
      // Only a name standing alone can be read as session information;
      // after a table's name it is that table's column.
      if (n.names.size() == 1) checkName(n.names[0]);
      break;
    case K::TableRef: checkTable(n); break;
    case K::Call: checkCall(n, d); break;
    default: break;
  }
  for (const SqlNode& c : n.children) check(c, d);
}

bool hasAggregate(const SqlNode& n, SqlDialect d) {
  using K = SqlNodeKind;
  if (n.kind == K::Subquery || n.kind == K::Exists || n.kind == K::InQuery || n.kind == K::Query) {
    // A subquery's totals are its own; only an IN's left side counts.
    return n.kind == K::InQuery && hasAggregate(n.children[0], d);
  }
  if (n.kind == K::Call) {
    const SqlFunction* f = FindSqlFunction(n.text, d, n.has(sql_flag::kStar) ? 0 : n.children.size());
    if (f && f->aggregate) return true;
  }
  for (const SqlNode& c : n.children)
    if (hasAggregate(c, d)) return true;
  return false;
}

std::size_t countParameters(const SqlNode& n) {
  std::size_t count = n.kind == SqlNodeKind::Parameter ? 1 : 0;
  for (const SqlNode& c : n.children) count += countParameters(c);
  return count;
}

GatedSql finish(SqlNode tree, SqlDialect dialect) {
  CheckSqlTree(tree, dialect);
  GatedSql out;
  out.sql = WriteSql(tree, dialect);
  out.parameterCount = countParameters(tree);
  out.tree = std::move(tree);
  return out;
}

}  // namespace

void CheckSqlTree(const SqlNode& tree, SqlDialect dialect) { check(tree, dialect); }

bool IsAggregateSql(const SqlNode& tree, SqlDialect dialect) { return hasAggregate(tree, dialect); }

GatedSql GateSqlExpression(TextView text, SqlDialect dialect) {
  return finish(ParseSqlExpression(text, dialect), dialect);
}

GatedSql GateSqlSelect(TextView text, SqlDialect dialect, bool parameterMarks) {
  return finish(ParseSqlSelect(text, dialect, parameterMarks), dialect);
}

}  // namespace velmora::sqlgate
