// A report compiled for running: the columns it reads, its formulas parsed
// and resolved, its aggregates, groups, sort keys, selection and sections.
// Built once per report (and per embedded subreport) before the run;
// immutable afterwards and shared with the page-dependent values a run
// hands out.
#pragma once

#include <memory>
#include <vector>

#include "engine/ReportRun.h"
#include "engine/format/DisplayFormat.h"
#include "engine/formula/FormulaAst.h"
#include "engine/odbc/OdbcQuery.h"

namespace velmora::engine {

// A column of the record: a database field or an SQL expression.
struct ColumnPlan {
  const rpt::Table* table = nullptr;         // database fields
  const rpt::Column* field = nullptr;        // database fields
  const rpt::NamedText* expression = nullptr;
  bool aggregateExpression = false;  // an SQL expression computing a total: its own query
  Text expressionSql;                // the SQL expression as the gate wrote it back
  int valueType = designer::value_type::kUnknown;
  odbc::ColumnRead read = odbc::ColumnRead::Auto;
};

struct FormulaPlan {
  Text name;
  std::unique_ptr<formula::Node> root;  // null when the text does not parse
  Text fault;                           // why the formula is #Error whatever the record
  bool usesPage = false;                // calls PageNumber/TotalPageCount, also through other formulas
  bool usesAggregate = false;
  // A function the language does not know (a VBA function of the Access
  // database), as written; also through other formulas. "" for none.
  Text unknownFunction;
};

// A key the records are ordered and grouped by.
struct KeyPlan {
  int column = -1;   // column slot, or
  int formula = -1;  // formula index
  int direction = designer::kAscending;
  bool byDay = false;  // group condition 0 on a date: each day
  // A change in the key starts new groups of this level (from 1) and every
  // inner one: a group's own key, or a sort field that sorts ahead of the
  // group. 0 for a sort field after every group.
  std::size_t startsGroup = 0;
};

// How an object gets its value.
struct ObjectPlan {
  const rpt::Object* object = nullptr;
  int column = -1;   // field objects showing a database field or SQL expression
  int formula = -1;  // field objects showing a formula
  int valueType = designer::value_type::kUnknown;
  int subreport = -1;  // index into ReportProgram::subreports
  // Field objects with a display format (rpt::TextSettings::format): the
  // format compiled once; null without one.
  std::shared_ptr<const format::DisplayFormat> format;
  // Field objects with a running sum: its slot among the run's sums, and the
  // group level whose new groups start it again (0: never).
  int runningSum = -1;
  std::size_t runningSumReset = 0;
  // Field objects with hidden duplicates: the slot of the value shown last.
  int lastShown = -1;
};

struct SectionPlan {
  const rpt::Section* section = nullptr;
  SectionKind kind = SectionKind::Details;
  int groupLevel = 0;
  std::vector<ObjectPlan> objects;
};

struct ReportProgram;

struct SubreportPlan {
  const rpt::Object* object = nullptr;
  std::shared_ptr<const ReportProgram> program;
  std::vector<int> mainColumns;  // the main report's link field columns, in link order
  Text brokenLink;               // why the subreport shows no rows (a link field missing), or ""
  bool valuesRead = false;       // formulas of the main report read its controls' values
};

// A SubreportValue("subreport", "control") call of the report's formulas.
struct SubreportValuePlan {
  int subreport = -1;                   // index into ReportProgram::subreports
  const rpt::Object* control = nullptr;  // of the subreport's report; null: its HasData
};

struct ReportProgram {
  const rpt::Report* report = nullptr;
  Text name;
  int depth = 0;
  Text dataSource, userId;
  std::vector<ColumnPlan> columns;  // SQL columns first, then aggregate SQL expressions
  std::size_t sqlColumnCount = 0;
  std::vector<FormulaPlan> formulas;
  std::vector<const formula::Node*> aggregates;  // by aggregate id (Node::slot of the call)
  std::size_t groupCount = 0;                    // the report's groups
  // The groups, outermost first, each after the sort fields that sort ahead
  // of it; then the sort fields that sort after every group.
  std::vector<KeyPlan> orderKeys;
  std::size_t breakKeyCount = 0;                 // leading order keys that start groups (startsGroup > 0)
  std::size_t sqlOrderedKeys = 0;                // leading order keys the SQL orders
  std::unique_ptr<formula::Node> residualSelection;  // evaluated per record; null when none
  Text selectionFault;                               // the selection formula is #Error: no records
  std::vector<SectionPlan> sections;                 // report order
  std::vector<SubreportPlan> subreports;
  std::vector<SubreportValuePlan> subreportValues;  // by Node::slot of the SubreportValue calls
  std::size_t runningSumCount = 0;
  std::size_t lastShownCount = 0;
  // The main report's page header or footer shows a field: the sections
  // with a record carry it for the page layout (SectionInstance::pageRecord).
  bool pageSectionsShowFields = false;
  bool needsLookAhead = false;
  // A subreport whose link field the data source lacks: why it shows no rows.
  Text brokenLinkReason;  // a header or the details show totals of records not read yet

  // The query: SELECT of the SQL columns with parameter markers for the
  // kept record sources (first), the pushed selection and the subreport
  // link fields (last).
  Text sql;
  std::vector<Value> commandParameters;  // the kept record sources' marks, first of all
  std::vector<Value> selectionParameters;
  std::size_t linkParameterCount = 0;
  // One query per aggregate SQL expression: SELECT (expression) FROM ... WHERE ...
  // with the same parameters.
  std::vector<Text> aggregateSql;
  std::vector<odbc::ColumnRead> reads;  // for the SQL columns
};

// The credentials and connections a compilation and a run share.
class ConnectionPool {
 public:
  explicit ConnectionPool(const RunOptions& options) : options_(options) {}
  // The password for dsn/userId: the options' password, or asked once
  // (through the catalogue, whose login check decides whether one is needed).
  Text& PasswordFor(const Text& dsn, const Text& userId);
  // The engine's own connection to dsn as userId (one per pair).
  odbc::Connection& ConnectionFor(const Text& dsn, const Text& userId);

 private:
  const RunOptions& options_;
  std::vector<std::pair<std::pair<Text, Text>, Text>> passwords_;
  std::vector<std::pair<std::pair<Text, Text>, std::unique_ptr<odbc::Connection>>> connections_;
};

// Compiles report (and its subreports). Warnings for faults found now
// (formulas that do not parse, unknown fields, broken subreport links) are
// not sent here: they go out when the faulty value is first shown.
// Throws EngineError / DesignerError when the report cannot run: its data
// source missing or refusing the login, a table or column the database does
// not have, tables from more than one data source.
std::shared_ptr<const ReportProgram> CompileReport(const rpt::Report& report, int depth,
                                                   ConnectionPool& pool, const RunOptions& options);

}  // namespace velmora::engine
