// JSON -> report, and loading a report file. Every value is checked; the
// report is rebuilt through the same checked operations a caller uses, so a
// loaded report obeys the same rules as one built by hand.
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "designer/inhouse/Base64.h"
#include "designer/inhouse/ContentCache.h"
#include "designer/inhouse/FileSnapshot.h"
#include "designer/inhouse/ImageProbe.h"
#include "designer/inhouse/Report.h"
#include "designer/inhouse/ReportFile.h"

namespace velmora::designer::inhouse {

using json = nlohmann::ordered_json;

namespace {

// Subreports inside subreports are followed this deep at most.
constexpr int kDeepestSubreport = 4;
constexpr std::uintmax_t kLargestReportFile = 512u * 1024 * 1024;

// Thrown inside the reader; turned into kBadReportFile with the file name.
struct Malformed {
  Text what;
};

[[noreturn]] void malformed(const std::string& key, const char* expected) {
  throw Malformed{fromUtf8("\"" + key + "\" is missing or not " + expected)};
}

const json& member(const json& o, const std::string& key) {
  if (!o.is_object()) throw Malformed{fromUtf8("an object was expected around \"" + key + "\"")};
  auto it = o.find(key);
  if (it == o.end()) throw Malformed{fromUtf8("\"" + key + "\" is missing")};
  return *it;
}

Text textOf(const json& o, const std::string& key) {
  const json& v = member(o, key);
  if (!v.is_string()) malformed(key, "a text");
  return fromUtf8(v.get_ref<const std::string&>());
}

std::optional<Text> optionalText(const json& o, const std::string& key) {
  const json& v = member(o, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) malformed(key, "a text or null");
  return fromUtf8(v.get_ref<const std::string&>());
}

long long integerIn(const json& o, const std::string& key, long long low, long long high) {
  const json& v = member(o, key);
  if (!v.is_number_integer()) malformed(key, "a whole number");
  long long n = v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(high)
                    ? high + 1LL
                    : v.get<long long>();
  if (n < low || n > high) malformed(key, "a whole number in range");
  return n;
}

std::int32_t int32Of(const json& o, const std::string& key) {
  return static_cast<std::int32_t>(integerIn(o, key, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()));
}

int intOf(const json& o, const std::string& key) { return int32Of(o, key); }

std::optional<std::int32_t> optionalInt32(const json& o, const std::string& key) {
  if (member(o, key).is_null()) return std::nullopt;
  return int32Of(o, key);
}

bool boolOf(const json& o, const std::string& key) {
  const json& v = member(o, key);
  if (!v.is_boolean()) malformed(key, "true or false");
  return v.get<bool>();
}

double numberOf(const json& o, const std::string& key) {
  const json& v = member(o, key);
  if (!v.is_number()) malformed(key, "a number");
  return v.get<double>();
}

const json& arrayOf(const json& o, const std::string& key) {
  const json& v = member(o, key);
  if (!v.is_array()) malformed(key, "a list");
  return v;
}

const json& objectOf(const json& o, const std::string& key) {
  const json& v = member(o, key);
  if (!v.is_object()) malformed(key, "an object");
  return v;
}

Generation generationOf(const json& o) {
  const Text g = textOf(o, "generation");
  if (g == u"8.5") return Generation::V85;
  if (g == u"9") return Generation::V9;
  if (g == u"11") return Generation::V11;
  throw Malformed{u"unknown generation \"" + g + u"\""};
}

InHouseTable& tableNamed(InHouseReport& report, const Text& name) {
  if (auto* t = report.DatabaseImpl().TableListImpl().FindByName(name)) return *t;
  throw Malformed{u"no table named \"" + name + u"\""};
}

InHouseDatabaseField& databaseField(InHouseReport& report, const Text& table, const Text& field) {
  if (auto* f = tableNamed(report, table).FindField(field)) return *f;
  throw Malformed{u"table \"" + table + u"\" has no field \"" + field + u"\""};
}

Field& fieldOf(InHouseReport& report, const json& ref) {
  if (!ref.is_object()) throw Malformed{u"a field reference must be an object"};
  const Text kind = textOf(ref, "kind");
  if (kind == u"database") return databaseField(report, textOf(ref, "table"), textOf(ref, "field"));
  const Text name = textOf(ref, "name");
  if (kind == u"formula") {
    if (auto* f = static_cast<const InHouseFormulaList&>(report.FormulaListImpl()).Find(name)) return *f;
    throw Malformed{u"no formula named \"" + name + u"\""};
  }
  if (kind == u"sqlExpression") {
    if (auto* f = report.SqlExpressionListImpl().Find(name)) return *f;
    throw Malformed{u"no SQL expression named \"" + name + u"\""};
  }
  throw Malformed{u"unknown field kind \"" + kind + u"\""};
}

InHouseDatabaseField& databaseFieldOf(InHouseReport& report, const json& ref) {
  auto* f = dynamic_cast<InHouseDatabaseField*>(&fieldOf(report, ref));
  if (!f) throw Malformed{u"a subreport link joins database fields only"};
  return *f;
}

std::int32_t sum(std::int32_t a, std::int32_t b) {
  const long long s = static_cast<long long>(a) + b;
  if (s > std::numeric_limits<std::int32_t>::max()) throw Malformed{u"an object reaches past the largest position"};
  return static_cast<std::int32_t>(s);
}

void readTables(InHouseReport& report, const json& database) {
  for (const json& t : arrayOf(database, "tables")) {
    std::vector<ColumnInfo> columns;
    for (const json& f : arrayOf(t, "fields")) {
      ColumnInfo c;
      c.name = textOf(f, "name");
      c.valueType = static_cast<int>(integerIn(f, "valueType", 0, 255));
      c.sqlType = intOf(f, "odbcType");
      c.typeName = textOf(f, "typeName");
      columns.push_back(std::move(c));
    }
    TableSource source{textOf(t, "driverName"), textOf(t, "dataSource"), textOf(t, "userId")};
    report.DatabaseImpl().TableListImpl().Restore(textOf(t, "name"), optionalText(t, "alias"), std::move(source),
                                                  columns);
  }
}

void readLinks(InHouseReport& report, const json& database) {
  for (const json& l : arrayOf(database, "links")) {
    InHouseTable& from = tableNamed(report, textOf(l, "fromTable"));
    InHouseTable& to = tableNamed(report, textOf(l, "toTable"));
    report.Database().Links().Add(from, to, u"{" + from.Name() + u"." + textOf(l, "fromField") + u"}",
                                  u"{" + to.Name() + u"." + textOf(l, "toField") + u"}", intOf(l, "joinType"),
                                  intOf(l, "lookupType"), intOf(l, "partialMatch"), intOf(l, "indexInUse"));
  }
}

DesignerFont fontOf(const json& o) {
  DesignerFont font;
  font.SetName(textOf(o, "name"));
  font.SetSize(numberOf(o, "size"));
  font.SetWeight(static_cast<std::int16_t>(integerIn(o, "weight", 0, 1000)));
  font.SetItalic(boolOf(o, "italic"));
  font.SetUnderline(boolOf(o, "underline"));
  font.SetCharset(static_cast<std::int16_t>(integerIn(o, "charset", 0, 255)));
  return font;
}

template <class T>
void readTextLook(T& object, const json& o) {
  if (auto colour = optionalInt32(o, "textColor")) object.SetTextColor(*colour);
  object.SetFont(fontOf(objectOf(o, "font")));
  object.SetHorAlignment(intOf(o, "horAlignment"));
}

template <class T>
void readLineLook(T& object, const json& o) {
  if (auto colour = optionalInt32(o, "lineColor")) object.SetLineColor(*colour);
  object.SetLineStyle(intOf(o, "lineStyle"));
  object.SetLineThickness(int32Of(o, "lineThickness"));
}

void readCommon(ReportObject& object, const json& o) {
  object.SetName(textOf(o, "name"));
  object.SetLeft(int32Of(o, "left"));
  object.SetTop(int32Of(o, "top"));
  object.SetWidth(int32Of(o, "width"));
  object.SetHeight(int32Of(o, "height"));
  object.SetSuppress(boolOf(o, "suppress"));
  const json& styles = objectOf(o, "lineStyles");
  object.SetLeftLineStyle(intOf(styles, "left"));
  object.SetRightLineStyle(intOf(styles, "right"));
  object.SetTopLineStyle(intOf(styles, "top"));
  object.SetBottomLineStyle(intOf(styles, "bottom"));
  object.SetHasDropShadow(boolOf(o, "dropShadow"));
  if (auto colour = optionalInt32(o, "backColor")) object.SetBackColor(*colour);
  if (auto colour = optionalInt32(o, "borderColor")) object.SetBorderColor(*colour);
}

// A picture's data stands in the report's "pictureData" (referred to by
// "dataIndex"); files of format version 1 hold it in the object ("data").
EmbeddedImage imageOf(const json& o, const json& pictureData) {
  EmbeddedImage image;
  image.fileName = textOf(o, "fileName");
  const json* found = nullptr;
  if (o.contains("dataIndex")) {
    const long long index = integerIn(o, "dataIndex", 0, std::numeric_limits<int>::max());
    if (!pictureData.is_array() || static_cast<std::size_t>(index) >= pictureData.size())
      throw Malformed{u"a picture refers to data the report does not hold"};
    found = &pictureData[static_cast<std::size_t>(index)];
  } else {
    found = &member(o, "data");
  }
  const json& data = *found;
  if (!data.is_string()) malformed("data", "a text");
  auto bytes = DecodeBase64(data.get_ref<const std::string&>());
  if (!bytes) throw Malformed{u"a picture's data is not base64"};
  ImageInfo info = ProbeImage(*bytes, image.fileName);
  if (info.widthPixels != intOf(o, "widthPixels") || info.heightPixels != intOf(o, "heightPixels"))
    throw Malformed{u"a picture's size does not match its data"};
  image.format = info.format;
  image.widthPixels = info.widthPixels;
  image.heightPixels = info.heightPixels;
  image.data = std::make_shared<const std::string>(std::move(*bytes));
  return image;
}

std::unique_ptr<InHouseReport> readReport(const json& r, int depth);

void readObject(InHouseReport& report, InHouseSection& section, const json& o, const json& pictureData,
                int depth) {
  const Text kind = textOf(o, "kind");
  const std::int32_t left = int32Of(o, "left"), top = int32Of(o, "top");
  const std::int32_t width = int32Of(o, "width"), height = int32Of(o, "height");
  if (kind == u"field") {
    FieldObject& f = section.AddFieldObject(fieldOf(report, member(o, "field")), left, top);
    readCommon(f, o);
    readTextLook(f, o);
  } else if (kind == u"text") {
    TextObject& t = section.AddTextObject(textOf(o, "text"), left, top);
    readCommon(t, o);
    readTextLook(t, o);
  } else if (kind == u"line") {
    LineObject& l = section.AddLineObject(left, top, sum(left, width), sum(top, height));
    readCommon(l, o);
    readLineLook(l, o);
  } else if (kind == u"box") {
    BoxObject& b = section.AddBoxObject(left, top, sum(left, width), sum(top, height));
    readCommon(b, o);
    readLineLook(b, o);
    if (auto colour = optionalInt32(o, "fillColor")) b.SetFillColor(*colour);
  } else if (kind == u"picture") {
    InHousePictureObject& p = section.AddPicture(imageOf(objectOf(o, "image"), pictureData), left, top);
    readCommon(p, o);
    p.SetXScaling(numberOf(o, "xScaling"));
    p.SetYScaling(numberOf(o, "yScaling"));
    const json& crop = objectOf(o, "cropping");
    p.SetLeftCropping(int32Of(crop, "left"));
    p.SetRightCropping(int32Of(crop, "right"));
    p.SetTopCropping(int32Of(crop, "top"));
    p.SetBottomCropping(int32Of(crop, "bottom"));
  } else if (kind == u"subreport") {
    if (depth >= kDeepestSubreport) throw Malformed{u"subreports are nested too deep"};
    std::unique_ptr<InHouseReport> embedded = readReport(objectOf(o, "report"), depth + 1);
    InHouseReport& inner = *embedded;
    InHouseSubreportObject& s = section.AddSubreport(textOf(o, "subreportName"), std::move(embedded), left, top);
    readCommon(s, o);
    s.SetCanGrow(boolOf(o, "canGrow"));
    for (const json& l : arrayOf(o, "links"))
      s.Links().Add(databaseFieldOf(report, member(l, "mainField")),
                    databaseFieldOf(inner, member(l, "subreportField")));
  } else {
    throw Malformed{u"unknown object kind \"" + kind + u"\""};
  }
}

void readSections(InHouseReport& report, const json& r, int depth) {
  static const json kNoPictureData = json::array();
  const json& pictureData = r.contains("pictureData") ? arrayOf(r, "pictureData") : kNoPictureData;
  const json& sections = arrayOf(r, "sections");
  InHouseSectionList& list = report.SectionListImpl();
  if (sections.size() != list.Count()) throw Malformed{u"the sections do not match the report's groups"};
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const json& s = sections[i];
    InHouseSection& section = list.Section(i);
    if (textOf(s, "name") != section.Name())
      throw Malformed{u"section \"" + textOf(s, "name") + u"\" found where \"" + section.Name() + u"\" belongs"};
    section.SetHeight(int32Of(s, "height"));
    if (auto colour = optionalInt32(s, "backColor")) section.SetBackColor(*colour);
    section.SetSuppress(boolOf(s, "suppress"));
    section.SetNewPageBefore(boolOf(s, "newPageBefore"));
    section.SetNewPageAfter(boolOf(s, "newPageAfter"));
    section.SetKeepTogether(boolOf(s, "keepTogether"));
    for (const json& o : arrayOf(s, "objects")) readObject(report, section, o, pictureData, depth);
  }
}

std::unique_ptr<InHouseReport> readReport(const json& r, int depth) {
  if (!r.is_object()) throw Malformed{u"a report must be an object"};
  auto report = std::make_unique<InHouseReport>(generationOf(r));
  report->SetReportTitle(textOf(r, "title"));
  report->SetPaperOrientation(intOf(r, "paperOrientation"));
  const json& margins = objectOf(r, "margins");
  report->SetLeftMargin(int32Of(margins, "left"));
  report->SetTopMargin(int32Of(margins, "top"));
  report->SetRightMargin(int32Of(margins, "right"));
  report->SetBottomMargin(int32Of(margins, "bottom"));
  report->SetFormulaSyntax(intOf(r, "formulaSyntax"));
  report->SetRecordSelectionFormula(textOf(r, "recordSelectionFormula"));

  const json& database = objectOf(r, "database");
  readTables(*report, database);
  for (const json& f : arrayOf(r, "formulas")) report->Formulas().Add(textOf(f, "name"), textOf(f, "text"));
  for (const json& e : arrayOf(r, "sqlExpressions"))
    report->SqlExpressions().Add(textOf(e, "name"), textOf(e, "text"));
  readLinks(*report, database);
  for (const json& g : arrayOf(r, "groups"))
    report->AddGroup(intOf(g, "level"), fieldOf(*report, member(g, "field")), intOf(g, "condition"),
                     intOf(g, "direction"));
  for (const json& s : arrayOf(r, "sortFields"))
    report->SortFields().Add(fieldOf(*report, member(s, "field")), intOf(s, "direction"));
  readSections(*report, r, depth);
  return report;
}

[[noreturn]] void badFile(const Text& where, const Text& why) {
  throw DesignerError(designer_errnum::kBadReportFile, u"Not a usable report file: " + where + u": " + why);
}

std::unique_ptr<InHouseReport> fromJson(const json& file, const Text& where) {
  try {
    if (!file.is_object()) throw Malformed{u"the file holds no JSON object"};
    const json& format = member(file, "format");
    if (!format.is_string() || format.get_ref<const std::string&>() != kFormatName)
      throw Malformed{u"the format name is not \"" + fromUtf8(kFormatName) + u"\""};
    const long long version = integerIn(file, "version", 1, std::numeric_limits<int>::max());
    if (version > kFormatVersion)
      throw Malformed{u"format version " + fromUtf8(std::to_string(version)) + u" is newer than this program reads"};
    return readReport(member(file, "report"), 0);
  } catch (const Malformed& m) {
    badFile(where, m.what);
  } catch (const DesignerError& e) {
    badFile(where, e.description());
  } catch (const nlohmann::json::exception& e) {
    badFile(where, fromUtf8(e.what()));
  }
}

}  // namespace

std::unique_ptr<InHouseReport> ReportFileFromJson(const json& file) { return fromJson(file, u"(report data)"); }

namespace {

// The bytes of the report file at path, read once while it stays unchanged:
// a subreport is embedded by every report of a run that shows it.
std::shared_ptr<const std::string> reportFileBytes(const Text& path) {
  if (path.find(u'\0') != Text::npos)
    throw DesignerError(designer_errnum::kFileNotFound, u"A report file name contains a NUL character");
  static FileSnapshots reportFiles(64u << 20);
  std::shared_ptr<const std::string> file;
  switch (reportFiles.Read(toUtf8(path), kLargestReportFile, file)) {
    case SnapshotResult::kRead: break;
    case SnapshotResult::kNotRegular:
      throw DesignerError(designer_errnum::kFileNotFound, u"Report file not found: " + path);
    case SnapshotResult::kTooLarge: badFile(path, u"too large or unreadable");
    case SnapshotResult::kUnreadable: badFile(path, u"cannot be read");
  }
  return file;
}

// The parsed document of a report file's bytes, parsed once per content.
std::shared_ptr<const json> parsedDocument(const std::string& bytes, const Text& path) {
  static ContentCache<std::shared_ptr<const json>> parsed(64u << 20);
  if (auto known = parsed.Find(bytes)) return *known;
  std::shared_ptr<const json> document;
  try {
    document = std::make_shared<const json>(json::parse(bytes));
  } catch (const nlohmann::json::exception& e) {
    badFile(path, fromUtf8(e.what()));
  }
  parsed.Remember(bytes, document);
  return document;
}

}  // namespace

std::unique_ptr<InHouseReport> LoadReportFile(const Text& path) {
  const std::shared_ptr<const std::string> bytes = reportFileBytes(path);
  // Each caller gets a report of its own, rebuilt through the checked
  // operations from the document parsed once.
  return fromJson(*parsedDocument(*bytes, path), path);
}

SharedReportFile LoadSharedReportFile(const Text& path) {
  const std::shared_ptr<const std::string> bytes = reportFileBytes(path);
  // Built once per content; the report is immutable from here on, so every
  // subreport object of every report of the run (and the thread that saves
  // or destroys it) may hold it.
  static ContentCache<SharedReportFile> built(64u << 20);
  if (auto known = built.Find(*bytes)) return std::move(*known);
  std::shared_ptr<const json> document = parsedDocument(*bytes, path);
  SharedReportFile shared;
  shared.report = fromJson(*document, path);
  shared.makeCopy = [document, path] { return fromJson(*document, path); };
  built.Remember(*bytes, shared);
  return shared;
}

}  // namespace velmora::designer::inhouse
