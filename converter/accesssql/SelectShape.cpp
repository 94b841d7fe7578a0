#include "converter/accesssql/SelectShape.h"

#include <vector>

#include "sqlgate/ParametersDeclaration.h"
#include "sqlgate/SqlGate.h"
#include "sqlgate/SqlGateError.h"

namespace velmora {

namespace {

using sqlgate::SqlNode;
using K = sqlgate::SqlNodeKind;

// The first construct under n that only the whole statement can say, or "".
Text nestedQuery(const SqlNode& n) {
  if (n.kind == K::Subquery || n.kind == K::InQuery || n.kind == K::Exists) return u"a subquery";
  if (n.kind == K::DerivedTable) return u"a derived table";
  for (const SqlNode& c : n.children) {
    Text found = nestedQuery(c);
    if (!found.empty()) return found;
  }
  return Text();
}

// A call with more than one argument: its commas would cut the item.
bool hasListCall(const SqlNode& n) {
  if ((n.kind == K::Call || n.kind == K::InList) && n.children.size() > 1) return true;
  for (const SqlNode& c : n.children)
    if (hasListCall(c)) return true;
  return false;
}

// Conditions the record selection says as they are: comparisons, And/Or/Not,
// Is Null, of columns and literals.
bool isPlainCondition(const SqlNode& n) {
  switch (n.kind) {
    case K::Column: case K::Number: case K::String: case K::DateLiteral: case K::Keyword:
    case K::Unary: case K::Binary: case K::IsNull:
      break;
    default: return false;
  }
  for (const SqlNode& c : n.children)
    if (!isPlainCondition(c)) return false;
  return true;
}

// A reference to a form's or report's control: a value Access asks for.
bool hasFormReference(const SqlNode& n) {
  if (n.kind == K::Column) {
    for (const sqlgate::SqlName& part : n.names)
      if (part.bang) return true;
    if (n.names.size() > 1 &&
        (equalsIgnoreCase(n.names[0].text, u"Forms") || equalsIgnoreCase(n.names[0].text, u"Reports")))
      return true;
  }
  for (const SqlNode& c : n.children)
    if (hasFormReference(c)) return true;
  return false;
}

void collectReading(const SqlNode& n, bool inWhere, SelectReading& reading) {
  if (n.kind == K::Column && inWhere && n.names.size() == 1) reading.whereNames.push_back(n.names[0].text);
  if (n.kind == K::TableRef) reading.tables.push_back(n.names.back().text);
  if (n.kind == K::SelectItem && !n.names.empty()) reading.aliases.push_back(n.names[0].text);
  for (const SqlNode& c : n.children) collectReading(c, inWhere || n.kind == K::Where, reading);
}

const SqlNode* childOf(const SqlNode& n, K kind) {
  for (const SqlNode& c : n.children)
    if (c.kind == kind) return &c;
  return nullptr;
}

// The text behind WHERE up to GROUP BY, HAVING, ORDER BY or the end,
// outside quotes and brackets.
Text whereText(TextView statement) {
  std::size_t start = Text::npos, end = statement.size();
  char16_t quote = 0;
  int depth = 0;
  auto wordAt = [&](std::size_t i, TextView word) {
    if (i + word.size() > statement.size()) return false;
    if (i > 0 && !(statement[i - 1] == u' ' || statement[i - 1] == u'\n' || statement[i - 1] == u'\r' ||
                   statement[i - 1] == u'\t' || statement[i - 1] == u')' || statement[i - 1] == u']'))
      return false;
    if (!equalsIgnoreCase(statement.substr(i, word.size()), word)) return false;
    const std::size_t after = i + word.size();
    return after == statement.size() || statement[after] == u' ' || statement[after] == u'\r' ||
           statement[after] == u'\n' || statement[after] == u'\t' || statement[after] == u'(' ||
           statement[after] == u'[';
  };
  for (std::size_t i = 0; i < statement.size(); ++i) {
    const char16_t c = statement[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'"' || c == u'\'') quote = c;
    else if (c == u'[') quote = u']';
    else if (c == u'#') quote = u'#';
    else if (c == u'(') ++depth;
    else if (c == u')') --depth;
    else if (depth == 0 && start == Text::npos && wordAt(i, u"where")) start = i + 5;
    else if (depth == 0 && start != Text::npos &&
             (wordAt(i, u"group") || wordAt(i, u"having") || wordAt(i, u"order"))) {
      end = i;
      break;
    }
  }
  if (start == Text::npos) return Text();
  Text where = trimSpaces(statement.substr(start, end - start));
  while (!where.empty() && where.back() == u';') where = trimSpaces(TextView(where).substr(0, where.size() - 1));
  return where;
}

}  // namespace

SelectReading ReadSelectShape(TextView statement) {
  SelectReading reading;
  try {
    std::vector<sqlgate::DeclaredParameter> declared;
    const TextView select = sqlgate::SplitParametersDeclaration(statement, declared);
    const SqlNode tree = sqlgate::GateSqlSelect(select, sqlgate::SqlDialect::Access).tree;
    auto keep = [&](const Text& reason) {
      reading.shape = SelectShape::KeptWhole;
      reading.reason = reason;
      return reading;
    };
    if (!declared.empty()) return keep(u"PARAMETERS");
    if (childOf(tree, K::With)) return keep(u"WITH");
    const SqlNode* compound = childOf(tree, K::Compound);
    if (compound == nullptr || compound->children.size() != 1) return keep(u"UNION");
    const SqlNode& core = compound->children[0];
    if (!core.text.empty()) return keep(u"TOP");
    if (core.has(sqlgate::sql_flag::kDistinct)) return keep(u"DISTINCT");
    if (childOf(core, K::GroupBy)) return keep(u"GROUP BY");
    if (childOf(core, K::Having)) return keep(u"HAVING");
    const Text nested = nestedQuery(tree);
    if (!nested.empty()) return keep(nested);
    const SqlNode* from = childOf(core, K::From);
    if (core.has(sqlgate::sql_flag::kDistinctRow) && from != nullptr &&
        (from->children.size() > 1 || from->children[0].kind == K::Join))
      return keep(u"DISTINCTROW");
    if (const SqlNode* items = childOf(core, K::Items)) {
      for (const SqlNode& item : items->children)
        if (hasListCall(item)) return keep(u"a select item with a call of several arguments");
    }
    if (const SqlNode* where = childOf(core, K::Where)) {
      if (hasFormReference(where->children[0])) return keep(u"a form or report reference");
      if (!isPlainCondition(where->children[0])) return keep(u"WHERE");
      reading.where = whereText(select);
      if (reading.where.empty()) return keep(u"WHERE");
      reading.shape = SelectShape::Filtered;
      collectReading(tree, false, reading);
    }
  } catch (const sqlgate::SqlGateError& e) {
    reading.shape = SelectShape::Unreadable;
    reading.reason = e.description();
  }
  return reading;
}

}  // namespace velmora
