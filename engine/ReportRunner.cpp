// The run of a report: its records read in order, grouped and totalled,
// each section instance made and handed to the sink.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "designer/inhouse/ReportFile.h"
#include "engine/DateSerial.h"
#include "engine/DomainQueries.h"
#include "engine/EngineError.h"
#include "engine/RecordContext.h"
#include "engine/ReportProgram.h"
#include "engine/ReportRun.h"
#include "engine/Totals.h"
#include "engine/ValueFormat.h"
#include "engine/formula/Operators.h"

namespace velmora::engine {

using rpt::ObjectKind;
using Row = std::vector<Value>;

namespace {

const Text kPageTotals = u"totals cannot be shown in a page header or footer";

// What every report run of one RunReport call shares.
struct Runtime {
  RunSink& sink;
  const RunOptions& options;
  ConnectionPool& pool;
  const LocaleInfo& locale;
  double now;
  std::map<const ReportProgram*, std::unique_ptr<odbc::Statement>> statements;
  std::map<std::pair<const ReportProgram*, std::size_t>, std::unique_ptr<odbc::Statement>> aggregateStatements;
  std::set<std::pair<const void*, Text>> warned;
  DomainQueries domains;

  void warnOnce(const void* owner, const Text& subject, const Text& message) {
    if (!warned.insert({owner, subject}).second) return;
    sink.Warning({subject, message});
  }
};

// A record of the main report kept for the page header and footer. The
// report's compilation is the same in every run of it, so a record of one
// run (the layout's drawing pass) fits the values kept by another (its
// counting pass).
class KeptRecord : public PageRecord {
 public:
  KeptRecord(const rpt::Report* report, Row row) : report(report), row(std::move(row)) {}
  const rpt::Report* report;
  Row row;
};

// A value that depends on the page, kept with what it needs of its record:
// a formula's (formula >= 0) or a column's. A page header's or footer's
// value reads the page's record when the layout gives one.
class PageValue : public PageDependentValue {
 public:
  PageValue(std::shared_ptr<const ReportProgram> program, int formula, Row row, std::vector<Value> totals,
            bool pageSection, const LocaleInfo& locale, double now,
            std::shared_ptr<const format::DisplayFormat> format, int column = -1)
      : program_(std::move(program)), formula_(formula), row_(std::move(row)), totals_(std::move(totals)),
        pageSection_(pageSection), locale_(locale), now_(now), format_(std::move(format)), column_(column) {}

  Value Evaluate(const PageContext& page) const override {
    const Row* row = &row_;
    if (pageSection_ && page.record) {
      const auto* kept = dynamic_cast<const KeptRecord*>(page.record);
      if (kept && kept->report == program_->report && kept->row.size() == row_.size()) row = &kept->row;
    }
    if (column_ >= 0) return static_cast<std::size_t>(column_) < row->size() ? (*row)[static_cast<std::size_t>(column_)] : Value::Null();
    class Snapshot : public TotalsSource {
     public:
      Snapshot(const std::vector<Value>& values, bool page) : values_(values), page_(page) {}
      Value Total(int id) override {
        if (page_ || static_cast<std::size_t>(id) >= values_.size()) return Value::Err(kPageTotals);
        return values_[static_cast<std::size_t>(id)];
      }

     private:
      const std::vector<Value>& values_;
      bool page_;
    } totals(totals_, pageSection_);
    RecordContext context(*program_);
    context.locale = &locale_;
    context.now = now_;
    context.page = page;
    context.Bind(row, &totals);
    return context.FormulaResult(formula_);
  }

  Text Show(const PageContext& page) const override {
    const Value v = Evaluate(page);
    if (v.isError()) return u"#Error";
    if (format_) {
      const Value shown = format_->Apply(v, locale_).text;
      return shown.isError() ? Text(u"#Error") : shown.text;
    }
    if (column_ >= 0) {
      const int type = program_->columns[static_cast<std::size_t>(column_)].valueType;
      if (type != designer::value_type::kUnknown) return ShowFieldValue(v, type, locale_);
    }
    return ShowValue(v, locale_);
  }

 private:
  std::shared_ptr<const ReportProgram> program_;
  int formula_;
  Row row_;
  std::vector<Value> totals_;
  bool pageSection_;
  const LocaleInfo& locale_;
  double now_;
  std::shared_ptr<const format::DisplayFormat> format_;
  int column_;
};

// What a subreport's controls showed at the end of its run for one set of
// link values (the values SubreportValue reads).
struct SubreportCapture {
  bool valid = false;
  std::vector<Value> linkValues;
  std::map<const rpt::Object*, Value> values;  // each control's last shown value
  std::uint64_t records = 0;

  bool holds(const std::vector<Value>& links) const {
    if (!valid || links.size() != linkValues.size()) return false;
    for (std::size_t i = 0; i < links.size(); ++i)
      if (links[i].kind != linkValues[i].kind || CompareForOrder(links[i], linkValues[i]) != 0) return false;
    return true;
  }
};

// Keeps what a subreport's run shows at its own depth, and passes the whole
// stream on to forward (none: a run only for its values).
class CapturingSink : public RunSink {
 public:
  CapturingSink(RunSink* forward, int depth, SubreportCapture& into) : forward_(forward), depth_(depth), into_(into) {}
  void BeginReport(const ReportStart& s) override {
    if (forward_) forward_->BeginReport(s);
  }
  void BeginSection(const SectionInstance& s) override {
    if (s.depth == depth_)
      for (const ShownObject& o : s.objects)
        into_.values[o.definition] = o.definition->kind == ObjectKind::Text ? Value::Str(o.text) : o.value;
    if (forward_) forward_->BeginSection(s);
  }
  void BeginSubreport(const SubreportStart& s) override {
    if (forward_) forward_->BeginSubreport(s);
  }
  void EndSubreport(const SubreportStart& s) override {
    if (forward_) forward_->EndSubreport(s);
  }
  void EndSection(const SectionInstance& s) override {
    if (forward_) forward_->EndSection(s);
  }
  void EndReport(const ReportEnd& e) override {
    if (e.depth == depth_) into_.records = e.recordCount;
    if (forward_) forward_->EndReport(e);
  }
  void Warning(const RunWarning& w) override {
    if (forward_) forward_->Warning(w);
  }

 private:
  RunSink* forward_;
  int depth_;
  SubreportCapture& into_;
};

// Totals of one scope: running (footers) or known in advance (headers, details).
class ScopeTotals : public TotalsSource {
 public:
  ScopeTotals(const ReportProgram& program, const std::vector<Accumulator>* running, const std::vector<Value>* known)
      : program_(program), running_(running), known_(known) {}
  Value Total(int id) override {
    const auto i = static_cast<std::size_t>(id);
    if (known_) return i < known_->size() ? (*known_)[i] : Value::Null();
    if (running_) return (*running_)[i].Result(*program_.aggregates[i]);
    return Value::Null();
  }

 private:
  const ReportProgram& program_;
  const std::vector<Accumulator>* running_;
  const std::vector<Value>* known_;
};

class ReportRun : public RunLookups {
 public:
  ReportRun(Runtime& rt, std::shared_ptr<const ReportProgram> program, RunSink& sink)
      : rt_(rt), sink_(sink), holder_(std::move(program)), p_(*holder_), context_(p_), keyContext_(p_) {
    for (auto* c : {&context_, &keyContext_}) {
      c->locale = &rt_.locale;
      c->now = rt_.now;
      c->SetLookups(this);
    }
    levels_ = p_.groupCount;
    captures_.resize(p_.subreports.size());
    runningSums_.assign(p_.runningSumCount, Value::Null());
    lastShown_.assign(p_.lastShownCount, std::nullopt);
  }

  Value Domain(const formula::DomainQuery& query) override {
    return rt_.domains.Run(p_.dataSource, p_.userId, query);
  }

  // The value the subreport's control showed at the end of its run for the
  // record's link values; the subreport is run for it when its last run had
  // other link values. Access gives #Error for a subreport with no records.
  Value SubreportControl(const formula::Node& call, const Row& row) override {
    if (call.slot < 0 || static_cast<std::size_t>(call.slot) >= p_.subreportValues.size())
      return Value::Err(u"no subreport value here");
    const SubreportValuePlan& v = p_.subreportValues[static_cast<std::size_t>(call.slot)];
    if (v.subreport < 0) return Value::Err(u"no subreport value here");
    const SubreportPlan& sp = p_.subreports[static_cast<std::size_t>(v.subreport)];
    std::vector<Value> links;
    for (int c : sp.mainColumns) links.push_back(static_cast<std::size_t>(c) < row.size() ? row[static_cast<std::size_t>(c)] : Value::Null());
    SubreportCapture& capture = captures_[static_cast<std::size_t>(v.subreport)];
    if (!capture.holds(links)) runSubreport(sp, capture, links, nullptr);
    if (!v.control) return Value::Bool(capture.records > 0);
    if (capture.records == 0)
      return Value::Err(u"the subreport " + sp.object->common.name + u" has no records for this record");
    auto found = capture.values.find(v.control);
    return found == capture.values.end() ? Value::Null() : found->second;
  }

  // Runs the report; linkValues are the values for the subreport link
  // parameters; noRows runs it without reading any (a broken link).
  void Run(const std::vector<Value>& linkValues, bool noRows) {
    sink_.BeginReport({p_.report, p_.name, p_.depth});
    std::uint64_t count = 0;
    if (noRows) {
      emitFixed(SectionKind::ReportHeader, nullptr);
      emitFixed(SectionKind::PageHeader, nullptr);
      emitFixed(SectionKind::PageFooter, nullptr);
      emitFixed(SectionKind::ReportFooter, nullptr);
    } else if (p_.sql.empty()) {
      // No table: Access prints a report without a record source once,
      // its details included, as for one record whose fields are all Null.
      // No record was read, so none is counted.
      if (p_.needsLookAhead) lookAhead(nullptr);
      mainPass(nullptr);
    } else {
      odbc::Statement& st = statement();
      bindParameters(st, linkValues);
      readAggregateExpressions(linkValues);
      if (p_.needsLookAhead) lookAhead(&st);
      st.Execute();
      count = mainPass(&st);
    }
    sink_.EndReport({p_.report, p_.depth, count});
  }

 private:
  // ------------------------------------------------------------ query
  odbc::Statement& statement() {
    auto& slot = rt_.statements[&p_];
    if (!slot) slot = std::make_unique<odbc::Statement>(rt_.pool.ConnectionFor(p_.dataSource, p_.userId), p_.sql);
    return *slot;
  }

  void bindParameters(odbc::Statement& st, const std::vector<Value>& linkValues) {
    std::size_t i = 0;
    for (const auto& v : p_.commandParameters) st.SetParameter(i++, v);
    for (const auto& v : p_.selectionParameters) st.SetParameter(i++, v);
    for (std::size_t k = 0; k < p_.linkParameterCount; ++k)
      st.SetParameter(i++, k < linkValues.size() ? linkValues[k] : Value::Null());
  }

  void readAggregateExpressions(const std::vector<Value>& linkValues) {
    aggregateValues_.clear();
    for (std::size_t i = 0; i < p_.aggregateSql.size(); ++i) {
      auto& slot = rt_.aggregateStatements[{&p_, i}];
      if (!slot)
        slot = std::make_unique<odbc::Statement>(rt_.pool.ConnectionFor(p_.dataSource, p_.userId), p_.aggregateSql[i]);
      bindParameters(*slot, linkValues);
      slot->Execute();
      Row r;
      aggregateValues_.push_back(slot->Fetch(r, {odbc::ColumnRead::Auto}) ? r[0] : Value::Null());
    }
  }

  // The next selected record, in report order. False at the end. A null
  // statement stands for a report with no table: one record of Nulls.
  bool next(odbc::Statement* st, Row& out) {
    if (p_.sqlOrderedKeys == p_.orderKeys.size()) return nextSelected(st, out);
    // Order keys the SQL cannot give (formulas): sort each run of records
    // that agree on the keys before them.
    if (bufferPos_ < buffer_.size()) {
      out = std::move(buffer_[bufferPos_++].second);
      return true;
    }
    buffer_.clear();
    bufferPos_ = 0;
    if (!havePending_ && !nextSelected(st, pending_)) return false;
    havePending_ = false;
    buffer_.push_back({orderKeys(pending_), std::move(pending_)});
    Row r;
    while (nextSelected(st, r)) {
      auto keys = orderKeys(r);
      bool samePrefix = true;
      for (std::size_t k = 0; k < p_.sqlOrderedKeys; ++k)
        if (CompareForOrder(keys[k], buffer_.front().first[k]) != 0) samePrefix = false;
      if (!samePrefix) {
        pending_ = std::move(r);
        havePending_ = true;
        break;
      }
      buffer_.push_back({std::move(keys), std::move(r)});
    }
    std::stable_sort(buffer_.begin(), buffer_.end(), [&](const auto& a, const auto& b) {
      for (std::size_t k = p_.sqlOrderedKeys; k < p_.orderKeys.size(); ++k) {
        int c = CompareForOrder(a.first[k], b.first[k]);
        if (p_.orderKeys[k].direction == designer::kDescending) c = -c;
        if (c != 0) return c < 0;
      }
      return false;
    });
    out = std::move(buffer_[bufferPos_++].second);
    return true;
  }

  Value keyValue(const KeyPlan& k, const Row& row) {
    NoTotals none(u"a total cannot be a group or sort key");
    Value v;
    if (k.column >= 0) {
      v = row[static_cast<std::size_t>(k.column)];
    } else {
      keyContext_.Bind(&row, &none);
      v = keyContext_.FormulaResult(k.formula);
    }
    if (k.byDay && v.kind == ValueKind::Date) v.number = std::floor(v.number);
    return v;
  }

  std::vector<Value> orderKeys(const Row& row) {
    std::vector<Value> keys;
    for (const auto& k : p_.orderKeys) keys.push_back(keyValue(k, row));
    return keys;
  }

  bool fetch(odbc::Statement* st, Row& row) {
    if (st) return st->Fetch(row, p_.reads);
    if (unboundRecordRead_) return false;
    unboundRecordRead_ = true;
    row.assign(p_.columns.size(), Value::Null());
    return true;
  }

  bool nextSelected(odbc::Statement* st, Row& row) {
    NoTotals none(u"a total cannot be used in the record selection");
    for (;;) {
      if (!fetch(st, row)) return false;
      if (!aggregateValues_.empty()) {
        row.resize(p_.columns.size());
        for (std::size_t i = 0; i < aggregateValues_.size(); ++i) row[p_.sqlColumnCount + i] = aggregateValues_[i];
      }
      if (!p_.selectionFault.empty()) {
        rt_.warnOnce(&p_, u"record selection formula",
                     p_.selectionFault + u"; no record is selected");
        continue;
      }
      if (!p_.residualSelection) return true;
      keyContext_.Bind(&row, &none);
      const Value v = formula::Evaluate(*p_.residualSelection, keyContext_);
      if (v.isError()) {
        rt_.warnOnce(&p_, u"record selection formula", v.text + u"; such records are not selected");
        continue;
      }
      auto t = formula::TruthOf(v);
      if (t && *t) return true;
    }
  }

  // ------------------------------------------------------------ totals
  void resetTotals(std::size_t level) {
    accumulators_[level].assign(p_.aggregates.size(), Accumulator());
  }

  void addToTotals(const Row& row) {
    if (p_.aggregates.empty()) return;
    NoTotals none(u"a total of totals cannot be taken");
    keyContext_.Bind(&row, &none);
    for (std::size_t a = 0; a < p_.aggregates.size(); ++a) {
      const formula::Node& call = *p_.aggregates[a];
      const Value v = call.countAll ? Value::Num(1) : formula::Evaluate(*call.args[0], keyContext_);
      for (std::size_t level = 0; level <= levels_; ++level) accumulators_[level][a].Add(v);
    }
  }

  std::vector<Value> results(std::size_t level) const {
    std::vector<Value> out;
    for (std::size_t a = 0; a < p_.aggregates.size(); ++a)
      out.push_back(accumulators_[level][a].Result(*p_.aggregates[a]));
    return out;
  }

  // The outermost group level (1-based) that a difference between the two
  // lists of break keys starts anew, or levels_ + 1 when none does.
  std::size_t breakLevel(const std::vector<Value>& a, const std::vector<Value>& b) const {
    for (std::size_t k = 0; k < p_.breakKeyCount; ++k)
      if (CompareForOrder(a[k], b[k]) != 0) return p_.orderKeys[k].startsGroup;
    return levels_ + 1;
  }

  std::vector<Value> groupKeys(const Row& row) {
    std::vector<Value> keys;
    for (std::size_t k = 0; k < p_.breakKeyCount; ++k) keys.push_back(keyValue(p_.orderKeys[k], row));
    return keys;
  }

  // A first pass over the records for the totals of headers and details.
  void lookAhead(odbc::Statement* st) {
    if (st) st->Execute();
    known_.assign(levels_ + 1, {});
    accumulators_.assign(levels_ + 1, {});
    for (std::size_t l = 0; l <= levels_; ++l) resetTotals(l);
    Row row;
    std::vector<Value> keys, previous;
    bool first = true;
    while (next(st, row)) {
      keys = groupKeys(row);
      if (!first) {
        const std::size_t b = breakLevel(previous, keys);
        for (std::size_t l = levels_; l >= b && l >= 1; --l) {
          known_[l].push_back(results(l));
          resetTotals(l);
        }
      }
      addToTotals(row);
      previous = keys;
      first = false;
    }
    if (!first)
      for (std::size_t l = levels_; l >= 1; --l) known_[l].push_back(results(l));
    known_[0].push_back(results(0));
    resetBuffers();
  }

  void resetBuffers() {
    buffer_.clear();
    bufferPos_ = 0;
    havePending_ = false;
    unboundRecordRead_ = false;
  }

  // ------------------------------------------------------------ sections
  const SectionPlan* section(SectionKind kind, int level = 0) const {
    for (const auto& s : p_.sections)
      if (s.kind == kind && s.groupLevel == level) return &s;
    return nullptr;
  }

  void emitFixed(SectionKind kind, const Row* row) {
    const SectionPlan* s = section(kind);
    if (!s) return;
    const bool page = kind == SectionKind::PageHeader || kind == SectionKind::PageFooter;
    NoTotals pageTotals(kPageTotals);
    ScopeTotals report(p_, accumulators_.empty() ? nullptr : &accumulators_[0],
                       kind == SectionKind::ReportHeader && !known_.empty() ? &known_[0][0] : nullptr);
    if (page) emit(*s, row, pageTotals, true, 0);
    else emit(*s, row, report, false, 0);
  }

  // A field's value in its display format: Null shows nothing, a value the
  // format cannot show (too large, no date) shows #Error.
  void showFormatted(ShownObject& shown, const format::DisplayFormat& format) const {
    format::DisplayFormat::Shown f = format.Apply(shown.value, rt_.locale);
    shown.text = f.text.isError() ? Text(u"#Error") : std::move(f.text.text);
    shown.textColor = f.colour;
  }

  void emit(const SectionPlan& s, const Row* row, TotalsSource& totals, bool pageSection, std::uint64_t number) {
    SectionInstance inst;
    inst.kind = s.kind;
    inst.name = s.section->name;
    inst.groupLevel = s.groupLevel;
    inst.definition = s.section;
    inst.report = p_.report;
    inst.depth = p_.depth;
    inst.recordNumber = number;
    inst.suppressed = s.section->settings.suppress;
    Row empty;
    if (!row) {
      empty.assign(p_.columns.size(), Value::Null());
      for (std::size_t i = 0; i < aggregateValues_.size(); ++i) empty[p_.sqlColumnCount + i] = aggregateValues_[i];
      row = &empty;
    }
    context_.Bind(row, &totals);
    inst.objects.reserve(s.objects.size());
    for (const ObjectPlan& op : s.objects) {
      ShownObject shown;
      shown.definition = op.object;
      switch (op.object->kind) {
        case ObjectKind::Field:
          if (op.column >= 0) {
            shown.value = (*row)[static_cast<std::size_t>(op.column)];
            if (op.runningSum >= 0) shown.value = addToRunningSum(op, shown.value);
            const int type = p_.columns[static_cast<std::size_t>(op.column)].valueType;
            if (op.format) {
              showFormatted(shown, *op.format);
            } else {
              shown.text = type == designer::value_type::kUnknown ? ShowValue(shown.value, rt_.locale)
                                                                   : ShowFieldValue(shown.value, type, rt_.locale);
            }
            if (pageSection && p_.pageSectionsShowFields)
              shown.pageDependent = std::make_shared<PageValue>(holder_, -1, *row, std::vector<Value>(), true,
                                                                rt_.locale, rt_.now, op.format, op.column);
          } else if (op.formula >= 0) {
            shown.value = context_.FormulaResult(op.formula);
            if (op.runningSum >= 0) shown.value = addToRunningSum(op, shown.value);
            const FormulaPlan& f = p_.formulas[static_cast<std::size_t>(op.formula)];
            if (shown.value.isError()) {
              shown.text = u"#Error";
              warnOfError(f, shown.value);
            } else if (op.format) {
              showFormatted(shown, *op.format);
            } else {
              shown.text = ShowValue(shown.value, rt_.locale);
            }
            if (f.usesPage || (pageSection && p_.pageSectionsShowFields)) {
              std::vector<Value> snapshot;
              if (!pageSection)
                for (std::size_t a = 0; a < p_.aggregates.size(); ++a) snapshot.push_back(totals.Total(static_cast<int>(a)));
              shown.pageDependent = std::make_shared<PageValue>(holder_, op.formula, *row, std::move(snapshot),
                                                                pageSection, rt_.locale, rt_.now, op.format);
            }
          }
          if (op.lastShown >= 0) hideDuplicate(op, shown);
          break;
        case ObjectKind::Text:
          shown.text = op.object->text;
          break;
        default: break;
      }
      inst.objects.push_back(std::move(shown));
    }
    if (p_.pageSectionsShowFields && !pageSection &&
        (s.kind == SectionKind::GroupHeader || s.kind == SectionKind::Details || s.kind == SectionKind::GroupFooter))
      inst.pageRecord = std::make_shared<KeptRecord>(p_.report, *row);
    sink_.BeginSection(inst);
    for (std::size_t i = 0; i < s.objects.size(); ++i) {
      const ObjectPlan& op = s.objects[i];
      if (op.subreport < 0) continue;
      const SubreportPlan& sp = p_.subreports[static_cast<std::size_t>(op.subreport)];
      SubreportStart start;
      start.object = sp.object;
      start.objectIndex = i;
      for (int c : sp.mainColumns) start.linkValues.push_back((*row)[static_cast<std::size_t>(c)]);
      if (!sp.brokenLink.empty())
        rt_.warnOnce(sp.object, u"subreport " + sp.object->subreportName, sp.brokenLink + u"; it shows no rows");
      sink_.BeginSubreport(start);
      if (sp.valuesRead) {
        // Keep what it shows for the main report's formulas that read it.
        runSubreport(sp, captures_[static_cast<std::size_t>(op.subreport)], start.linkValues, &sink_);
      } else {
        ReportRun child(rt_, sp.program, sink_);
        child.Run(start.linkValues, !sp.brokenLink.empty());
      }
      sink_.EndSubreport(start);
    }
    sink_.EndSection(inst);
  }

  // A formula shown as #Error is told once: a function the language does
  // not know once for the run, naming it; any other fault once per formula.
  void warnOfError(const FormulaPlan& f, const Value& error) {
    if (!f.unknownFunction.empty() && error.text == f.fault) {
      // Once per function, however its calls spell it.
      if (rt_.warned.insert({&rt_, foldCase(f.unknownFunction)}).second)
        rt_.sink.Warning({u"function " + f.unknownFunction,
                          u"is not a function of the formula language (a VBA function of the Access database?); "
                          u"what calls it shows #Error"});
      return;
    }
    rt_.warnOnce(&p_, u"formula " + f.name + u" (report " + p_.name + u")",
                 u"shows #Error: " + (error.text.empty() ? Text(u"cannot be evaluated") : error.text));
  }

  // A field's running sum with this record's value added: Null adds
  // nothing, an Error is shown as it is and leaves the sum.
  Value addToRunningSum(const ObjectPlan& op, const Value& v) {
    Value& sum = runningSums_[static_cast<std::size_t>(op.runningSum)];
    if (v.isError()) return v;
    if (!v.isNull()) sum = sum.isNull() ? v : formula::ApplyBinary(u"+", sum, v, rt_.locale);
    return sum;
  }

  // New groups from level on: the running sums over their groups start again.
  void restartRunningSums(std::size_t level) {
    if (p_.runningSumCount == 0) return;
    for (const SectionPlan& s : p_.sections)
      for (const ObjectPlan& op : s.objects)
        if (op.runningSum >= 0 && op.runningSumReset >= level && op.runningSumReset > 0)
          runningSums_[static_cast<std::size_t>(op.runningSum)] = Value::Null();
  }

  // Hidden duplicates: a value equal to the one the field showed last shows nothing.
  void hideDuplicate(const ObjectPlan& op, ShownObject& shown) {
    std::optional<Value>& last = lastShown_[static_cast<std::size_t>(op.lastShown)];
    const bool same = last && !shown.value.isError() && last->kind == shown.value.kind &&
                      CompareForOrder(*last, shown.value) == 0;
    last = shown.value;
    if (!same) return;
    shown.hidden = true;
    shown.text.clear();
  }

  // Runs the subreport for link values, keeping what its controls show in
  // capture; forward receives the stream (none: a run for the values only).
  void runSubreport(const SubreportPlan& sp, SubreportCapture& capture, const std::vector<Value>& links,
                    RunSink* forward) {
    capture.valid = false;
    capture.values.clear();
    capture.records = 0;
    capture.linkValues = links;
    CapturingSink sink(forward, p_.depth + 1, capture);
    ReportRun child(rt_, sp.program, sink);
    child.Run(links, !sp.brokenLink.empty());
    capture.valid = true;
  }

  // ------------------------------------------------------------ main pass
  std::uint64_t mainPass(odbc::Statement* st) {
    accumulators_.assign(levels_ + 1, {});
    for (std::size_t l = 0; l <= levels_; ++l) resetTotals(l);
    std::vector<std::size_t> instance(levels_ + 1, 0);
    std::vector<std::uint64_t> groupStart(levels_ + 1, 0);
    auto knownFor = [&](std::size_t level) -> const std::vector<Value>* {
      if (known_.empty()) return nullptr;
      const auto& list = known_[level];
      const std::size_t index = level == 0 ? 0 : instance[level] - 1;
      return index < list.size() ? &list[index] : nullptr;
    };
    NoTotals pageTotals(kPageTotals);
    Row current, previous;
    std::vector<Value> keys, previousKeys;
    std::uint64_t number = 0;
    bool have = next(st, current);
    // Report header: the first record's values.
    if (const SectionPlan* rh = section(SectionKind::ReportHeader)) {
      ScopeTotals t(p_, &accumulators_[0], knownFor(0));
      emit(*rh, have ? &current : nullptr, t, false, 0);
    }
    if (const SectionPlan* ph = section(SectionKind::PageHeader)) emit(*ph, have ? &current : nullptr, pageTotals, true, 0);
    auto footers = [&](std::size_t from, const Row& row) {
      for (std::size_t l = levels_; l >= from && l >= 1; --l) {
        if (const SectionPlan* gf = section(SectionKind::GroupFooter, static_cast<int>(l))) {
          ScopeTotals t(p_, &accumulators_[l], nullptr);
          emit(*gf, &row, t, false, groupStart[l]);
        }
        resetTotals(l);
      }
    };
    while (have) {
      ++number;
      keys = groupKeys(current);
      const std::size_t b = number == 1 ? 1 : breakLevel(previousKeys, keys);
      if (number > 1) footers(b, previous);
      if (number > 1) restartRunningSums(b);
      for (std::size_t l = b; l <= levels_; ++l) {
        ++instance[l];
        groupStart[l] = number;
        if (const SectionPlan* gh = section(SectionKind::GroupHeader, static_cast<int>(l))) {
          ScopeTotals t(p_, nullptr, knownFor(l));
          emit(*gh, &current, t, false, number);
        }
      }
      addToTotals(current);
      if (const SectionPlan* d = section(SectionKind::Details)) {
        ScopeTotals t(p_, nullptr, knownFor(levels_));
        emit(*d, &current, t, false, number);
      }
      previousKeys = std::move(keys);
      std::swap(previous, current);
      have = next(st, current);
    }
    if (number > 0) footers(1, previous);
    const Row* last = number > 0 ? &previous : nullptr;
    if (const SectionPlan* pf = section(SectionKind::PageFooter)) emit(*pf, last, pageTotals, true, 0);
    if (const SectionPlan* rf = section(SectionKind::ReportFooter)) {
      ScopeTotals t(p_, &accumulators_[0], nullptr);
      emit(*rf, last, t, false, 0);
    }
    return number;
  }

  Runtime& rt_;
  RunSink& sink_;
  std::shared_ptr<const ReportProgram> holder_;
  const ReportProgram& p_;
  RecordContext context_;     // section objects
  RecordContext keyContext_;  // selection, keys, totals' arguments
  std::size_t levels_ = 0;
  std::vector<std::vector<Accumulator>> accumulators_;       // [level][aggregate]
  std::vector<std::vector<std::vector<Value>>> known_;       // [level][instance][aggregate]
  std::vector<Value> aggregateValues_;                       // aggregate SQL expressions of this run
  std::vector<std::pair<std::vector<Value>, Row>> buffer_;
  std::size_t bufferPos_ = 0;
  Row pending_;
  bool havePending_ = false;
  bool unboundRecordRead_ = false;  // the one record of a report with no table was handed out
  std::vector<SubreportCapture> captures_;          // by subreport
  std::vector<Value> runningSums_;                  // by ObjectPlan::runningSum
  std::vector<std::optional<Value>> lastShown_;     // by ObjectPlan::lastShown
};

}  // namespace

std::shared_ptr<const rpt::Report> LoadReport(const Text& path) { return designer::inhouse::LoadReportModel(path); }

void RunReport(const rpt::Report& report, const RunOptions& options, RunSink& sink) {
  ConnectionPool pool(options);
  auto program = CompileReport(report, 0, pool, options);
  Runtime rt{sink, options, pool, options.locale ? *options.locale : LocaleInfo::Process(),
             options.now ? *options.now : NowSerial(), {}, {}, {}, DomainQueries(pool)};
  ReportRun run(rt, program, sink);
  run.Run({}, false);
  // Statements go before the connections they run on.
  rt.aggregateStatements.clear();
  rt.statements.clear();
}

}  // namespace velmora::engine
