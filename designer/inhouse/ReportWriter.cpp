// Report -> JSON text, and saving a report file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "designer/inhouse/AtomicFile.h"
#include "rpt/Base64.h"
#include "designer/inhouse/ContentCache.h"
#include "designer/inhouse/PrettyJsonWriter.h"
#include "designer/inhouse/Report.h"
#include "designer/inhouse/ReportFile.h"

namespace velmora::designer::inhouse {

namespace {

// The same picture is embedded by many reports of a run; encode it once.
// Kept as the JSON string it is written as: base64 needs no escapes, so the
// quotes around it are all there is to add.
std::shared_ptr<const std::string> quotedBase64Once(const std::shared_ptr<const std::string>& data) {
  // The same picture data again (a logo on every report) needs no look-up.
  thread_local std::shared_ptr<const std::string> lastData, lastText;
  if (data == lastData && data != nullptr) return lastText;
  static ContentCache<std::shared_ptr<const std::string>> encoded(64u << 20);
  static const std::string kNone;
  const std::string& bytes = data ? *data : kNone;
  std::shared_ptr<const std::string> text;
  if (auto known = encoded.Find(bytes)) {
    text = *known;
  } else {
    text = std::make_shared<const std::string>("\"" + rpt::EncodeBase64(bytes) + "\"");
    encoded.Remember(bytes, text);
  }
  lastData = data;
  lastText = text;
  return text;
}

// The report file written as it is walked, without a document tree. The
// bytes are those of a two-space indented dump: keys in the order written,
// control characters escaped as \u00xx in lower case, a number with a
// fraction in its shortest round-trip form.
class JsonOut {
 public:
  explicit JsonOut(std::string& out, std::size_t baseDepth = 0) : writer_(out, baseDepth) {}

  std::size_t Depth() const { return writer_.Depth(); }

  JsonOut& Key(std::string_view key) {
    writer_.Key(key);
    return *this;
  }
  void Utf8(std::string_view text) { writer_.String(text); }
  void String(const Text& text) {
    // Names, formulas and settings are nearly always ASCII, which needs no
    // encoding on the way.
    char16_t any = 0;
    for (char16_t unit : text) any |= unit;
    if (any < 0x80) {
      writer_.AsciiString(text);
      return;
    }
    scratch_.clear();
    appendUtf8(scratch_, text);
    writer_.String(scratch_);
  }
  // A value already written as JSON text (a quoted string, a report written
  // at this writer's depth), copied as it is.
  void Raw(std::string_view json) { writer_.Raw(json); }
  void Int(std::int64_t v) { writer_.Int(v); }
  void Bool(bool v) { writer_.Bool(v); }
  void Null() { writer_.Null(); }
  void Optional(const std::optional<std::int32_t>& v) { v ? Int(*v) : Null(); }
  void Double(double v) {
    // Whole numbers (every font size in practice) are written directly;
    // anything else through the formatter the reader's library uses, so the
    // text stays the same as it always was.
    if (v >= -1e15 && v <= 1e15 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
      char buffer[32];
      const int n = std::snprintf(buffer, sizeof buffer, "%lld.0", static_cast<long long>(v));
      writer_.Raw(std::string_view(buffer, static_cast<std::size_t>(n)));
    } else {
      writer_.Raw(nlohmann::json(v).dump());
    }
  }
  void StartObject() { writer_.StartObject(); }
  void EndObject() { writer_.EndObject(); }
  void StartArray() { writer_.StartArray(); }
  void EndArray() { writer_.EndArray(); }

 private:
  PrettyJsonWriter writer_;
  std::string scratch_;
};

void writeFieldRef(JsonOut& out, const Field& field) {
  out.StartObject();
  if (auto* f = dynamic_cast<const InHouseDatabaseField*>(&field)) {
    out.Key("kind").Utf8("database");
    out.Key("table").String(f->OwnerTable().Name());
    out.Key("field").String(f->Name());
  } else {
    out.Key("kind").Utf8(dynamic_cast<const InHouseFormulaField*>(&field) ? "formula" : "sqlExpression");
    out.Key("name").String(field.Name());
  }
  out.EndObject();
}

void writeSides(JsonOut& out, const std::array<std::int32_t, 4>& v) {
  out.StartObject();
  out.Key("left").Int(v[kLeftSide]);
  out.Key("right").Int(v[kRightSide]);
  out.Key("top").Int(v[kTopSide]);
  out.Key("bottom").Int(v[kBottomSide]);
  out.EndObject();
}

void writeTextLook(JsonOut& out, const TextSettings& t) {
  out.Key("textColor").Optional(t.textColor);
  out.Key("font").StartObject();
  out.Key("name").String(t.font.Name());
  out.Key("size").Double(t.font.Size());
  out.Key("weight").Int(t.font.Weight());
  out.Key("italic").Bool(t.font.Italic());
  out.Key("underline").Bool(t.font.Underline());
  out.Key("charset").Int(t.font.Charset());
  out.EndObject();
  out.Key("horAlignment").Int(t.horAlignment);
  static const TextSettings kDefaults;
  for (const rpt::TextIntegerSetting& setting : rpt::kTextIntegerSettings) {
    if (t.*setting.member != kDefaults.*setting.member) out.Key(std::string(setting.key)).Int(t.*setting.member);
  }
  for (const rpt::TextStringSetting& setting : rpt::kTextStringSettings) {
    if (!(t.*setting.member).empty()) out.Key(std::string(setting.key)).String(t.*setting.member);
  }
}

void writeLineLook(JsonOut& out, const LineSettings& l) {
  out.Key("lineColor").Optional(l.lineColor);
  out.Key("lineStyle").Int(l.lineStyle);
  out.Key("lineThickness").Int(l.thickness);
}

// The pictures of one report: each distinct picture's data is written once,
// in the report's "pictureData", and picture objects refer to it by index.
class PictureTable {
 public:
  // The image is that of a picture object of the report being written,
  // which outlives the table, so the table keeps views, not copies.
  std::size_t IndexOf(const EmbeddedImage& image) {
    // The pictures made from one file share its bytes: data met before is
    // found by its address, and only new data is looked up by its content.
    // Content is hashed only once a second distinct address appears: a
    // report of one picture (the usual logo) hashes nothing.
    const void* address = image.data.get();
    if (auto known = byAddress_.find(address); known != byAddress_.end()) return known->second;
    std::size_t index = order_.size();
    if (!order_.empty()) {
      // order_ holds distinct content, so indexes_ holds its first ones.
      for (std::size_t i = indexes_.size(); i < order_.size(); ++i)
        indexes_.emplace(std::string_view(order_[i]->Bytes()), i);
      index = indexes_.emplace(std::string_view(image.Bytes()), order_.size()).first->second;
    }
    if (index == order_.size()) order_.push_back(&image);
    byAddress_.emplace(address, index);
    return index;
  }
  void Write(JsonOut& out) const {
    out.StartArray();
    for (const EmbeddedImage* image : order_) out.Raw(*quotedBase64Once(image->data));
    out.EndArray();
  }

 private:
  std::unordered_map<std::string_view, std::size_t> indexes_;  // of the first of order_
  std::unordered_map<const void*, std::size_t> byAddress_;
  std::vector<const EmbeddedImage*> order_;
};

void writeReport(JsonOut& out, const InHouseReport& report);

// A shared embedded report never changes, and every subreport object showing
// the same file shares it (four in each report of a typical run), so its text
// is made once per nesting depth. The few reports of late are kept, held, so
// that a report's address is never mistaken for another's.
const std::string& sharedReportText(const std::shared_ptr<const InHouseReport>& report, std::size_t depth) {
  struct Made {
    std::shared_ptr<const InHouseReport> report;
    std::size_t depth;
    std::string text;
  };
  constexpr std::size_t kKept = 4;
  thread_local std::vector<Made> made;
  for (std::size_t i = 0; i < made.size(); ++i) {
    if (made[i].report == report && made[i].depth == depth) {
      if (i > 0) std::rotate(made.begin(), made.begin() + static_cast<std::ptrdiff_t>(i), made.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return made.front().text;
    }
  }
  if (made.size() == kKept) made.pop_back();
  Made fresh{report, depth, std::string()};
  {
    JsonOut out(fresh.text, depth);
    writeReport(out, *report);
  }
  made.insert(made.begin(), std::move(fresh));
  return made.front().text;
}

const char* kindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Field: return "field";
    case ObjectKind::Text: return "text";
    case ObjectKind::Line: return "line";
    case ObjectKind::Box: return "box";
    case ObjectKind::Picture: return "picture";
    case ObjectKind::Subreport: return "subreport";
  }
  return "";
}

void writeObject(JsonOut& out, const InHouseObject& object, PictureTable& pictures) {
  const CommonSettings& c = object.Common();
  out.StartObject();
  out.Key("kind").Utf8(kindName(object.Kind()));
  out.Key("name").String(c.name);
  out.Key("left").Int(c.left);
  out.Key("top").Int(c.top);
  out.Key("width").Int(c.width);
  out.Key("height").Int(c.height);
  out.Key("suppress").Bool(c.suppress);
  out.Key("lineStyles");
  writeSides(out, c.lineStyles);
  out.Key("dropShadow").Bool(c.dropShadow);
  out.Key("backColor").Optional(c.backColor);
  out.Key("borderColor").Optional(c.borderColor);

  switch (object.Kind()) {
    case ObjectKind::Field: {
      auto& f = static_cast<const InHouseFieldObject&>(object);
      out.Key("field");
      writeFieldRef(out, f.Shown());
      writeTextLook(out, f.Look());
      break;
    }
    case ObjectKind::Text: {
      auto& t = static_cast<const InHouseTextObject&>(object);
      out.Key("text").String(t.TextValue());
      writeTextLook(out, t.Look());
      break;
    }
    case ObjectKind::Line:
      writeLineLook(out, static_cast<const InHouseLineObject&>(object).Line());
      break;
    case ObjectKind::Box: {
      const LineSettings& l = static_cast<const InHouseBoxObject&>(object).Line();
      writeLineLook(out, l);
      out.Key("fillColor").Optional(l.fillColor);
      break;
    }
    case ObjectKind::Picture: {
      const PictureSettings& p = static_cast<const InHousePictureObject&>(object).Picture();
      out.Key("xScaling").Double(p.xScaling);
      out.Key("yScaling").Double(p.yScaling);
      out.Key("cropping");
      writeSides(out, p.cropping);
      out.Key("image").StartObject();
      out.Key("fileName").String(p.image.fileName);
      out.Key("format").Utf8(p.image.format);
      out.Key("widthPixels").Int(p.image.widthPixels);
      out.Key("heightPixels").Int(p.image.heightPixels);
      out.Key("dataIndex").Int(static_cast<std::int64_t>(pictures.IndexOf(p.image)));
      out.EndObject();
      break;
    }
    case ObjectKind::Subreport: {
      auto& s = static_cast<const InHouseSubreportObject&>(object);
      out.Key("subreportName").String(s.SubreportName());
      out.Key("canGrow").Bool(s.CanGrow());
      out.Key("links").StartArray();
      for (std::size_t i = 0; i < s.LinkList().Count(); ++i) {
        const SubreportLink& l = s.LinkList().Link(i);
        out.StartObject();
        out.Key("mainField");
        writeFieldRef(out, *l.mainField);
        out.Key("subreportField");
        writeFieldRef(out, *l.subreportField);
        out.EndObject();
      }
      out.EndArray();
      out.Key("report");
      if (const auto& shared = s.SharedEmbedded()) out.Raw(sharedReportText(shared, out.Depth()));
      else writeReport(out, s.Embedded());
      break;
    }
  }
  out.EndObject();
}

void writeSection(JsonOut& out, const InHouseSection& s, PictureTable& pictures) {
  const SectionSettings& st = s.Settings();
  out.StartObject();
  out.Key("name").String(s.Name());
  out.Key("height").Int(st.height);
  out.Key("backColor").Optional(st.backColor);
  out.Key("suppress").Bool(st.suppress);
  out.Key("newPageBefore").Bool(st.newPageBefore);
  out.Key("newPageAfter").Bool(st.newPageAfter);
  out.Key("keepTogether").Bool(st.keepTogether);
  static const SectionSettings kDefaults;
  for (const rpt::SectionIntegerSetting& setting : rpt::kSectionIntegerSettings) {
    if (st.*setting.member != kDefaults.*setting.member) out.Key(std::string(setting.key)).Int(st.*setting.member);
  }
  if (!st.pageBreaks.empty()) {
    out.Key("pageBreaks").StartArray();
    for (std::int32_t top : st.pageBreaks) out.Int(top);
    out.EndArray();
  }
  out.Key("objects").StartArray();
  for (std::size_t i = 0; i < s.ObjectCount(); ++i) writeObject(out, s.Object(i), pictures);
  out.EndArray();
  out.EndObject();
}

void writeDatabase(JsonOut& out, const InHouseDatabase& db) {
  out.StartObject();
  out.Key("tables").StartArray();
  const InHouseTableList& list = db.TableListImpl();
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const InHouseTable& t = list.Table(i);
    out.StartObject();
    // The password a table was attached with is deliberately not written.
    out.Key("name").String(t.Location());
    out.Key("alias");
    if (t.Alias()) out.String(*t.Alias());
    else out.Null();
    out.Key("driverName").String(t.Source().driverName);
    out.Key("dataSource").String(t.Source().dataSource);
    out.Key("userId").String(t.Source().userId);
    if (!t.Source().command.empty()) {
      out.Key("command").String(t.Source().command);
      out.Key("commandParameters").StartArray();
      for (const Text& name : t.Source().commandParameters) out.String(name);
      out.EndArray();
    }
    out.Key("fields").StartArray();
    for (std::size_t k = 0; k < t.FieldCount(); ++k) {
      const InHouseDatabaseField& f = t.Field(k);
      out.StartObject();
      out.Key("name").String(f.Name());
      out.Key("valueType").Int(f.ValueType());
      out.Key("odbcType").Int(f.SqlType());
      out.Key("typeName").String(f.TypeName());
      out.EndObject();
    }
    out.EndArray();
    out.EndObject();
  }
  out.EndArray();
  out.Key("links").StartArray();
  const InHouseLinkList& linkList = db.LinkListImpl();
  for (std::size_t i = 0; i < linkList.Count(); ++i) {
    const TableLink& l = linkList.Link(i);
    out.StartObject();
    out.Key("fromTable").String(l.from->OwnerTable().Name());
    out.Key("fromField").String(l.from->Name());
    out.Key("toTable").String(l.to->OwnerTable().Name());
    out.Key("toField").String(l.to->Name());
    out.Key("joinType").Int(l.joinType);
    out.Key("lookupType").Int(l.lookupType);
    out.Key("partialMatch").Int(l.partialMatch);
    out.Key("indexInUse").Int(l.indexInUse);
    out.EndObject();
  }
  out.EndArray();
  out.EndObject();
}

void writeReport(JsonOut& out, const InHouseReport& report) {
  const ReportSettings& s = report.Settings();
  out.StartObject();
  out.Key("generation").String(GenerationText(report.DesignerGeneration()));
  out.Key("title").String(s.title);
  out.Key("paperOrientation").Int(s.paperOrientation);
  if (s.paperWidth != 0) {
    out.Key("paper").StartObject();
    out.Key("width").Int(s.paperWidth);
    out.Key("height").Int(s.paperHeight);
    out.EndObject();
  }
  out.Key("margins").StartObject();
  out.Key("left").Int(s.leftMargin);
  out.Key("top").Int(s.topMargin);
  out.Key("right").Int(s.rightMargin);
  out.Key("bottom").Int(s.bottomMargin);
  out.EndObject();
  static const ReportSettings kDefaults;
  for (const rpt::ReportIntegerSetting& setting : rpt::kReportIntegerSettings) {
    if (s.*setting.member != kDefaults.*setting.member) out.Key(std::string(setting.key)).Int(s.*setting.member);
  }
  out.Key("formulaSyntax").Int(s.formulaSyntax);
  out.Key("recordSelectionFormula").String(s.selectionFormula);
  if (!s.parameters.empty()) {
    out.Key("parameters").StartArray();
    for (const rpt::ReportParameter& p : s.parameters) {
      out.StartObject();
      out.Key("name").String(p.name);
      out.Key("type").String(p.type);
      out.EndObject();
    }
    out.EndArray();
  }
  out.Key("database");
  writeDatabase(out, report.DatabaseImpl());
  out.Key("formulas").StartArray();
  for (std::size_t i = 0; i < report.FormulaListImpl().Count(); ++i) {
    const auto& f = report.FormulaListImpl().Formula(i);
    out.StartObject();
    out.Key("name").String(f.Name());
    out.Key("text").String(f.FormulaText());
    out.EndObject();
  }
  out.EndArray();
  out.Key("sqlExpressions").StartArray();
  for (std::size_t i = 0; i < report.SqlExpressionListImpl().Count(); ++i) {
    const auto& e = report.SqlExpressionListImpl().Expression(i);
    out.StartObject();
    out.Key("name").String(e.Name());
    out.Key("text").String(e.ExpressionText());
    out.EndObject();
  }
  out.EndArray();
  out.Key("groups").StartArray();
  for (const Group& g : report.Groups()) {
    out.StartObject();
    out.Key("level").Int(g.level);
    out.Key("field");
    writeFieldRef(out, *g.field);
    out.Key("condition").Int(g.condition);
    out.Key("direction").Int(g.direction);
    out.EndObject();
  }
  out.EndArray();
  out.Key("sortFields").StartArray();
  for (std::size_t i = 0; i < report.SortFieldListImpl().Count(); ++i) {
    const SortField& sf = report.SortFieldListImpl().Sort(i);
    out.StartObject();
    out.Key("field");
    writeFieldRef(out, *sf.field);
    out.Key("direction").Int(sf.direction);
    if (sf.beforeGroup) out.Key("beforeGroup").Int(static_cast<std::int64_t>(*sf.beforeGroup));
    out.EndObject();
  }
  out.EndArray();
  PictureTable pictures;
  out.Key("sections").StartArray();
  for (std::size_t i = 0; i < report.SectionListImpl().Count(); ++i)
    writeSection(out, report.SectionListImpl().Section(i), pictures);
  out.EndArray();
  out.Key("pictureData");
  pictures.Write(out);
  out.EndObject();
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

namespace {

// Whether report or a subreport it embeds keeps a record source whole or
// asks for parameters: what only version 3 of the format holds.
bool needsCommands(const InHouseReport& report) {
  if (!report.Settings().parameters.empty()) return true;
  const InHouseTableList& tables = report.DatabaseImpl().TableListImpl();
  for (std::size_t i = 0; i < tables.Count(); ++i)
    if (!tables.Table(i).Source().command.empty()) return true;
  const InHouseSectionList& sections = report.SectionListImpl();
  for (std::size_t s = 0; s < sections.Count(); ++s) {
    const InHouseSection& section = sections.Section(s);
    for (std::size_t o = 0; o < section.ObjectCount(); ++o) {
      const InHouseObject& object = section.Object(o);
      if (object.Kind() == ObjectKind::Subreport &&
          needsCommands(static_cast<const InHouseSubreportObject&>(object).Embedded()))
        return true;
    }
  }
  return false;
}

void writeFile(const InHouseReport& report, std::string& out) {
  JsonOut json(out);
  json.StartObject();
  json.Key("format").Utf8(kFormatName);
  json.Key("version").Int(needsCommands(report) ? kFormatVersion : rpt::kPlainFormatVersion);
  json.Key("report");
  writeReport(json, report);
  json.EndObject();
  out.push_back('\n');
}

}  // namespace

void AppendReportFileText(const InHouseReport& report, std::string& out) { writeFile(report, out); }

void SaveReportFile(const InHouseReport& report, const Text& path) {
  if (path.find(u'\0') != Text::npos)
    throw DesignerError(designer_errnum::kSaveFailed, u"A report file name contains a NUL character");
  // One buffer serves every save of the thread: a run writes thousands of
  // reports of similar size.
  thread_local std::string buffer;
  buffer.clear();
  writeFile(report, buffer);
  try {
    WriteFileAtomically(std::filesystem::path(toUtf8(path)), buffer);
  } catch (const std::system_error& e) {
    throw DesignerError(designer_errnum::kSaveFailed, u"Cannot save report " + path + u": " + fromUtf8(e.what()));
  }
  // A very large report does not keep its buffer for the rest of the run.
  if (buffer.size() > (16u << 20)) std::string().swap(buffer);
}

Text SubreportNameOf(const Text& path) {
  Text name = fromUtf8(std::filesystem::path(toUtf8(path)).filename().string());
  if (endsWithIgnoreCase(name, u".rpt")) name.resize(name.size() - 4);
  return name;
}

}  // namespace velmora::designer::inhouse
