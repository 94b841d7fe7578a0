// --xlsx OUT.xlsx: the run as a workbook that keeps the data (docs/render.md,
// "Spreadsheet"), written with libxlsxwriter in its constant-memory mode:
// each row goes to disk when the next one starts, so memory stays flat
// however many records the report has.
//
// The main report is one sheet: a frozen header row of column titles
// (SheetLayout.h), then in the order the report prints them a row per group
// header, per record and per group footer, the report footer's row last.
// Rows carry Excel outline levels, so each group folds away under its
// header row. Totals of detail columns in footers are SUBTOTAL formulas
// over their group's rows, with the engine's value as the cached result.
// Each subreport object has a sheet of its own: the main record's link
// values lead each of its rows, so its rows can be filtered by them.
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/ValueFormat.h"
#include "render/ExcelNumberFormat.h"
#include "render/OutputFile.h"
#include "render/RenderError.h"
#include "render/RenderOutput.h"
#include "render/SheetLayout.h"
#include "render/SheetNames.h"

namespace velmora::render {

namespace {

using engine::Value;
using engine::ValueKind;
using rpt::SectionKind;

// Excel counts outline levels 0 to 7.
constexpr int kMaxOutlineLevel = 7;
// The first serial Excel and Access read as the same day (1900-03-01);
// Excel's serials before it count a 29 February 1900 that never was.
constexpr double kFirstSharedSerial = 61;
// Twips per unit of Excel's column width (one digit of the default font,
// 7 pixels, plus its padding at 96 dpi).
constexpr double kTwipsPerWidthUnit = 7 * 15.0;

std::uint8_t paperCodeOf(const RenderJob& job) {
  auto it = job.settings.find("--paper");
  if (it == job.settings.end()) return 1;
  std::string name = it->second;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (name == "a4") return 9;
  if (name == "legal") return 5;
  return 1;  // Letter; --paper checks the name for the page outputs
}

std::string quotedSheet(const std::string& name) {
  std::string out = "'";
  for (char c : name) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::string cellName(lxw_row_t row, lxw_col_t column) {
  char name[32];
  lxw_rowcol_to_cell(name, row, column);
  return name;
}

// Where a scope (a report run, a group) starts: the sheet segment and its row.
struct RowMark {
  std::size_t segment = 0;
  lxw_row_t row = 0;
};

// One report's sheet: its layout, its segments (a sheet continues on the next
// one when Excel's rows run out) and the scopes open on it.
struct Sheet {
  SheetLayout layout;
  Text baseName;
  std::vector<std::string> segmentNames;
  lxw_worksheet* current = nullptr;
  lxw_row_t row = 0;       // the next row to write in the current segment
  lxw_row_t firstRow = 0;  // the first row of a segment below its titles
  // Values of the lead columns for the rows of the current run.
  std::vector<Value> lead;
  RowMark run;
  std::vector<RowMark> groups;  // by group level - 1
  bool recordOpen = false;      // a row of the current record was started
  std::uint64_t record = 0;
  lxw_row_t recordRow = 0;
};

class XlsxFile final : public StreamedOutput, private engine::RunSink {
 public:
  XlsxFile(const RenderJob& job, const std::string& path)
      : report_(*job.report),
        locale_(job.options.locale ? *job.options.locale : engine::LocaleInfo::Process()),
        paper_(paperCodeOf(job)),
        file_(path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    workbook_ = workbook_new_opt(file_.TemporaryPath().c_str(), &options);
    if (!workbook_)
      throw RenderError(render_errnum::kCannotWrite,
                        fromUtf8("cannot write " + path + ": the workbook could not be started"));
    path_ = path;
    bold_ = workbook_add_format(workbook_);
    format_set_bold(bold_);
    currency_ = numberFormat(ExcelCurrencyFormat(locale_));
    date_ = numberFormat(ExcelDateFormat(locale_, false));
    dateTime_ = numberFormat(ExcelDateFormat(locale_, true));
    time_ = numberFormat(ExcelTimeFormat(locale_));
    main_ = addSheet(report_, report_.settings.title.empty() ? Text(u"Report") : report_.settings.title, {});
  }
  ~XlsxFile() override {
    if (workbook_) lxw_workbook_free(workbook_);
  }
  engine::RunSink& Sink() override { return *this; }
  void Finish() override {
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR)
      throw RenderError(render_errnum::kCannotWrite, fromUtf8("cannot write " + path_ + ": " + lxw_strerror(error)));
    file_.Commit();
  }

 private:
  // --- the run's stream ---
  void BeginReport(const engine::ReportStart& s) override {
    Sheet* sheet = main_;
    if (s.depth > 0) {
      auto it = subreportSheets_.find(subreport_.object);
      if (it == subreportSheets_.end()) {
        const rpt::Report& outer = *active_.back()->layout.report;
        std::vector<Text> leadTitles;
        for (const rpt::SubreportLink& link : subreport_.object->links)
          leadTitles.push_back(outer.FieldName(link.mainField));
        const Text name = subreport_.object->subreportName.empty() ? s.name : subreport_.object->subreportName;
        it = subreportSheets_.emplace(subreport_.object, addSheet(*s.report, name, leadTitles)).first;
      }
      sheet = it->second;
      sheet->lead = subreport_.linkValues;
    }
    active_.push_back(sheet);
    sheet->run = mark(*sheet);
    sheet->groups.assign(sheet->layout.report->groups.size(), sheet->run);
    sheet->recordOpen = false;
  }
  void BeginSubreport(const engine::SubreportStart& s) override { subreport_ = s; }
  void EndReport(const engine::ReportEnd&) override {
    if (!active_.empty()) active_.pop_back();
  }
  void BeginSection(const engine::SectionInstance& s) override {
    if (active_.empty()) return;
    Sheet& sheet = *active_.back();
    const std::size_t index = std::size_t(s.definition - s.report->sections.data());
    const int groups = int(sheet.layout.report->groups.size());
    switch (s.kind) {
      case SectionKind::Details: details(sheet, s, groups); return;
      case SectionKind::GroupHeader: {
        sheet.recordOpen = false;
        if (!s.suppressed && !sheet.layout.bands[index].empty()) band(sheet, s, index, s.groupLevel - 1);
        startGroups(sheet, s.groupLevel);
        return;
      }
      case SectionKind::GroupFooter: {
        sheet.recordOpen = false;
        const std::size_t level = std::size_t(std::max(s.groupLevel, 1));
        const RowMark start = level <= sheet.groups.size() ? sheet.groups[level - 1] : sheet.run;
        if (!s.suppressed && !sheet.layout.bands[index].empty()) band(sheet, s, index, s.groupLevel - 1, &start);
        // The next rows belong to the next group of this level, header or not.
        startGroups(sheet, s.groupLevel);
        return;
      }
      case SectionKind::ReportFooter: {
        sheet.recordOpen = false;
        const RowMark start = sheet.run;
        if (!s.suppressed && !sheet.layout.bands[index].empty()) band(sheet, s, index, 0, &start);
        return;
      }
      default: return;  // the report header, page header and footer print once per page, not as data
    }
  }

  // The groups of level and deeper start at the next row.
  static void startGroups(Sheet& sheet, int level) {
    for (std::size_t l = std::size_t(std::max(level, 1)); l <= sheet.groups.size(); ++l)
      sheet.groups[l - 1] = mark(sheet);
  }

  // --- rows ---
  void details(Sheet& sheet, const engine::SectionInstance& s, int groups) {
    if (sheet.layout.details.empty()) return;  // only subreports or pictures: no row of data
    // The details sections of one record share its row.
    if (!sheet.recordOpen || sheet.record != s.recordNumber) {
      sheet.recordRow = startRow(sheet, groups);
      sheet.recordOpen = true;
      sheet.record = s.recordNumber;
      for (std::size_t i = 0; i < sheet.lead.size() && i < sheet.layout.leadColumns; ++i)
        writeValue(sheet, sheet.recordRow, lxw_col_t(i), sheet.lead[i], nullptr);
    }
    for (std::size_t i = 0; i < sheet.layout.details.size(); ++i) {
      const DetailColumn& c = sheet.layout.details[i];
      if (s.definition != &sheet.layout.report->sections[c.section] || c.object >= s.objects.size()) continue;
      const engine::ShownObject& shown = s.objects[c.object];
      writeValue(sheet, sheet.recordRow, lxw_col_t(sheet.layout.leadColumns + i), shown.value, &shown);
    }
  }

  // A group header, group footer or report footer row; totals over the rows
  // written since start.
  void band(Sheet& sheet, const engine::SectionInstance& s, std::size_t index, int level,
            const RowMark* start = nullptr) {
    const lxw_row_t row = startRow(sheet, level);
    for (std::size_t i = 0; i < sheet.lead.size() && i < sheet.layout.leadColumns; ++i)
      writeValue(sheet, row, lxw_col_t(i), sheet.lead[i], nullptr);
    for (const BandCell& cell : sheet.layout.bands[index]) {
      if (cell.object >= s.objects.size()) continue;
      const engine::ShownObject& shown = s.objects[cell.object];
      const auto column = lxw_col_t(cell.column);
      if (cell.subtotal && start) {
        const std::string ranges = rangesSince(sheet, *start, row, column);
        if (!ranges.empty()) {
          const std::string formula = "=SUBTOTAL(" + std::to_string(int(*cell.subtotal)) + "," + ranges + ")";
          const auto cached = engine::NumberOf(shown.value);
          worksheet_write_formula_num(sheet.current, row, column, formula.c_str(),
                                      formatOf(shown.value, shown.definition),
                                      cached && std::isfinite(*cached) ? *cached : 0);
          continue;
        }
      }
      if (shown.definition && shown.definition->kind == rpt::ObjectKind::Text)
        worksheet_write_string(sheet.current, row, column, CellText(shown.text).c_str(), nullptr);
      else
        writeValue(sheet, row, column, shown.value, &shown);
    }
  }

  // The cell references of column's rows from start to the row before end,
  // segment by segment ("C3:C9", "'Sales'!C1048000:C1048575,C2:C40").
  std::string rangesSince(const Sheet& sheet, const RowMark& start, lxw_row_t end, lxw_col_t column) const {
    std::string out;
    const std::size_t last = sheet.segmentNames.size() - 1;
    for (std::size_t segment = start.segment; segment <= last; ++segment) {
      const lxw_row_t from = segment == start.segment ? start.row : sheet.firstRow;
      const lxw_row_t to = segment == last ? end : LXW_ROW_MAX;  // exclusive
      if (from >= to) continue;
      if (!out.empty()) out += ',';
      if (segment != last) out += quotedSheet(sheet.segmentNames[segment]) + "!";
      out += cellName(from, column) + ":" + cellName(to - 1, column);
    }
    return out;
  }

  // Starts the sheet's next row at outline level (offset by the sheet's own),
  // continuing on a new segment when the rows of Excel are used up.
  lxw_row_t startRow(Sheet& sheet, int level) {
    if (sheet.row >= LXW_ROW_MAX) startSegment(sheet);
    const lxw_row_t row = sheet.row++;
    level = std::clamp(level, 0, kMaxOutlineLevel);
    if (level > 0) {
      lxw_row_col_options options{};
      options.level = std::uint8_t(level);
      worksheet_set_row_opt(sheet.current, row, LXW_DEF_ROW_HEIGHT, nullptr, &options);
    }
    return row;
  }

  static RowMark mark(const Sheet& sheet) { return {sheet.segmentNames.size() - 1, sheet.row}; }

  void writeValue(Sheet& sheet, lxw_row_t row, lxw_col_t column, const Value& value, const engine::ShownObject* shown) {
    lxw_worksheet* ws = sheet.current;
    const rpt::Object* object = shown ? shown->definition : nullptr;
    switch (value.kind) {
      case ValueKind::Null: return;
      case ValueKind::Boolean: worksheet_write_boolean(ws, row, column, value.boolean ? 1 : 0, nullptr); return;
      case ValueKind::Number:
        if (std::isfinite(value.number)) {
          worksheet_write_number(ws, row, column, value.number, formatOf(value, object));
          return;
        }
        break;
      case ValueKind::Currency:
        worksheet_write_number(ws, row, column, double(value.currency) / 10000.0, formatOf(value, object));
        return;
      case ValueKind::Date:
        if (std::isfinite(value.number) &&
            (value.number >= kFirstSharedSerial || (value.number >= 0 && value.number < 1))) {
          worksheet_write_number(ws, row, column, value.number, formatOf(value, object));
          return;
        }
        break;  // days Excel cannot show: as the report shows them
      case ValueKind::String:
        if (!value.text.empty()) worksheet_write_string(ws, row, column, CellText(value.text).c_str(), nullptr);
        return;
      case ValueKind::Error: break;
    }
    const Text text = shown ? shown->text : engine::ShowValue(value, locale_);
    if (!text.empty()) worksheet_write_string(ws, row, column, CellText(text).c_str(), nullptr);
  }

  // The number format of a value shown by object (nullptr: a link value):
  // the object's display format where Excel has one, else by the value's type.
  lxw_format* formatOf(const Value& value, const rpt::Object* object) {
    if (object && !object->look.format.empty()) {
      // Translated once per object: the format depends on nothing else.
      auto it = objectFormats_.find(object);
      if (it == objectFormats_.end()) it = objectFormats_.emplace(object, excelFormatOf(*object)).first;
      if (it->second) return *it->second;
    }
    switch (value.kind) {
      case ValueKind::Currency: return currency_;
      case ValueKind::Date:
        if (value.number >= 0 && value.number < 1) return time_;
        return value.number == std::floor(value.number) ? date_ : dateTime_;
      default: return nullptr;
    }
  }

  // The object's display format as an Excel format; nullopt when Excel has
  // none for it.
  std::optional<lxw_format*> excelFormatOf(const rpt::Object& object) {
    const std::int32_t places = object.look.decimalPlaces;
    const std::optional<std::string> code =
        ExcelNumberFormat(toUtf8(object.look.format),
                          places == rpt::kAutoDecimalPlaces ? std::nullopt : std::optional<int>(places), locale_);
    if (!code) return std::nullopt;
    return numberFormat(*code);
  }

  lxw_format* numberFormat(const std::string& code) {
    auto it = formats_.find(code);
    if (it != formats_.end()) return it->second;
    lxw_format* format = nullptr;
    if (!code.empty()) {
      format = workbook_add_format(workbook_);
      format_set_num_format(format, code.c_str());
    }
    return formats_.emplace(code, format).first->second;
  }

  // --- sheets ---
  Sheet* addSheet(const rpt::Report& report, const Text& name, const std::vector<Text>& leadTitles) {
    auto sheet = std::make_unique<Sheet>();
    sheet->layout = LayoutSheet(report, leadTitles);
    sheet->baseName = name;
    startSegment(*sheet);
    sheets_.push_back(std::move(sheet));
    return sheets_.back().get();
  }

  // A new worksheet for sheet: its header row, columns, frozen panes, outline and print settings.
  void startSegment(Sheet& sheet) {
    const std::string name = names_.Unique(sheet.baseName);
    lxw_worksheet* ws = workbook_add_worksheet(workbook_, name.c_str());
    if (!ws)
      throw RenderError(render_errnum::kCannotWrite, fromUtf8("cannot write " + path_ + ": no sheet named " + name));
    sheet.segmentNames.push_back(name);
    sheet.current = ws;
    sheet.row = 0;
    const SheetLayout& layout = sheet.layout;
    for (std::size_t c = 0; c < layout.titles.size(); ++c) {
      const double width = std::max(1.0, double(layout.widths[c]) / kTwipsPerWidthUnit);
      worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), width, nullptr);
    }
    // The row of titles, frozen and printed on every page; none when no
    // column has a title (a report whose details show no field).
    if (std::any_of(layout.titles.begin(), layout.titles.end(), [](const Text& t) { return !t.empty(); })) {
      for (std::size_t c = 0; c < layout.titles.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), CellText(layout.titles[c]).c_str(), bold_);
      sheet.firstRow = 1;
      worksheet_freeze_panes(ws, 1, 0);
      worksheet_repeat_rows(ws, 0, 0);
    }
    sheet.row = sheet.firstRow;
    // Summary rows above their detail: a group folds away under its header.
    worksheet_outline_settings(ws, LXW_TRUE, LXW_FALSE, LXW_TRUE, LXW_FALSE);
    const rpt::ReportSettings& settings = report_.settings;
    if (settings.paperOrientation == 2)
      worksheet_set_landscape(ws);
    else
      worksheet_set_portrait(ws);
    worksheet_set_paper(ws, paper_);
    worksheet_set_margins(ws, settings.leftMargin / 1440.0, settings.rightMargin / 1440.0, settings.topMargin / 1440.0,
                          settings.bottomMargin / 1440.0);
    worksheet_fit_to_pages(ws, 1, 0);
  }

  const rpt::Report& report_;
  const engine::LocaleInfo& locale_;
  const std::uint8_t paper_;
  OutputFile file_;
  std::string path_;
  lxw_workbook* workbook_ = nullptr;
  lxw_format* bold_ = nullptr;
  lxw_format *currency_ = nullptr, *date_ = nullptr, *dateTime_ = nullptr, *time_ = nullptr;
  std::map<std::string, lxw_format*> formats_;
  std::map<const rpt::Object*, std::optional<lxw_format*>> objectFormats_;
  SheetNames names_;
  std::vector<std::unique_ptr<Sheet>> sheets_;
  Sheet* main_ = nullptr;
  std::map<const rpt::Object*, Sheet*> subreportSheets_;
  std::vector<Sheet*> active_;  // by depth
  engine::SubreportStart subreport_;
};

}  // namespace

RenderOutput XlsxOutput() {
  RenderOutput output{
      "--xlsx", "OUT.xlsx", "write the run to an Excel workbook (typed cells, outline, totals as formulas)",
      {},       {},         false};
  output.open = [](const RenderJob& job, const std::string& argument) -> std::unique_ptr<StreamedOutput> {
    return std::make_unique<XlsxFile>(job, argument);
  };
  return output;
}

}  // namespace velmora::render
