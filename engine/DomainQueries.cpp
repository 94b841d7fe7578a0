#include "engine/DomainQueries.h"

#include <exception>

#include "sqlgate/AccessTranslation.h"
#include "sqlgate/SqlWriter.h"

namespace velmora::engine {

namespace {

using sqlgate::SqlNode;
using sqlgate::SqlNodeKind;

// A domain as written: [Order Details], Orders, or a name with blanks that
// the call left unbracketed ("Order Details").
Text DomainName(const Text& domain) {
  const Text name = trimSpaces(domain);
  if (name.starts_with(u'[') || name.find_first_of(u" -/&") == Text::npos) return name;
  return u"[" + name + u"]";
}

// The numbers and texts of the tree's WHERE become "?" marks; values gets
// their values in the order the marks stand. A text under a CAST stays (it
// spells a date the translation made for the server's type).
void BindLiterals(SqlNode& node, bool inWhere, std::vector<Value>& values) {
  if (node.kind == SqlNodeKind::Cast) return;
  if (inWhere && (node.kind == SqlNodeKind::Number || node.kind == SqlNodeKind::String)) {
    if (node.kind == SqlNodeKind::Number) values.push_back(Value::Num(std::strtod(toUtf8(node.text).c_str(), nullptr)));
    else values.push_back(Value::Str(node.text));
    node.kind = SqlNodeKind::Parameter;
    node.text.clear();
    return;
  }
  const bool where = inWhere || node.kind == SqlNodeKind::Where;
  for (SqlNode& child : node.children) BindLiterals(child, where, values);
}

}  // namespace

Text DomainSelect(const formula::DomainQuery& query) {
  const Text expression = trimSpaces(query.expression);
  Text item;
  switch (query.function) {
    case formula::DomainFunction::Lookup: item = expression; break;
    case formula::DomainFunction::Count: item = u"Count(" + expression + u")"; break;
    case formula::DomainFunction::Sum: item = u"Sum(" + expression + u")"; break;
    case formula::DomainFunction::Avg: item = u"Avg(" + expression + u")"; break;
    case formula::DomainFunction::Min: item = u"Min(" + expression + u")"; break;
    case formula::DomainFunction::Max: item = u"Max(" + expression + u")"; break;
  }
  Text select = u"SELECT " + item + u" FROM " + DomainName(query.domain);
  if (!trimSpaces(query.criteria).empty()) select += u" WHERE " + query.criteria;
  return select;
}

DomainQueries::~DomainQueries() { statements_.clear(); }

Value DomainQueries::Run(const Text& dsn, const Text& userId, const formula::DomainQuery& query) {
  if (dsn.empty()) return Value::Err(u"a domain function needs a report that reads a data source");
  const Key key{foldCase(dsn), userId, static_cast<int>(query.function), query.expression, query.domain,
                query.criteria};
  if (auto found = answers_.find(key); found != answers_.end()) return found->second;
  Value answer;
  try {
    odbc::Connection& connection = pool_.ConnectionFor(dsn, userId);
    sqlgate::GatedSql gated = sqlgate::TranslateAccessSelect(DomainSelect(query), connection.Dialect());
    std::vector<Value> values;
    BindLiterals(gated.tree, false, values);
    sqlgate::CheckSqlTree(gated.tree, connection.Dialect());
    const Text sql = sqlgate::WriteSql(gated.tree, connection.Dialect());
    auto& statement = statements_[{foldCase(dsn) + u"\n" + userId, sql}];
    if (!statement) statement = std::make_unique<odbc::Statement>(connection, sql);
    for (std::size_t i = 0; i < values.size(); ++i) statement->SetParameter(i, values[i]);
    statement->Execute();
    std::vector<Value> row;
    answer = statement->Fetch(row, {odbc::ColumnRead::Auto}) && !row.empty() ? row[0] : Value::Null();
    if (query.function == formula::DomainFunction::Count && answer.isNull()) answer = Value::Num(0);
  } catch (const OperationError& e) {
    answer = Value::Err(e.description());
  } catch (const std::exception& e) {
    answer = Value::Err(fromUtf8(e.what()));
  }
  if (answers_.size() >= kMaxAnswers) answers_.clear();
  answers_.emplace(key, answer);
  return answer;
}

}  // namespace velmora::engine
