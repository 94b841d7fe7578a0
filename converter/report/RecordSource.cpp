#include "converter/report/RecordSource.h"

#include <optional>
#include <set>

#include "converter/core/FailureSteps.h"
#include "converter/accesssql/JoinTranslation.h"
#include "converter/accesssql/SelectShape.h"
#include "converter/accesssql/SqlClause.h"
#include "base/TextScan.h"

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

// The analysis of one record source; logged is set when the join
// translation logged a message, so that the analysis must run (and log) again.
RecordSourcePlan analyse(ConversionContext& ctx, TextView recordSource, bool& logged) {
  RecordSourcePlan plan;
  logged = false;
  RunSkippingFailure([&] { plan.statement = trimSpaces(ReplaceText(recordSource, u";", u"")); });
  plan.singleTable = plan.statement;

  const Text& statement = plan.statement;
  if (startsWithIgnoreCase(statement, u"select") || startsWithIgnoreCase(statement, u"parameters")) {
    const SelectReading reading = ReadSelectShape(trimSpaces(recordSource));
    if (reading.shape == SelectShape::KeptWhole) {
      plan.keptSelect = trimSpaces(recordSource);
      plan.keptBecause = reading.reason;
      plan.singleTable.clear();
      plan.statement.clear();
      return plan;
    }
    if (reading.shape == SelectShape::Filtered) plan.whereReading = reading;
  }
  if (startsWithIgnoreCase(statement, u"select")) {
    const std::size_t join = findIgnoreCase(statement, u" join ");
    if (join != Text::npos && join >= 1) {
      RunSkippingFailure([&] {
        TranslateJoins(statement, plan.tables, plan.links, [&ctx, &logged](const Text& message) {
          logged = true;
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

  RunSkippingFailure([&] { plan.statement = ConvertBracketedNames(plan.statement); });
  RunSkippingFailure([&] { plan.singleTable = StripBrackets(plan.singleTable); });
  return plan;
}

}  // namespace

RecordSourcePlan AnalyseRecordSource(ConversionContext& ctx, TextView recordSource) {
  // A run's reports mostly share a few record sources, and the analysis is
  // a function of the text alone (a step that fails quietly fails the same
  // way each time): the last one is kept and copied. One that logged, a
  // message or an internal error, is analysed afresh each time, so that it
  // logs each time.
  struct Analysed {
    Text recordSource;
    RecordSourcePlan plan;
  };
  thread_local std::optional<Analysed> last;
  if (last && last->recordSource == recordSource) return last->plan;
  bool logged = false;
  const int errorsBefore = ctx.Run().tally.errorsLogged;  // a step passed over may log an internal error
  RecordSourcePlan plan = analyse(ctx, recordSource, logged);
  if (!logged && ctx.Run().tally.errorsLogged == errorsBefore) last = Analysed{Text(recordSource), plan};
  return plan;
}

void KeepWholeWhenTheWhereAsks(ConversionContext& ctx, RecordSourcePlan& plan, TextView recordSource,
                               const Text& dsn) {
  if (plan.whereReading.where.empty() || !ctx.Report().currentReport) return;
  std::set<Text> known;
  for (const Text& alias : plan.whereReading.aliases) known.insert(foldCase(alias));
  // Access's own constants are no parameters.
  for (const char16_t* constant : {u"yes", u"no", u"on", u"off"}) known.insert(constant);
  designer::TableList& tables = ctx.Report().currentReport->Database().Tables();
  try {
    for (const Text& table : plan.whereReading.tables)
      for (const Text& column : tables.ColumnNames(table, dsn, ctx.Run().odbcUserId, ctx.Run().odbcPassword))
        known.insert(foldCase(column));
  } catch (const std::exception&) {
    return;  // attaching the same tables next logs why they cannot be read
  }
  for (const Text& name : plan.whereReading.whereNames) {
    if (known.count(foldCase(name)) != 0) continue;
    // The name is copied first: the plan it lives in is replaced.
    const Text because = u"parameter [" + name + u"]";
    plan = RecordSourcePlan{};
    plan.keptSelect = trimSpaces(recordSource);
    plan.keptBecause = because;
    return;
  }
}

Text DataSourceName(TextView dataSource) {
  Text dsn = trimSpaces(dataSource);
  if (startsWithIgnoreCase(dsn, u"ODBC:")) dsn.erase(0, 5);
  return dsn;
}

}  // namespace velmora
