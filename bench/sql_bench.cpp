// Timing of join translation, bracketed-name rewriting and clause cutting on
// growing inputs, to see how each grows with the length of its text.
#include <benchmark/benchmark.h>

#include <string>

#include "converter/accesssql/JoinTranslation.h"
#include "converter/accesssql/SqlClause.h"
#include "base/TextScan.h"

namespace velmora {
namespace {

Text number(std::int64_t n) { return fromUtf8(std::to_string(n)); }

// SELECT * FROM (((T0 LEFT JOIN T1 ON ...) INNER JOIN T2 ON ...) ...): tables
// nested one join per level, alternating join kinds.
Text nestedJoin(std::int64_t tables) {
  Text from = u"Table0";
  for (std::int64_t i = 1; i < tables; ++i) {
    const Text t = u"Table" + number(i);
    const Text kind = i % 3 == 0 ? u" LEFT JOIN " : (i % 3 == 1 ? u" INNER JOIN " : u" RIGHT JOIN ");
    from = u"(" + from + kind + t + u" ON Table0.Key = " + t + u".Key AND Table0.Other >= " + t +
           u".Other)";
  }
  return u"SELECT * FROM " + from + u" WHERE Table0.Key > 1 ORDER BY Table0.Key";
}

void BM_TranslateJoins(benchmark::State& state) {
  const Text statement = nestedJoin(state.range(0));
  for (auto _ : state) {
    KeyedList<Text> tables;
    KeyedList<Text> links;
    TranslateJoins(statement, tables, links, nullptr);
    benchmark::DoNotOptimize(tables.size() + links.size());
  }
  KeyedList<Text> tables;
  KeyedList<Text> links;
  TranslateJoins(statement, tables, links, nullptr);
  state.counters["chars"] = static_cast<double>(statement.size());
  state.counters["tables"] = static_cast<double>(tables.size());
}
BENCHMARK(BM_TranslateJoins)->Arg(10)->Arg(40)->Arg(160);

// SELECT [Field Name 0], [Field Name 1] AS [Alias 1], ... FROM [Order Details]
Text bracketedStatement(std::int64_t names) {
  Text sql = u"SELECT ";
  for (std::int64_t i = 0; i < names; ++i) {
    if (i > 0) sql += u", ";
    sql += u"[Field Name " + number(i) + u"]";
    if (i % 4 == 3) sql += u" AS [Alias " + number(i) + u"]";
  }
  return sql + u" FROM [Order Details] WHERE \"[not a name]\" <> [Field Name 0]";
}

void BM_ConvertBracketedNames(benchmark::State& state) {
  const Text statement = bracketedStatement(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ConvertBracketedNames(statement));
  state.counters["chars"] = static_cast<double>(statement.size());
}
BENCHMARK(BM_ConvertBracketedNames)->Arg(50)->Arg(200)->Arg(800);

// A statement of about the given length whose WHERE clause makes up nearly
// all of it; it stays below the clause cutter's limit.
Text longStatement(std::int64_t length) {
  Text sql = u"SELECT a, b FROM T WHERE x = 1";
  for (std::int64_t i = 0; static_cast<std::int64_t>(sql.size()) < length - 40; ++i) {
    sql += u" AND Field" + number(i % 1000) + u" = 'v'";
  }
  return sql + u" ORDER BY a";
}

void BM_ExtractClause(benchmark::State& state) {
  const Text statement = longStatement(state.range(0));
  for (auto _ : state) {
    Text keyword = u"where";
    std::int16_t position = 1;
    benchmark::DoNotOptimize(ExtractClause(keyword, statement, ClauseKeywords(), false, position));
  }
  state.counters["chars"] = static_cast<double>(statement.size());
}
BENCHMARK(BM_ExtractClause)->Arg(8000)->Arg(16000)->Arg(32000);

void BM_GetSqlClause(benchmark::State& state) {
  const Text statement = longStatement(state.range(0));
  for (auto _ : state) {
    Text keyword = u"where";
    benchmark::DoNotOptimize(GetSqlClause(keyword, statement, false));
  }
  state.counters["chars"] = static_cast<double>(statement.size());
}
BENCHMARK(BM_GetSqlClause)->Arg(8000)->Arg(16000)->Arg(32000);

}  // namespace
}  // namespace velmora
