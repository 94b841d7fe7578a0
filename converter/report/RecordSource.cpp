#include "converter/report/RecordSource.h"

#include <optional>

#include "converter/core/FailureSteps.h"
#include "sql/JoinTranslation.h"
#include "sql/SqlClause.h"
#include "sql/TextScan.h"

namespace velmora {

namespace {

// Splits text at every "," and adds each non-empty part as a table name.
void AddTableNamesSeparatedByCommas(TextView text, KeyedList<Text>& tables) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(u',', start);
    if (comma == TextView::npos) comma = text.size();
    const TextView part = text.substr(start, comma - start);
    if (!trimSpaces(part).empty()) {
      RunSkippingFailure([&] { AddTableName(tables, part); });
    }
    start = comma + 1;
  }
}

}  // namespace

void AddFromTables(TextView statement, KeyedList<Text>& tables) {
  Text keyword = u"from";
  Text fromClause;
  if (!RunSkippingFailure([&] { fromClause = GetSqlClause(keyword, statement, false); })) return;
  AddTableNamesSeparatedByCommas(fromClause, tables);
}

namespace {

// The analysis of one record source; clean is false when a step failed or a
// message was logged, so that the analysis must run (and log) again.
RecordSourcePlan analyse(ConversionContext& ctx, TextView recordSource, bool& clean) {
  RecordSourcePlan plan;
  clean = true;
  auto step = [&clean](auto&& run) { clean = RunSkippingFailure(run) && clean; };
  step([&] { plan.statement = trimSpaces(ReplaceText(recordSource, u";", u"")); });
  plan.singleTable = plan.statement;

  const Text& statement = plan.statement;
  if (startsWithIgnoreCase(statement, u"select")) {
    const std::size_t join = findIgnoreCase(statement, u" join ");
    if (join != Text::npos && join >= 1) {
      step([&] {
        TranslateJoins(statement, plan.tables, plan.links, [&ctx, &clean](const Text& message) {
          clean = false;
          LogStatus(ctx, message);
        });
      });
    } else {
      AddFromTables(statement, plan.tables);
    }
    plan.singleTable.clear();
  } else {
    const std::size_t comma = statement.find(u',');
    if (comma != Text::npos && comma >= 1) {
      AddTableNamesSeparatedByCommas(statement, plan.tables);
      plan.singleTable.clear();
    }
  }

  step([&] { plan.statement = ConvertBracketedNames(plan.statement); });
  step([&] { plan.singleTable = StripBrackets(plan.singleTable); });
  return plan;
}

}  // namespace

RecordSourcePlan AnalyseRecordSource(ConversionContext& ctx, TextView recordSource) {
  // A run's reports mostly share a few record sources, and the analysis is
  // a function of the text alone: the last clean one is kept and copied.
  // One that failed or logged is analysed afresh each time, so that it
  // logs each time.
  struct Analysed {
    Text recordSource;
    RecordSourcePlan plan;
  };
  thread_local std::optional<Analysed> last;
  if (last && last->recordSource == recordSource) return last->plan;
  bool clean = false;
  const int errorsBefore = ctx.tally.errorsLogged;  // a step passed over may log an internal error
  RecordSourcePlan plan = analyse(ctx, recordSource, clean);
  if (clean && ctx.tally.errorsLogged == errorsBefore) last = Analysed{Text(recordSource), plan};
  return plan;
}

Text DataSourceName(TextView dataSource) {
  Text dsn = trimSpaces(dataSource);
  if (startsWithIgnoreCase(dsn, u"ODBC:")) dsn.erase(0, 5);
  return dsn;
}

}  // namespace velmora
