#include "engine/ReportProgram.h"

#include <algorithm>
#include <functional>
#include <map>

#include "designer/inhouse/OdbcCatalog.h"
#include "engine/EngineError.h"
#include "engine/ReportParameters.h"
#include "engine/SelectionPushdown.h"
#include "engine/formula/FormulaEval.h"
#include "engine/formula/FormulaParser.h"
#include "sqlgate/SqlGate.h"

namespace velmora::engine {

using designer::inhouse::OdbcCatalog;
using designer::inhouse::TableSchema;
using formula::Node;
using formula::NodeKind;

// ---------------------------------------------------------------- connections

Text& ConnectionPool::PasswordFor(const Text& dsn, const Text& userId) {
  for (auto& [key, password] : passwords_)
    if (equalsIgnoreCase(key.first, dsn) && key.second == userId) return password;
  passwords_.push_back({{dsn, userId}, options_.password.value_or(Text())});
  return passwords_.back().second;
}

odbc::Connection& ConnectionPool::ConnectionFor(const Text& dsn, const Text& userId) {
  for (auto& [key, connection] : connections_)
    if (equalsIgnoreCase(key.first, dsn) && key.second == userId) return *connection;
  auto c = std::make_unique<odbc::Connection>(dsn, userId, PasswordFor(dsn, userId));
  connections_.emplace_back(std::make_pair(dsn, userId), std::move(c));
  return *connections_.back().second;
}

namespace {

// The table's columns as the data source has them, asking for the password
// once when the data source refuses to connect without one.
// gateCommand: for a kept record source, gives the SELECT to send for the
// server's dialect.
std::shared_ptr<const TableSchema> readSchema(const rpt::Table& table,
                                              const std::function<Text(sqlgate::SqlDialect)>& gateCommand,
                                              ConnectionPool& pool,
                                              const RunOptions& options, std::map<std::pair<Text, Text>, bool>& asked) {
  const Text& dsn = table.dataSource;
  const Text& user = table.userId;
  for (;;) {
    Text& password = pool.PasswordFor(dsn, user);
    try {
      if (table.IsCommand()) {
        const Text sql = gateCommand(OdbcCatalog::Instance().DialectOf(dsn, user, password));
        return OdbcCatalog::Instance().DescribeQuery(dsn, user, password, sql, table.commandParameters.size());
      }
      return OdbcCatalog::Instance().ReadTable(dsn, user, password, table.location);
    } catch (const designer::DesignerError& e) {
      const auto key = std::make_pair(foldCase(dsn), user);
      if (e.number() == designer::designer_errnum::kLoginRefused && !options.password && options.askPassword &&
          !asked[key]) {
        asked[key] = true;
        auto answer = options.askPassword(dsn, user);
        if (answer) {
          password = *answer;
          continue;
        }
      }
      if (e.number() == designer::designer_errnum::kDataSourceNotFound)
        throw EngineError(engine_errnum::kDataSourceNotFound,
                          u"ODBC data source " + dsn + u" not found (table " + table.Name() + u")");
      if (e.number() == designer::designer_errnum::kLoginRefused)
        throw EngineError(engine_errnum::kLoginRefused, u"ODBC data source " + dsn + u" refused the login of user " +
                                                            (user.empty() ? Text(u"(none)") : user) +
                                                            u": user ID or password missing or wrong");
      if (e.number() == designer::designer_errnum::kTableNotFound)
        throw EngineError(engine_errnum::kTableNotFound,
                          u"ODBC data source " + dsn + u" has no table or view " + table.location);
      if (e.number() == designer::designer_errnum::kBadCommand)
        throw EngineError(engine_errnum::kQueryFailed, e.description() + u" (table " + table.Name() + u")");
      throw;
    }
  }
}

// A database field of the report: its table and column.
struct DbField {
  const rpt::Table* table = nullptr;
  const rpt::Column* column = nullptr;

  explicit operator bool() const { return column != nullptr; }
  // "{" + table alias or name + "." + field + "}".
  Text ReferenceText() const { return u"{" + table->Name() + u"." + column->name + u"}"; }
};

class Compiler {
 public:
  Compiler(const rpt::Report& report, int depth, ConnectionPool& pool, const RunOptions& options,
           const std::vector<DbField>& linkFields)
      : report_(report), pool_(pool), options_(options), linkFields_(linkFields) {
    program_ = std::make_shared<ReportProgram>();
    program_->report = &report;
    program_->depth = depth;
    program_->name = report.settings.title;
  }

  std::shared_ptr<const ReportProgram> compile() {
    readTables();
    parseFormulas();
    planSections();
    planKeys();
    planSelection();
    finishSubreportValues();
    finishColumns();
    buildSql();
    return program_;
  }

 private:
  struct ColumnRequest {
    const rpt::Table* table = nullptr;
    const rpt::Column* field = nullptr;
    const rpt::NamedText* expression = nullptr;
  };

  // ------------------------------------------------------------ tables
  void readTables() {
    std::map<std::pair<Text, Text>, bool> asked;
    for (std::size_t i = 0; i < report_.tables.size(); ++i) {
      const rpt::Table& t = report_.tables[i];
      if (i == 0) {
        program_->dataSource = t.dataSource;
        program_->userId = t.userId;
      } else if (!equalsIgnoreCase(t.dataSource, program_->dataSource) || t.userId != program_->userId) {
        throw EngineError(engine_errnum::kQueryFailed,
                          u"the report " + program_->name + u" reads tables from more than one data source (" +
                              program_->dataSource + u", " + t.dataSource + u"); one query cannot join them");
      }
      schemas_[&t] = readSchema(
          t, [&](sqlgate::SqlDialect dialect) { return gateCommand(t, dialect); }, pool_, options_, asked);
    }
  }

  // A record source kept whole is outside input: it runs only as the gate
  // writes it back (a single SELECT of allowed functions and tables, its
  // "?" marks bound), on the read-only session, with every parameter answered.
  Text gateCommand(const rpt::Table& t, sqlgate::SqlDialect dialect) {
    sqlgate::GatedSql gated;
    try {
      gated = sqlgate::GateSqlSelect(t.command, dialect, true);
    } catch (const sqlgate::SqlGateError& e) {
      throw EngineError(engine_errnum::kQueryFailed,
                        u"the record source of table " + t.Name() + u" is refused: " + e.description());
    }
    if (gated.parameterCount != t.commandParameters.size())
      throw EngineError(engine_errnum::kQueryFailed, u"the record source of table " + t.Name() + u" has " +
                                                         fromUtf8(std::to_string(gated.parameterCount)) +
                                                         u" parameter marks for " +
                                                         fromUtf8(std::to_string(t.commandParameters.size())) +
                                                         u" parameters");
    commandSql_[&t] = gated.sql;
    return gated.sql;
  }

  // The value given for the parameter name, of its declared type. Throws
  // EngineError kBadParameter when none was given or it is not of the type.
  Value answerOf(const Text& name) {
    const Text* answer = FindParameterValue(options_.parameters, name);
    if (!answer) throw EngineError(engine_errnum::kBadParameter, u"no value was given for the parameter " + name);
    rpt::ReportParameter parameter{name, Text()};
    for (const auto& d : ReportParameters(report_))
      if (equalsIgnoreCase(d.name, name)) parameter = d;
    return ParameterValue(parameter, *answer);
  }

  // The value given for each "?" of a kept record source.
  std::vector<Value> commandValues(const rpt::Table& t) {
    std::vector<Value> values;
    for (const Text& name : t.commandParameters) values.push_back(answerOf(name));
    return values;
  }

  // The column name as the data source spells it, or "" when it has none.
  Text catalogueColumn(const rpt::Table& table, const Text& field) {
    const auto& schema = schemas_.at(&table);
    for (const auto& c : schema->columns)
      if (c.name == field) return c.name;
    for (const auto& c : schema->columns)
      if (equalsIgnoreCase(c.name, field)) return c.name;
    return Text();
  }

  Text columnSql(const rpt::Table& table, const Text& field) {
    return pool_.ConnectionFor(program_->dataSource, program_->userId).Quote(table.Name()) + u"." +
           pool_.ConnectionFor(program_->dataSource, program_->userId).Quote(catalogueColumn(table, field));
  }

  void requireColumn(const DbField& field) {
    if (catalogueColumn(*field.table, field.column->name).empty())
      throw EngineError(engine_errnum::kColumnNotFound,
                        u"the table " + field.table->location + u" of ODBC data source " + field.table->dataSource +
                            u" has no column " + field.column->name);
  }

  int requestField(const DbField& field) {
    for (std::size_t i = 0; i < requests_.size(); ++i)
      if (requests_[i].field == field.column) return static_cast<int>(i);
    requireColumn(field);
    requests_.push_back({field.table, field.column, nullptr});
    return static_cast<int>(requests_.size() - 1);
  }

  DbField databaseField(const rpt::Report& report, const rpt::FieldRef& ref) const {
    const rpt::Table& table = report.tables[ref.table];
    return {&table, &table.columns[ref.index]};
  }

  int requestExpression(const rpt::NamedText& e) {
    for (std::size_t i = 0; i < requests_.size(); ++i)
      if (requests_[i].expression == &e) return static_cast<int>(i);
    requests_.push_back({nullptr, nullptr, &e});
    return static_cast<int>(requests_.size() - 1);
  }

  // ------------------------------------------------------------ formulas
  void parseFormulas() {
    const auto& list = report_.formulas;
    state_.assign(list.size(), 0);
    for (const rpt::NamedText& text : list) {
      FormulaPlan f;
      f.name = text.name;
      auto parsed = formula::ParseFormula(text.text);
      f.root = std::move(parsed.root);
      if (!f.root) f.fault = u"does not parse: " + parsed.error;
      program_->formulas.push_back(std::move(f));
    }
  }

  int formulaIndex(TextView name) {
    for (std::size_t i = 0; i < program_->formulas.size(); ++i)
      if (equalsIgnoreCase(program_->formulas[i].name, name)) return static_cast<int>(i);
    return -1;
  }

  // Resolves the formula's references once; returns its index.
  int useFormula(int index) {
    if (state_[static_cast<std::size_t>(index)] == 2) return index;
    FormulaPlan& f = program_->formulas[static_cast<std::size_t>(index)];
    if (state_[static_cast<std::size_t>(index)] == 1) {
      if (f.fault.empty()) f.fault = u"refers to itself";
      return index;
    }
    state_[static_cast<std::size_t>(index)] = 1;
    if (f.root) {
      Text fault;
      bool page = false, aggregate = false;
      Text outer = std::move(unknownFunction_);
      unknownFunction_.clear();
      resolve(*f.root, fault, page, aggregate);
      FormulaPlan& g = program_->formulas[static_cast<std::size_t>(index)];
      if (g.fault.empty()) g.fault = fault;
      g.usesPage = page;
      g.usesAggregate = aggregate;
      g.unknownFunction = std::move(unknownFunction_);
      unknownFunction_ = std::move(outer);
    }
    state_[static_cast<std::size_t>(index)] = 2;
    return index;
  }

  // The field of that name (ignoring case) of the table of that name, or of
  // the first table that has one when table is empty.
  DbField findField(const Text& table, const Text& field) {
    auto inTable = [&](const rpt::Table& t) -> DbField {
      for (const rpt::Column& c : t.columns)
        if (equalsIgnoreCase(c.name, field)) return {&t, &c};
      return {};
    };
    if (!table.empty()) {
      for (const rpt::Table& t : report_.tables)
        if (equalsIgnoreCase(t.Name(), table)) return inTable(t);
      return {};
    }
    for (const rpt::Table& t : report_.tables)
      if (DbField f = inTable(t)) return f;
    return {};
  }

  const rpt::NamedText* findExpression(const Text& name) const {
    for (const rpt::NamedText& e : report_.sqlExpressions)
      if (equalsIgnoreCase(e.name, name)) return &e;
    return nullptr;
  }

  void resolve(Node& n, Text& fault, bool& page, bool& aggregate) {
    switch (n.kind) {
      case NodeKind::Field: {
        const DbField f = findField(n.name, n.field);
        if (!f) {
          if (fault.empty())
            fault = u"unknown field {" + (n.name.empty() ? Text() : n.name + u".") + n.field + u"}";
        } else {
          n.slot = requestField(f);
        }
        break;
      }
      case NodeKind::SqlExprRef: {
        const rpt::NamedText* e = findExpression(n.name);
        if (!e) {
          if (fault.empty()) fault = u"unknown SQL expression {%" + n.name + u"}";
        } else {
          n.slot = requestExpression(*e);
        }
        break;
      }
      case NodeKind::FormulaRef: {
        const int i = formulaIndex(n.name);
        if (i < 0) {
          if (fault.empty()) fault = u"unknown formula {@" + n.name + u"}";
        } else {
          useFormula(i);
          n.slot = i;
          const FormulaPlan& f = program_->formulas[static_cast<std::size_t>(i)];
          page = page || f.usesPage;
          aggregate = aggregate || f.usesAggregate;
          if (unknownFunction_.empty()) unknownFunction_ = f.unknownFunction;
          if (!f.fault.empty() && fault.empty()) fault = u"{@" + f.name + u"} " + f.fault;
        }
        break;
      }
      case NodeKind::Parameter:
        n.literal = answerOf(n.name);
        n.kind = NodeKind::Literal;
        break;
      case NodeKind::Call: {
        Text why;
        if (!formula::CheckFunction(n.name, n.args.size(), why) && !(n.name == u"count" && n.countAll)) {
          if (fault.empty()) fault = why;
          if (!n.function && unknownFunction_.empty()) unknownFunction_ = n.spelling;
        }
        if (n.function && n.name == u"subreportvalue" && n.args.size() == 2) resolveSubreportValue(n, fault);
        if (formula::IsPageFunction(n.name)) page = true;
        if (formula::IsAggregateName(n.name) && (n.args.size() == 1 || n.countAll)) {
          aggregate = true;
          n.slot = static_cast<int>(program_->aggregates.size());
          program_->aggregates.push_back(&n);
        }
        break;
      }
      default: break;
    }
    for (auto& a : n.args) resolve(*a, fault, page, aggregate);
  }

  // SubreportValue("subreport", "control"): both names are texts, the first
  // names a subreport object of this report, the second a control of its
  // report (or HasData, when it has no control of that name).
  void resolveSubreportValue(Node& n, Text& fault) {
    auto named = [](const Node& arg) -> const Text* {
      return arg.kind == NodeKind::Literal && arg.literal.kind == ValueKind::String ? &arg.literal.text : nullptr;
    };
    const Text* subName = named(*n.args[0]);
    const Text* controlName = named(*n.args[1]);
    if (!subName || !controlName) {
      if (fault.empty()) fault = u"SubreportValue takes the subreport's and the control's names as texts";
      return;
    }
    const rpt::Object* sub = nullptr;
    for (const rpt::Section& s : report_.sections)
      for (const rpt::Object& o : s.objects)
        if (!sub && o.kind == rpt::ObjectKind::Subreport && equalsIgnoreCase(o.common.name, *subName)) sub = &o;
    if (!sub || !sub->embedded) {
      if (fault.empty()) fault = u"the report has no subreport " + *subName;
      return;
    }
    const rpt::Object* control = nullptr;
    for (const rpt::Section& s : sub->embedded->sections)
      for (const rpt::Object& o : s.objects)
        if (!control && equalsIgnoreCase(o.common.name, *controlName)) control = &o;
    if (!control && !equalsIgnoreCase(*controlName, u"HasData")) {
      if (fault.empty()) fault = u"the subreport " + *subName + u" has no control " + *controlName;
      return;
    }
    n.slot = static_cast<int>(program_->subreportValues.size());
    program_->subreportValues.push_back({-1, control});
    subreportObjects_.push_back(sub);
  }

  // Each SubreportValue call's subreport, now that every subreport is planned.
  void finishSubreportValues() {
    for (std::size_t i = 0; i < program_->subreportValues.size(); ++i) {
      for (std::size_t s = 0; s < program_->subreports.size(); ++s) {
        if (program_->subreports[s].object != subreportObjects_[i]) continue;
        program_->subreportValues[i].subreport = static_cast<int>(s);
        program_->subreports[s].valuesRead = true;
      }
    }
  }

  // Running sums and hidden duplicates of a field object.
  void planFieldSettings(const SectionPlan& plan, ObjectPlan& op) {
    const rpt::TextSettings& look = op.object->look;
    if (look.runningSum != 0) {
      op.runningSum = static_cast<int>(program_->runningSumCount++);
      // Over the group: a field of the details starts again with each group
      // of the innermost level, one of a group's header or footer with each
      // group of the level around it; over the report it never does.
      if (look.runningSum == 1) {
        if (plan.kind == SectionKind::Details) op.runningSumReset = report_.groups.size();
        else if (plan.kind == SectionKind::GroupHeader || plan.kind == SectionKind::GroupFooter)
          op.runningSumReset = static_cast<std::size_t>(std::max(0, plan.groupLevel - 1));
      }
    }
    if (look.hideDuplicates != 0) op.lastShown = static_cast<int>(program_->lastShownCount++);
  }

  // ------------------------------------------------------------ sections
  void planSections() {
    for (const rpt::Section& s : report_.sections) {
      SectionPlan plan;
      plan.section = &s;
      plan.kind = s.kind;
      plan.groupLevel = s.groupLevel;
      for (const rpt::Object& o : s.objects) {
        ObjectPlan op;
        op.object = &o;
        if (o.kind == rpt::ObjectKind::Field) {
          const rpt::FieldRef& shown = o.field;
          if (shown.kind == rpt::FieldRef::Kind::Database) {
            const DbField f = databaseField(report_, shown);
            op.valueType = f.column->valueType;
            op.column = requestField(f);
          } else if (shown.kind == rpt::FieldRef::Kind::SqlExpression) {
            op.column = requestExpression(report_.sqlExpressions[shown.index]);
          } else {
            op.formula = useFormula(static_cast<int>(shown.index));
            const FormulaPlan& f = program_->formulas[static_cast<std::size_t>(op.formula)];
            if (f.usesAggregate && (plan.kind == SectionKind::ReportHeader || plan.kind == SectionKind::GroupHeader ||
                                    plan.kind == SectionKind::Details))
              program_->needsLookAhead = true;
          }
          if (!o.look.format.empty())
            op.format = std::make_shared<const format::DisplayFormat>(o.look.format, o.look.decimalPlaces);
          planFieldSettings(plan, op);
          if (program_->depth == 0 && !o.common.suppress &&
              (plan.kind == SectionKind::PageHeader || plan.kind == SectionKind::PageFooter))
            program_->pageSectionsShowFields = true;
        } else if (o.kind == rpt::ObjectKind::Subreport) {
          op.subreport = planSubreport(o);
        }
        plan.objects.push_back(op);
      }
      program_->sections.push_back(std::move(plan));
    }
  }

  int planSubreport(const rpt::Object& object) {
    SubreportPlan sp;
    sp.object = &object;
    std::vector<DbField> childLinks;
    Text broken;
    for (const rpt::SubreportLink& link : object.links) {
      const DbField mainField = databaseField(report_, link.mainField);
      if (catalogueColumn(*mainField.table, mainField.column->name).empty()) {
        broken = u"the link field " + mainField.ReferenceText() + u" is missing from the data source";
        continue;
      }
      sp.mainColumns.push_back(requestField(mainField));
      childLinks.push_back(databaseField(*object.embedded, link.subreportField));
    }
    Compiler child(*object.embedded, program_->depth + 1, pool_, options_, childLinks);
    child.program_->name = object.subreportName;
    sp.program = child.compile();
    if (broken.empty()) broken = sp.program->brokenLinkReason;
    sp.brokenLink = broken;
    program_->subreports.push_back(std::move(sp));
    return static_cast<int>(program_->subreports.size() - 1);
  }

  // ------------------------------------------------------------ keys
  KeyPlan keyOf(const rpt::FieldRef& field, int direction) {
    KeyPlan k;
    k.direction = direction;
    if (field.kind == rpt::FieldRef::Kind::Database) {
      k.column = requestField(databaseField(report_, field));
    } else if (field.kind == rpt::FieldRef::Kind::SqlExpression) {
      k.column = requestExpression(report_.sqlExpressions[field.index]);
    } else {
      k.formula = useFormula(static_cast<int>(field.index));
    }
    return k;
  }

  // Access sorts by its sorting and grouping levels in their order: a sort
  // field placed before a group comes ahead of it in the order keys.
  void planKeys() {
    const std::vector<rpt::Group>& groups = report_.groups;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      for (const rpt::SortField& sort : report_.sortFields) {
        if (sort.beforeGroup != g) continue;
        KeyPlan k = keyOf(sort.field, sort.direction);
        k.startsGroup = g + 1;
        program_->orderKeys.push_back(k);
      }
      KeyPlan k = keyOf(groups[g].field, groups[g].direction);
      k.byDay = groups[g].condition == 0;
      k.startsGroup = g + 1;
      program_->orderKeys.push_back(k);
    }
    program_->groupCount = groups.size();
    program_->breakKeyCount = program_->orderKeys.size();
    for (const rpt::SortField& sort : report_.sortFields)
      if (!sort.beforeGroup) program_->orderKeys.push_back(keyOf(sort.field, sort.direction));
  }

  // ------------------------------------------------------------ selection
  void planSelection() {
    const Text text = trimSpaces(report_.settings.selectionFormula);
    if (text.empty()) return;
    auto parsed = formula::ParseFormula(text);
    if (!parsed.root) {
      program_->selectionFault = u"does not parse: " + parsed.error;
      return;
    }
    Text fault;
    bool page = false, aggregate = false;
    resolve(*parsed.root, fault, page, aggregate);
    if (fault.empty() && (page || aggregate)) fault = u"uses page numbers or totals, which a selection cannot";
    if (!fault.empty()) {
      program_->selectionFault = fault;
      return;
    }
    selection_ = std::move(parsed.root);
  }

  // ------------------------------------------------------------ columns
  void finishColumns() {
    // SQL columns first, aggregate SQL expressions after them.
    std::vector<int> remap(requests_.size(), -1);
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < requests_.size(); ++i) {
        const ColumnRequest& r = requests_[i];
        ColumnPlan c;
        c.table = r.table;
        c.field = r.field;
        c.expression = r.expression;
        if (r.expression) {
          // The expression is report text: only what the gate accepts, as
          // the gate writes it back, ever reaches the data source.
          const sqlgate::SqlDialect dialect = sqlDialect();
          try {
            const sqlgate::GatedSql gated = sqlgate::GateSqlExpression(r.expression->text, dialect);
            c.aggregateExpression = sqlgate::IsAggregateSql(gated.tree, dialect);
            c.expressionSql = gated.sql;
          } catch (const sqlgate::SqlGateError& e) {
            throw EngineError(engine_errnum::kQueryFailed, u"the SQL expression " + r.expression->name +
                                                               u" is refused: " + e.description());
          }
        }
        if ((pass == 0) == c.aggregateExpression) continue;
        if (r.field) {
          c.valueType = r.field->valueType;
          switch (c.valueType) {
            case 2: case 3: case 4: case 5: case 6: c.read = odbc::ColumnRead::Whole; break;
            case 7: c.read = odbc::ColumnRead::Real; break;
            case 8: c.read = odbc::ColumnRead::Currency; break;
            case 9: c.read = odbc::ColumnRead::Boolean; break;
            case 10: c.read = odbc::ColumnRead::Date; break;
            case 11: c.read = odbc::ColumnRead::Time; break;
            case 16: c.read = odbc::ColumnRead::DateTime; break;
            case 15: c.read = odbc::ColumnRead::Binary; break;
            case 12: case 14: c.read = odbc::ColumnRead::Text; break;
            default: c.read = odbc::ColumnRead::Auto; break;
          }
        }
        remap[i] = static_cast<int>(program_->columns.size());
        program_->columns.push_back(c);
      }
      if (pass == 0) program_->sqlColumnCount = program_->columns.size();
    }
    auto fix = [&](int& slot) {
      if (slot >= 0) slot = remap[static_cast<std::size_t>(slot)];
    };
    std::function<void(Node&)> walk = [&](Node& n) {
      if (n.kind == NodeKind::Field || n.kind == NodeKind::SqlExprRef) fix(n.slot);
      for (auto& a : n.args) walk(*a);
    };
    for (auto& f : program_->formulas)
      if (f.root) walk(*f.root);
    if (selection_) walk(*selection_);
    for (auto& s : program_->sections)
      for (auto& o : s.objects) fix(o.column);
    for (auto& k : program_->orderKeys) fix(k.column);
    for (auto& sp : program_->subreports)
      for (auto& c : sp.mainColumns) fix(c);
    for (const auto& c : program_->columns) program_->reads.push_back(c.read);
    program_->reads.resize(program_->sqlColumnCount);
    // Leading order keys that the SQL can order.
    for (const auto& k : program_->orderKeys) {
      if (k.column < 0 || program_->columns[static_cast<std::size_t>(k.column)].aggregateExpression) break;
      ++program_->sqlOrderedKeys;
    }
  }

  // ------------------------------------------------------------ SQL
  // The dialect of the report's data source (standard SQL for a report
  // that reads no table).
  sqlgate::SqlDialect sqlDialect() {
    if (report_.tables.empty()) return sqlgate::SqlDialect::Generic;
    return pool_.ConnectionFor(program_->dataSource, program_->userId).Dialect();
  }

  Text fromClause() {
    odbc::Connection& c = pool_.ConnectionFor(program_->dataSource, program_->userId);
    const auto& tables = report_.tables;
    const auto& links = report_.links;
    auto tableOf = [&](const rpt::FieldRef& f) { return &tables[f.table]; };
    auto nameOf = [&](const rpt::FieldRef& f) -> const Text& { return tables[f.table].columns[f.index].name; };
    auto tableSql = [&](const rpt::Table& t) {
      if (t.IsCommand()) {
        // Its marks come in the order the tables stand in the statement.
        for (Value& v : commandValues(t)) program_->commandParameters.push_back(std::move(v));
        return u"(" + commandSql_.at(&t) + u") AS " + c.Quote(t.Name());
      }
      return c.Quote(schemas_.at(&t)->catalogueName) + u" AS " + c.Quote(t.Name());
    };
    auto opOf = [](int joinType) -> Text {
      switch (joinType) {
        case designer::join_type::kGreater: return u" > ";
        case designer::join_type::kLess: return u" < ";
        case designer::join_type::kGreaterOrEqual: return u" >= ";
        case designer::join_type::kLessOrEqual: return u" <= ";
        case designer::join_type::kNotEqual: return u" <> ";
        default: return u" = ";
      }
    };
    std::vector<const rpt::Table*> joined;
    auto isJoined = [&](const rpt::Table* t) {
      for (auto* j : joined)
        if (j == t) return true;
      return false;
    };
    std::vector<bool> used(links.size(), false);
    Text from;
    for (std::size_t start = 0; start < tables.size(); ++start) {
      const rpt::Table* first = &tables[start];
      if (isJoined(first)) continue;
      from += (from.empty() ? u"" : u" CROSS JOIN ") + tableSql(*first);
      joined.push_back(first);
      for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < links.size(); ++i) {
          if (used[i]) continue;
          const rpt::TableLink& l = links[i];
          const rpt::Table* a = tableOf(l.from);
          const rpt::Table* b = tableOf(l.to);
          if (isJoined(a) == isJoined(b)) continue;
          const rpt::Table* added = isJoined(a) ? b : a;
          // The join kind, seen from the tables joined so far.
          Text kind = u" INNER JOIN ";
          if (l.joinType == designer::join_type::kLeftOuter) kind = added == b ? u" LEFT JOIN " : u" RIGHT JOIN ";
          if (l.joinType == designer::join_type::kRightOuter) kind = added == b ? u" RIGHT JOIN " : u" LEFT JOIN ";
          Text on;
          for (std::size_t k = 0; k < links.size(); ++k) {
            if (used[k]) continue;
            const rpt::TableLink& m = links[k];
            const rpt::Table* x = tableOf(m.from);
            const rpt::Table* y = tableOf(m.to);
            if (!((x == added && isJoined(y)) || (y == added && isJoined(x)))) continue;
            used[k] = true;
            on += (on.empty() ? u"" : u" AND ") + columnSql(*x, nameOf(m.from)) + opOf(m.joinType) +
                  columnSql(*y, nameOf(m.to));
          }
          from += kind + tableSql(*added) + u" ON " + on;
          joined.push_back(added);
          grew = true;
        }
      }
    }
    // Links between tables already joined by other links: further conditions.
    for (std::size_t i = 0; i < links.size(); ++i) {
      if (used[i]) continue;
      const rpt::TableLink& l = links[i];
      extraConditions_.push_back(columnSql(*tableOf(l.from), nameOf(l.from)) + opOf(l.joinType) +
                                 columnSql(*tableOf(l.to), nameOf(l.to)));
    }
    return from;
  }

  void buildSql() {
    if (report_.tables.empty()) return;
    odbc::Connection& c = pool_.ConnectionFor(program_->dataSource, program_->userId);
    const Text from = fromClause();
    std::vector<Text> where = extraConditions_;
    if (selection_) {
      SelectionSplit split = SplitSelection(std::move(selection_), program_->columns, options_.pushDownSelection,
                                            [&](int slot) {
                                              const ColumnPlan& col = program_->columns[static_cast<std::size_t>(slot)];
                                              return columnSql(*col.table, col.field->name);
                                            });
      if (!split.sql.empty()) where.push_back(split.sql);
      program_->selectionParameters = std::move(split.parameters);
      program_->residualSelection = std::move(split.residual);
    }
    for (const DbField& link : linkFields_) {
      if (catalogueColumn(*link.table, link.column->name).empty()) {
        program_->brokenLinkReason = u"the link field " + link.ReferenceText() + u" is missing from the data source";
        continue;
      }
      where.push_back(columnSql(*link.table, link.column->name) + u" = ?");
      ++program_->linkParameterCount;
    }
    Text whereSql;
    for (const auto& w : where) whereSql += (whereSql.empty() ? u" WHERE " : u" AND ") + w;
    Text select;
    for (std::size_t i = 0; i < program_->sqlColumnCount; ++i) {
      const ColumnPlan& col = program_->columns[i];
      select += (i ? u", " : u"") +
                (col.field ? columnSql(*col.table, col.field->name) : u"(" + col.expressionSql + u")");
    }
    if (select.empty()) select = u"1";
    Text order;
    for (std::size_t i = 0; i < program_->sqlOrderedKeys; ++i) {
      const KeyPlan& k = program_->orderKeys[i];
      order += (order.empty() ? u" ORDER BY " : u", ") + fromUtf8(std::to_string(k.column + 1)) +
               (k.direction == designer::kDescending ? u" DESC" : u"");
    }
    program_->sql = u"SELECT " + select + u" FROM " + from + whereSql + order;
    for (std::size_t i = program_->sqlColumnCount; i < program_->columns.size(); ++i)
      program_->aggregateSql.push_back(u"SELECT (" + program_->columns[i].expressionSql + u") FROM " +
                                       from + whereSql);
    (void)c;
  }

  const rpt::Report& report_;
  ConnectionPool& pool_;
  const RunOptions& options_;
  std::vector<DbField> linkFields_;
  std::shared_ptr<ReportProgram> program_;
  std::map<const rpt::Table*, std::shared_ptr<const TableSchema>> schemas_;
  std::vector<ColumnRequest> requests_;
  std::vector<int> state_;
  std::unique_ptr<Node> selection_;
  std::vector<Text> extraConditions_;
  std::map<const rpt::Table*, Text> commandSql_;
  Text unknownFunction_;                           // of the formula being resolved
  std::vector<const rpt::Object*> subreportObjects_;  // by SubreportValue slot
};

}  // namespace

std::shared_ptr<const ReportProgram> CompileReport(const rpt::Report& report, int depth, ConnectionPool& pool,
                                                   const RunOptions& options) {
  Compiler compiler(report, depth, pool, options, {});
  return compiler.compile();
}

}  // namespace velmora::engine
