// The report a .rpt file holds, as plain read-only data: settings, tables and
// their links, formulas, SQL expressions, groups, sort fields, sections with
// their objects, and embedded subreports. Made by the file reader
// (rpt/ReportFileReader.h); nothing here connects, checks or changes.
//
// Lists keep the file's order. A field reference names its field by position
// (a table and a column of it, or a formula or SQL expression), so a reader
// of the model never looks a name up again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/DesignerFont.h"
#include "designer/ReportDesigner.h"
#include "rpt/SectionKind.h"

namespace velmora::rpt {

using designer::DesignerFont;
using designer::Generation;

// Default margins of a new report, in twips (a quarter of an inch).
constexpr std::int32_t kDefaultMargin = 360;
// Height of a new section, in twips.
constexpr std::int32_t kDefaultSectionHeight = 240;

// A value the user gives when the report runs, as Access asks for it.
struct ReportParameter {
  Text name;
  Text type;  // Access's declared type ("DateTime", "Long", "Text ( 255 )"); empty: not declared
};

// The longest side of a sheet a report may ask for, in twips (100 inches).
constexpr std::int32_t kMaxPaperTwips = 100 * 1440;

struct ReportSettings {
  int paperOrientation = 0;
  // The sheet the report asks for, portrait, in twips; 0 by 0: none asked
  // (the program's choice prints it).
  std::int32_t paperWidth = 0, paperHeight = 0;
  std::int32_t leftMargin = kDefaultMargin, topMargin = kDefaultMargin;
  std::int32_t rightMargin = kDefaultMargin, bottomMargin = kDefaultMargin;
  Text title;
  int formulaSyntax = 0;
  Text selectionFormula;
  // What the user is asked for when the report runs, in the order asked.
  std::vector<ReportParameter> parameters;
  // The details in columns, as a sheet of labels (Access's page setup,
  // PrtMip): how many across; each item's width and height (0: the page
  // body's width and the section's height); the room between columns and
  // between rows; 1: filled down, then across (else across, then down).
  std::int32_t columnCount = 1;
  std::int32_t columnWidth = 0, columnHeight = 0;
  std::int32_t columnSpacing = 0, rowSpacing = 0;
  std::int32_t downThenAcross = 0;
};

// The whole-number report settings kept under a key of their own, one row
// each, as kTextIntegerSettings: the key in the report file, the member, the
// range the designer accepts. A key at its default (the member's initial
// value) stays out of the file.
struct ReportIntegerSetting {
  std::string_view key;
  std::int32_t ReportSettings::*member;
  std::int32_t min, max;
};

struct SectionSettings {
  std::int32_t height = 0;
  std::optional<std::int32_t> backColor;
  bool suppress = false;
  bool newPageBefore = false;
  bool newPageAfter = false;
  bool keepTogether = false;
  // 1: the section grows to show what its growing objects need.
  std::int32_t canGrow = 0;
  // 1: the section gives back the room its shrinking objects give back.
  std::int32_t canShrink = 0;
  // The back colour of every second printed instance (the 2nd, 4th, ...); -1: none.
  std::int32_t alternateBackColor = -1;
  // 1 (group headers): printed again at the top of each page its group goes on to.
  std::int32_t repeatSection = 0;
  // Group headers: the group is kept on one page: 1 the whole group, 2 the
  // header with its first detail; 0 not.
  std::int32_t groupKeepTogether = 0;
  // Where the page breaks, in twips from the section's top, ascending.
  std::vector<std::int32_t> pageBreaks;
};

// The whole-number section settings every layer handles alike, one row
// each, as kTextIntegerSettings does for text: the key in the report file,
// the member, the range the designer accepts. A setting's default is its
// member's initial value in SectionSettings; a key at its default stays out
// of the file.
struct SectionIntegerSetting {
  std::string_view key;
  std::int32_t SectionSettings::*member;
  std::int32_t min, max;
};

inline constexpr SectionIntegerSetting kSectionIntegerSettings[] = {
    {"canGrow", &SectionSettings::canGrow, 0, 1},
    {"canShrink", &SectionSettings::canShrink, 0, 1},
    {"alternateBackColor", &SectionSettings::alternateBackColor, -1, 0xFFFFFF},
    {"repeatSection", &SectionSettings::repeatSection, 0, 1},
    {"groupKeepTogether", &SectionSettings::groupKeepTogether, 0, 2},
};

// The row of kSectionIntegerSettings with this key (exact); nullptr if none.
constexpr const SectionIntegerSetting* FindSectionIntegerSetting(std::string_view key) {
  for (const SectionIntegerSetting& row : kSectionIntegerSettings) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

enum class ObjectKind { Field, Text, Line, Box, Picture, Subreport };

// Sides of a border, in the order of the line-style array.
enum BorderSide { kLeftSide = 0, kRightSide = 1, kTopSide = 2, kBottomSide = 3 };

struct CommonSettings {
  Text name;
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  bool suppress = false;
  std::array<int, 4> lineStyles{};  // by BorderSide; 0 none .. 4 dotted
  bool dropShadow = false;
  std::optional<std::int32_t> backColor;  // unset: transparent
  std::optional<std::int32_t> borderColor;
};

// DecimalPlaces Auto, as Access keeps it: the format's own decimals.
constexpr std::int32_t kAutoDecimalPlaces = 255;

struct TextSettings {
  std::optional<std::int32_t> textColor;
  DesignerFont font;
  int horAlignment = 0;
  // Space between the frame and the text, in twips.
  std::int32_t leftPadding = 0, topPadding = 0, rightPadding = 0, bottomPadding = 0;
  // The display format of a field: Access's Format text as written ("" for
  // none) and its DecimalPlaces, 0 to 15, or kAutoDecimalPlaces.
  Text format;
  std::int32_t decimalPlaces = kAutoDecimalPlaces;
  // A field's running sum: 0 none, 1 over its group, 2 over the report.
  std::int32_t runningSum = 0;
  // 1: a field shows nothing when its value is the one it showed for the
  // record before.
  std::int32_t hideDuplicates = 0;
  // 1: the object grows downwards to show all its text, wrapped.
  std::int32_t canGrow = 0;
  // 1: the object gives back the height its text does not need (all of it when empty).
  std::int32_t canShrink = 0;
  // The width of the border's lines in points; 0: a hairline.
  std::int32_t borderWidth = 0;
  // The gridlines of a control in a control layout, by side: Access's line
  // style code (0 none, 1 solid, 2, 3, 6, 7 dashes, 4, 5 dots, 8 double), the
  // width in points (0: a hairline), and their colour.
  std::int32_t gridlineLeft = 0, gridlineRight = 0, gridlineTop = 0, gridlineBottom = 0;
  std::int32_t gridlineWidthLeft = 0, gridlineWidthRight = 0, gridlineWidthTop = 0, gridlineWidthBottom = 0;
  std::int32_t gridlineColor = 0;
  // How a field object shows its value: as text (kShowAsText), or as a
  // control that is on when the value is true (ShowAs).
  std::int32_t showAs = 0;
  // 1: a Null value shows the control greyed rather than off.
  std::int32_t tripleState = 0;
  // Access's ReadingOrder: 0 from the text's first letter, 1 left to right,
  // 2 right to left.
  std::int32_t readingOrder = 0;
  // Access's NumeralShapes: 0 system, 1 context, 2 national, 3 Arabic (0-9).
  std::int32_t numeralShapes = 0;
};

// The values of TextSettings::showAs: text, or the control of Access's
// ControlType number (access/ControlKinds.h), which the converter writes.
enum ShowAs : std::int32_t {
  kShowAsText = 0,
  kShowAsOptionButton = 105,
  kShowAsCheckBox = 106,
  kShowAsToggleButton = 122,
};

// The whole-number text settings that the report file keeps under a key of
// their own and that every layer handles alike, one row each: the key, where
// the model keeps the value, and the range the designer accepts. A setting's
// default is its member's initial value in TextSettings: the writer leaves a
// setting at its default out of the file, and the reader leaves the default
// for a key the file does not hold. Carrying a new setting: a member above
// and a row here.
struct TextIntegerSetting {
  std::string_view key;
  std::int32_t TextSettings::*member;
  std::int32_t min, max;
};

// The longest length a setting may have, in twips: 22 inches, the widest
// report Access lays out.
constexpr std::int32_t kMaxSettingTwips = 22 * 1440;

inline constexpr TextIntegerSetting kTextIntegerSettings[] = {
    {"leftPadding", &TextSettings::leftPadding, 0, kMaxSettingTwips},
    {"topPadding", &TextSettings::topPadding, 0, kMaxSettingTwips},
    {"rightPadding", &TextSettings::rightPadding, 0, kMaxSettingTwips},
    {"bottomPadding", &TextSettings::bottomPadding, 0, kMaxSettingTwips},
    {"decimalPlaces", &TextSettings::decimalPlaces, 0, kAutoDecimalPlaces},
    {"runningSum", &TextSettings::runningSum, 0, 2},
    {"hideDuplicates", &TextSettings::hideDuplicates, 0, 1},
    {"canGrow", &TextSettings::canGrow, 0, 1},
    {"canShrink", &TextSettings::canShrink, 0, 1},
    {"borderWidth", &TextSettings::borderWidth, 0, 6},
    {"gridlineLeft", &TextSettings::gridlineLeft, 0, 8},
    {"gridlineRight", &TextSettings::gridlineRight, 0, 8},
    {"gridlineTop", &TextSettings::gridlineTop, 0, 8},
    {"gridlineBottom", &TextSettings::gridlineBottom, 0, 8},
    {"gridlineWidthLeft", &TextSettings::gridlineWidthLeft, 0, 6},
    {"gridlineWidthRight", &TextSettings::gridlineWidthRight, 0, 6},
    {"gridlineWidthTop", &TextSettings::gridlineWidthTop, 0, 6},
    {"gridlineWidthBottom", &TextSettings::gridlineWidthBottom, 0, 6},
    {"gridlineColor", &TextSettings::gridlineColor, 0, 0xFFFFFF},
    {"showAs", &TextSettings::showAs, kShowAsText, kShowAsToggleButton},
    {"tripleState", &TextSettings::tripleState, 0, 1},
    {"readingOrder", &TextSettings::readingOrder, 0, 2},
    {"numeralShapes", &TextSettings::numeralShapes, 0, 3},
};

inline constexpr ReportIntegerSetting kReportIntegerSettings[] = {
    {"columnCount", &ReportSettings::columnCount, 1, 100},
    {"columnWidth", &ReportSettings::columnWidth, 0, kMaxSettingTwips},
    {"columnHeight", &ReportSettings::columnHeight, 0, kMaxSettingTwips},
    {"columnSpacing", &ReportSettings::columnSpacing, 0, kMaxSettingTwips},
    {"rowSpacing", &ReportSettings::rowSpacing, 0, kMaxSettingTwips},
    {"downThenAcross", &ReportSettings::downThenAcross, 0, 1},
};

// The row of kReportIntegerSettings with this key (exact); nullptr if none.
constexpr const ReportIntegerSetting* FindReportIntegerSetting(std::string_view key) {
  for (const ReportIntegerSetting& row : kReportIntegerSettings) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// The row of kTextIntegerSettings with this key (exact); nullptr if none.
constexpr const TextIntegerSetting* FindTextIntegerSetting(std::string_view key) {
  for (const TextIntegerSetting& row : kTextIntegerSettings) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// The text settings kept as text under a key of their own, one row each,
// handled by every layer as kTextIntegerSettings is: the key and the
// member; the default is the empty text, which stays out of the file.
struct TextStringSetting {
  std::string_view key;
  Text TextSettings::*member;
};

// The longest text setting, in UTF-16 units (Access's Format holds 255).
constexpr std::size_t kMaxTextSettingLength = 1024;

inline const TextStringSetting kTextStringSettings[] = {
    {"format", &TextSettings::format},
};

// The row of kTextStringSettings with this key (exact); nullptr if none.
inline const TextStringSetting* FindTextStringSetting(std::string_view key) {
  for (const TextStringSetting& row : kTextStringSettings) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

struct LineSettings {
  std::optional<std::int32_t> lineColor;
  int lineStyle = 1;
  std::int32_t thickness = 1;
  std::optional<std::int32_t> fillColor;  // boxes only
};

struct EmbeddedImage {
  Text fileName;  // base name of the file it was read from
  std::string format;
  int widthPixels = 0;
  int heightPixels = 0;
  // The file's bytes, shared by every picture made from the same file.
  std::shared_ptr<const std::string> data;

  const std::string& Bytes() const {
    static const std::string kNone;
    return data ? *data : kNone;
  }
};

struct PictureSettings {
  double xScaling = 1.0, yScaling = 1.0;
  std::array<std::int32_t, 4> cropping{};  // by BorderSide
  EmbeddedImage image;
};

// A column of an attached table, as the data source's catalogue described it
// when the table was attached.
struct Column {
  Text name;
  int valueType = 0;  // designer value type (designer::value_type)
  int odbcType = 0;   // ODBC SQL data type
  Text typeName;      // the driver's name for the type
};

struct Table {
  Text location;               // the table's name in the data source
  std::optional<Text> alias;   // the name the report uses, when not the location
  Text driverName, dataSource, userId;
  std::vector<Column> columns;
  // A record source kept whole: the SELECT the table stands for, in the
  // data source's own SQL with a "?" for each parameter use, and the
  // parameter of each "?" in order. Empty for a table of the data source.
  Text command;
  std::vector<Text> commandParameters;

  bool IsCommand() const { return !command.empty(); }
  const Text& Name() const { return alias ? *alias : location; }
};

// A field of the report, by position.
struct FieldRef {
  enum class Kind { Database, Formula, SqlExpression };
  Kind kind = Kind::Database;
  // Database: the table's index in Report::tables. Otherwise unused.
  std::size_t table = 0;
  // Database: the column's index in the table; Formula / SqlExpression: the
  // index in Report::formulas / Report::sqlExpressions.
  std::size_t index = 0;

  bool operator==(const FieldRef&) const = default;
};

struct TableLink {
  FieldRef from, to;  // database fields
  int joinType = 0, lookupType = 0, partialMatch = 0, indexInUse = 0;
};

struct NamedText {
  Text name, text;
};

struct Group {
  int level = 0;
  FieldRef field;
  int condition = 0;
  int direction = designer::kAscending;
};

struct SortField {
  FieldRef field;
  int direction = designer::kAscending;
  // The position in Report::groups of the first group this field sorts
  // ahead of (it sorts ahead of every later group too, and a change in it
  // starts new groups from that one on); none: after every group.
  std::optional<std::size_t> beforeGroup;
};

struct Report;

// A subreport link: a database field of the main report, a database field of
// the embedded report.
struct SubreportLink {
  FieldRef mainField, subreportField;
};

struct Object {
  ObjectKind kind = ObjectKind::Text;
  CommonSettings common;
  TextSettings look;        // Field, Text
  LineSettings line;        // Line, Box
  PictureSettings picture;  // Picture
  FieldRef field;           // Field
  Text text;                // Text
  // Subreport: its name, growth, links and the report it embeds.
  Text subreportName;
  bool canGrow = false;
  std::vector<SubreportLink> links;
  std::shared_ptr<const Report> embedded;
};

struct Section {
  Text name;  // short name: RH, PH, GH, GH2, ..., D, ..., GF2, GF, PF, RF
  SectionKind kind = SectionKind::Details;
  int groupLevel = 0;  // 1 for GH/GF, 2 for GH2/GF2, ...; 0 otherwise
  SectionSettings settings;
  std::vector<Object> objects;
};

struct Report {
  Generation generation = Generation::V11;
  ReportSettings settings;
  std::vector<Table> tables;
  std::vector<TableLink> links;
  std::vector<NamedText> formulas;
  std::vector<NamedText> sqlExpressions;
  std::vector<Group> groups;
  std::vector<SortField> sortFields;
  std::vector<Section> sections;

  // The name a field reference shows: the column's, the formula's or the SQL
  // expression's.
  const Text& FieldName(const FieldRef& field) const;
};

}  // namespace velmora::rpt
