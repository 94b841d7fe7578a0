// The report-designer interface the converter and the report builder call.
//
// It stands in for the report-designer component of the original platform:
// an application makes reports; a report has sections, a database with
// tables, fields and links, formulas, SQL expressions, sort fields, groups,
// and is saved to a file. Every failing call throws DesignerError.
//
// Ownership: the application owns nothing it hands out; a report returned by
// NewReport/OpenReport belongs to the caller; everything reached through a
// report (sections, objects, tables, fields, ...) belongs to that report and
// lives as long as it. References stay valid while the report lives.
//
// Units: positions and sizes in twips, colours as 32-bit colour numbers
// passed unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "designer/DesignerError.h"
#include "designer/DesignerFont.h"
#include "base/Text.h"

namespace velmora::designer {

class DesignerReport;
class DesignerSection;
class DatabaseTable;

// Designer generation a program binds to.
enum class Generation { V85, V9, V11 };

// Value types in the designer's numbering (grouping depends on 10 and 16).
namespace value_type {
constexpr int kInt8s = 1, kInt8u = 2, kInt16s = 3, kInt16u = 4, kInt32s = 5, kInt32u = 6,
              kNumber = 7, kCurrency = 8, kBoolean = 9, kDate = 10, kTime = 11, kString = 12,
              kMemo = 14, kBlob = 15, kDateTime = 16, kUnknown = 255;
}

// Field kinds in the designer's numbering.
namespace field_kind {
constexpr int kDatabase = 1, kFormula = 2, kSqlExpression = 8;
}

// Sort and group direction.
constexpr int kAscending = 0;
constexpr int kDescending = 1;

// Join types of a table link.
namespace join_type {
constexpr int kEqual = 4, kLeftOuter = 5, kRightOuter = 6, kGreater = 8, kLess = 9,
              kGreaterOrEqual = 10, kLessOrEqual = 11, kNotEqual = 12;
}

// Save option: the designer's current report file format.
constexpr int kSaveOptionCurrentFormat = 2048;

// ---------------------------------------------------------------- fields

// A field a report object, sort field or group can use: a database field, a
// formula field or an SQL expression field.
class Field {
 public:
  virtual ~Field() = default;
  // Bare name: column name, formula name or SQL expression name.
  virtual Text Name() const = 0;
  // Reference text: "{Table.Field}", "{@Formula1}" or "{%Alias}".
  virtual Text ReferenceText() const = 0;
  // field_kind::...
  virtual int Kind() const = 0;
  // value_type::...
  virtual int ValueType() const = 0;
  // Text form of the field object (its default value): its reference text.
  virtual Text DefaultText() const { return ReferenceText(); }
  // Late-bound property read by name ("ValueType", "Kind", "Name"), ignoring
  // case. Throws DesignerError for an unknown name.
  virtual std::int32_t PropertyByName(TextView name) const {
    if (equalsIgnoreCase(name, u"ValueType")) return ValueType();
    if (equalsIgnoreCase(name, u"Kind")) return Kind();
    throw DesignerError(designer_errnum::kInvalidArgument,
                        u"Unknown field property: " + Text(name));
  }
};

class DatabaseField : public Field {
 public:
  // The table the field belongs to.
  virtual const DatabaseTable& Table() const = 0;
};

class FormulaField : public Field {
 public:
  // Formula text as given, for instance "formula=CurrentDate".
  virtual Text FormulaText() const = 0;
};

class SqlExpressionField : public Field {
 public:
  virtual Text ExpressionText() const = 0;
};

// ---------------------------------------------------------------- database

class DatabaseTable {
 public:
  virtual ~DatabaseTable() = default;
  // Alias when one was given, else the table name.
  virtual Text Name() const = 0;
  // The table the source reads (as attached, before any alias).
  virtual Text Location() const = 0;
  // Gives the table an alias; from then on Name() and reference texts use it.
  virtual void SetAlias(const Text& alias) = 0;
  virtual std::size_t FieldCount() const = 0;
  // 0-based, in column order.
  virtual DatabaseField& FieldAt(std::size_t index) = 0;
  virtual const DatabaseField& FieldAt(std::size_t index) const = 0;
};

class TableList {
 public:
  virtual ~TableList() = default;
  // Attaches a table through ODBC. The ten arguments of the original call:
  // table name, three omitted, the designer's ODBC driver name, the data
  // source name, two omitted, user ID and password. Throws DesignerError:
  // data source not found, login refused, table not found, or kPassOver
  // when a table of that name is already attached.
  virtual DatabaseTable& Add(const Text& tableName, const Text& driverName, const Text& dataSource,
                             const Text& userId, const Text& password) = 0;
  // Attaches a record source kept whole as a table named name: accessSelect
  // is the SELECT as Access wrote it (a PARAMETERS declaration may open it).
  // The designer translates it for the data source's server, marks its
  // parameters (bound when the report runs, never spliced in), adds them to
  // the report's parameters and reads the result's columns from the server.
  // Throws DesignerError as Add does, kBadCommand naming what cannot be
  // translated or the server's message when it refuses the statement.
  virtual DatabaseTable& AddCommand(const Text& name, const Text& accessSelect, const Text& driverName,
                                    const Text& dataSource, const Text& userId, const Text& password) = 0;
  // The column names of table tableName in the data source, as Add would
  // attach them, without attaching it. Throws DesignerError as Add does.
  virtual std::vector<Text> ColumnNames(const Text& tableName, const Text& dataSource, const Text& userId,
                                        const Text& password) = 0;
  virtual std::size_t Count() const = 0;
  // 0-based, in the order the tables were added.
  virtual DatabaseTable& At(std::size_t index) = 0;
};

class TableLinkList {
 public:
  virtual ~TableLinkList() = default;
  // Links two attached tables. fromFieldRef and toFieldRef are reference
  // texts of fields of those tables; a field that does not exist in its table
  // is refused. The last three arguments are passed through and recorded.
  virtual void Add(DatabaseTable& from, DatabaseTable& to, const Text& fromFieldRef,
                   const Text& toFieldRef, int joinType, int lookupType, int partialMatch,
                   int indexInUse) = 0;
  virtual std::size_t Count() const = 0;
};

class DesignerDatabase {
 public:
  virtual ~DesignerDatabase() = default;
  virtual TableList& Tables() = 0;
  virtual TableLinkList& Links() = 0;
};

class FormulaList {
 public:
  virtual ~FormulaList() = default;
  // Adds a formula; a name already present is refused.
  virtual FormulaField& Add(const Text& name, const Text& text) = 0;
  virtual std::size_t Count() const = 0;
  virtual FormulaField& At(std::size_t index) = 0;
};

class SqlExpressionList {
 public:
  virtual ~SqlExpressionList() = default;
  virtual SqlExpressionField& Add(const Text& name, const Text& text) = 0;
  virtual std::size_t Count() const = 0;
  virtual SqlExpressionField& At(std::size_t index) = 0;
};

class SortFieldList {
 public:
  virtual ~SortFieldList() = default;
  // direction: kAscending or kDescending. The field must belong to the report.
  // It sorts after every group.
  virtual void Add(Field& field, int direction) = 0;
  // The same, but the field sorts ahead of the group at position group
  // (from 0, in the order the groups were added) and every later group: a
  // sort-only level that stands before grouping levels. The group must exist.
  virtual void AddBeforeGroup(Field& field, int direction, std::size_t group) = 0;
  virtual std::size_t Count() const = 0;
};

// ---------------------------------------------------------------- objects

class ReportObject {
 public:
  virtual ~ReportObject() = default;
  virtual Text Name() const = 0;
  // Refuses the empty name and a name another object of the report has.
  virtual void SetName(const Text& name) = 0;
  virtual std::int32_t Left() const = 0;
  virtual std::int32_t Top() const = 0;
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
  virtual void SetLeft(std::int32_t v) = 0;
  virtual void SetTop(std::int32_t v) = 0;
  virtual void SetWidth(std::int32_t v) = 0;   // refuses negative values
  virtual void SetHeight(std::int32_t v) = 0;  // refuses negative values
  virtual void SetSuppress(bool v) = 0;
  virtual bool Suppress() const = 0;
  // Border: line style of each side (0 none, 1 single, 2 double, 3 dashed,
  // 4 dotted), drop shadow, background and border colour.
  virtual void SetLeftLineStyle(int style) = 0;
  virtual void SetRightLineStyle(int style) = 0;
  virtual void SetTopLineStyle(int style) = 0;
  virtual void SetBottomLineStyle(int style) = 0;
  virtual void SetHasDropShadow(bool v) = 0;
  virtual void SetBackColor(std::int32_t colour) = 0;
  virtual void SetBorderColor(std::int32_t colour) = 0;
};

// Objects that show text: field objects and text objects.
class TextBearingObject : public ReportObject {
 public:
  virtual void SetTextColor(std::int32_t colour) = 0;
  // The object's font as a standard font object (a copy); change it and
  // assign it back with SetFont.
  virtual DesignerFont Font() const = 0;
  virtual void SetFont(const DesignerFont& font) = 0;
  // 0 default, 1 left, 2 centred, 3 right (4 justified).
  virtual void SetHorAlignment(int alignment) = 0;
  // Sets a whole-number text setting by its key in the report file
  // ("leftPadding", ...). Refuses a key the report file does not know and a
  // value outside the setting's range.
  virtual void SetTextSetting(std::string_view key, std::int32_t value) = 0;
  // Sets a text setting kept as text by its key in the report file
  // ("format"). Refuses a key the report file does not know and a text
  // longer than rpt::kMaxTextSettingLength.
  virtual void SetTextStringSetting(std::string_view key, const Text& value) = 0;
};

class FieldObject : public TextBearingObject {
 public:
  virtual Field& ShownField() = 0;
};

class TextObject : public TextBearingObject {
 public:
  virtual Text TextValue() const = 0;
};

class LineObject : public ReportObject {
 public:
  virtual void SetLineColor(std::int32_t colour) = 0;
  virtual void SetLineStyle(int style) = 0;
  virtual void SetLineThickness(std::int32_t twips) = 0;  // refuses negative values
};

class BoxObject : public LineObject {
 public:
  virtual void SetFillColor(std::int32_t colour) = 0;
};

class PictureObject : public ReportObject {
 public:
  virtual void SetXScaling(double factor) = 0;
  virtual void SetYScaling(double factor) = 0;
  virtual void SetLeftCropping(std::int32_t twips) = 0;
  virtual void SetRightCropping(std::int32_t twips) = 0;
  virtual void SetTopCropping(std::int32_t twips) = 0;
  virtual void SetBottomCropping(std::int32_t twips) = 0;
};

class SubreportLinkList {
 public:
  virtual ~SubreportLinkList() = default;
  // Links a database field of the main report to one of the subreport
  // object's own embedded report (found through EmbeddedTableAt).
  virtual void Add(DatabaseField& mainField, const DatabaseField& subreportField) = 0;
  virtual std::size_t Count() const = 0;
};

class SubreportObject : public ReportObject {
 public:
  // The embedded report's name (the base name of the file it was made from).
  virtual Text SubreportName() const = 0;
  virtual void SetCanGrow(bool v) = 0;
  virtual SubreportLinkList& Links() = 0;
  // The database tables of this object's own embedded report, read only:
  // where the subreport field of a link is found. Objects showing the same
  // report file may share one embedded report, so nothing is changed through
  // these (DesignerReport::OpenSubreport gives a report to change).
  virtual std::size_t EmbeddedTableCount() const = 0;
  virtual const DatabaseTable& EmbeddedTableAt(std::size_t index) const = 0;
};

// ---------------------------------------------------------------- sections

class DesignerSection {
 public:
  virtual ~DesignerSection() = default;
  // Short name: RH, PH, GH, GH2, ..., D, ..., GF2, GF, PF, RF.
  virtual Text Name() const = 0;
  virtual void SetHeight(std::int32_t twips) = 0;  // refuses negative values
  virtual void SetBackColor(std::int32_t colour) = 0;
  virtual void SetSuppress(bool v) = 0;
  virtual void SetNewPageBefore(bool v) = 0;
  virtual void SetNewPageAfter(bool v) = 0;
  virtual void SetKeepTogether(bool v) = 0;
  // A whole-number setting of rpt::kSectionIntegerSettings by its key.
  // Refuses an unknown key and a value outside the setting's range.
  virtual void SetSectionSetting(std::string_view key, std::int32_t value) = 0;
  // Breaks the page at top twips from the section's top (a page-break
  // control). Refuses a negative position.
  virtual void AddPageBreak(std::int32_t top) = 0;

  // Each Add makes an object in this section and returns it.
  virtual FieldObject& AddFieldObject(Field& field, std::int32_t left, std::int32_t top) = 0;
  virtual TextObject& AddTextObject(const Text& text, std::int32_t left, std::int32_t top) = 0;
  // Made from a saved report file, which is loaded and embedded. Throws when
  // the file is missing or not a report file.
  virtual SubreportObject& AddSubreportObject(const Text& reportFile, std::int32_t left,
                                              std::int32_t top) = 0;
  virtual LineObject& AddLineObject(std::int32_t left, std::int32_t top, std::int32_t right,
                                    std::int32_t bottom) = 0;
  virtual BoxObject& AddBoxObject(std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom) = 0;
  // Made from an image file, which is read, checked and embedded. Throws
  // when the file is missing or not a usable image.
  virtual PictureObject& AddPictureObject(const Text& imageFile, std::int32_t left,
                                          std::int32_t top) = 0;

  virtual std::size_t ObjectCount() const = 0;
  virtual ReportObject& ObjectAt(std::size_t index) = 0;
};

class SectionList {
 public:
  virtual ~SectionList() = default;
  // The section of that short name (ignoring case); throws kSectionNotFound.
  virtual DesignerSection& Item(const Text& shortName) = 0;
  // Second lookup: the section of that short name, or nullptr.
  virtual DesignerSection* Find(const Text& shortName) = 0;
  virtual std::size_t Count() const = 0;
  // 0-based, in the report's section order.
  virtual DesignerSection& At(std::size_t index) = 0;
};

// ---------------------------------------------------------------- report

class DesignerReport {
 public:
  virtual ~DesignerReport() = default;
  // 0 designer default, 1 portrait, 2 landscape.
  virtual void SetPaperOrientation(int orientation) = 0;
  // A whole-number setting of rpt::kReportIntegerSettings (the columns of
  // a label sheet) by its key. Refuses an unknown key and a value outside
  // the setting's range.
  virtual void SetReportSetting(std::string_view key, std::int32_t value) = 0;
  // The sheet's size, portrait, in twips; 0 by 0 (the default) asks for none.
  virtual void SetPaperSize(std::int32_t widthTwips, std::int32_t heightTwips) = 0;
  virtual void SetLeftMargin(std::int32_t twips) = 0;
  virtual void SetTopMargin(std::int32_t twips) = 0;
  virtual void SetRightMargin(std::int32_t twips) = 0;
  virtual void SetBottomMargin(std::int32_t twips) = 0;
  virtual void SetReportTitle(const Text& title) = 0;
  virtual Text ReportTitle() const = 0;
  // 0 or 1; recorded as given.
  virtual void SetFormulaSyntax(int syntax) = 0;
  virtual void SetRecordSelectionFormula(const Text& formula) = 0;
  // Adds a value the user is asked for when the report runs; its formulas
  // read it as {?name}. type is the declared type ("" when none: text).
  // One of the same name (ignoring case) already there is kept, and takes
  // type when it had none.
  virtual void AddParameter(const Text& name, const Text& type) = 0;

  virtual SectionList& Sections() = 0;
  virtual DesignerDatabase& Database() = 0;
  virtual FormulaList& Formulas() = 0;
  virtual SqlExpressionList& SqlExpressions() = 0;
  virtual SortFieldList& SortFields() = 0;

  // Adds a grouping level on field; adds its header and footer sections
  // (GH/GF for the first group, GH2/GF2 ... for later ones).
  virtual void AddGroup(int level, Field& field, int condition, int direction) = 0;

  // The embedded report of a subreport object of this report, by name.
  virtual DesignerReport& OpenSubreport(const Text& name) = 0;

  // Saves to path in the report file format (option kSaveOptionCurrentFormat).
  // Replaces an existing file atomically. Throws kSaveFailed.
  virtual void Save(const Text& path, int option) = 0;
};

// ---------------------------------------------------------------- application

class DesignerApplication {
 public:
  virtual ~DesignerApplication() = default;
  virtual Generation DesignerGeneration() const = 0;
  // "NewReport": an empty report with the standard sections.
  virtual std::unique_ptr<DesignerReport> NewReport() = 0;
  // Loads a saved report file; throws kFileNotFound or kBadReportFile.
  virtual std::unique_ptr<DesignerReport> OpenReport(const Text& path) = 0;
};

// Creates the designer application for a ProgID ("CrystalRunTime.Application").
// Throws DesignerError when it cannot be created. Tests may replace it.
using DesignerFactory =
    std::function<std::unique_ptr<DesignerApplication>(const Text& progId, Generation generation)>;

}  // namespace velmora::designer
