// A recording test double of the designer interface: objects keep every
// value set on them (unset values stay empty) and each object records the
// order of its setter calls. Refusals follow the designer's rules for names,
// sizes and files, and tests can make the designer refuse more.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/ReportDesigner.h"

namespace velmora::testing {

using namespace velmora::designer;

inline DesignerError Refused(const char* what) {
  return DesignerError(designer_errnum::kInvalidArgument, fromUtf8(what));
}

// ---------------------------------------------------------------- fields

class FakeTable;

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

class FakeTable : public DatabaseTable {
 public:
  explicit FakeTable(Text name) : name_(std::move(name)) {}
  Text Name() const override { return name_; }
  Text Location() const override { return name_; }
  void SetAlias(const Text& alias) override { name_ = alias; }
  std::size_t FieldCount() const override { return fields_.size(); }
  DatabaseField& FieldAt(std::size_t i) override { return *fields_.at(i); }
  const DatabaseField& FieldAt(std::size_t i) const override { return *fields_.at(i); }
  FakeTable& Field(const char* name, int valueType) {
    fields_.push_back(std::make_unique<FakeDatabaseField>(*this, T(name), valueType));
    return *this;
  }

 private:
  Text name_;
  std::vector<std::unique_ptr<FakeDatabaseField>> fields_;
};

inline Text FakeDatabaseField::ReferenceText() const {
  return u"{" + table_.Name() + u"." + name_ + u"}";
}
inline const DatabaseTable& FakeDatabaseField::Table() const { return table_; }

class FakeTableList : public TableList {
 public:
  DatabaseTable& Add(const Text& name, const Text&, const Text&, const Text&,
                     const Text&) override {
    tables.push_back(std::make_unique<FakeTable>(name));
    return *tables.back();
  }
  std::size_t Count() const override { return tables.size(); }
  DatabaseTable& At(std::size_t i) override { return *tables.at(i); }
  std::vector<std::unique_ptr<FakeTable>> tables;
};

class FakeLinkList : public TableLinkList {
 public:
  void Add(DatabaseTable&, DatabaseTable&, const Text&, const Text&, int, int, int,
           int) override {
    ++count;
  }
  std::size_t Count() const override { return count; }
  std::size_t count = 0;
};

class FakeDatabase : public DesignerDatabase {
 public:
  TableList& Tables() override { return tables; }
  TableLinkList& Links() override { return links; }
  FakeTable& AddTable(const char* name) {
    tables.tables.push_back(std::make_unique<FakeTable>(T(name)));
    return *tables.tables.back();
  }
  FakeTableList tables;
  FakeLinkList links;
};

class FakeFormulaField : public FormulaField {
 public:
  FakeFormulaField(Text name, Text text) : name_(std::move(name)), text_(std::move(text)) {}
  Text Name() const override { return name_; }
  Text ReferenceText() const override { return u"{@" + name_ + u"}"; }
  int Kind() const override { return field_kind::kFormula; }
  int ValueType() const override { return value_type::kNumber; }
  Text FormulaText() const override { return text_; }

 private:
  Text name_, text_;
};

class FakeFormulaList : public FormulaList {
 public:
  FormulaField& Add(const Text& name, const Text& text) override {
    if (refuse) throw DesignerError(designer_errnum::kInvalidArgument, u"The formula is refused");
    formulas.push_back(std::make_unique<FakeFormulaField>(name, text));
    return *formulas.back();
  }
  std::size_t Count() const override { return formulas.size(); }
  FormulaField& At(std::size_t i) override { return *formulas.at(i); }
  bool refuse = false;
  std::vector<std::unique_ptr<FakeFormulaField>> formulas;
};

class FakeSqlExpressionList : public SqlExpressionList {
 public:
  SqlExpressionField& Add(const Text&, const Text&) override { throw Refused("no expressions"); }
  std::size_t Count() const override { return 0; }
  SqlExpressionField& At(std::size_t) override { throw Refused("no expressions"); }
};

class FakeSortFieldList : public SortFieldList {
 public:
  void Add(Field&, int) override { ++count; }
  std::size_t Count() const override { return count; }
  std::size_t count = 0;
};

// ---------------------------------------------------------------- objects

template <class Base>
class FakeObject : public Base {
 public:
  Text Name() const override { return name; }
  void SetName(const Text& v) override {
    if (v.empty()) throw Refused("empty name");
    name = v;
    calls.push_back("Name");
  }
  std::int32_t Left() const override { return left; }
  std::int32_t Top() const override { return top; }
  std::int32_t Width() const override { return width; }
  std::int32_t Height() const override { return height; }
  void SetLeft(std::int32_t v) override { left = v, calls.push_back("Left"); }
  void SetTop(std::int32_t v) override { top = v, calls.push_back("Top"); }
  void SetWidth(std::int32_t v) override {
    if (v < 0) throw Refused("negative width");
    width = v, calls.push_back("Width");
  }
  void SetHeight(std::int32_t v) override {
    if (v < 0) throw Refused("negative height");
    height = v, calls.push_back("Height");
  }
  void SetSuppress(bool v) override { suppress = v, calls.push_back("Suppress"); }
  bool Suppress() const override { return suppress.value_or(false); }
  void SetLeftLineStyle(int s) override { sides[0] = s, calls.push_back("LeftLineStyle"); }
  void SetRightLineStyle(int s) override { sides[1] = s, calls.push_back("RightLineStyle"); }
  void SetTopLineStyle(int s) override { sides[2] = s, calls.push_back("TopLineStyle"); }
  void SetBottomLineStyle(int s) override { sides[3] = s, calls.push_back("BottomLineStyle"); }
  void SetHasDropShadow(bool v) override { dropShadow = v, calls.push_back("DropShadow"); }
  void SetBackColor(std::int32_t c) override { backColor = c, calls.push_back("BackColor"); }
  void SetBorderColor(std::int32_t c) override { borderColor = c, calls.push_back("BorderColor"); }

  Text name = u"Designer1";
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  std::optional<bool> suppress, dropShadow;
  std::array<std::optional<int>, 4> sides;  // left, right, top, bottom
  std::optional<std::int32_t> backColor, borderColor;
  std::vector<std::string> calls;
};

template <class Base>
class FakeTextBearing : public FakeObject<Base> {
 public:
  void SetTextColor(std::int32_t c) override { textColor = c, this->calls.push_back("TextColor"); }
  DesignerFont Font() const override { return font; }
  void SetFont(const DesignerFont& f) override { font = f, this->calls.push_back("Font"); }
  void SetHorAlignment(int a) override { alignment = a, this->calls.push_back("Alignment"); }
  std::optional<std::int32_t> textColor;
  std::optional<int> alignment;
  DesignerFont font;
};

class FakeFieldObject : public FakeTextBearing<FieldObject> {
 public:
  explicit FakeFieldObject(Field& f) : field(f) {}
  Field& ShownField() override { return field; }
  Field& field;
};

class FakeTextObject : public FakeTextBearing<TextObject> {
 public:
  explicit FakeTextObject(Text t) : text(std::move(t)) {}
  Text TextValue() const override { return text; }
  Text text;
};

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

class FakeSubreportLinks : public SubreportLinkList {
 public:
  void Add(DatabaseField& main, DatabaseField& sub) override {
    links.emplace_back(main.ReferenceText(), sub.ReferenceText());
  }
  std::size_t Count() const override { return links.size(); }
  std::vector<std::pair<Text, Text>> links;
};

class FakeSubreportObject : public FakeObject<SubreportObject> {
 public:
  Text SubreportName() const override { return subreportName; }
  void SetCanGrow(bool v) override { canGrow = v, calls.push_back("CanGrow"); }
  SubreportLinkList& Links() override { return links; }
  Text file, subreportName;
  std::optional<bool> canGrow;
  FakeSubreportLinks links;
};

// ---------------------------------------------------------------- sections

class FakeSection : public DesignerSection {
 public:
  explicit FakeSection(Text n) : name(std::move(n)) {}
  Text Name() const override { return name; }
  void SetHeight(std::int32_t v) override {
    if (v < 0) throw Refused("negative height");
    height = v;
  }
  void SetBackColor(std::int32_t c) override { backColor = c; }
  void SetSuppress(bool v) override { suppress = v; }
  void SetNewPageBefore(bool v) override { newPageBefore = v; }
  void SetNewPageAfter(bool v) override { newPageAfter = v; }
  void SetKeepTogether(bool v) override { keepTogether = v; }

  FieldObject& AddFieldObject(Field& field, std::int32_t left, std::int32_t top) override {
    return place(std::make_unique<FakeFieldObject>(field), left, top);
  }
  TextObject& AddTextObject(const Text& text, std::int32_t left, std::int32_t top) override {
    return place(std::make_unique<FakeTextObject>(text), left, top);
  }
  SubreportObject& AddSubreportObject(const Text& file, std::int32_t left,
                                      std::int32_t top) override {
    const std::filesystem::path path(toUtf8(file));
    if (!std::filesystem::is_regular_file(path)) {
      throw DesignerError(designer_errnum::kFileNotFound, u"File not found: " + file);
    }
    auto object = std::make_unique<FakeSubreportObject>();
    object->file = file;
    object->subreportName = fromUtf8(path.stem().string());
    return place(std::move(object), left, top);
  }
  LineObject& AddLineObject(std::int32_t l, std::int32_t t, std::int32_t r,
                            std::int32_t b) override {
    auto object = std::make_unique<FakeLineObject>();
    object->right = r, object->bottom = b;
    return place(std::move(object), l, t);
  }
  BoxObject& AddBoxObject(std::int32_t l, std::int32_t t, std::int32_t r,
                          std::int32_t b) override {
    if (r < l || b < t) throw Refused("box corners out of order");
    auto object = std::make_unique<FakeBoxObject>();
    object->right = r, object->bottom = b;
    return place(std::move(object), l, t);
  }
  PictureObject& AddPictureObject(const Text& file, std::int32_t left,
                                  std::int32_t top) override {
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
    return dynamic_cast<T&>(*objects.at(i));
  }

  Text name;
  std::optional<std::int32_t> height, backColor;
  std::optional<bool> suppress, newPageBefore, newPageAfter, keepTogether;
  std::vector<std::unique_ptr<ReportObject>> objects;

 private:
  template <class T>
  T& place(std::unique_ptr<T> object, std::int32_t left, std::int32_t top) {
    object->left = left;
    object->top = top;
    T& ref = *object;
    objects.push_back(std::move(object));
    return ref;
  }
};

class FakeSectionList : public SectionList {
 public:
  DesignerSection& Item(const Text& n) override {
    if (auto* s = Find(n)) return *s;
    throw DesignerError(designer_errnum::kSectionNotFound, u"Section not found: " + n);
  }
  DesignerSection* Find(const Text& n) override {
    for (auto& s : sections)
      if (equalsIgnoreCase(s->name, n)) return s.get();
    return nullptr;
  }
  std::size_t Count() const override { return sections.size(); }
  DesignerSection& At(std::size_t i) override { return *sections.at(i); }
  std::vector<std::unique_ptr<FakeSection>> sections;
};

// ---------------------------------------------------------------- report

class FakeReport : public DesignerReport {
 public:
  struct Group {
    int level;
    Text field;  // reference text
    int condition;
    int direction;
    bool operator==(const Group&) const = default;
  };

  FakeReport() {
    for (const char* n : {"RH", "PH", "D", "PF", "RF"}) AddSection(n);
  }

  FakeSection& AddSection(const char* n) {
    sectionList.sections.push_back(std::make_unique<FakeSection>(T(n)));
    return *sectionList.sections.back();
  }
  FakeSection& Section(const char* n) {
    return static_cast<FakeSection&>(sectionList.Item(T(n)));
  }

  void SetPaperOrientation(int) override {}
  void SetLeftMargin(std::int32_t) override {}
  void SetTopMargin(std::int32_t) override {}
  void SetRightMargin(std::int32_t) override {}
  void SetBottomMargin(std::int32_t) override {}
  void SetReportTitle(const Text& t) override { title = t; }
  Text ReportTitle() const override { return title; }
  void SetFormulaSyntax(int) override {}
  void SetRecordSelectionFormula(const Text&) override {}
  SectionList& Sections() override { return sectionList; }
  DesignerDatabase& Database() override { return database; }
  FormulaList& Formulas() override { return formulas; }
  SqlExpressionList& SqlExpressions() override { return expressions; }
  SortFieldList& SortFields() override { return sortFields; }
  void AddGroup(int level, Field& field, int condition, int direction) override {
    if (refuseGroups) throw DesignerError(designer_errnum::kInvalidArgument, u"Group refused");
    groups.push_back(Group{level, field.ReferenceText(), condition, direction});
  }
  DesignerReport& OpenSubreport(const Text& name) override {
    auto it = subreports.find(name);
    if (it == subreports.end())
      throw DesignerError(designer_errnum::kNoSuchSubreport, u"No subreport " + name);
    return *it->second;
  }
  void Save(const Text&, int) override {}

  Text title;
  FakeSectionList sectionList;
  FakeDatabase database;
  FakeFormulaList formulas;
  FakeSqlExpressionList expressions;
  FakeSortFieldList sortFields;
  bool refuseGroups = false;
  std::vector<Group> groups;
  std::map<Text, std::unique_ptr<FakeReport>> subreports;
};

}  // namespace velmora::testing
