// Access's saved queries as the database keeps them (the rows of
// MSysQueries), and the Access SQL text rebuilt from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "migrate/AccessDatabase.h"

namespace velmora::migrate {

// One row of MSysQueries. What name1, name2, expression and flag hold
// depends on attribute (see QueryAttribute).
struct QueryDefinitionRow {
  int attribute = 0;
  std::string name1, name2, expression;
  std::int64_t flag = 0;
};

namespace query_attribute {
constexpr int kStart = 0;
constexpr int kType = 1;        // flag: the query's kind (QueryKind)
constexpr int kParameter = 2;   // name1: name, flag: type
constexpr int kFlags = 3;       // flag: QueryFlag bits; name1: the TOP count
constexpr int kDatabase = 4;    // name1: an external database (IN '...')
constexpr int kInput = 5;       // name1: table or query, name2: alias; expression: a UNION part's SQL
constexpr int kColumn = 6;      // expression, name1: alias; flag: crosstab role
constexpr int kJoin = 7;        // name1 JOIN name2 ON expression; flag: 1 inner, 2 left, 3 right
constexpr int kWhere = 8;
constexpr int kGroupBy = 9;
constexpr int kHaving = 10;
constexpr int kOrderBy = 11;    // name1 "D": descending
constexpr int kEnd = 255;
}  // namespace query_attribute

enum class QueryKind { Select = 1, MakeTable = 2, Append = 3, Update = 4, Delete = 5, Crosstab = 6,
                       DataDefinition = 7, PassThrough = 8, Union = 9 };

namespace query_flag {
constexpr std::int64_t kSelectStar = 0x1;
constexpr std::int64_t kDistinct = 0x2;
constexpr std::int64_t kOwnerAccess = 0x4;
constexpr std::int64_t kDistinctRow = 0x8;
constexpr std::int64_t kTop = 0x10;
constexpr std::int64_t kPercent = 0x20;
}  // namespace query_flag

struct SavedQuery {
  std::string name;
  std::vector<QueryDefinitionRow> rows;  // in the order the database keeps them
};

// A saved query rebuilt: its Access SQL, the tables and queries it reads,
// and whether it can become a view (if not, why).
struct RebuiltQuery {
  std::string name;
  QueryKind kind = QueryKind::Select;
  std::string accessSql;            // "" when it cannot be rebuilt
  std::vector<std::string> inputs;  // names in FROM (tables or queries)
  bool viewable = false;
  std::string reason;               // why not a view, when not
  // The names Access gives the output columns: the alias, else the column's
  // name, "Table.Column" when two columns share it. Empty when they cannot
  // be known without parsing (*, an expression without alias, a UNION).
  std::vector<std::string> columnNames;
};

// Every saved query of the database, hidden ones (~sq_...: the record
// sources Access keeps for forms and reports) left out.
std::vector<SavedQuery> ReadSavedQueries(const AccessDatabase& database);

// Rebuilds query's Access SQL from its rows: SELECT [DISTINCT|DISTINCTROW]
// [TOP n [PERCENT]] columns FROM tables and joins (nested as Access nests
// them) WHERE, GROUP BY, HAVING, ORDER BY; UNION parts with their ORDER BY.
// Parameter queries, queries reading a form's controls, action queries,
// crosstabs, data-definition and pass-through queries get their reason
// (and still their SQL where it can be rebuilt).
RebuiltQuery RebuildQuery(const SavedQuery& query);

// True when query reads the query or table name: among its inputs, or named
// in its SQL (in brackets or as a whole word).
bool ReadsQuery(const RebuiltQuery& query, const std::string& name);

// The order to create queries in so that each comes after the queries it
// reads (names of queries that read none of the others keep their order);
// queries in a cycle come last, in their order.
std::vector<std::size_t> DependencyOrder(const std::vector<RebuiltQuery>& queries);

// name in Access's brackets unless it is a plain identifier.
std::string AccessName(const std::string& name);

}  // namespace velmora::migrate
