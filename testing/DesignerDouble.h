// The one test double of the designer interface, for the tests of report
// creation, field lookup, formula translation and the builder.
//
// A DesignerWorld holds what the data sources hold (a catalogue of tables,
// known data source names, optional required credentials) and records what
// the designer was asked to do (every table attachment and save). Reports
// keep every value set on them (unset values stay empty), their objects
// record the order of their setter calls, links, formulas, SQL expressions,
// sort fields and groups are recorded, and a saved report is a plain-text
// summary a test can read. Refusals follow the designer's rules for names,
// sizes, files, tables and logins, and tests can make the designer refuse
// more.
#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "designer/ReportDesigner.h"

namespace velmora::testing {

using namespace velmora::designer;

// Builds the exception without throwing it, so callers write `throw Refused(...)`. Its code is
// kInvalidArgument; refusals that need another code construct DesignerError themselves.
inline DesignerError Refused(const char* what) {
  return DesignerError(designer_errnum::kInvalidArgument, fromUtf8(what));
}

// ---------------------------------------------------------------- world

// One TableList::Add call as the data source received it.
struct AttachCall {
  // The password is kept here so a test can compare it, although the summary that Save writes
  // holds just the data source and the user ID.
  Text table, driver, dataSource, userId, password;
};

// Names and references are copied as text when the link is added, so an alias set on a table
// afterwards does not change a link already recorded.
struct LinkRecord {
  Text from, to, fromReference, toReference;
  int joinType, lookupType, partialMatch, indexInUse;
};

// The field is held by its reference text, not by pointer, so a record stays readable after the
// report's fields are gone. beforeGroup is empty for a plain Add, which keeps it distinct from a
// sort placed before group 0.
struct SortRecord {
  Text reference;
  int direction;
  std::optional<std::size_t> beforeGroup;  // AddBeforeGroup's group
};

// What the data sources hold and what the designer was asked to do.
struct DesignerWorld {
  // Tables of every data source: name and column names (text columns).
  std::vector<std::pair<Text, std::vector<Text>>> tables;
  // Known data source names; empty means every name is known.
  std::vector<Text> dataSources;
  // When set, attaching needs exactly this user ID and password.
  std::optional<std::pair<Text, Text>> requiredLogin;
  // NewReport fails while set.
  bool refuseNewReport = false;
  // Formulas whose text contains this are refused (when not empty).
  Text refuseFormulasContaining;

  // Calls are logged before any check runs, so refused attachments are in here too. The list
  // belongs to the world, so reports that share a world add to the same list.
  std::vector<AttachCall> attachCalls;
  // Record sources kept whole: the SELECT of each AddCommand, and the
  // columns every kept record source gives (none: AddCommand refuses).
  std::vector<Text> commandCalls;
  // Shared by every AddCommand: whatever the SELECT says, the resulting table gets these columns.
  // A test must fill this before it expects a record source to be kept.
  std::vector<Text> commandColumns;
  // A path is added after the file has been written and closed without error, whereas saveOptions
  // gets its entry at the start of Save. After one failed and one good save there are two options
  // and one path, so the two lists need not line up by index.
  std::vector<Text> savedPaths;
  std::vector<int> saveOptions;

  // Adds to the catalogue that attachments are looked up in; no report gets the table until
  // TableList::Add is called. Names are not checked for duplicates, and a lookup takes the first
  // match.
  void AddTable(const Text& name, std::vector<Text> columns) {
    tables.emplace_back(name, std::move(columns));
  }
};

// The schema most report-creation tests use: Customers, Orders, "Order
// Details" and Products.
inline void AddSampleTables(DesignerWorld& world) {
  world.AddTable(u"Customers", {u"CustomerID", u"CompanyName", u"Name", u"City"});
  // Shares CustomerID with Customers and OrderID with "Order Details", which gives links a field
  // on both sides. Name also occurs in Customers, so that bare column name is ambiguous when both
  // tables are attached.
  world.AddTable(u"Orders", {u"OrderID", u"CustomerID", u"OrderDate", u"Amount", u"Quantity",
                             u"Price", u"Discount", u"Name"});
  // The spaces in the table name and in "Unit Price" exercise names that are not plain
  // identifiers; the reference text here is {Order Details.Unit Price}.
  world.AddTable(u"Order Details", {u"OrderID", u"ProductID", u"Unit Price", u"Quantity"});
  world.AddTable(u"Products", {u"ProductID", u"ProductName"});
}

// ---------------------------------------------------------------- fields

class FakeTable;

// A column of a FakeTable. It keeps a reference back to its table, so the table must stay at the
// same address for as long as the field is used; FakeTableList ensures this by holding tables
// through unique_ptr.
class FakeDatabaseField : public DatabaseField {
 public:
  FakeDatabaseField(FakeTable& table, Text name, int valueType)
      : table_(table), name_(std::move(name)), valueType_(valueType) {}
  Text Name() const override { return name_; }
  Text ReferenceText() const override;
  int Kind() const override { return field_kind::kDatabase; }
  int ValueType() const override { return valueType_; }
  const DatabaseTable& Table() const override;

 private:
  FakeTable& table_;
  Text name_;
  int valueType_;
};

// A table: its location (the name it was attached by) and its alias.
class FakeTable : public DatabaseTable {
 public:
  explicit FakeTable(Text location) : location_(std::move(location)) {}
  Text Name() const override { return alias_.empty() ? location_ : alias_; }
  Text Location() const override { return location_; }
  void SetAlias(const Text& alias) override { alias_ = alias; }
  // The count is where an unreadable table fails, before a caller's loop reaches any column.
  // FieldAt does not look at the flag, so a field fetched by index can still be used while it is
  // set.
  std::size_t FieldCount() const override {
    if (unreadable) throw DesignerError(designer_errnum::kOdbcError, u"Columns cannot be read");
    return fields_.size();
  }
  DatabaseField& FieldAt(std::size_t i) override { return *fields_.at(i); }
  const DatabaseField& FieldAt(std::size_t i) const override { return *fields_.at(i); }
  FakeTable& Field(const Text& name, int valueType) {
    // The field is bound to this very object, which is why a table should be built in place, as
    // Put does, and not filled and then moved. Returning the table lets calls be chained, as in
    // AddTable("Orders").Field(...).Field(...).
    fields_.push_back(std::make_unique<FakeDatabaseField>(*this, name, valueType));
    return *this;
  }
  FakeTable& Field(const char* name, int valueType) { return Field(T(name), valueType); }

  // Reading the columns fails while set.
  bool unreadable = false;

 private:
  Text location_;
  Text alias_;
  std::vector<std::unique_ptr<FakeDatabaseField>> fields_;
};

// Built afresh on each call from the table's current name, so an alias takes effect at once:
// Amount of Orders reads {Orders.Amount}, and after SetAlias(u"O2") it reads {O2.Amount}. Defined
// outside the class because FakeTable is incomplete at that point.
inline Text FakeDatabaseField::ReferenceText() const {
  return u"{" + table_.Name() + u"." + name_ + u"}";
}
inline const DatabaseTable& FakeDatabaseField::Table() const { return table_; }

// Attaching follows the world: the data source must be known, the login
// right, the table in the catalogue and not yet attached.
class FakeTableList : public TableList {
 public:
  explicit FakeTableList(DesignerWorld& world) : world_(world) {}

  DatabaseTable& Add(const Text& tableName, const Text& driverName, const Text& dataSource,
                     const Text& userId, const Text& password) override {
    // Logged before the checks so a test can see failed attempts, for example a first login that
    // is refused and the retry that follows.
    world_.attachCalls.push_back({tableName, driverName, dataSource, userId, password});
    // The checks run in a fixed order: data source, login, already attached, catalogue. When
    // several things are wrong the first decides the error code, so an unknown table behind a
    // wrong login gives kLoginRefused and not kTableNotFound.
    if (!world_.dataSources.empty() && !Contains(world_.dataSources, dataSource)) {
      throw DesignerError(designer_errnum::kDataSourceNotFound,
                          u"Data source name not found: " + dataSource);
    }
    // User ID and password are compared exactly, unlike data source and table names, which ignore
    // case. With no required login, any credentials pass.
    if (world_.requiredLogin &&
        (userId != world_.requiredLogin->first || password != world_.requiredLogin->second)) {
      throw DesignerError(designer_errnum::kLoginRefused,
                          u"Login failed for data source " + dataSource);
    }
    // Compares with Name(), which is the alias once one is set. Orders can therefore be attached
    // twice if the first one is renamed in between: with alias O2 it no longer matches "Orders".
    // Without the alias the second call gives kPassOver.
    for (const auto& table : tables) {
      if (equalsIgnoreCase(table->Name(), tableName)) {
        throw DesignerError(designer_errnum::kPassOver, u"Table already attached: " + tableName);
      }
    }
    // Here world_.tables is the catalogue, while the member named tables holds what this report
    // has attached; Put grows the latter, so the loop's iterators stay valid.
    for (const auto& [name, columns] : world_.tables) {
      if (equalsIgnoreCase(name, tableName)) {
        // Uses the catalogue's spelling, not the caller's: attaching "orders" yields a table named
        // Orders, and its references start with {Orders.
        auto& table = Put(name);
        for (const Text& column : columns) table.Field(column, value_type::kString);
        return table;
      }
    }
    throw DesignerError(designer_errnum::kTableNotFound, u"Table not found: " + tableName);
  }
  DatabaseTable& AddCommand(const Text& name, const Text& accessSelect, const Text&, const Text&, const Text&,
                            const Text&) override {
    // The SELECT is logged even when the command is then refused. Unlike Add, this method checks
    // neither data source nor login, nor whether the name is already in use.
    world_.commandCalls.push_back(accessSelect);
    if (world_.commandColumns.empty()) {
      throw DesignerError(designer_errnum::kBadCommand, u"The record source cannot be kept: " + accessSelect);
    }
    auto& table = Put(name);
    for (const Text& column : world_.commandColumns) table.Field(column, value_type::kString);
    return table;
  }
  // Answers straight from the catalogue: nothing is attached, nothing is logged in attachCalls,
  // and the source and login arguments are ignored. A test that counts attachments is therefore
  // not disturbed by column lookups.
  std::vector<Text> ColumnNames(const Text& tableName, const Text&, const Text&, const Text&) override {
    for (const auto& [name, columns] : world_.tables)
      if (equalsIgnoreCase(name, tableName)) return columns;
    throw DesignerError(designer_errnum::kTableNotFound, u"Table not found: " + tableName);
  }
  std::size_t Count() const override { return tables.size(); }
  DatabaseTable& At(std::size_t i) override { return *tables.at(i); }

  // Same element as At(), but with the concrete type, so tests can reach `unreadable` and Field().
  FakeTable& Table(std::size_t i) { return *tables.at(i); }
  // A table attached without the world's rules (tests that set up a report).
  FakeTable& Put(const Text& name) {
    // The unique_ptr keeps the table's address fixed when the vector grows, so references returned
    // earlier, and the fields' references back to their table, stay valid.
    tables.push_back(std::make_unique<FakeTable>(name));
    return *tables.back();
  }

  std::vector<std::unique_ptr<FakeTable>> tables;

 private:
  static bool Contains(const std::vector<Text>& names, const Text& name) {
    for (const Text& n : names) {
      if (equalsIgnoreCase(n, name)) return true;
    }
    return false;
  }

  DesignerWorld& world_;
};

// Links are recorded; both ends must name a field of their table.
class FakeLinkList : public TableLinkList {
 public:
  void Add(DatabaseTable& from, DatabaseTable& to, const Text& fromRef, const Text& toRef,
           int joinType, int lookupType, int partialMatch, int indexInUse) override {
    // Both ends are checked before anything is stored, so a refused link leaves the list
    // unchanged. The check counts the columns, so a table marked unreadable fails here with
    // kOdbcError.
    Require(from, fromRef);
    Require(to, toRef);
    links.push_back({from.Name(), to.Name(), fromRef, toRef, joinType, lookupType, partialMatch,
                     indexInUse});
  }
  std::size_t Count() const override { return links.size(); }

  std::vector<LinkRecord> links;

 private:
  static void Require(const DatabaseTable& table, const Text& reference) {
    for (std::size_t i = 0; i < table.FieldCount(); ++i) {
      // An exact comparison of the whole reference, case and alias included. Once Orders has the
      // alias O2, {Orders.OrderID} is refused and {O2.OrderID} is accepted.
      if (table.FieldAt(i).ReferenceText() == reference) return;
    }
    throw DesignerError(designer_errnum::kFieldNotFound,
                        u"Field " + reference + u" is not in table " + table.Name());
  }
};

// Both lists are public members, so a test can read the recorded tables and links directly while
// the code under test goes through Tables() and Links().
class FakeDatabase : public DesignerDatabase {
 public:
  explicit FakeDatabase(DesignerWorld& world) : tables(world) {}
  TableList& Tables() override { return tables; }
  TableLinkList& Links() override { return links; }
  // Goes through Put, so no catalogue entry, data source or login is needed and no AttachCall is
  // logged. BuilderFixture uses it to set up Orders on a report whose world is empty.
  FakeTable& AddTable(const char* name) { return tables.Put(T(name)); }
  FakeTableList tables;
  FakeLinkList links;
};

// Its reference takes the form {@name}, against {table.column} for a database field and {%name}
// for an SQL expression. The value type is reported as a string whatever the formula text
// computes.
class FakeFormulaField : public FormulaField {
 public:
  FakeFormulaField(Text name, Text text) : name_(std::move(name)), text_(std::move(text)) {}
  Text Name() const override { return name_; }
  Text ReferenceText() const override { return u"{@" + name_ + u"}"; }
  int Kind() const override { return field_kind::kFormula; }
  int ValueType() const override { return value_type::kString; }
  Text FormulaText() const override { return text_; }

 private:
  Text name_, text_;
};

// Names are unique (ignoring case); a formula is refused while `refuse` is
// set or when its text contains the world's refuseFormulasContaining.
class FakeFormulaList : public FormulaList {
 public:
  explicit FakeFormulaList(DesignerWorld& world) : world_(world) {}
  // The duplicate test comes first, so a name already taken gives kDuplicateName even while
  // `refuse` is set. Whichever check fails, nothing is added and the name stays free for another
  // attempt.
  FormulaField& Add(const Text& name, const Text& text) override {
    for (const auto& f : formulas) {
      if (equalsIgnoreCase(f->Name(), name))
        throw DesignerError(designer_errnum::kDuplicateName, u"Duplicate formula " + name);
    }
    if (refuse) throw DesignerError(designer_errnum::kInvalidArgument, u"The formula is refused");
    // The empty text must be ruled out first, because find() with an empty string matches every
    // text and would refuse all formulas. The match is case-sensitive.
    if (!world_.refuseFormulasContaining.empty() &&
        text.find(world_.refuseFormulasContaining) != Text::npos) {
      throw DesignerError(designer_errnum::kInvalidArgument, u"Formula refused: " + text);
    }
    formulas.push_back(std::make_unique<FakeFormulaField>(name, text));
    return *formulas.back();
  }
  std::size_t Count() const override { return formulas.size(); }
  FormulaField& At(std::size_t i) override { return *formulas.at(i); }
  bool refuse = false;
  std::vector<std::unique_ptr<FakeFormulaField>> formulas;

 private:
  DesignerWorld& world_;
};

class FakeSqlExpression : public SqlExpressionField {
 public:
  FakeSqlExpression(Text name, Text text) : name_(std::move(name)), text_(std::move(text)) {}
  Text Name() const override { return name_; }
  Text ReferenceText() const override { return u"{%" + name_ + u"}"; }
  int Kind() const override { return field_kind::kSqlExpression; }
  int ValueType() const override { return value_type::kString; }
  Text ExpressionText() const override { return text_; }

 private:
  Text name_, text_;
};

class FakeSqlExpressionList : public SqlExpressionList {
 public:
  // Names are unique within this list, ignoring case; formulas are checked in their own list, so a
  // formula and an SQL expression may share a name. The text is not examined, so a duplicate name
  // is the sole ground for refusal.
  SqlExpressionField& Add(const Text& name, const Text& text) override {
    for (const auto& e : expressions) {
      if (equalsIgnoreCase(e->Name(), name))
        throw DesignerError(designer_errnum::kDuplicateName, u"Duplicate expression " + name);
    }
    expressions.push_back(std::make_unique<FakeSqlExpression>(name, text));
    return *expressions.back();
  }
  std::size_t Count() const override { return expressions.size(); }
  SqlExpressionField& At(std::size_t i) override { return *expressions.at(i); }
  std::vector<std::unique_ptr<FakeSqlExpression>> expressions;
};

// Plain sorts and sorts tied to a group go into one vector, which preserves the order in which
// they were added across both kinds.
class FakeSortFieldList : public SortFieldList {
 public:
  void Add(Field& field, int direction) override { sorts.push_back({field.ReferenceText(), direction, std::nullopt}); }
  void AddBeforeGroup(Field& field, int direction, std::size_t group) override {
    sorts.push_back({field.ReferenceText(), direction, group});
  }
  std::size_t Count() const override { return sorts.size(); }
  std::vector<SortRecord> sorts;
};

// ---------------------------------------------------------------- objects

template <class Base>
class FakeObject : public Base {
 public:
  Text Name() const override { return name; }
  // An empty name is refused before anything is stored, so neither the name nor the call log
  // changes. Uniqueness is not checked.
  void SetName(const Text& v) override {
    if (v.empty()) throw Refused("empty name");
    name = v;
    calls.push_back("Name");
  }
  std::int32_t Left() const override { return left; }
  std::int32_t Top() const override { return top; }
  std::int32_t Width() const override { return width; }
  std::int32_t Height() const override { return height; }
  // In these setters the comma joins storing the value and logging the call. Position and size
  // have plain defaults of 0, so the log, not the value, shows whether a setter ran. Negative
  // positions are accepted; negative sizes are not.
  void SetLeft(std::int32_t v) override { left = v, calls.push_back("Left"); }
  void SetTop(std::int32_t v) override { top = v, calls.push_back("Top"); }
  void SetWidth(std::int32_t v) override {
    // Checked before the assignment, so a refused width keeps the old value and leaves no entry in
    // `calls`. Zero is accepted.
    if (v < 0) throw Refused("negative width");
    width = v, calls.push_back("Width");
  }
  void SetHeight(std::int32_t v) override {
    if (v < 0) throw Refused("negative height");
    height = v, calls.push_back("Height");
  }
  void SetSuppress(bool v) override { suppress = v, calls.push_back("Suppress"); }
  // Gives false both when nothing was set and when false was set; a test that must tell the two
  // apart reads the optional `suppress` itself.
  bool Suppress() const override { return suppress.value_or(false); }
  void SetLeftLineStyle(int s) override { sides[0] = s, calls.push_back("LeftLineStyle"); }
  void SetRightLineStyle(int s) override { sides[1] = s, calls.push_back("RightLineStyle"); }
  void SetTopLineStyle(int s) override { sides[2] = s, calls.push_back("TopLineStyle"); }
  void SetBottomLineStyle(int s) override { sides[3] = s, calls.push_back("BottomLineStyle"); }
  void SetHasDropShadow(bool v) override { dropShadow = v, calls.push_back("DropShadow"); }
  void SetBackColor(std::int32_t c) override { backColor = c, calls.push_back("BackColor"); }
  void SetBorderColor(std::int32_t c) override { borderColor = c, calls.push_back("BorderColor"); }

  // Every new object starts with this same name, so a lookup by name is meaningful only after
  // SetName has been called.
  Text name = u"Designer1";
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  std::optional<bool> suppress, dropShadow;
  std::array<std::optional<int>, 4> sides;  // left, right, top, bottom
  std::optional<std::int32_t> backColor, borderColor;
  // Holds setter calls in order. Creating an object through a section writes left and top
  // directly, so the log starts empty and shows just what was done to the object afterwards.
  std::vector<std::string> calls;
};

// Adds what field and text objects have in common. `calls` is written as this->calls because the
// base depends on the template parameter, and an unqualified name would not be looked up there.
template <class Base>
class FakeTextBearing : public FakeObject<Base> {
 public:
  void SetTextColor(std::int32_t c) override { textColor = c, this->calls.push_back("TextColor"); }
  DesignerFont Font() const override { return font; }
  void SetFont(const DesignerFont& f) override { font = f, this->calls.push_back("Font"); }
  void SetHorAlignment(int a) override { alignment = a, this->calls.push_back("Alignment"); }
  void SetTextSetting(std::string_view key, std::int32_t v) override {
    // The key is copied into a std::string because a string_view does not own its characters. It
    // also goes into the log, so setting key K adds "TextSetting K"; a second call for the key
    // overwrites the value but adds another log entry.
    textSettings[std::string(key)] = v, this->calls.push_back("TextSetting " + std::string(key));
  }
  std::optional<std::int32_t> textColor;
  std::optional<int> alignment;
  void SetTextStringSetting(std::string_view key, const Text& v) override {
    textStringSettings[std::string(key)] = v, this->calls.push_back("TextStringSetting " + std::string(key));
  }
  std::map<std::string, std::int32_t> textSettings;
  std::map<std::string, Text> textStringSettings;
  DesignerFont font;
};

class FakeFieldObject : public FakeTextBearing<FieldObject> {
 public:
  explicit FakeFieldObject(Field& f) : field(f) {}
  Field& ShownField() override { return field; }
  // A reference to a field owned by one of the report's lists, so that field must outlive this
  // object.
  Field& field;
};

class FakeTextObject : public FakeTextBearing<TextObject> {
 public:
  explicit FakeTextObject(Text t) : text(std::move(t)) {}
  Text TextValue() const override { return text; }
  Text text;
};

// Shared by lines and boxes. `right` and `bottom` are filled by the section that creates the
// object and are not derived from left, top, width or height, so a later SetWidth or SetLeft does
// not move them.
template <class Base>
class FakeLineLike : public FakeObject<Base> {
 public:
  void SetLineColor(std::int32_t c) override { lineColor = c, this->calls.push_back("LineColor"); }
  void SetLineStyle(int s) override { lineStyle = s, this->calls.push_back("LineStyle"); }
  void SetLineThickness(std::int32_t t) override {
    if (t < 0) throw Refused("negative thickness");
    thickness = t, this->calls.push_back("Thickness");
  }
  std::int32_t right = 0, bottom = 0;
  std::optional<std::int32_t> lineColor, thickness;
  std::optional<int> lineStyle;
};

class FakeLineObject : public FakeLineLike<LineObject> {};

class FakeBoxObject : public FakeLineLike<BoxObject> {
 public:
  void SetFillColor(std::int32_t c) override { fillColor = c, calls.push_back("FillColor"); }
  std::optional<std::int32_t> fillColor;
};

class FakePictureObject : public FakeObject<PictureObject> {
 public:
  void SetXScaling(double f) override { xScaling = f, calls.push_back("XScaling"); }
  void SetYScaling(double f) override { yScaling = f, calls.push_back("YScaling"); }
  void SetLeftCropping(std::int32_t t) override { crop[0] = t, calls.push_back("LeftCropping"); }
  void SetRightCropping(std::int32_t t) override { crop[1] = t, calls.push_back("RightCropping"); }
  void SetTopCropping(std::int32_t t) override { crop[2] = t, calls.push_back("TopCropping"); }
  void SetBottomCropping(std::int32_t t) override {
    crop[3] = t, calls.push_back("BottomCropping");
  }
  Text file;
  std::optional<double> xScaling, yScaling;
  std::array<std::optional<std::int32_t>, 4> crop;  // left, right, top, bottom
};

class FakeReport;
class FakeSubreportObject;

// Links are recorded by reference text; the subreport field must be a field
// of the object's own embedded report.
class FakeSubreportLinks : public SubreportLinkList {
 public:
  // Stores the reference without using the object, which matters because this runs while the
  // owning FakeSubreportObject is still being constructed.
  explicit FakeSubreportLinks(const FakeSubreportObject& object) : object_(object) {}
  void Add(DatabaseField& main, const DatabaseField& sub) override;
  std::size_t Count() const override { return links.size(); }
  std::vector<std::pair<Text, Text>> links;

 private:
  const FakeSubreportObject& object_;
};

// The embedded report is the one the owning report's "subreports" holds
// under the object's subreport name (none when it holds none).
class FakeSubreportObject : public FakeObject<SubreportObject> {
 public:
  Text SubreportName() const override { return subreportName; }
  void SetCanGrow(bool v) override { canGrow = v, calls.push_back("CanGrow"); }
  SubreportLinkList& Links() override { return links; }
  std::size_t EmbeddedTableCount() const override;
  const DatabaseTable& EmbeddedTableAt(std::size_t index) const override;
  Text file, subreportName;
  std::optional<bool> canGrow;
  // Not owned: it points at a report in the owner's `subreports` map, so that entry must stay in
  // place while the object is used. Null means no embedded report was found, and the object then
  // reports zero tables.
  FakeReport* embedded = nullptr;
  // Bound to this object's address, so the object has to stay where it was created; the section
  // holds it through a unique_ptr.
  FakeSubreportLinks links{*this};
};

inline void FakeSubreportLinks::Add(DatabaseField& main, const DatabaseField& sub) {
  bool own = false;
  // Ownership is decided by the table's address, not its name, so a field of the main report's
  // Orders is refused even if the subreport has an Orders table too. Without an embedded report
  // the loop does not run and every link is refused.
  for (std::size_t i = 0; i < object_.EmbeddedTableCount(); ++i)
    own = own || &object_.EmbeddedTableAt(i) == &sub.Table();
  if (!own) throw DesignerError(designer_errnum::kInvalidArgument, u"Not a field of the subreport");
  links.emplace_back(main.ReferenceText(), sub.ReferenceText());
}

// ---------------------------------------------------------------- sections

class FakeSection : public DesignerSection {
 public:
  explicit FakeSection(Text n) : name(std::move(n)) {}
  Text Name() const override { return name; }
  // Section setters keep the last value but no call order, unlike those of the objects. The
  // optionals still tell a value set to 0 or false from one that was not set.
  void SetHeight(std::int32_t v) override {
    if (v < 0) throw Refused("negative height");
    height = v;
  }
  void SetBackColor(std::int32_t c) override { backColor = c; }
  void SetSuppress(bool v) override { suppress = v; }
  void SetNewPageBefore(bool v) override { newPageBefore = v; }
  void SetNewPageAfter(bool v) override { newPageAfter = v; }
  void SetKeepTogether(bool v) override { keepTogether = v; }
  void SetSectionSetting(std::string_view key, std::int32_t v) override { sectionSettings[std::string(key)] = v; }
  void AddPageBreak(std::int32_t top) override {
    if (top < 0) throw Refused("negative page break");
    pageBreaks.push_back(top);
  }

  FieldObject& AddFieldObject(Field& field, std::int32_t left, std::int32_t top) override {
    return place(std::make_unique<FakeFieldObject>(field), left, top);
  }
  TextObject& AddTextObject(const Text& text, std::int32_t left, std::int32_t top) override {
    return place(std::make_unique<FakeTextObject>(text), left, top);
  }
  SubreportObject& AddSubreportObject(const Text& file, std::int32_t left,
                                      std::int32_t top) override;
  LineObject& AddLineObject(std::int32_t l, std::int32_t t, std::int32_t r,
                            std::int32_t b) override {
    // Corners may come in any order here, so a line can run up or to the left; AddBoxObject
    // refuses that. Width and height stay 0, because the end point is kept in `right` and
    // `bottom`.
    auto object = std::make_unique<FakeLineObject>();
    object->right = r, object->bottom = b;
    return place(std::move(object), l, t);
  }
  BoxObject& AddBoxObject(std::int32_t l, std::int32_t t, std::int32_t r,
                          std::int32_t b) override {
    // Equal corners are allowed: l = 100 with r = 100 gives a box of no width, while r = 99 is
    // refused.
    if (r < l || b < t) throw Refused("box corners out of order");
    auto object = std::make_unique<FakeBoxObject>();
    object->right = r, object->bottom = b;
    return place(std::move(object), l, t);
  }
  PictureObject& AddPictureObject(const Text& file, std::int32_t left,
                                  std::int32_t top) override {
    // Looks at the real file system, so a test must create the picture file first; a folder of
    // that name does not count. The content is not read.
    if (!std::filesystem::is_regular_file(std::filesystem::path(toUtf8(file)))) {
      throw DesignerError(designer_errnum::kFileNotFound, u"File not found: " + file);
    }
    auto object = std::make_unique<FakePictureObject>();
    object->file = file;
    return place(std::move(object), left, top);
  }
  std::size_t ObjectCount() const override { return objects.size(); }
  ReportObject& ObjectAt(std::size_t i) override { return *objects.at(i); }

  template <class T>
  T& Object(std::size_t i) {
    // The cast to a reference throws std::bad_cast if the object is of another type, and at()
    // throws std::out_of_range for a bad index, so a wrong expectation fails the test instead of
    // yielding a null pointer.
    return dynamic_cast<T&>(*objects.at(i));
  }

  Text name;
  std::optional<std::int32_t> height, backColor;
  std::optional<bool> suppress, newPageBefore, newPageAfter, keepTogether;
  std::map<std::string, std::int32_t> sectionSettings;
  std::vector<std::int32_t> pageBreaks;
  std::vector<std::unique_ptr<ReportObject>> objects;
  FakeReport* owner = nullptr;  // set by FakeReport::AddSection

 private:
  template <class T>
  T& place(std::unique_ptr<T> object, std::int32_t left, std::int32_t top) {
    object->left = left;
    object->top = top;
    // Taken before the move, since `object` is empty afterwards. The reference stays valid because
    // the vector moves just the pointers when it grows.
    T& ref = *object;
    objects.push_back(std::move(object));
    return ref;
  }
};

// Item() and Find() record the names asked for; Item() throws for an
// unknown name, Find() returns nullptr.
class FakeSectionList : public SectionList {
 public:
  DesignerSection& Item(const Text& n) override {
    // Recorded before the lookup, so names that turn out to be unknown are in the list as well.
    // Item and Find keep separate lists, which shows whether a section was demanded or merely
    // probed.
    itemRequests.push_back(n);
    if (auto* s = Lookup(n)) return *s;
    throw DesignerError(designer_errnum::kSectionNotFound, u"Section not found: " + n);
  }
  DesignerSection* Find(const Text& n) override {
    findRequests.push_back(n);
    return Lookup(n);
  }
  std::size_t Count() const override { return sections.size(); }
  DesignerSection& At(std::size_t i) override { return *sections.at(i); }
  std::vector<std::unique_ptr<FakeSection>> sections;
  std::vector<Text> itemRequests, findRequests;

 private:
  // Ignores case and returns the first match. It records nothing; the public methods do that.
  FakeSection* Lookup(const Text& n) {
    for (auto& s : sections)
      if (equalsIgnoreCase(s->name, n)) return s.get();
    return nullptr;
  }
};

// ---------------------------------------------------------------- report

// A report with the standard sections (RH, PH, D, PF, RF). Made by a
// FakeApplication it shares the application's world; made directly it has a
// world of its own (an empty catalogue).
class FakeReport : public DesignerReport {
 public:
  // The defaulted comparison lets a test compare a recorded group, or the whole `groups` vector,
  // with expected values in one step.
  struct Group {
    int level;
    Text field;  // reference text
    int condition;
    int direction;
    bool operator==(const Group&) const = default;
  };

  FakeReport() : FakeReport(std::make_unique<DesignerWorld>()) {}
  // The report and its table and formula lists refer to this world without owning it, so it must
  // outlive the report. The sections are added in the body, when sectionList has been constructed.
  explicit FakeReport(DesignerWorld& world) : world_(world), database(world), formulas(world) {
    for (const char* n : {"RH", "PH", "D", "PF", "RF"}) AddSection(n);
  }

  FakeSection& AddSection(const char* n) {
    sectionList.sections.push_back(std::make_unique<FakeSection>(T(n)));
    // The back pointer lets a section find the report's `subreports` when a subreport object is
    // added. It is the report's own address, so the report must not be relocated.
    sectionList.sections.back()->owner = this;
    return *sectionList.sections.back();
  }
  // The section of short name n (not recorded as a request).
  FakeSection& Section(const char* n) {
    for (auto& s : sectionList.sections)
      if (equalsIgnoreCase(s->name, T(n))) return *s;
    throw DesignerError(designer_errnum::kSectionNotFound, u"Section not found: " + T(n));
  }

  void SetPaperOrientation(int o) override { orientations.push_back(o); }
  void SetReportSetting(std::string_view key, std::int32_t v) override { reportSettings[std::string(key)] = v; }
  std::map<std::string, std::int32_t> reportSettings;
  void SetPaperSize(std::int32_t w, std::int32_t h) override { paperSize = {w, h}; }
  void SetLeftMargin(std::int32_t v) override { leftMargin = v; }
  void SetTopMargin(std::int32_t v) override { topMargin = v; }
  void SetRightMargin(std::int32_t v) override { rightMargin = v; }
  void SetBottomMargin(std::int32_t v) override { bottomMargin = v; }
  void SetReportTitle(const Text& t) override { title = t; }
  Text ReportTitle() const override { return title; }
  void SetFormulaSyntax(int s) override { syntaxHistory.push_back(s); }
  void SetRecordSelectionFormula(const Text& f) override {
    selectionFormula = f;
    // Captures the syntax in force at this moment, since it may be switched again later. After
    // SetFormulaSyntax(1), this call and SetFormulaSyntax(0), syntaxAtSelection is 1 while the
    // history holds 1, 0. It is -1 if no syntax had been set.
    syntaxAtSelection = syntaxHistory.empty() ? -1 : syntaxHistory.back();
  }
  void AddParameter(const Text& name, const Text& type) override { parameters.push_back({name, type}); }
  SectionList& Sections() override { return sectionList; }
  DesignerDatabase& Database() override { return database; }
  FormulaList& Formulas() override { return formulas; }
  SqlExpressionList& SqlExpressions() override { return expressions; }
  SortFieldList& SortFields() override { return sortFields; }
  void AddGroup(int level, Field& field, int condition, int direction) override {
    // Checked first, so a refused group is not recorded. Levels are stored as given, without
    // checking their order or uniqueness.
    if (refuseGroups) throw DesignerError(designer_errnum::kInvalidArgument, u"Group refused");
    groups.push_back(Group{level, field.ReferenceText(), condition, direction});
  }
  DesignerReport& OpenSubreport(const Text& name) override {
    // The map compares names exactly, so unlike sections and tables a subreport is not found under
    // a different case.
    auto it = subreports.find(name);
    if (it == subreports.end())
      throw DesignerError(designer_errnum::kNoSuchSubreport, u"No subreport " + name);
    return *it->second;
  }

  // Writes a plain-text summary of the report (title, tables, the data
  // source and user of each attachment); fails like a real save when the
  // path cannot be written.
  void Save(const Text& path, int option) override {
    world_.saveOptions.push_back(option);
    std::ofstream out(toUtf8(path), std::ios::binary | std::ios::trunc);
    if (!out) throw DesignerError(designer_errnum::kSaveFailed, u"Cannot write report file " + path);
    out << "title=" << toUtf8(title) << "\n";
    for (std::size_t i = 0; i < database.tables.Count(); ++i) {
      out << "table=" << toUtf8(database.tables.At(i).Name()) << "\n";
    }
    // The calls come from the world, so the summary also lists refused attempts and the
    // attachments of other reports sharing that world, whereas the table lines above cover this
    // report alone.
    for (const AttachCall& call : world_.attachCalls) {
      out << "source=" << toUtf8(call.dataSource) << " user=" << toUtf8(call.userId) << "\n";
    }
    // Closing flushes the buffered text, so a write that fails at that point shows in the stream
    // state tested next. Without it the failure would surface in the destructor, after the path
    // had been recorded as saved.
    out.close();
    if (!out) throw DesignerError(designer_errnum::kSaveFailed, u"Cannot write report file " + path);
    world_.savedPaths.push_back(path);
  }

 private:
  // The delegated constructor binds its references to *own first, and the pointer is moved
  // afterwards. Moving a unique_ptr leaves the world at its address, so those references stay
  // valid.
  explicit FakeReport(std::unique_ptr<DesignerWorld> own) : FakeReport(*own) {
    ownWorld_ = std::move(own);
  }
  // Declared ahead of the lists that refer to the world, so it is destroyed after them. Null when
  // the world was passed in from outside.
  std::unique_ptr<DesignerWorld> ownWorld_;
  DesignerWorld& world_;

 public:
  Text title;
  std::vector<int> orientations;
  std::pair<std::int32_t, std::int32_t> paperSize{0, 0};
  std::optional<std::int32_t> leftMargin, topMargin, rightMargin, bottomMargin;
  std::vector<int> syntaxHistory;
  Text selectionFormula;
  int syntaxAtSelection = -1;
  std::vector<std::pair<Text, Text>> parameters;  // name, type, as added
  FakeSectionList sectionList;
  FakeDatabase database;
  FakeFormulaList formulas;
  FakeSqlExpressionList expressions;
  FakeSortFieldList sortFields;
  bool refuseGroups = false;
  std::vector<Group> groups;
  // Filled by the tests, keyed by the subreport's name. An entry must be there before
  // AddSubreportObject runs, because the object looks up its embedded report once, on creation.
  std::map<Text, std::unique_ptr<FakeReport>> subreports;
};

inline SubreportObject& FakeSection::AddSubreportObject(const Text& file, std::int32_t left,
                                                        std::int32_t top) {
  const std::filesystem::path path(toUtf8(file));
  if (!std::filesystem::is_regular_file(path)) {
    throw DesignerError(designer_errnum::kFileNotFound, u"File not found: " + file);
  }
  auto object = std::make_unique<FakeSubreportObject>();
  object->file = file;
  // The name is the file name without folder and last extension: "out/subOrders.rpt" gives
  // subOrders. That is the key looked up in `subreports`.
  object->subreportName = fromUtf8(path.stem().string());
  // A section made on its own has no owner; its subreport object is still created, with no
  // embedded report. The same holds when the owner has no entry of that name.
  if (owner != nullptr) {
    auto it = owner->subreports.find(object->subreportName);
    if (it != owner->subreports.end()) object->embedded = it->second.get();
  }
  return place(std::move(object), left, top);
}

inline std::size_t FakeSubreportObject::EmbeddedTableCount() const {
  return embedded != nullptr ? embedded->database.tables.Count() : 0;
}

inline const DatabaseTable& FakeSubreportObject::EmbeddedTableAt(std::size_t index) const {
  // Also covers the missing embedded report: the count is then 0, so every index is refused before
  // the pointer is used.
  if (index >= EmbeddedTableCount()) throw Refused("embedded table index out of range");
  return *embedded->database.tables.tables.at(index);
}

// The application: new reports share its world (a world of its own when
// none is given); no report file opens.
class FakeApplication : public DesignerApplication {
 public:
  // world_ is initialised from ownWorld_, which works because members are initialised in
  // declaration order and ownWorld_ is declared first.
  FakeApplication() : ownWorld_(std::make_unique<DesignerWorld>()), world_(*ownWorld_) {}
  explicit FakeApplication(DesignerWorld& world) : world_(world) {}
  Generation DesignerGeneration() const override { return Generation::V11; }
  std::unique_ptr<DesignerReport> NewReport() override {
    if (world_.refuseNewReport)
      throw DesignerError(designer_errnum::kInvalidArgument, u"The designer refused a new report");
    // The new report keeps a reference to this world, so the application, or the caller's world if
    // one was given, must outlive it. What the report attaches and saves can be read from that
    // world even after the report is destroyed.
    return std::make_unique<FakeReport>(world_);
  }
  std::unique_ptr<DesignerReport> OpenReport(const Text& path) override {
    throw DesignerError(designer_errnum::kFileNotFound, u"No report file " + path);
  }

 private:
  std::unique_ptr<DesignerWorld> ownWorld_;
  DesignerWorld& world_;
};

}  // namespace velmora::testing
