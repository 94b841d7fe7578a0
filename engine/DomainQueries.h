// The domain functions (DLookup, DCount, DSum, DAvg, DMin, DMax) as queries
// on a report's data source.
//
// The call's three texts come from the report and the record (a criteria
// such as "ID=" & [ID] is made per record), so they are outside input: the
// statement is written as Access SQL, translated and checked by the SQL
// gate (sqlgate/AccessTranslation.h), and the criteria's numbers and texts
// become bound parameters, never part of the statement's text. Criteria
// that differ only in their values so share one prepared statement, and
// each distinct call is run once per run.
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "engine/ReportProgram.h"
#include "engine/formula/FormulaEval.h"

namespace velmora::engine {

class DomainQueries {
 public:
  explicit DomainQueries(ConnectionPool& pool) : pool_(pool) {}
  // Closes the statements before the connections they run on go.
  ~DomainQueries();

  // The value of query on the data source dsn read as userId: DLookup the
  // first row's value (Null when none), the others their total. An Error
  // value when the gate refuses the texts or the data source the query.
  Value Run(const Text& dsn, const Text& userId, const formula::DomainQuery& query);

 private:
  // Caches at most this many answers; past it they are forgotten and read
  // again as needed, so a run over many distinct criteria keeps flat memory.
  static constexpr std::size_t kMaxAnswers = 4096;

  ConnectionPool& pool_;
  using Key = std::tuple<Text, Text, int, Text, Text, Text>;
  std::map<Key, Value> answers_;
  std::map<std::pair<Text, Text>, std::unique_ptr<odbc::Statement>> statements_;  // by data source, SQL
};

// The Access SELECT a domain call stands for (for the gate's translation).
Text DomainSelect(const formula::DomainQuery& query);

}  // namespace velmora::engine
