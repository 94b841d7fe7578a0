// JSON -> report model. Every value is checked for presence, type and range;
// names are resolved to positions as the designer resolves them (ignoring
// case), so every reader of the model sees the same report.
#include "rpt/ReportFileReader.h"

#include <algorithm>
#include <limits>
#include <string>

#include "rpt/Base64.h"
#include "rpt/ImageProbe.h"
#include "rpt/ReportFileError.h"

namespace velmora::rpt {

using json = nlohmann::ordered_json;

// Turns a parsed JSON file into a Report in one recursive descent: the entry point checks format
// name and version, readReport fills one report, readSections walks its sections, and readObject
// calls readReport again for a subreport. Small accessors fetch one key each and throw
// ReportFileError when it is absent or unfit, so their callers use the result directly. Order
// matters: tables, formulas and SQL expressions are filled before anything that refers to a field,
// and groups before the sections. FieldName goes the other way, from a stored position back to the
// name, and relies on the reference belonging to this report.
const Text& Report::FieldName(const FieldRef& field) const {
  switch (field.kind) {
    case FieldRef::Kind::Database: return tables[field.table].columns[field.index].name;
    case FieldRef::Kind::Formula: return formulas[field.index].name;
    case FieldRef::Kind::SqlExpression: return sqlExpressions[field.index].name;
  }
  // Reached only when kind holds none of the enumerators; it gives that path a return value too.
  return formulas[field.index].name;
}

namespace {

// Being noreturn, it lets functions such as generationOf and fieldOf end with a call to it instead
// of a return.
[[noreturn]] void fail(Text what) { throw ReportFileError(std::move(what)); }

// Completes a sentence begun with the key: "title" and "a text" give: "title" is missing or not a
// text.
[[noreturn]] void malformed(const std::string& key, const char* expected) {
  fail(fromUtf8("\"" + key + "\" is missing or not " + expected));
}

// The result refers into o, so it lasts only as long as the JSON document does. The object check
// comes first so that a list or number in an object's place is reported as such, not as a missing
// key.
const json& member(const json& o, const std::string& key) {
  if (!o.is_object()) fail(fromUtf8("an object was expected around \"" + key + "\""));
  auto it = o.find(key);
  if (it == o.end()) fail(fromUtf8("\"" + key + "\" is missing"));
  return *it;
}

Text textOf(const json& o, const std::string& key) {
  const json& v = member(o, key);
  if (!v.is_string()) malformed(key, "a text");
  return fromUtf8(v.get_ref<const std::string&>());
}

// The key must be present even when there is no value: null gives nullopt, while an absent key
// fails in member.
std::optional<Text> optionalText(const json& o, const std::string& key) {
  const json& v = member(o, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) malformed(key, "a text or null");
  return fromUtf8(v.get_ref<const std::string&>());
}

// Both limits are included. The test is on the JSON type, so 3.0 is refused although its value is
// whole. high must stay below the largest long long, because one more than it is used as the
// out-of-range mark.
long long integerIn(const json& o, const std::string& key, long long low, long long high) {
  const json& v = member(o, key);
  if (!v.is_number_integer()) malformed(key, "a whole number");
  // The parser keeps large positive numbers as unsigned, and converting them directly could wrap.
  // 18446744073709551615 would become -1 and pass for "alternateBackColor", whose range starts at
  // -1; here it becomes 16777215 + 1 and fails the test below.
  long long n = v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(high)
                    ? high + 1LL
                    : v.get<long long>();
  if (n < low || n > high) malformed(key, "a whole number in range");
  return n;
}

// The limits are those of the type, so the cast cannot lose anything.
std::int32_t int32Of(const json& o, const std::string& key) {
  return static_cast<std::int32_t>(integerIn(o, key, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()));
}

int intOf(const json& o, const std::string& key) { return int32Of(o, key); }

std::optional<std::int32_t> optionalInt32(const json& o, const std::string& key) {
  // member fails on an absent key, so only a written null leaves the value unset.
  if (member(o, key).is_null()) return std::nullopt;
  return int32Of(o, key);
}

bool boolOf(const json& o, const std::string& key) {
  const json& v = member(o, key);
  if (!v.is_boolean()) malformed(key, "true or false");
  return v.get<bool>();
}

// Whole numbers count as well: a font size may be 10 or 10.5.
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

// The generation is compared as exact text, so the number 9 or the text "9.0" is refused.
Generation generationOf(const json& o) {
  const Text g = textOf(o, "generation");
  if (g == u"8.5") return Generation::V85;
  if (g == u"9") return Generation::V9;
  if (g == u"11") return Generation::V11;
  fail(u"unknown generation \"" + g + u"\"");
}

// Compares with the name the report uses: a table at "Orders" with the alias "o" is found as "o"
// and not as "Orders". When two tables share a name, the first one wins.
std::size_t tableNamed(const Report& report, const Text& name) {
  for (std::size_t i = 0; i < report.tables.size(); ++i)
    if (equalsIgnoreCase(report.tables[i].Name(), name)) return i;
  fail(u"no table named \"" + name + u"\"");
}

// The column index counts within the table found, so the two positions are meaningful only
// together. The first column with a matching name is taken.
FieldRef databaseField(const Report& report, const Text& table, const Text& field) {
  const std::size_t t = tableNamed(report, table);
  const auto& columns = report.tables[t].columns;
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (equalsIgnoreCase(columns[i].name, field)) return {FieldRef::Kind::Database, t, i};
  fail(u"table \"" + table + u"\" has no field \"" + field + u"\"");
}

// Returns nullopt instead of failing because the caller knows whether a formula or an SQL
// expression was sought and words the error accordingly.
std::optional<std::size_t> namedIn(const std::vector<NamedText>& list, const Text& name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (equalsIgnoreCase(list[i].name, name)) return i;
  return std::nullopt;
}

// Resolves against the lists report holds at this moment, so they must be filled before the call.
// Formula and SQL expression references get table 0, which makes two references to the same one
// compare equal.
FieldRef fieldOf(const Report& report, const json& ref) {
  if (!ref.is_object()) fail(u"a field reference must be an object");
  const Text kind = textOf(ref, "kind");
  // Returns before "name" is read, since a database reference gives "table" and "field" instead.
  if (kind == u"database") return databaseField(report, textOf(ref, "table"), textOf(ref, "field"));
  const Text name = textOf(ref, "name");
  if (kind == u"formula") {
    if (auto i = namedIn(report.formulas, name)) return {FieldRef::Kind::Formula, 0, *i};
    fail(u"no formula named \"" + name + u"\"");
  }
  if (kind == u"sqlExpression") {
    if (auto i = namedIn(report.sqlExpressions, name)) return {FieldRef::Kind::SqlExpression, 0, *i};
    fail(u"no SQL expression named \"" + name + u"\"");
  }
  fail(u"unknown field kind \"" + kind + u"\"");
}

// Used for both ends of a subreport link, each with the report that end belongs to.
FieldRef databaseFieldOf(const Report& report, const json& ref) {
  FieldRef f = fieldOf(report, ref);
  if (f.kind != FieldRef::Kind::Database) fail(u"a subreport link joins database fields only");
  return f;
}

// Adds in 64 bits so that the total can be compared before narrowing: 2147483000 + 1000 is
// 2147484000, above 2147483647, and fails instead of overflowing.
std::int32_t sum(std::int32_t a, std::int32_t b) {
  const long long s = static_cast<long long>(a) + b;
  if (s > std::numeric_limits<std::int32_t>::max()) fail(u"an object reaches past the largest position");
  return static_cast<std::int32_t>(s);
}

// Appends tables and columns in file order, because a FieldRef stores their positions. Must run
// before anything that names a database field.
void readTables(Report& report, const json& database) {
  for (const json& t : arrayOf(database, "tables")) {
    Table table;
    for (const json& f : arrayOf(t, "fields")) {
      Column c;
      c.name = textOf(f, "name");
      c.valueType = static_cast<int>(integerIn(f, "valueType", 0, 255));
      c.odbcType = intOf(f, "odbcType");
      c.typeName = textOf(f, "typeName");
      table.columns.push_back(std::move(c));
    }
    table.driverName = textOf(t, "driverName");
    table.dataSource = textOf(t, "dataSource");
    table.userId = textOf(t, "userId");
    table.location = textOf(t, "name");
    table.alias = optionalText(t, "alias");
    // "command" may be absent, but once it is there "commandParameters" is required, if only as an
    // empty list.
    if (t.contains("command")) {
      table.command = textOf(t, "command");
      // An empty command is how the model marks an ordinary table (IsCommand), so a written but
      // empty one would lose its meaning.
      if (table.command.empty()) malformed("command", "a SELECT statement");
      for (const json& p : arrayOf(t, "commandParameters")) {
        // The entries are bare texts without a key, so textOf cannot fetch them and the type is
        // checked here.
        if (!p.is_string()) malformed("commandParameters", "a list of names");
        table.commandParameters.push_back(fromUtf8(p.get_ref<const std::string&>()));
      }
    }
    report.tables.push_back(std::move(table));
  }
}

// A link names its tables and fields directly, without a "kind", so databaseField is called rather
// than fieldOf. All tables must have been read, as a link may join any two of them.
void readLinks(Report& report, const json& database) {
  for (const json& l : arrayOf(database, "links")) {
    const Text fromTable = textOf(l, "fromTable"), toTable = textOf(l, "toTable");
    TableLink link;
    link.from = databaseField(report, fromTable, textOf(l, "fromField"));
    link.to = databaseField(report, toTable, textOf(l, "toField"));
    link.joinType = intOf(l, "joinType");
    link.lookupType = intOf(l, "lookupType");
    link.partialMatch = intOf(l, "partialMatch");
    link.indexInUse = intOf(l, "indexInUse");
    report.links.push_back(link);
  }
}

DesignerFont fontOf(const json& o) {
  DesignerFont font;
  font.SetName(textOf(o, "name"));
  font.SetSize(numberOf(o, "size"));
  // The range is checked before the cast, so weight and charset fit into 16 bits.
  font.SetWeight(static_cast<std::int16_t>(integerIn(o, "weight", 0, 1000)));
  font.SetItalic(boolOf(o, "italic"));
  font.SetUnderline(boolOf(o, "underline"));
  font.SetCharset(static_cast<std::int16_t>(integerIn(o, "charset", 0, 255)));
  return font;
}

// Colour, font and alignment are required; the settings listed in the two tables are optional, and
// an absent key leaves the member's initial value.
void readTextLook(TextSettings& look, const json& o) {
  look.textColor = optionalInt32(o, "textColor");
  look.font = fontOf(objectOf(o, "font"));
  look.horAlignment = intOf(o, "horAlignment");
  for (const rpt::TextIntegerSetting& setting : kTextIntegerSettings) {
    const std::string key(setting.key);
    // The row supplies both the member to set and its limits: "borderWidth" goes to
    // look.borderWidth and 7 is refused, as its row allows 0 to 6.
    if (o.contains(key)) look.*setting.member = static_cast<std::int32_t>(integerIn(o, key, setting.min, setting.max));
  }
  for (const rpt::TextStringSetting& setting : kTextStringSettings) {
    const std::string key(setting.key);
    if (!o.contains(key)) continue;
    Text value = textOf(o, key);
    // Counts after conversion from UTF-8, so the limit is in units of Text, not bytes: 1024 pass,
    // 1025 fail. The message spells the number out and has to change together with the constant.
    if (value.size() > kMaxTextSettingLength) malformed(key, "a text of at most 1024 characters");
    look.*setting.member = std::move(value);
  }
}

// The fill colour is left to readObject, which reads it for boxes only.
void readLineLook(LineSettings& line, const json& o) {
  line.lineColor = optionalInt32(o, "lineColor");
  line.lineStyle = intOf(o, "lineStyle");
  line.thickness = int32Of(o, "lineThickness");
}

void readCommon(CommonSettings& common, const json& o) {
  common.name = textOf(o, "name");
  common.left = int32Of(o, "left");
  common.top = int32Of(o, "top");
  common.width = int32Of(o, "width");
  common.height = int32Of(o, "height");
  common.suppress = boolOf(o, "suppress");
  const json& styles = objectOf(o, "lineStyles");
  // The file names the sides, the model numbers them by BorderSide: "right" goes to position 1 and
  // "top" to 2.
  common.lineStyles[kLeftSide] = intOf(styles, "left");
  common.lineStyles[kRightSide] = intOf(styles, "right");
  common.lineStyles[kTopSide] = intOf(styles, "top");
  common.lineStyles[kBottomSide] = intOf(styles, "bottom");
  common.dropShadow = boolOf(o, "dropShadow");
  common.backColor = optionalInt32(o, "backColor");
  common.borderColor = optionalInt32(o, "borderColor");
}

// A picture's data stands in the report's "pictureData" (referred to by
// "dataIndex"); files of format version 1 hold it in the object ("data").
// The data of one "pictureData" entry is decoded once and shared by every
// picture referring to it.
EmbeddedImage imageOf(const json& o, const json& pictureData,
                      std::vector<std::shared_ptr<const std::string>>& decoded) {
  EmbeddedImage image;
  image.fileName = textOf(o, "fileName");
  const json* found = nullptr;
  std::shared_ptr<const std::string>* slot = nullptr;
  // The key decides where the data comes from, not the file's version number. Data held in the
  // object itself has no slot and is not shared.
  if (o.contains("dataIndex")) {
    const long long index = integerIn(o, "dataIndex", 0, std::numeric_limits<int>::max());
    if (!pictureData.is_array() || static_cast<std::size_t>(index) >= pictureData.size())
      fail(u"a picture refers to data the report does not hold");
    found = &pictureData[static_cast<std::size_t>(index)];
    // Grows to the full size on first use, before a slot's address is taken. A later resize could
    // move the elements and leave slot pointing nowhere.
    if (decoded.size() < pictureData.size()) decoded.resize(pictureData.size());
    slot = &decoded[static_cast<std::size_t>(index)];
  } else {
    found = &member(o, "data");
  }
  const json& data = *found;
  if (!data.is_string()) malformed("data", "a text");
  // A null entry means that this data has not been decoded yet.
  std::shared_ptr<const std::string> bytes = slot ? *slot : nullptr;
  if (!bytes) {
    auto plain = DecodeBase64(data.get_ref<const std::string&>());
    if (!plain) fail(u"a picture's data is not base64");
    bytes = std::make_shared<const std::string>(std::move(*plain));
    if (slot) *slot = bytes;
  }
  // Runs for each picture, even when the bytes came from the slot; only the base64 step is saved.
  // Bytes that are no usable image raise DesignerError here, not ReportFileError.
  ImageInfo info = ProbeImage(*bytes, image.fileName);
  // The size written in the file must equal the decoded one exactly; the model then takes the
  // decoder's values.
  if (info.widthPixels != intOf(o, "widthPixels") || info.heightPixels != intOf(o, "heightPixels"))
    fail(u"a picture's size does not match its data");
  image.format = info.format;
  image.widthPixels = info.widthPixels;
  image.heightPixels = info.heightPixels;
  image.data = std::move(bytes);
  return image;
}

// Declared ahead because readObject and readReport call each other.
std::shared_ptr<const Report> readReport(const json& r, int depth);

// Lives while one report's sections are read. data is only referred to, and decoded[i] belongs to
// data[i].
struct PictureSource {
  const json& data;
  std::vector<std::shared_ptr<const std::string>> decoded;
};

Object readObject(const Report& report, const json& o, PictureSource& pictures, int depth) {
  Object object;
  const Text kind = textOf(o, "kind");
  // Read ahead of the kind for the sums that lines and boxes need; readCommon reads the same keys
  // again into the object.
  const std::int32_t left = int32Of(o, "left"), top = int32Of(o, "top");
  const std::int32_t width = int32Of(o, "width"), height = int32Of(o, "height");
  if (kind == u"field") {
    object.kind = ObjectKind::Field;
    object.field = fieldOf(report, member(o, "field"));
    readCommon(object.common, o);
    readTextLook(object.look, o);
  } else if (kind == u"text") {
    object.kind = ObjectKind::Text;
    object.text = textOf(o, "text");
    readCommon(object.common, o);
    readTextLook(object.look, o);
  } else if (kind == u"line" || kind == u"box") {
    object.kind = kind == u"line" ? ObjectKind::Line : ObjectKind::Box;
    // Called only for the check: the results are dropped, and a right or bottom edge past the
    // 32-bit limit fails.
    sum(left, width);
    sum(top, height);
    readCommon(object.common, o);
    readLineLook(object.line, o);
    // For a box the key must be present, though it may be null; for a line it is not looked at.
    if (object.kind == ObjectKind::Box) object.line.fillColor = optionalInt32(o, "fillColor");
  } else if (kind == u"picture") {
    object.kind = ObjectKind::Picture;
    object.picture.image = imageOf(objectOf(o, "image"), pictures.data, pictures.decoded);
    readCommon(object.common, o);
    object.picture.xScaling = numberOf(o, "xScaling");
    object.picture.yScaling = numberOf(o, "yScaling");
    const json& crop = objectOf(o, "cropping");
    object.picture.cropping[kLeftSide] = int32Of(crop, "left");
    object.picture.cropping[kRightSide] = int32Of(crop, "right");
    object.picture.cropping[kTopSide] = int32Of(crop, "top");
    object.picture.cropping[kBottomSide] = int32Of(crop, "bottom");
  } else if (kind == u"subreport") {
    // The main report has depth 0, so with a limit of 4 a subreport object inside a report at
    // depth 4 is refused. The check stands before the recursive call and so bounds it.
    if (depth >= kDeepestSubreport) fail(u"subreports are nested too deep");
    object.kind = ObjectKind::Subreport;
    // Must come before the links, whose "subreportField" is looked up in the embedded report. That
    // report reads its own "pictureData", apart from this one's.
    object.embedded = readReport(objectOf(o, "report"), depth + 1);
    object.subreportName = textOf(o, "subreportName");
    readCommon(object.common, o);
    object.canGrow = boolOf(o, "canGrow");
    for (const json& l : arrayOf(o, "links"))
      object.links.push_back(
          {databaseFieldOf(report, member(l, "mainField")), databaseFieldOf(*object.embedded, member(l, "subreportField"))});
  } else {
    fail(u"unknown object kind \"" + kind + u"\"");
  }
  return object;
}

void readSections(Report& report, const json& r, int depth) {
  // Stands in when the report has no "pictureData", so that any "dataIndex" is out of range. It is
  // static because PictureSource keeps a reference to it.
  static const json kNoPictureData = json::array();
  PictureSource pictures{r.contains("pictureData") ? arrayOf(r, "pictureData") : kNoPictureData, {}};
  const json& sections = arrayOf(r, "sections");
  // The expected names follow from the number of groups, so the groups must already be read.
  const std::vector<Text> names = SectionNamesFor(report.groups.size());
  // Equal counts also make sections[i] below valid for every name.
  if (sections.size() != names.size()) fail(u"the sections do not match the report's groups");
  for (std::size_t i = 0; i < names.size(); ++i) {
    const json& s = sections[i];
    Section section;
    section.name = names[i];
    // Sections must stand in the expected order with exactly these names; unlike field names, case
    // counts here.
    if (textOf(s, "name") != section.name)
      fail(u"section \"" + textOf(s, "name") + u"\" found where \"" + section.name + u"\" belongs");
    section.kind = SectionKindOf(section.name, section.groupLevel);
    section.settings.height = int32Of(s, "height");
    section.settings.backColor = optionalInt32(s, "backColor");
    section.settings.suppress = boolOf(s, "suppress");
    section.settings.newPageBefore = boolOf(s, "newPageBefore");
    section.settings.newPageAfter = boolOf(s, "newPageAfter");
    section.settings.keepTogether = boolOf(s, "keepTogether");
    for (const SectionIntegerSetting& setting : kSectionIntegerSettings) {
      const std::string key(setting.key);
      if (s.contains(key))
        section.settings.*setting.member = static_cast<std::int32_t>(integerIn(s, key, setting.min, setting.max));
    }
    if (s.contains("pageBreaks")) {
      for (const json& top : arrayOf(s, "pageBreaks")) {
        // The limit is 22 * 1440 = 31680, itself allowed. A number too large for long long turns
        // negative in the conversion and is refused by the first comparison.
        if (!top.is_number_integer() || top.get<long long>() < 0 || top.get<long long>() > kMaxSettingTwips)
          fail(u"a page break must be a whole number of twips from 0 to " + fromUtf8(std::to_string(kMaxSettingTwips)));
        section.settings.pageBreaks.push_back(static_cast<std::int32_t>(top.get<long long>()));
      }
      // The model promises ascending breaks, while the file may list them in any order. Equal
      // values are kept.
      std::sort(section.settings.pageBreaks.begin(), section.settings.pageBreaks.end());
    }
    // The same pictures object serves all sections, so data used in the header and the footer is
    // decoded from base64 once.
    for (const json& o : arrayOf(s, "objects")) section.objects.push_back(readObject(report, o, pictures, depth));
    report.sections.push_back(std::move(section));
  }
}

// Fills the report in the order its references need and hands it out as const, so it stays
// unchanged once shared. On an error the exception discards the unfinished report.
std::shared_ptr<const Report> readReport(const json& r, int depth) {
  if (!r.is_object()) fail(u"a report must be an object");
  auto report = std::make_shared<Report>();
  report->generation = generationOf(r);
  report->settings.title = textOf(r, "title");
  report->settings.paperOrientation = intOf(r, "paperOrientation");
  // Without "paper" both sides stay 0, meaning none asked for. When it is there, both sides are
  // required, from 1 to 144000 twips.
  if (r.contains("paper")) {
    const json& paper = objectOf(r, "paper");
    report->settings.paperWidth = static_cast<std::int32_t>(integerIn(paper, "width", 1, kMaxPaperTwips));
    report->settings.paperHeight = static_cast<std::int32_t>(integerIn(paper, "height", 1, kMaxPaperTwips));
  }
  const json& margins = objectOf(r, "margins");
  report->settings.leftMargin = int32Of(margins, "left");
  report->settings.topMargin = int32Of(margins, "top");
  report->settings.rightMargin = int32Of(margins, "right");
  report->settings.bottomMargin = int32Of(margins, "bottom");
  for (const ReportIntegerSetting& setting : kReportIntegerSettings) {
    const std::string key(setting.key);
    if (r.contains(key))
      report->settings.*setting.member = static_cast<std::int32_t>(integerIn(r, key, setting.min, setting.max));
  }
  report->settings.formulaSyntax = intOf(r, "formulaSyntax");
  report->settings.selectionFormula = textOf(r, "recordSelectionFormula");
  if (r.contains("parameters")) {
    for (const json& p : arrayOf(r, "parameters")) report->settings.parameters.push_back({textOf(p, "name"), textOf(p, "type")});
  }

  const json& database = objectOf(r, "database");
  // Tables come first: links, groups, sort fields and sections all look names up in them.
  readTables(*report, database);
  // Formulas and SQL expressions are read before the groups, which may refer to either.
  for (const json& f : arrayOf(r, "formulas")) report->formulas.push_back({textOf(f, "name"), textOf(f, "text")});
  for (const json& e : arrayOf(r, "sqlExpressions"))
    report->sqlExpressions.push_back({textOf(e, "name"), textOf(e, "text")});
  readLinks(*report, database);
  for (const json& g : arrayOf(r, "groups"))
    report->groups.push_back(
        {intOf(g, "level"), fieldOf(*report, member(g, "field")), intOf(g, "condition"), intOf(g, "direction")});
  for (const json& s : arrayOf(r, "sortFields")) {
    // "beforeGroup" is written only for a field that sorts ahead of a group.
    std::optional<std::size_t> beforeGroup;
    // The upper limit is the last group's position: with three groups 0 to 2 are accepted. With no
    // groups the range is 0 to -1, so any value is refused.
    if (s.contains("beforeGroup"))
      beforeGroup = static_cast<std::size_t>(integerIn(s, "beforeGroup", 0, static_cast<long long>(report->groups.size()) - 1));
    report->sortFields.push_back({fieldOf(*report, member(s, "field")), intOf(s, "direction"), beforeGroup});
  }
  // Last, because objects may refer to any field and the section names depend on the groups.
  readSections(*report, r, depth);
  return report;
}

}  // namespace

std::shared_ptr<const Report> ReportFromFileJson(const json& file) {
  try {
    if (!file.is_object()) fail(u"the file holds no JSON object");
    const json& format = member(file, "format");
    // The type is tested first, as get_ref would throw the JSON library's own exception for a
    // value that is no text.
    if (!format.is_string() || format.get_ref<const std::string&>() != kFormatName)
      fail(u"the format name is not \"" + fromUtf8(kFormatName) + u"\"");
    const long long version = integerIn(file, "version", 1, std::numeric_limits<int>::max());
    // Tested apart from the range above so that a newer file gets its own message: 4 is reported
    // as too new, 0 as out of range. The number is not passed on; the functions below go by the
    // keys they find.
    if (version > kFormatVersion)
      fail(u"format version " + fromUtf8(std::to_string(version)) + u" is newer than this program reads");
    return readReport(member(file, "report"), 0);
  } catch (const nlohmann::json::exception& e) {
    fail(fromUtf8(e.what()));
  }
}

}  // namespace velmora::rpt
