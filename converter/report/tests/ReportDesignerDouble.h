// An in-memory report designer for tests of report creation, field lookup
// and formula translation: a data source with a fixed catalogue of tables,
// optional required credentials, records of every table attachment, link,
// formula, sort field and save, and report files written as plain text so a
// test can read what was saved.
#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "designer/ReportDesigner.h"

namespace velmora::reportdouble {

using namespace velmora::designer;

// One TableList::Add call as the data source received it.
struct AttachCall {
  // The credentials are kept as passed, so a test can compare the first try with the one after a
  // login.
  Text table, driver, dataSource, userId, password;
};

// The table names are those in use when the link was made, so an alias shows up here instead of
// the location.
struct LinkRecord {
  Text from, to, fromReference, toReference;
  int joinType, lookupType, partialMatch, indexInUse;
};

struct SortRecord {
  Text reference;
  int direction;
};

// What the data sources hold and what the designer was asked to do.
struct DesignerWorld {
  // Tables of every data source: name and column names.
  std::vector<std::pair<Text, std::vector<Text>>> tables;
  // Known data source names; empty means every name is known.
  std::vector<Text> dataSources;
  // When set, attaching needs exactly this user ID and password.
  std::optional<std::pair<Text, Text>> requiredLogin;
  // NewReport fails while set.
  bool refuseNewReport = false;
  // Formulas whose text contains this are refused (when not empty).
  Text refuseFormulasContaining;

  // Holds refused attempts too, because a call is recorded before it is checked.
  std::vector<AttachCall> attachCalls;
  // Holds successful saves only, whereas saveOptions gets an entry for each attempt, so the two
  // can differ in length.
  std::vector<Text> savedPaths;
  std::vector<int> saveOptions;

  void AddTable(const Text& name, std::vector<Text> columns) {
    tables.emplace_back(name, std::move(columns));
  }
};

class DoubleTable;

// A column that refers back to its table. The table owns its fields, so the reference stays valid
// as long as the field exists.
class DoubleField : public DatabaseField {
 public:
  DoubleField(Text name, const DatabaseTable& table) : name_(std::move(name)), table_(table) {}
  Text Name() const override { return name_; }
  // Built anew on each call, so it follows the table's alias: {Orders.Amount} becomes {O.Amount}
  // once the table is called O.
  Text ReferenceText() const override { return u"{" + table_.Name() + u"." + name_ + u"}"; }
  int Kind() const override { return field_kind::kDatabase; }
  // The catalogue stores column names without types, so each column counts as a string.
  int ValueType() const override { return value_type::kString; }
  const DatabaseTable& Table() const override { return table_; }

 private:
  Text name_;
  const DatabaseTable& table_;
};

class DoubleTable : public DatabaseTable {
 public:
  // Each field keeps a reference to this object, so a table must not move once built; the list
  // holds it by pointer for that reason.
  DoubleTable(Text location, const std::vector<Text>& columns) : location_(std::move(location)) {
    for (const Text& column : columns) fields_.push_back(std::make_unique<DoubleField>(column, *this));
  }
  // The alias replaces the location for lookups and references alike, and setting an empty alias
  // restores the location.
  Text Name() const override { return alias_.empty() ? location_ : alias_; }
  Text Location() const override { return location_; }
  void SetAlias(const Text& alias) override { alias_ = alias; }
  std::size_t FieldCount() const override {
    // Only counting fails, so code that loops up to FieldCount meets the error before it reads a
    // field; FieldAt itself still works.
    if (unreadable) throw DesignerError(designer_errnum::kOdbcError, u"Columns cannot be read");
    return fields_.size();
  }
  DatabaseField& FieldAt(std::size_t i) override { return *fields_.at(i); }
  const DatabaseField& FieldAt(std::size_t i) const override { return *fields_.at(i); }

  // Set by a test through DoubleTableList::Double to imitate a table whose columns the data source
  // cannot deliver.
  bool unreadable = false;

 private:
  Text location_;
  Text alias_;
  std::vector<std::unique_ptr<DoubleField>> fields_;
};

class DoubleTableList : public TableList {
 public:
  explicit DoubleTableList(DesignerWorld& world) : world_(world) {}

  // Checks in a fixed order: data source, login, repeated table, catalogue. A call with several
  // faults therefore reports the first of these, for example a refused login before an unknown
  // table.
  DatabaseTable& Add(const Text& tableName, const Text& driverName, const Text& dataSource,
                     const Text& userId, const Text& password) override {
    world_.attachCalls.push_back({tableName, driverName, dataSource, userId, password});
    if (!world_.dataSources.empty() && !Contains(world_.dataSources, dataSource)) {
      throw DesignerError(designer_errnum::kDataSourceNotFound,
                          u"Data source name not found: " + dataSource);
    }
    // Compared exactly, including letter case, unlike the names of data sources and tables.
    if (world_.requiredLogin &&
        (userId != world_.requiredLogin->first || password != world_.requiredLogin->second)) {
      throw DesignerError(designer_errnum::kLoginRefused,
                          u"Login failed for data source " + dataSource);
    }
    // Compares the names in use now, not the locations: once Orders has the alias O, Orders can be
    // attached again. A repeat raises the pass-over error, which table attachment skips.
    for (const auto& table : tables_) {
      if (equalsIgnoreCase(table->Name(), tableName)) {
        throw DesignerError(designer_errnum::kPassOver, u"Table already attached: " + tableName);
      }
    }
    for (const auto& [name, columns] : world_.tables) {
      if (equalsIgnoreCase(name, tableName)) {
        // The table takes the catalogue's spelling, not the caller's, so adding "orders" yields
        // Orders.
        tables_.push_back(std::make_unique<DoubleTable>(name, columns));
        return *tables_.back();
      }
    }
    throw DesignerError(designer_errnum::kTableNotFound, u"Table not found: " + tableName);
  }
  std::size_t Count() const override { return tables_.size(); }
  DatabaseTable& At(std::size_t i) override { return *tables_.at(i); }

  // Gives tests the concrete type, which they need to reach unreadable.
  DoubleTable& Double(std::size_t i) { return *tables_.at(i); }

 private:
  static bool Contains(const std::vector<Text>& names, const Text& name) {
    for (const Text& n : names) {
      if (equalsIgnoreCase(n, name)) return true;
    }
    return false;
  }

  DesignerWorld& world_;
  // Held by pointer so that the references returned by Add survive the growth of the vector.
  std::vector<std::unique_ptr<DoubleTable>> tables_;
};

class DoubleLinkList : public TableLinkList {
 public:
  // Both ends are checked before anything is recorded, so a refused link leaves no trace in links.
  void Add(DatabaseTable& from, DatabaseTable& to, const Text& fromRef, const Text& toRef,
           int joinType, int lookupType, int partialMatch, int indexInUse) override {
    Require(from, fromRef);
    Require(to, toRef);
    links.push_back({from.Name(), to.Name(), fromRef, toRef, joinType, lookupType, partialMatch,
                     indexInUse});
  }
  std::size_t Count() const override { return links.size(); }

  std::vector<LinkRecord> links;

 private:
  // Compares whole reference texts, letter case and braces included. A link built with
  // {Orders.CustomerID} is refused once the table is called O, because its field then reads
  // {O.CustomerID}. An unreadable table fails here as well, since its fields are counted first.
  static void Require(const DatabaseTable& table, const Text& reference) {
    for (std::size_t i = 0; i < table.FieldCount(); ++i) {
      if (table.FieldAt(i).ReferenceText() == reference) return;
    }
    throw DesignerError(designer_errnum::kFieldNotFound,
                        u"Field " + reference + u" is not in table " + table.Name());
  }
};

class DoubleDatabase : public DesignerDatabase {
 public:
  explicit DoubleDatabase(DesignerWorld& world) : tables(world) {}
  TableList& Tables() override { return tables; }
  TableLinkList& Links() override { return links; }

  // Public so that tests can look at the concrete lists instead of going through the designer
  // interface.
  DoubleTableList tables;
  DoubleLinkList links;
};

class DoubleFormula : public FormulaField {
 public:
  DoubleFormula(Text name, Text text) : name_(std::move(name)), text_(std::move(text)) {}
  Text Name() const override { return name_; }
  // The @ marks a formula; SQL expressions carry a % in the same place, so the two kinds stay
  // apart even under one name.
  Text ReferenceText() const override { return u"{@" + name_ + u"}"; }
  int Kind() const override { return field_kind::kFormula; }
  int ValueType() const override { return value_type::kString; }
  Text FormulaText() const override { return text_; }

 private:
  Text name_, text_;
};

class DoubleFormulaList : public FormulaList {
 public:
  explicit DoubleFormulaList(DesignerWorld& world) : world_(world) {}
  // The duplicate name is tested before the refused text. A refused formula is not stored, so its
  // name stays free for another attempt.
  FormulaField& Add(const Text& name, const Text& text) override {
    for (const auto& f : formulas_) {
      if (equalsIgnoreCase(f->Name(), name))
        throw DesignerError(designer_errnum::kDuplicateName, u"Duplicate formula " + name);
    }
    if (!world_.refuseFormulasContaining.empty() &&
        text.find(world_.refuseFormulasContaining) != Text::npos) {
      throw DesignerError(designer_errnum::kInvalidArgument, u"Formula refused: " + text);
    }
    formulas_.push_back(std::make_unique<DoubleFormula>(name, text));
    return *formulas_.back();
  }
  std::size_t Count() const override { return formulas_.size(); }
  FormulaField& At(std::size_t i) override { return *formulas_.at(i); }

 private:
  DesignerWorld& world_;
  std::vector<std::unique_ptr<DoubleFormula>> formulas_;
};

class DoubleSqlExpression : public SqlExpressionField {
 public:
  DoubleSqlExpression(Text name, Text text) : name_(std::move(name)), text_(std::move(text)) {}
  Text Name() const override { return name_; }
  Text ReferenceText() const override { return u"{%" + name_ + u"}"; }
  int Kind() const override { return field_kind::kSqlExpression; }
  int ValueType() const override { return value_type::kString; }
  Text ExpressionText() const override { return text_; }

 private:
  Text name_, text_;
};

class DoubleSqlExpressionList : public SqlExpressionList {
 public:
  // Names must be unique within this list only, ignoring letter case; the formulas are not
  // consulted.
  SqlExpressionField& Add(const Text& name, const Text& text) override {
    for (const auto& e : expressions_) {
      if (equalsIgnoreCase(e->Name(), name))
        throw DesignerError(designer_errnum::kDuplicateName, u"Duplicate expression " + name);
    }
    expressions_.push_back(std::make_unique<DoubleSqlExpression>(name, text));
    return *expressions_.back();
  }
  std::size_t Count() const override { return expressions_.size(); }
  SqlExpressionField& At(std::size_t i) override { return *expressions_.at(i); }

 private:
  std::vector<std::unique_ptr<DoubleSqlExpression>> expressions_;
};

class DoubleSortFieldList : public SortFieldList {
 public:
  // Copies the reference text at once, so a later change of alias does not alter the record.
  void Add(Field& field, int direction) override { sorts.push_back({field.ReferenceText(), direction}); }
  std::size_t Count() const override { return sorts.size(); }
  std::vector<SortRecord> sorts;
};

// Records what each setter was given. Orientations and syntaxes are kept as sequences, so a test
// can check the order of calls and not just the last value.
class DoubleReport : public DesignerReport {
 public:
  explicit DoubleReport(DesignerWorld& world)
      : world_(world), database(world), formulas(world) {}

  void SetPaperOrientation(int o) override { orientations.push_back(o); }
  void SetLeftMargin(std::int32_t v) override { leftMargin = v; }
  void SetTopMargin(std::int32_t v) override { topMargin = v; }
  void SetRightMargin(std::int32_t v) override { rightMargin = v; }
  void SetBottomMargin(std::int32_t v) override { bottomMargin = v; }
  void SetReportTitle(const Text& t) override { title = t; }
  Text ReportTitle() const override { return title; }
  void SetFormulaSyntax(int s) override { syntaxHistory.push_back(s); }
  void SetRecordSelectionFormula(const Text& f) override {
    selectionFormula = f;
    // Notes the syntax in force when the formula arrives, which the history alone could not tell:
    // after 1, 0, formula, 1 this holds 0. It is -1 when no syntax had been set.
    syntaxAtSelection = syntaxHistory.empty() ? -1 : syntaxHistory.back();
  }
  // Sections, groups and subreports end in designer errors, so code that needs them takes its
  // failure path with this double.
  SectionList& Sections() override {
    throw DesignerError(designer_errnum::kSectionNotFound, u"No sections in this double");
  }
  DesignerDatabase& Database() override { return database; }
  FormulaList& Formulas() override { return formulas; }
  SqlExpressionList& SqlExpressions() override { return expressions; }
  SortFieldList& SortFields() override { return sortFields; }
  void AddGroup(int, Field&, int, int) override {
    throw DesignerError(designer_errnum::kInvalidArgument, u"No groups in this double");
  }
  DesignerReport& OpenSubreport(const Text& name) override {
    throw DesignerError(designer_errnum::kNoSuchSubreport, u"No subreport " + name);
  }

  // Writes a plain-text summary of the report; fails like a real save when
  // the path cannot be written.
  void Save(const Text& path, int option) override {
    // Recorded before the file is opened, so a failed save still shows which option was used.
    world_.saveOptions.push_back(option);
    // An existing file of the same path is replaced, not extended.
    std::ofstream out(toUtf8(path), std::ios::binary | std::ios::trunc);
    if (!out) throw DesignerError(designer_errnum::kSaveFailed, u"Cannot write report file " + path);
    out << "title=" << toUtf8(title) << "\n";
    for (std::size_t i = 0; i < database.tables.Count(); ++i) {
      out << "table=" << toUtf8(database.tables.At(i).Name()) << "\n";
    }
    // The calls belong to the world, not to this report, so the file also lists attachments made
    // for earlier reports in the same world.
    for (const AttachCall& call : world_.attachCalls) {
      out << "source=" << toUtf8(call.dataSource) << " user=" << toUtf8(call.userId) << "\n";
    }
    // Closing flushes the buffer, and a write error may surface only then; hence the second check
    // before the path counts as saved.
    out.close();
    if (!out) throw DesignerError(designer_errnum::kSaveFailed, u"Cannot write report file " + path);
    world_.savedPaths.push_back(path);
  }

  std::vector<int> orientations;
  // Optional, so that a margin that was not set can be told from one set to 0.
  std::optional<std::int32_t> leftMargin, topMargin, rightMargin, bottomMargin;
  Text title;
  std::vector<int> syntaxHistory;
  Text selectionFormula;
  int syntaxAtSelection = -1;

 private:
  DesignerWorld& world_;

 public:
  DoubleDatabase database;
  DoubleFormulaList formulas;
  DoubleSqlExpressionList expressions;
  DoubleSortFieldList sortFields;
};

// The reports it makes share one world, so their records add up over a test, and the world must
// outlive them all.
class DoubleApplication : public DesignerApplication {
 public:
  explicit DoubleApplication(DesignerWorld& world) : world_(world) {}
  Generation DesignerGeneration() const override { return Generation::V11; }
  std::unique_ptr<DesignerReport> NewReport() override {
    if (world_.refuseNewReport)
      throw DesignerError(designer_errnum::kInvalidArgument, u"The designer refused a new report");
    return std::make_unique<DoubleReport>(world_);
  }
  // Fails for any path, even one that Save has just written: the saved text is meant for tests to
  // read, not for loading.
  std::unique_ptr<DesignerReport> OpenReport(const Text& path) override {
    throw DesignerError(designer_errnum::kFileNotFound, u"No report file " + path);
  }

 private:
  DesignerWorld& world_;
};

// The schema most tests use: Customers, Orders and "Order Details".
inline void AddSampleTables(DesignerWorld& world) {
  // Customers and Orders share CustomerID, which gives joins a common column, and Name, which
  // makes a lookup by bare column name ambiguous.
  world.AddTable(u"Customers", {u"CustomerID", u"CompanyName", u"Name", u"City"});
  world.AddTable(u"Orders", {u"OrderID", u"CustomerID", u"OrderDate", u"Amount", u"Quantity",
                             u"Price", u"Discount", u"Name"});
  // The blanks in the table name and in Unit Price bring brackets and safe names into play.
  world.AddTable(u"Order Details", {u"OrderID", u"ProductID", u"Unit Price", u"Quantity"});
  world.AddTable(u"Products", {u"ProductID", u"ProductName"});
}

}  // namespace velmora::reportdouble
