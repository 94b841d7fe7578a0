// Loading a report file: its JSON read into the report model (rpt/), the
// model rebuilt through the same checked operations a caller uses, so a
// loaded report obeys the same rules as one built by hand.
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "designer/inhouse/ContentCache.h"
#include "designer/inhouse/FileSnapshot.h"
#include "designer/inhouse/Report.h"
#include "designer/inhouse/ReportFile.h"
#include "rpt/ReportFileError.h"
#include "rpt/ReportFileReader.h"

namespace velmora::designer::inhouse {

using json = nlohmann::ordered_json;

namespace {

// Turns the JSON of a report file into live report objects or a checked read-only model. A path
// goes through reportFileBytes to its bytes, parsedDocument to a JSON tree, and checkedModel to an
// rpt::Report, from which buildReport makes the designer's report. The caches are keyed by file
// content, not by path, so two files with equal bytes share one result, and a result is remembered
// only after it succeeded. References between fields are positions in the model and are resolved
// by name in the report being built, so whatever a reference points to must be added first.
constexpr std::uintmax_t kLargestReportFile = 512u * 1024 * 1024;

// Goes from positions in the model to names, then looks the names up in the rebuilt report, so the
// table must already have been restored there. Both ref.table and ref.index must be valid
// positions in this same model.
InHouseDatabaseField& databaseField(InHouseReport& report, const rpt::Report& model, const rpt::FieldRef& ref) {
  const rpt::Table& table = model.tables[ref.table];
  InHouseTable* found = report.DatabaseImpl().TableListImpl().FindByName(table.Name());
  InHouseDatabaseField* field = found ? found->FindField(table.columns[ref.index].name) : nullptr;
  if (!field) throw DesignerError(designer_errnum::kFieldNotFound, u"No field " + model.FieldName(ref));
  return *field;
}

// A formula or SQL expression that is not found breaks out of the switch to the shared throw at
// the end; a database field throws from databaseField itself.
Field& fieldOf(InHouseReport& report, const rpt::Report& model, const rpt::FieldRef& ref) {
  switch (ref.kind) {
    case rpt::FieldRef::Kind::Database: return databaseField(report, model, ref);
    case rpt::FieldRef::Kind::Formula:
      // The cast to const makes the call go through the list's const Find.
      if (auto* f = static_cast<const InHouseFormulaList&>(report.FormulaListImpl()).Find(model.FieldName(ref)))
        return *f;
      break;
    case rpt::FieldRef::Kind::SqlExpression:
      if (auto* f = report.SqlExpressionListImpl().Find(model.FieldName(ref))) return *f;
      break;
  }
  throw DesignerError(designer_errnum::kFieldNotFound, u"No field " + model.FieldName(ref));
}

template <class T>
void applyTextLook(T& object, const rpt::TextSettings& look) {
  // An absent colour is not the same as colour 0: without a value the setter is not called and the
  // new object keeps the colour it was created with.
  if (look.textColor) object.SetTextColor(*look.textColor);
  object.SetFont(look.font);
  object.SetHorAlignment(look.horAlignment);
  // The tables pair each key with a pointer to the struct member that holds its value. The writer
  // walks the same tables, so an entry added there is applied here without a change to this loop.
  for (const rpt::TextIntegerSetting& setting : rpt::kTextIntegerSettings) {
    object.SetTextSetting(setting.key, look.*setting.member);
  }
  for (const rpt::TextStringSetting& setting : rpt::kTextStringSettings) {
    object.SetTextStringSetting(setting.key, look.*setting.member);
  }
}

// Shared by lines and boxes. The fill colour is left to the box case in addObject, since lines are
// given none.
template <class T>
void applyLineLook(T& object, const rpt::LineSettings& line) {
  if (line.lineColor) object.SetLineColor(*line.lineColor);
  object.SetLineStyle(line.lineStyle);
  object.SetLineThickness(line.thickness);
}

// Field, text, picture and subreport objects are created from a position alone, so their size
// comes from here. addObject calls this before the setters that belong to one kind of object.
void applyCommon(ReportObject& object, const rpt::CommonSettings& c) {
  object.SetName(c.name);
  object.SetLeft(c.left);
  object.SetTop(c.top);
  object.SetWidth(c.width);
  object.SetHeight(c.height);
  object.SetSuppress(c.suppress);
  object.SetLeftLineStyle(c.lineStyles[kLeftSide]);
  object.SetRightLineStyle(c.lineStyles[kRightSide]);
  object.SetTopLineStyle(c.lineStyles[kTopSide]);
  object.SetBottomLineStyle(c.lineStyles[kBottomSide]);
  object.SetHasDropShadow(c.dropShadow);
  if (c.backColor) object.SetBackColor(*c.backColor);
  if (c.borderColor) object.SetBorderColor(*c.borderColor);
}

// Declared ahead because addObject and buildReport call each other: a subreport object holds a
// whole report, which may hold subreports of its own.
std::unique_ptr<InHouseReport> buildReport(const rpt::Report& model);

void addObject(InHouseReport& report, const rpt::Report& model, InHouseSection& section, const rpt::Object& o) {
  const std::int32_t left = o.common.left, top = o.common.top;
  switch (o.kind) {
    case rpt::ObjectKind::Field: {
      FieldObject& f = section.AddFieldObject(fieldOf(report, model, o.field), left, top);
      applyCommon(f, o.common);
      applyTextLook(f, o.look);
      break;
    }
    case rpt::ObjectKind::Text: {
      TextObject& t = section.AddTextObject(o.text, left, top);
      applyCommon(t, o.common);
      applyTextLook(t, o.look);
      break;
    }
    case rpt::ObjectKind::Line: {
      // Lines and boxes are created from two corners, while the model stores a size. With left
      // 100, top 50, width 300 and height 0, the line runs from (100, 50) to (400, 50).
      LineObject& l = section.AddLineObject(left, top, left + o.common.width, top + o.common.height);
      applyCommon(l, o.common);
      applyLineLook(l, o.line);
      break;
    }
    case rpt::ObjectKind::Box: {
      BoxObject& b = section.AddBoxObject(left, top, left + o.common.width, top + o.common.height);
      applyCommon(b, o.common);
      applyLineLook(b, o.line);
      if (o.line.fillColor) b.SetFillColor(*o.line.fillColor);
      break;
    }
    case rpt::ObjectKind::Picture: {
      InHousePictureObject& p = section.AddPicture(o.picture.image, left, top);
      applyCommon(p, o.common);
      p.SetXScaling(o.picture.xScaling);
      p.SetYScaling(o.picture.yScaling);
      p.SetLeftCropping(o.picture.cropping[kLeftSide]);
      p.SetRightCropping(o.picture.cropping[kRightSide]);
      p.SetTopCropping(o.picture.cropping[kTopSide]);
      p.SetBottomCropping(o.picture.cropping[kBottomSide]);
      break;
    }
    case rpt::ObjectKind::Subreport: {
      std::unique_ptr<InHouseReport> embedded = buildReport(*o.embedded);
      // Taken before the pointer is moved away. Moving a unique_ptr leaves the report at its
      // address, so inner still refers to it once the subreport object is added, while embedded
      // itself is then null.
      InHouseReport& inner = *embedded;
      InHouseSubreportObject& s = section.AddSubreport(o.subreportName, std::move(embedded), left, top);
      applyCommon(s, o.common);
      s.SetCanGrow(o.canGrow);
      // Each side of a link is resolved in its own pair of report and model: the main field in the
      // outer one, the subreport field in the embedded one. Positions from one model mean nothing
      // in the other.
      for (const rpt::SubreportLink& l : o.links)
        s.Links().Add(databaseField(report, model, l.mainField), databaseField(inner, *o.embedded, l.subreportField));
      break;
    }
  }
}

// The order matters: tables come before links, and tables, formulas and SQL expressions before the
// groups, sort fields and objects that look them up. A name that cannot be found throws, and the
// half-built report is released by its unique_ptr.
std::unique_ptr<InHouseReport> buildReport(const rpt::Report& model) {
  auto report = std::make_unique<InHouseReport>(model.generation);
  const rpt::ReportSettings& settings = model.settings;
  report->SetReportTitle(settings.title);
  report->SetPaperOrientation(settings.paperOrientation);
  report->SetPaperSize(settings.paperWidth, settings.paperHeight);
  report->SetLeftMargin(settings.leftMargin);
  report->SetTopMargin(settings.topMargin);
  report->SetRightMargin(settings.rightMargin);
  report->SetBottomMargin(settings.bottomMargin);
  for (const rpt::ReportIntegerSetting& setting : rpt::kReportIntegerSettings)
    report->SetReportSetting(setting.key, settings.*setting.member);
  report->SetFormulaSyntax(settings.formulaSyntax);
  report->SetRecordSelectionFormula(settings.selectionFormula);
  for (const rpt::ReportParameter& p : settings.parameters) report->AddParameter(p.name, p.type);

  for (const rpt::Table& t : model.tables) {
    std::vector<ColumnInfo> columns;
    columns.reserve(t.columns.size());
    for (const rpt::Column& c : t.columns) {
      ColumnInfo info;
      info.name = c.name;
      info.valueType = c.valueType;
      info.sqlType = c.odbcType;
      info.typeName = c.typeName;
      columns.push_back(std::move(info));
    }
    // The source is rebuilt with a user id but no password, as the file holds none.
    report->DatabaseImpl().TableListImpl().Restore(
        t.location, t.alias, TableSource{t.driverName, t.dataSource, t.userId, t.command, t.commandParameters}, columns);
  }
  for (const rpt::NamedText& f : model.formulas) report->Formulas().Add(f.name, f.text);
  for (const rpt::NamedText& e : model.sqlExpressions) report->SqlExpressions().Add(e.name, e.text);
  // Link ends are passed on as field names in braces: column CustomerId of table Orders becomes
  // {Orders.CustomerId}. The names are taken from the fields found in the report.
  for (const rpt::TableLink& l : model.links) {
    InHouseDatabaseField& from = databaseField(*report, model, l.from);
    InHouseDatabaseField& to = databaseField(*report, model, l.to);
    report->Database().Links().Add(from.OwnerTable(), to.OwnerTable(),
                                   u"{" + from.OwnerTable().Name() + u"." + from.Name() + u"}",
                                   u"{" + to.OwnerTable().Name() + u"." + to.Name() + u"}", l.joinType, l.lookupType,
                                   l.partialMatch, l.indexInUse);
  }
  for (const rpt::Group& g : model.groups)
    report->AddGroup(g.level, fieldOf(*report, model, g.field), g.condition, g.direction);
  for (const rpt::SortField& s : model.sortFields) {
    // This tests whether a group position is present, not its value, so position 0 still takes the
    // AddBeforeGroup branch.
    if (s.beforeGroup) report->SortFields().AddBeforeGroup(fieldOf(*report, model, s.field), s.direction, *s.beforeGroup);
    else report->SortFields().Add(fieldOf(*report, model, s.field), s.direction);
  }

  InHouseSectionList& list = report->SectionListImpl();
  // Sections are matched by position, not by name, and the loop ends with the shorter list. With 7
  // sections in the report and 5 in the model, the last 2 are left as they are.
  for (std::size_t i = 0; i < list.Count() && i < model.sections.size(); ++i) {
    const rpt::Section& s = model.sections[i];
    InHouseSection& section = list.Section(i);
    section.SetHeight(s.settings.height);
    if (s.settings.backColor) section.SetBackColor(*s.settings.backColor);
    section.SetSuppress(s.settings.suppress);
    section.SetNewPageBefore(s.settings.newPageBefore);
    section.SetNewPageAfter(s.settings.newPageAfter);
    section.SetKeepTogether(s.settings.keepTogether);
    for (const rpt::SectionIntegerSetting& setting : rpt::kSectionIntegerSettings)
      section.SetSectionSetting(setting.key, s.settings.*setting.member);
    for (std::int32_t top : s.settings.pageBreaks) section.AddPageBreak(top);
    for (const rpt::Object& o : s.objects) addObject(*report, model, section, o);
  }
  return report;
}

// Being noreturn, it can end a catch block or a switch case in a function that must return a
// value.
[[noreturn]] void badFile(const Text& where, const Text& why) {
  throw DesignerError(designer_errnum::kBadReportFile, u"Not a usable report file: " + where + u": " + why);
}

// The model of a file's JSON, checked by building the designer's report from
// it (the designer's own rules: names, sizes, links). Sets built when asked.
std::shared_ptr<const rpt::Report> checkedModel(const json& file, const Text& where,
                                                std::unique_ptr<InHouseReport>* built = nullptr) {
  try {
    std::shared_ptr<const rpt::Report> model = rpt::ReportFromFileJson(file);
    // Built even when the caller wants only the model, because building is what applies the
    // designer's rules; the report is then dropped. built is assigned only after everything
    // succeeded, so a failure leaves it untouched.
    std::unique_ptr<InHouseReport> report = buildReport(*model);
    if (built) *built = std::move(report);
    return model;
  } catch (const rpt::ReportFileError& e) {
    badFile(where, e.description());
  } catch (const DesignerError& e) {
    // An error raised while building, such as a missing field, is thrown again as kBadReportFile
    // with the file's name in front, so its original error number does not reach the caller.
    badFile(where, e.description());
  }
}

std::unique_ptr<InHouseReport> fromJson(const json& file, const Text& where) {
  std::unique_ptr<InHouseReport> report;
  checkedModel(file, where, &report);
  return report;
}

}  // namespace

// There is no path here, so a fixed label takes its place in error messages. Nothing is cached on
// this way in.
std::unique_ptr<InHouseReport> ReportFileFromJson(const json& file) { return fromJson(file, u"(report data)"); }

namespace {

// The bytes of the report file at path, read once while it stays unchanged:
// a subreport is embedded by every report of a run that shows it.
std::shared_ptr<const std::string> reportFileBytes(const Text& path) {
  // System calls take file names that end at the first NUL, so a longer name would be cut there
  // and could open a different file.
  if (path.find(u'\0') != Text::npos)
    throw DesignerError(designer_errnum::kFileNotFound, u"A report file name contains a NUL character");
  static FileSnapshots reportFiles(64u << 20);
  std::shared_ptr<const std::string> file;
  // Only kRead leaves the switch normally; the other results throw, so file is returned only after
  // a successful read.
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
  // The lookup compares content, so path serves only the error message. The tree is shared between
  // callers and therefore const.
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

// The shared pointers keep the bytes and the document alive until the report is built, whatever
// the caches drop meanwhile.
std::unique_ptr<InHouseReport> LoadReportFile(const Text& path) {
  const std::shared_ptr<const std::string> bytes = reportFileBytes(path);
  // Each caller gets a report of its own, rebuilt through the checked
  // operations from the document parsed once.
  return fromJson(*parsedDocument(*bytes, path), path);
}

// Callers with equal content receive the same const model. On a miss, checkedModel also builds a
// report and discards it, so a model returned from here has passed the designer's rules once.
std::shared_ptr<const rpt::Report> LoadReportModel(const Text& path) {
  const std::shared_ptr<const std::string> bytes = reportFileBytes(path);
  static ContentCache<std::shared_ptr<const rpt::Report>> models(64u << 20);
  if (auto known = models.Find(*bytes)) return *known;
  std::shared_ptr<const rpt::Report> model = checkedModel(*parsedDocument(*bytes, path), path);
  models.Remember(*bytes, model);
  return model;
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
  // The lambda owns the document and a copy of the path, so a later copy needs no file access and
  // matches the content loaded now, even if the file has changed since. Each call builds a
  // separate report that its caller may modify.
  shared.makeCopy = [document, path] { return fromJson(*document, path); };
  built.Remember(*bytes, shared);
  return shared;
}

}  // namespace velmora::designer::inhouse
