/*
 * Rebuilds the SQL of an Access database's saved queries from its system tables and decides which
 * of them can become views. Reading collects the definition rows of each query in order;
 * rebuilding turns one query's rows into clauses and notes a reason when no view is possible;
 * ordering then puts a query after the ones it reads, as far as that can be done. Each step works
 * on the result of the one before, and they share no mutable state.
 */
#include "migrate/QueryDefinitions.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

namespace velmora::migrate {

namespace {

namespace qa = query_attribute;

constexpr std::int64_t kObjectTypeQuery = 5;  // MSysObjects.Type of a saved query

std::string Lower(std::string text) {
  // std::tolower is undefined for negative values, so each byte passes through unsigned char
  // first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Also drops trailing semicolons, since the text ends up inside parentheses or between UNION
// words, where a semicolon would end the statement early: "SELECT 1 ; " becomes "SELECT 1".
std::string Trimmed(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && (std::isspace(static_cast<unsigned char>(text[end - 1])) || text[end - 1] == ';')) --end;
  return text.substr(begin, end - begin);
}

// The Jet names of parameter types (MSysQueries.Flag of a parameter row).
const char* ParameterType(std::int64_t flag) {
  switch (flag) {
    case 1: return "Bit";
    case 2: return "Byte";
    case 3: return "Short";
    case 4: return "Long";
    case 5: return "Currency";
    case 6: return "IEEESingle";
    case 7: return "IEEEDouble";
    case 8: return "DateTime";
    case 9: return "Binary";
    case 11: return "LongBinary";
    case 12: return "Memo";
    case 15: return "Guid";
    // Flags without a case of their own, 0 and 10 among them, end up here.
    default: return "Text";
  }
}

// A FROM item: an input, or a join of two items.
struct FromNode {
  std::string input;  // a leaf's SQL
  // Both are set for a join and both are null for a leaf; Sql tests left alone to tell the two
  // apart.
  std::unique_ptr<FromNode> left, right;
  std::string joinType;
  std::string on;
  std::set<std::string> names;  // lower-cased names the joins may refer to

  // Access wants parentheses around a join that is itself a side of another join, so just the
  // outermost one goes without: (A INNER JOIN B ON x) LEFT JOIN C ON y.
  std::string Sql(bool nested) const {
    if (!left) return input;
    const std::string sql = left->Sql(true) + " " + joinType + " JOIN " + right->Sql(true) + " ON " + on;
    return nested ? "(" + sql + ")" : sql;
  }
};

// A parameter's name as Access writes it: a form reference
// (Forms!Dialog!Control) bracketed part by part.
std::string ParameterName(const std::string& name) {
  std::string out, part;
  // The added ! makes the last part end like the others, so no separate step is needed after the
  // loop. Forms!My Dialog!Year gives Forms![My Dialog]![Year].
  for (char c : name + "!") {
    if (c != '!') {
      part += c;
      continue;
    }
    if (!out.empty()) out += "!";
    out += AccessName(part);
    part.clear();
  }
  return out;
}

const char* JoinType(std::int64_t flag) {
  switch (flag) {
    case 2: return "LEFT";
    case 3: return "RIGHT";
    default: return "INNER";
  }
}

// Builds the FROM clause; "" with why in problem when a join names an
// input the query does not have.
std::string FromClause(const SavedQuery& query, std::vector<std::string>& inputs, std::string& problem) {
  // Each item is a tree, at first one leaf per input. A join row merges two trees into one: with
  // inputs A, B, C and joins A-B and B-C, the list goes from A, B, C to AB, C and then to a single
  // tree. Trees that no join connects are listed with commas at the end.
  std::vector<std::unique_ptr<FromNode>> items;
  for (const QueryDefinitionRow& row : query.rows) {
    if (row.attribute != qa::kInput) continue;
    auto node = std::make_unique<FromNode>();
    // An input with an expression is a subquery, with name2 as its alias. It is not added to
    // inputs, which holds just the names of tables and queries read directly, without their
    // aliases.
    if (!row.expression.empty()) {
      node->input = "(" + Trimmed(row.expression) + ") AS " + AccessName(row.name2);
    } else {
      node->input = AccessName(row.name1) + (row.name2.empty() ? "" : " AS " + AccessName(row.name2));
      inputs.push_back(row.name1);
    }
    // An alias hides the input's own name, so joins are matched against the alias when there is
    // one.
    node->names.insert(Lower(row.name2.empty() ? row.name1 : row.name2));
    items.push_back(std::move(node));
  }
  // Gives the present position of the tree that holds name, or -1. Every merge shifts positions,
  // so each join row has to look up both of its sides again.
  auto find = [&](const std::string& name) -> std::ptrdiff_t {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i]->names.count(Lower(name)) != 0) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  };
  for (const QueryDefinitionRow& row : query.rows) {
    if (row.attribute != qa::kJoin) continue;
    const std::ptrdiff_t l = find(row.name1), r = find(row.name2);
    if (l < 0 || r < 0) {
      problem = "a join names " + (l < 0 ? row.name1 : row.name2) + ", which is not among the query's inputs";
      return "";
    }
    if (l == r) {
      // A further column pair of a join already made.
      FromNode& node = *items[static_cast<std::size_t>(l)];
      // A leaf has no ON clause that a further condition could be added to, so both sides being
      // the same leaf is reported as a problem.
      if (!node.left) {
        problem = "a join of " + row.name1 + " with itself";
        return "";
      }
      node.on += " AND " + row.expression;
      continue;
    }
    auto joined = std::make_unique<FromNode>();
    joined->joinType = JoinType(row.flag);
    joined->on = row.expression;
    // Left and right follow the row, not the positions in items, because LEFT and RIGHT joins
    // depend on which side is which.
    joined->left = std::move(items[static_cast<std::size_t>(l)]);
    joined->right = std::move(items[static_cast<std::size_t>(r)]);
    joined->names = joined->left->names;
    joined->names.insert(joined->right->names.begin(), joined->right->names.end());
    // The merged tree takes the lower position and the higher one is erased, which leaves the
    // lower index valid. With l = 2 and r = 0, item 2 goes and item 0 becomes the join, still with
    // the old item 2 on its left.
    const std::size_t first = static_cast<std::size_t>(std::min(l, r));
    const std::size_t second = static_cast<std::size_t>(std::max(l, r));
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(second));
    items[first] = std::move(joined);
  }
  std::string sql;
  for (const auto& item : items) sql += (sql.empty() ? "" : ", ") + item->Sql(false);
  return sql;
}

bool ReadsAForm(const std::string& text) {
  const std::string lower = Lower(text);
  return lower.find("[forms]!") != std::string::npos || lower.find("forms!") != std::string::npos;
}

// Collects the expressions of one attribute in row order; "" when there are none, which callers
// take as a clause to leave out. A column row's name1 is its alias (Qty*Price with Total gives
// Qty*Price AS Total), while in an ORDER BY row a D there means descending.
std::string Joined(const SavedQuery& query, int attribute, const char* separator) {
  std::string out;
  for (const QueryDefinitionRow& row : query.rows) {
    if (row.attribute != attribute) continue;
    if (!out.empty()) out += separator;
    out += row.expression;
    if (attribute == qa::kColumn && !row.name1.empty()) out += " AS " + AccessName(row.name1);
    if (attribute == qa::kOrderBy && (row.name1 == "D" || row.name1 == "d")) out += " DESC";
  }
  return out;
}

// What can stop a query from being a view, whatever its kind.
std::string NotAViewBecause(QueryKind kind) {
  // An empty result says that the kind alone is no obstacle; RebuildQuery may still find another
  // one, such as parameters.
  switch (kind) {
    case QueryKind::Select:
    case QueryKind::Union: return "";
    case QueryKind::MakeTable: return "a make-table query (an action, not a view)";
    case QueryKind::Append: return "an append query (an action, not a view)";
    case QueryKind::Update: return "an update query (an action, not a view)";
    case QueryKind::Delete: return "a delete query (an action, not a view)";
    case QueryKind::Crosstab: return "a crosstab query: its columns come from the data, which a view cannot do";
    case QueryKind::DataDefinition: return "a data-definition query (it changes the schema)";
    case QueryKind::PassThrough: return "a pass-through query: its SQL is the server's own, not Access SQL";
  }
  return "a query of an unknown kind";
}

// True when text names name as a whole word or in brackets.
bool Mentions(const std::string& lowerText, const std::string& lowerName) {
  // Both arguments must already be in lower case. For the name orders, "from orders where"
  // matches, but "reorders" and "orders_old" do not, because a letter, digit or underscore touches
  // the name.
  if (lowerName.empty()) return false;
  if (lowerText.find("[" + lowerName + "]") != std::string::npos) return true;
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t at = lowerText.find(lowerName); at != std::string::npos; at = lowerText.find(lowerName, at + 1)) {
    const std::size_t end = at + lowerName.size();
    if ((at == 0 || !word(lowerText[at - 1])) && (end >= lowerText.size() || !word(lowerText[end]))) return true;
  }
  return false;
}

// The names of query's output columns as Access gives them; empty when an
// expression is neither aliased nor a column reference.
// One name at text[i]: [any but ]] or a plain identifier; "" when none.
std::string NamePart(const std::string& text, std::size_t& i) {
  // i moves past the name when one is found and stays put otherwise. An unclosed bracket and an
  // empty pair both count as no name.
  if (i < text.size() && text[i] == '[') {
    const std::size_t close = text.find(']', i + 1);
    if (close == std::string::npos || close == i + 1) return "";
    std::string name = text.substr(i + 1, close - i - 1);
    i = close + 1;
    return name;
  }
  const std::size_t begin = i;
  if (i < text.size() && (std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '_')) {
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
  }
  return text.substr(begin, i - begin);
}

// expression as a column reference, [Table].[Column], Table.Column or
// Column; false for anything else.
bool ColumnReference(const std::string& expression, std::string& table, std::string& column) {
  std::size_t i = 0;
  while (i < expression.size() && std::isspace(static_cast<unsigned char>(expression[i]))) ++i;
  // The first name is taken as the column until a dot shows that it was the table. [Order
  // Details].Qty gives table Order Details and column Qty; Qty*2 stops at the * with text left
  // over and is refused. After false, table and column may hold partial results.
  column = NamePart(expression, i);
  table.clear();
  if (column.empty()) return false;
  if (i < expression.size() && expression[i] == '.') {
    ++i;
    table = column;
    column = NamePart(expression, i);
    if (column.empty()) return false;
  }
  while (i < expression.size() && std::isspace(static_cast<unsigned char>(expression[i]))) ++i;
  return i == expression.size();
}

std::vector<std::string> ColumnNames(const SavedQuery& query) {
  struct Output {
    std::string alias, table, column;
  };
  std::vector<Output> outputs;
  for (const QueryDefinitionRow& row : query.rows) {
    if (row.attribute != qa::kColumn) continue;
    if (!row.name1.empty()) {
      outputs.push_back({row.name1, "", ""});
      continue;
    }
    Output output;
    // One expression without a usable name empties the whole list, so callers get either a name
    // for every column row or none. T.* ends here too, as * is no name.
    if (!ColumnReference(row.expression, output.table, output.column)) return {};
    outputs.push_back(std::move(output));
  }
  // Counts names without regard to case, aliases included, so that a clash is known before any
  // name is given out. Orders.ID beside Customers.ID keeps both table prefixes; a lone Orders.ID
  // becomes ID. An alias is kept as it is even when it clashes.
  std::map<std::string, int> uses;
  for (const Output& o : outputs) ++uses[Lower(o.alias.empty() ? o.column : o.alias)];
  std::vector<std::string> names;
  for (const Output& o : outputs) {
    if (!o.alias.empty()) {
      names.push_back(o.alias);
    } else if (uses[Lower(o.column)] > 1 && !o.table.empty()) {
      names.push_back(o.table + "." + o.column);
    } else {
      names.push_back(o.column);
    }
  }
  return names;
}

}  // namespace

std::string AccessName(const std::string& name) {
  // Words of Access SQL and names of its functions, which a bare name would
  // be read as.
  static const std::set<std::string> reserved = {
      "all", "and", "as", "asc", "between", "by", "date", "day", "desc", "distinct", "distinctrow", "from",
      "group", "having", "hour", "in", "inner", "is", "join", "left", "like", "minute", "month", "name", "not",
      "null", "on", "or", "order", "parameters", "percent", "right", "second", "select", "set", "text", "time",
      "top", "union", "value", "where", "year"};
  // Brackets go around a name that is empty, begins with a digit, is a reserved word in any case,
  // or holds a character other than letters, digits and underscores: Order Details becomes [Order
  // Details] and Year becomes [Year], while Customers stays bare.
  bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) && reserved.count(Lower(name)) == 0;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') plain = false;
  }
  return plain ? name : "[" + name + "]";
}

std::vector<SavedQuery> ReadSavedQueries(const AccessDatabase& database) {
  std::vector<SavedQuery> queries;
  if (!database.HasTable("MSysObjects") || !database.HasTable("MSysQueries")) return queries;
  // A column that is not found gives the column count, one past the last index, so a result must
  // be compared with that count before it is used on a row.
  auto position = [](const TableInfo& table, const char* column) -> std::size_t {
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      if (table.columns[i].name == column) return i;
    }
    return table.columns.size();
  };
  // Maps an object's Id to its index in queries; MSysQueries knows a query by that Id and not by
  // its name.
  std::map<std::int64_t, std::size_t> byId;
  {
    const TableInfo objects = database.ReadTable("MSysObjects");
    const std::size_t id = position(objects, "Id"), name = position(objects, "Name"), type = position(objects, "Type");
    if (id == objects.columns.size() || name == objects.columns.size() || type == objects.columns.size()) return queries;
    auto rows = database.OpenRows(objects);
    std::vector<FieldValue> row;
    while (rows->Next(row)) {
      // Access gives names beginning with ~ to hidden objects, such as the queries behind forms,
      // so these are left out along with everything that is not a query.
      if (row[type].integer != kObjectTypeQuery || row[name].bytes.empty() || row[name].bytes[0] == '~') continue;
      byId[row[id].integer] = queries.size();
      queries.push_back({row[name].bytes, {}});
    }
  }
  const TableInfo definitions = database.ReadTable("MSysQueries");
  // Order is the one column that may be missing, which is why the check below leaves it out; its
  // key is then empty for every row.
  const std::size_t objectId = position(definitions, "ObjectId"), attribute = position(definitions, "Attribute"),
                    order = position(definitions, "Order"), name1 = position(definitions, "Name1"),
                    name2 = position(definitions, "Name2"), expression = position(definitions, "Expression"),
                    flag = position(definitions, "Flag");
  const std::size_t count = definitions.columns.size();
  if (objectId == count || attribute == count || name1 == count || name2 == count || expression == count ||
      flag == count) {
    return queries;
  }
  // Runs parallel to queries: rowsOf[i] holds the sort keys and rows of queries[i].
  std::vector<std::vector<std::pair<std::string, QueryDefinitionRow>>> rowsOf(queries.size());
  auto rows = database.OpenRows(definitions);
  std::vector<FieldValue> row;
  while (rows->Next(row)) {
    const auto it = byId.find(row[objectId].integer);
    // Rows that belong to an object skipped above, such as a hidden query, have no entry and are
    // dropped.
    if (it == byId.end()) continue;
    QueryDefinitionRow r;
    r.attribute = static_cast<int>(row[attribute].integer);
    r.name1 = row[name1].bytes;
    r.name2 = row[name2].bytes;
    r.expression = row[expression].bytes;
    r.flag = row[flag].kind == FieldValue::Kind::Null ? 0 : row[flag].integer;
    rowsOf[it->second].emplace_back(order == count ? std::string() : row[order].bytes, std::move(r));
  }
  // Keys are compared as byte strings. The sort must be stable, because equal or empty keys have
  // to leave the rows in the order they were read.
  for (std::size_t i = 0; i < queries.size(); ++i) {
    // Later databases keep an explicit order; earlier ones the rows' own.
    std::stable_sort(rowsOf[i].begin(), rowsOf[i].end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, r] : rowsOf[i]) queries[i].rows.push_back(std::move(r));
  }
  return queries;
}

// The reason steers the result: while it is empty, the query can be a view. Kinds other than
// select and union return before any SQL is built. Parameters, a foreign database or a form
// reference set a reason too, but the Access SQL is still completed for them.
RebuiltQuery RebuildQuery(const SavedQuery& query) {
  RebuiltQuery result;
  result.name = query.name;
  std::int64_t flags = 0;
  std::string top, database;
  std::vector<std::string> parameters;
  bool typed = false;
  // Gathers everything that stands outside the clauses first, so these rows may come in any
  // position. If a type, flags or database row is repeated, the last one counts; parameters add
  // up.
  for (const QueryDefinitionRow& row : query.rows) {
    if (row.attribute == qa::kType) {
      result.kind = static_cast<QueryKind>(row.flag);
      typed = true;
    }
    if (row.attribute == qa::kFlags) {
      flags = row.flag;
      top = row.name1;
    }
    if (row.attribute == qa::kDatabase && !row.name1.empty()) database = row.name1;
    if (row.attribute == qa::kParameter) {
      parameters.push_back(ParameterName(row.name1) + " " + ParameterType(row.flag));
    }
  }
  // Later databases leave out the kind of a plain select query.
  if (!typed) result.kind = QueryKind::Select;
  // The kind was cast from a stored number unchecked, so it is tested here before it is used. The
  // test relies on Select and Union being the lowest and highest kinds.
  if (result.kind < QueryKind::Select || result.kind > QueryKind::Union) {
    result.reason = "its definition names no known kind of query";
    return result;
  }
  result.reason = NotAViewBecause(result.kind);
  if (result.kind != QueryKind::Select && result.kind != QueryKind::Union) return result;

  std::string sql;
  // The declaration has to precede the SELECT. A row named Since with flag 8 gives PARAMETERS
  // Since DateTime; and the same list is quoted in the reason.
  if (!parameters.empty()) {
    std::string list;
    for (const std::string& p : parameters) list += (list.empty() ? "" : ", ") + p;
    sql = "PARAMETERS " + list + ";\n";
    result.reason = "a parameter query (" + list + "): a view takes no parameters";
  }
  const std::string orderBy = Joined(query, qa::kOrderBy, ", ");
  if (result.kind == QueryKind::Union) {
    std::string parts;
    // For a union, the distinct flag chooses between dropping duplicate rows and keeping them,
    // instead of adding DISTINCT to a SELECT.
    const char* unionWord = (flags & query_flag::kDistinct) != 0 ? "\nUNION\n" : "\nUNION ALL\n";
    for (const QueryDefinitionRow& row : query.rows) {
      if (row.attribute != qa::kInput || row.expression.empty()) continue;
      parts += (parts.empty() ? "" : unionWord) + Trimmed(row.expression);
    }
    if (parts.empty()) {
      result.reason = "a union query without its parts";
      return result;
    }
    sql += parts;
  } else {
    std::string select = "SELECT ";
    if ((flags & query_flag::kDistinct) != 0) select += "DISTINCT ";
    if ((flags & query_flag::kDistinctRow) != 0) select += "DISTINCTROW ";
    if ((flags & query_flag::kTop) != 0) {
      // The count is stored as text and goes into the SQL without quotes, so just digits and dots
      // are let through. The test for empty is needed because all_of is true for an empty string.
      // A count of 10 with the percent flag gives TOP 10 PERCENT.
      const bool number = !top.empty() && std::all_of(top.begin(), top.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
      });
      if (!number) {
        result.reason = "its TOP count \"" + top + "\" is not a number";
        return result;
      }
      select += "TOP " + top + ((flags & query_flag::kPercent) != 0 ? " PERCENT " : " ");
    }
    std::string columns = Joined(query, qa::kColumn, ", ");
    // With a star the output columns depend on the inputs, which are not looked up here, so
    // columnNames is left unset.
    if ((flags & query_flag::kSelectStar) == 0 && !columns.empty()) result.columnNames = ColumnNames(query);
    // A star comes before the listed columns: with the flag and a column Qty*2 AS Twice the list
    // is *, Qty*2 AS Twice. Without any column rows it is a star alone, flag or not.
    if ((flags & query_flag::kSelectStar) != 0 || columns.empty()) columns = columns.empty() ? "*" : "*, " + columns;
    std::string problem;
    const std::string from = FromClause(query, result.inputs, problem);
    // Failure is told by problem and not by an empty FROM clause, since a query without inputs,
    // such as SELECT 1, is allowed.
    if (!problem.empty()) {
      result.reason = "its definition cannot be rebuilt: " + problem;
      return result;
    }
    sql += select + columns;
    if (!from.empty()) sql += "\nFROM " + from;
    if (!database.empty()) sql += " IN '" + database + "'";
    const std::string where = Joined(query, qa::kWhere, " AND ");
    if (!where.empty()) sql += "\nWHERE " + where;
    const std::string groupBy = Joined(query, qa::kGroupBy, ", ");
    if (!groupBy.empty()) sql += "\nGROUP BY " + groupBy;
    const std::string having = Joined(query, qa::kHaving, " AND ");
    if (!having.empty()) sql += "\nHAVING " + having;
  }
  // Shared by both kinds: after a union it sorts the combined result, so it must follow the last
  // part.
  if (!orderBy.empty()) sql += "\nORDER BY " + orderBy;
  if ((flags & query_flag::kOwnerAccess) != 0) sql += "\nWITH OWNERACCESS OPTION";
  result.accessSql = sql + ";";
  // The first reason found stands, so a parameter query that also reads another database reports
  // its parameters.
  if (result.reason.empty() && !database.empty()) {
    result.reason = "it reads the tables of another database (" + database + ")";
  }
  if (result.reason.empty() && ReadsAForm(sql)) {
    result.reason = "it reads a form's control ([Forms]!...), which only Access has";
  }
  result.viewable = result.reason.empty();
  return result;
}

bool ReadsQuery(const RebuiltQuery& query, const std::string& name) {
  const std::string lowerName = Lower(name);
  for (const std::string& input : query.inputs) {
    if (Lower(input) == lowerName) return true;
  }
  // Names inside subqueries and union parts are not in inputs, so the SQL text is searched as
  // well.
  return Mentions(Lower(query.accessSql), lowerName);
}

std::vector<std::size_t> DependencyOrder(const std::vector<RebuiltQuery>& queries) {
  const std::size_t n = queries.size();
  // reads[i] lists the queries that query i depends on. A query that mentions its own name is not
  // counted, as it could then never be placed.
  std::vector<std::vector<std::size_t>> reads(n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (i != j && ReadsQuery(queries[i], queries[j].name)) reads[i].push_back(j);
    }
  }
  std::vector<std::size_t> order;
  std::vector<bool> placed(n, false);
  // Each pass places the queries whose sources are all placed, until a pass adds nothing. If 0
  // reads 1 and 1 reads 2, the passes place 2, then 1, then 0.
  for (bool progress = true; progress && order.size() < n;) {
    progress = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (placed[i]) continue;
      if (std::all_of(reads[i].begin(), reads[i].end(), [&](std::size_t j) { return placed[j]; })) {
        placed[i] = true;
        order.push_back(i);
        progress = true;
      }
    }
  }
  // Queries that read each other in a circle, and those that depend on them, are still unplaced
  // here. They follow in their given order, so the result holds each index exactly once.
  for (std::size_t i = 0; i < n; ++i) {
    if (!placed[i]) order.push_back(i);
  }
  return order;
}

}  // namespace velmora::migrate
