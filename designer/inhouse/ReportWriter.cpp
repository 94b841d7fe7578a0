// Report -> JSON, and saving a report file.
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "designer/inhouse/AtomicFile.h"
#include "designer/inhouse/Base64.h"
#include "designer/inhouse/ContentCache.h"
#include "designer/inhouse/Report.h"
#include "designer/inhouse/ReportFile.h"

namespace velmora::designer::inhouse {

using json = nlohmann::ordered_json;

namespace {

// The same picture is embedded by many reports of a run; encode it once.
std::string base64Once(const std::string& bytes) {
  static ContentCache<std::string> encoded(64u << 20);
  if (auto known = encoded.Find(bytes)) return *known;
  std::string text = EncodeBase64(bytes);
  encoded.Remember(bytes, text);
  return text;
}


json text(const Text& t) { return toUtf8(t); }

json optionalNumber(const std::optional<std::int32_t>& v) { return v ? json(*v) : json(nullptr); }

json fieldRef(const Field& field) {
  if (auto* f = dynamic_cast<const InHouseDatabaseField*>(&field))
    return {{"kind", "database"}, {"table", text(f->OwnerTable().Name())}, {"field", text(f->Name())}};
  if (dynamic_cast<const InHouseFormulaField*>(&field)) return {{"kind", "formula"}, {"name", text(field.Name())}};
  return {{"kind", "sqlExpression"}, {"name", text(field.Name())}};
}

json sides(const std::array<std::int32_t, 4>& v) {
  return {{"left", v[kLeftSide]}, {"right", v[kRightSide]}, {"top", v[kTopSide]}, {"bottom", v[kBottomSide]}};
}

json fontJson(const DesignerFont& f) {
  return {{"name", text(f.Name())},   {"size", f.Size()},           {"weight", f.Weight()},
          {"italic", f.Italic()},     {"underline", f.Underline()}, {"charset", f.Charset()}};
}

void addTextLook(json& o, const TextSettings& t) {
  o["textColor"] = optionalNumber(t.textColor);
  o["font"] = fontJson(t.font);
  o["horAlignment"] = t.horAlignment;
}

void addLineLook(json& o, const LineSettings& l) {
  o["lineColor"] = optionalNumber(l.lineColor);
  o["lineStyle"] = l.lineStyle;
  o["lineThickness"] = l.thickness;
}

// The pictures of one report: each distinct picture's data is written once,
// in the report's "pictureData", and picture objects refer to it by index.
class PictureTable {
 public:
  std::size_t IndexOf(const std::string& bytes) {
    auto [it, added] = indexes_.emplace(bytes, data_.size());
    if (added) data_.push_back(base64Once(bytes));
    return it->second;
  }
  json TakeData() { return std::move(data_); }

 private:
  std::unordered_map<std::string, std::size_t> indexes_;
  json data_ = json::array();
};

json objectJson(const InHouseObject& object, PictureTable& pictures) {
  const CommonSettings& c = object.Common();
  json o;
  switch (object.Kind()) {
    case ObjectKind::Field: o["kind"] = "field"; break;
    case ObjectKind::Text: o["kind"] = "text"; break;
    case ObjectKind::Line: o["kind"] = "line"; break;
    case ObjectKind::Box: o["kind"] = "box"; break;
    case ObjectKind::Picture: o["kind"] = "picture"; break;
    case ObjectKind::Subreport: o["kind"] = "subreport"; break;
  }
  o["name"] = text(c.name);
  o["left"] = c.left;
  o["top"] = c.top;
  o["width"] = c.width;
  o["height"] = c.height;
  o["suppress"] = c.suppress;
  o["lineStyles"] = sides(c.lineStyles);
  o["dropShadow"] = c.dropShadow;
  o["backColor"] = optionalNumber(c.backColor);
  o["borderColor"] = optionalNumber(c.borderColor);

  switch (object.Kind()) {
    case ObjectKind::Field: {
      auto& f = static_cast<const InHouseFieldObject&>(object);
      o["field"] = fieldRef(f.Shown());
      addTextLook(o, f.Look());
      break;
    }
    case ObjectKind::Text: {
      auto& t = static_cast<const InHouseTextObject&>(object);
      o["text"] = text(t.TextValue());
      addTextLook(o, t.Look());
      break;
    }
    case ObjectKind::Line:
      addLineLook(o, static_cast<const InHouseLineObject&>(object).Line());
      break;
    case ObjectKind::Box: {
      const LineSettings& l = static_cast<const InHouseBoxObject&>(object).Line();
      addLineLook(o, l);
      o["fillColor"] = optionalNumber(l.fillColor);
      break;
    }
    case ObjectKind::Picture: {
      const PictureSettings& p = static_cast<const InHousePictureObject&>(object).Picture();
      o["xScaling"] = p.xScaling;
      o["yScaling"] = p.yScaling;
      o["cropping"] = sides(p.cropping);
      o["image"] = {{"fileName", text(p.image.fileName)},
                    {"format", p.image.format},
                    {"widthPixels", p.image.widthPixels},
                    {"heightPixels", p.image.heightPixels},
                    {"dataIndex", pictures.IndexOf(p.image.bytes)}};
      break;
    }
    case ObjectKind::Subreport: {
      auto& s = static_cast<const InHouseSubreportObject&>(object);
      o["subreportName"] = text(s.SubreportName());
      o["canGrow"] = s.CanGrow();
      json links = json::array();
      for (std::size_t i = 0; i < s.LinkList().Count(); ++i) {
        const SubreportLink& l = s.LinkList().Link(i);
        links.push_back({{"mainField", fieldRef(*l.mainField)}, {"subreportField", fieldRef(*l.subreportField)}});
      }
      o["links"] = std::move(links);
      o["report"] = ReportToJson(s.Embedded());
      break;
    }
  }
  return o;
}

json sectionJson(const InHouseSection& s, PictureTable& pictures) {
  const SectionSettings& st = s.Settings();
  json objects = json::array();
  for (std::size_t i = 0; i < s.ObjectCount(); ++i) objects.push_back(objectJson(s.Object(i), pictures));
  return {{"name", text(s.Name())},
          {"height", st.height},
          {"backColor", optionalNumber(st.backColor)},
          {"suppress", st.suppress},
          {"newPageBefore", st.newPageBefore},
          {"newPageAfter", st.newPageAfter},
          {"keepTogether", st.keepTogether},
          {"objects", std::move(objects)}};
}

json databaseJson(const InHouseDatabase& db) {
  json tables = json::array();
  const InHouseTableList& list = db.TableListImpl();
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const InHouseTable& t = list.Table(i);
    json fields = json::array();
    for (std::size_t k = 0; k < t.FieldCount(); ++k) {
      const InHouseDatabaseField& f = t.Field(k);
      fields.push_back({{"name", text(f.Name())},
                        {"valueType", f.ValueType()},
                        {"odbcType", f.SqlType()},
                        {"typeName", text(f.TypeName())}});
    }
    // The password a table was attached with is deliberately not written.
    tables.push_back({{"name", text(t.Location())},
                      {"alias", t.Alias() ? text(*t.Alias()) : json(nullptr)},
                      {"driverName", text(t.Source().driverName)},
                      {"dataSource", text(t.Source().dataSource)},
                      {"userId", text(t.Source().userId)},
                      {"fields", std::move(fields)}});
  }
  json links = json::array();
  const InHouseLinkList& linkList = db.LinkListImpl();
  for (std::size_t i = 0; i < linkList.Count(); ++i) {
    const TableLink& l = linkList.Link(i);
    links.push_back({{"fromTable", text(l.from->OwnerTable().Name())},
                     {"fromField", text(l.from->Name())},
                     {"toTable", text(l.to->OwnerTable().Name())},
                     {"toField", text(l.to->Name())},
                     {"joinType", l.joinType},
                     {"lookupType", l.lookupType},
                     {"partialMatch", l.partialMatch},
                     {"indexInUse", l.indexInUse}});
  }
  return {{"tables", std::move(tables)}, {"links", std::move(links)}};
}

}  // namespace

Text GenerationText(Generation generation) {
  switch (generation) {
    case Generation::V85: return u"8.5";
    case Generation::V9: return u"9";
    case Generation::V11: return u"11";
  }
  return u"11";
}

json ReportToJson(const InHouseReport& report) {
  const ReportSettings& s = report.Settings();
  json formulas = json::array();
  for (std::size_t i = 0; i < report.FormulaListImpl().Count(); ++i) {
    const auto& f = report.FormulaListImpl().Formula(i);
    formulas.push_back({{"name", text(f.Name())}, {"text", text(f.FormulaText())}});
  }
  json expressions = json::array();
  for (std::size_t i = 0; i < report.SqlExpressionListImpl().Count(); ++i) {
    const auto& e = report.SqlExpressionListImpl().Expression(i);
    expressions.push_back({{"name", text(e.Name())}, {"text", text(e.ExpressionText())}});
  }
  json groups = json::array();
  for (const Group& g : report.Groups())
    groups.push_back({{"level", g.level}, {"field", fieldRef(*g.field)}, {"condition", g.condition},
                      {"direction", g.direction}});
  json sorts = json::array();
  for (std::size_t i = 0; i < report.SortFieldListImpl().Count(); ++i) {
    const SortField& sf = report.SortFieldListImpl().Sort(i);
    sorts.push_back({{"field", fieldRef(*sf.field)}, {"direction", sf.direction}});
  }
  PictureTable pictures;
  json sections = json::array();
  for (std::size_t i = 0; i < report.SectionListImpl().Count(); ++i)
    sections.push_back(sectionJson(report.SectionListImpl().Section(i), pictures));

  json r;
  r["generation"] = text(GenerationText(report.DesignerGeneration()));
  r["title"] = text(s.title);
  r["paperOrientation"] = s.paperOrientation;
  r["margins"] = {{"left", s.leftMargin}, {"top", s.topMargin}, {"right", s.rightMargin}, {"bottom", s.bottomMargin}};
  r["formulaSyntax"] = s.formulaSyntax;
  r["recordSelectionFormula"] = text(s.selectionFormula);
  r["database"] = databaseJson(report.DatabaseImpl());
  r["formulas"] = std::move(formulas);
  r["sqlExpressions"] = std::move(expressions);
  r["groups"] = std::move(groups);
  r["sortFields"] = std::move(sorts);
  r["sections"] = std::move(sections);
  r["pictureData"] = pictures.TakeData();
  return r;
}

json ReportFileToJson(const InHouseReport& report) {
  json file;
  file["format"] = kFormatName;
  file["version"] = kFormatVersion;
  file["report"] = ReportToJson(report);
  return file;
}

void SaveReportFile(const InHouseReport& report, const Text& path) {
  if (path.find(u'\0') != Text::npos)
    throw DesignerError(designer_errnum::kSaveFailed, u"A report file name contains a NUL character");
  std::string bytes = ReportFileToJson(report).dump(2);
  bytes += '\n';
  try {
    WriteFileAtomically(std::filesystem::path(toUtf8(path)), bytes);
  } catch (const std::system_error& e) {
    throw DesignerError(designer_errnum::kSaveFailed, u"Cannot save report " + path + u": " + fromUtf8(e.what()));
  }
}

Text SubreportNameOf(const Text& path) {
  Text name = fromUtf8(std::filesystem::path(toUtf8(path)).filename().string());
  if (endsWithIgnoreCase(name, u".rpt")) name.resize(name.size() - 4);
  return name;
}

}  // namespace velmora::designer::inhouse
