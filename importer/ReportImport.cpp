#include "importer/ReportImport.h"

#include <algorithm>

#include "access/ControlKinds.h"
#include "access/LayoutSyntax.h"
#include "access/Sections.h"
#include "importer/ControlImport.h"
#include "importer/ExportSyntax.h"
#include "importer/ImportContext.h"
#include "importer/GroupExpressions.h"
#include "importer/ImportError.h"
#include "importer/PrinterSettings.h"
#include "importer/TextDecoding.h"

namespace velmora::importer {

const LayoutProperty* LayoutBlock::Find(std::string_view property) const {
  for (const LayoutProperty& p : properties) {
    if (EqualsAsciiIgnoreCase(p.name, property)) return &p;
  }
  return nullptr;
}

namespace {

namespace syntax = access::layout_syntax;
using access::kMaxGroupLevels;

// Version 20 and later: Access 2007+.
bool IsModern(const ExportFile& file) {
  for (const auto& [name, value] : file.header) {
    long long version = 0;
    if (EqualsAsciiIgnoreCase(name, "Version") && ParseLong(value, version)) return version >= 20;
  }
  return false;
}

class Importer {
 public:
  Importer(const ExportFile& file, const std::string& reportName, const ImportOptions& options, ImportedReport& out)
      : file_(file), options_(options), ctx_(out, IsModern(file)) {
    out.name = NameWithoutBlanks(reportName);
    if (out.name != reportName) ctx_.Changed("report name \"" + reportName + "\": blanks became \"_\"");
  }

  void Run() {
    const ExportBlock& report = file_.report;
    CollectListEntries(report);
    ReadLevels();
    ctx_.out.report.kind = syntax::kReportBlock.Utf8();
    ctx_.out.report.name = ctx_.out.name;
    WriteReportProperties(report);
    WriteGroups();
    for (const ExportBlock* section : sections_) WriteSection(*section);
    WriteAbsentSections();
  }

 private:
  // The report's untyped list: default blocks, grouping levels, sections.
  void CollectListEntries(const ExportBlock& block) {
    for (const ExportBlock& child : block.children) {
      if (child.kind.empty()) {
        CollectListEntries(child);
      } else if (EqualsAsciiIgnoreCase(child.kind, "BreakLevel")) {
        levels_.push_back(&child);
      } else if (access::FindSectionByExportKind(child.kind) != nullptr) {
        sections_.push_back(&child);
      } else if (ctx_.defaults.find(LowerAscii(child.kind)) == ctx_.defaults.end()) {
        ctx_.defaults[LowerAscii(child.kind)] = &child;
      }
    }
  }


  // ---- report ---------------------------------------------------------------


  void WriteReportProperties(const ExportBlock& report) {
    LayoutBlock& out = ctx_.out.report;
    const PropertyResolver r(report, nullptr, std::string(syntax::kReportBlock.Utf8()), ctx_.modern);
    if (const ExportValue* source = r.Value("RecordSource"); source != nullptr && !source->text.empty()) {
      ctx_.AddText(out, "RecordSource", source->text);
    } else {
      ctx_.Note("no RecordSource: an unbound report, no table is attached");
    }
    if (!options_.dsn.empty()) {
      ctx_.AddText(out, "DataSource", "ODBC:" + options_.dsn);
    } else {
      ctx_.Note("no data source given (--dsn): DataSource left out");
    }

    int orientation = 0;
    if (const std::string* wide = ImportContext::Blob(report, "PrtDevModeW")) orientation = OrientationFromDevMode(*wide, true);
    if (orientation == 0) {
      if (const std::string* narrow = ImportContext::Blob(report, "PrtDevMode")) orientation = OrientationFromDevMode(*narrow, false);
    }
    if (orientation != 0) ctx_.AddText(out, "PaperOrientation", orientation == 2 ? "Landscape" : "Portrait");
    PaperSize paper;
    bool paperRead = false;
    if (const std::string* wide = ImportContext::Blob(report, "PrtDevModeW")) paperRead = PaperFromDevMode(*wide, true, paper);
    if (!paperRead) {
      if (const std::string* narrow = ImportContext::Blob(report, "PrtDevMode")) paperRead = PaperFromDevMode(*narrow, false, paper);
    }
    if (paperRead) {
      ImportContext::AddNumber(out, "PaperWidth", std::to_string(paper.width));
      ImportContext::AddNumber(out, "PaperHeight", std::to_string(paper.height));
    }

    Margins margins;
    if (const std::string* mip = ImportContext::Blob(report, "PrtMip"); mip != nullptr && MarginsFromPrtMip(*mip, margins)) {
      ImportContext::AddNumber(out, "LeftMargin", std::to_string(margins.left));
      ImportContext::AddNumber(out, "TopMargin", std::to_string(margins.top));
      ImportContext::AddNumber(out, "RightMargin", std::to_string(margins.right));
      ImportContext::AddNumber(out, "BottomMargin", std::to_string(margins.bottom));
      Columns columns;
      if (ColumnsOfPrtMip(*mip, columns) && columns.count > 1 && columns.count <= 100) {
        // An item "the same as the details" is as wide as the report is designed.
        if (columns.width == 0 && columns.height == 0) columns.width = static_cast<int>(r.Number("Width"));
        ImportContext::AddNumber(out, "Columns", std::to_string(columns.count));
        if (columns.width > 0) ImportContext::AddNumber(out, "ColumnWidth", std::to_string(columns.width));
        if (columns.height > 0) ImportContext::AddNumber(out, "ColumnHeight", std::to_string(columns.height));
        if (columns.columnSpacing > 0)
          ImportContext::AddNumber(out, "ColumnSpacing", std::to_string(columns.columnSpacing));
        if (columns.rowSpacing > 0) ImportContext::AddNumber(out, "RowSpacing", std::to_string(columns.rowSpacing));
        if (columns.downThenAcross) ctx_.AddText(out, "ColumnLayout", "DownThenAcross");
      }
    }

    if (r.Flag("FilterOn")) {
      const std::string filter = r.Text("Filter");
      if (!filter.empty()) ctx_.AddText(out, "RecordFilter", filter);
    } else if (!r.Text("Filter").empty()) {
      ctx_.Note("Filter without FilterOn: not applied, as in Access");
    }

    std::vector<std::string> sorts = sortFields_;
    if (r.Flag("OrderByOn") && !r.Text("OrderBy").empty()) {
      for (std::string item : SplitOrderBy(r.Text("OrderBy"))) sorts.push_back(std::move(item));
    }
    if (!sorts.empty()) {
      std::string joined;
      for (const std::string& s : sorts) joined += (joined.empty() ? "" : ",") + s;
      ctx_.AddText(out, "RecordSortFields", joined);
    }
  }

  // OrderBy "[Orders].[Date] DESC, [Name]": items without brackets.
  std::vector<std::string> SplitOrderBy(const std::string& orderBy) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= orderBy.size()) {
      std::size_t comma = orderBy.find(',', start);
      if (comma == std::string::npos) comma = orderBy.size();
      std::string item;
      for (char c : orderBy.substr(start, comma - start)) {
        if (c != '[' && c != ']') item.push_back(c);
      }
      while (!item.empty() && item.front() == ' ') item.erase(item.begin());
      while (!item.empty() && item.back() == ' ') item.pop_back();
      if (!item.empty()) {
        CheckSortItem(item);
        items.push_back(item);
      }
      start = comma + 1;
    }
    return items;
  }

  void CheckSortItem(const std::string& item) {
    std::string field = item;
    if (field.size() > 5 && EqualsAsciiIgnoreCase(std::string_view(field).substr(field.size() - 5), " DESC")) {
      field.resize(field.size() - 5);
    } else if (field.size() > 4 && EqualsAsciiIgnoreCase(std::string_view(field).substr(field.size() - 4), " ASC")) {
      field.resize(field.size() - 4);
    }
    if (field.find(' ') != std::string::npos) {
      ctx_.Note("sort field \"" + field + "\" holds a blank: the converter reads a sort field only up to its first blank");
    }
  }

  // ---- grouping levels -------------------------------------------------------

  struct Level {
    std::string source;
    bool header = false, footer = false, descending = false;
    long long groupOn = 0, interval = 1;
    long long keepTogether = 0;  // 0 no, 1 the whole group, 2 with its first detail
    int group = 0;  // 1-based group number, 0 for a sort-only level
    // A sort-only level: the number of the first group after it, 0 when it
    // follows every group.
    int beforeGroup = 0;
    std::string sortField;  // a sort-only level before a group on a field: the field, without brackets
  };

  // Access sorts by the levels in their order. A sort-only level after every
  // group becomes an item of RecordSortFields; one before a group becomes a
  // Sort block naming that group (WriteGroups), as RecordSortFields comes
  // after every group. Notes come in level order.
  void ReadLevels() {
    int groups = 0;
    std::vector<bool> unmapped;  // a grouping level past the groups the converter maps
    for (const ExportBlock* block : levels_) {
      const PropertyResolver r = ctx_.For(*block);
      Level level;
      level.source = r.Text("ControlSource");
      level.header = r.Flag("GroupHeader");
      level.footer = r.Flag("GroupFooter");
      level.descending = r.Flag("SortOrder");
      level.groupOn = r.Number("GroupOn");
      level.interval = r.Number("GroupInterval");
      level.keepTogether = r.Number("KeepTogether");
      if ((level.header || level.footer) && groups < kMaxGroupLevels) level.group = ++groups;
      unmapped.push_back((level.header || level.footer) && level.group == 0);
      levelsRead_.push_back(level);
    }
    int nextGroup = 0;
    for (auto level = levelsRead_.rbegin(); level != levelsRead_.rend(); ++level) {
      if (level->group != 0) nextGroup = level->group;
      else level->beforeGroup = nextGroup;
    }
    for (std::size_t i = 0; i < levelsRead_.size(); ++i) {
      Level& level = levelsRead_[i];
      if (unmapped[i]) {
        ctx_.Note("grouping level on \"" + level.source + "\": more than " + std::to_string(kMaxGroupLevels) +
             " groups, which the converter does not map; it only sorts, and its sections are left out");
      }
      if (level.group != 0) continue;
      ++ctx_.out.summary.sortOnlyLevels;
      if (level.source.empty() || level.source.front() == '=') {
        ctx_.Note("sort on the expression \"" + level.source + "\" left out: the converter sorts on fields only");
        continue;
      }
      std::string item = level.source;
      item.erase(std::remove(item.begin(), item.end(), '['), item.end());
      item.erase(std::remove(item.begin(), item.end(), ']'), item.end());
      if (level.beforeGroup != 0) {
        level.sortField = item;
        continue;
      }
      if (level.descending) item += " DESC";
      CheckSortItem(item);
      sortFields_.push_back(item);
    }
  }

  void WriteGroups() {
    for (const Level& level : levelsRead_) {
      if (level.group == 0) continue;
      LayoutBlock group;
      group.kind = syntax::kGroupBlock.Utf8();
      group.name = access::LayoutGroupName(level.group);
      std::string field;
      if (!GroupField(level.source, static_cast<int>(level.groupOn), static_cast<int>(level.interval), field)) {
        ctx_.Note(group.name + ": GroupOn " + std::to_string(level.groupOn) + " unknown, grouped on each value");
      }
      ctx_.AddText(group, "Field", field);
      ctx_.AddText(group, "Order", level.descending ? "Descending" : "Ascending");
      // A group without a header or a footer in Access prints none.
      if (!level.header) ImportContext::AddFlag(group, "GroupHeader", false);
      if (!level.footer) ImportContext::AddFlag(group, "GroupFooter", false);
      if (level.keepTogether == 1 || level.keepTogether == 2)
        ImportContext::AddNumber(group, "KeepTogether", std::to_string(level.keepTogether));
      ctx_.out.report.children.push_back(std::move(group));
      ++ctx_.out.summary.groups;
    }
    // After the groups: the converter places each sort field ahead of a
    // group it has made.
    int sorts = 0;
    for (const Level& level : levelsRead_) {
      if (level.sortField.empty()) continue;
      LayoutBlock sort;
      sort.kind = syntax::kSortBlock.Utf8();
      sort.name = "SortLevel" + std::to_string(++sorts);
      ctx_.AddText(sort, "Field", level.sortField);
      ctx_.AddText(sort, "Order", level.descending ? "Descending" : "Ascending");
      ImportContext::AddNumber(sort, "BeforeGroup", std::to_string(level.beforeGroup));
      ctx_.out.report.children.push_back(std::move(sort));
    }
  }

  // ---- sections --------------------------------------------------------------

  // The layout's name of an export's section block; empty for the section of
  // a grouping level that has no group in the layout.
  std::string SectionName(const ExportBlock& section) {
    const access::SectionFact* fact = access::FindSectionByExportKind(section.kind);
    if (!fact->perGroup) return access::LayoutSectionName(*fact, 0);
    const long long index = ctx_.For(section).Number("BreakLevel");
    int group = 0;
    if (index >= 0 && static_cast<std::size_t>(index) < levelsRead_.size()) {
      group = levelsRead_[static_cast<std::size_t>(index)].group;
    }
    if (group == 0) return "";
    return access::LayoutSectionName(*fact, group);
  }

  void WriteSection(const ExportBlock& section) {
    const std::string name = SectionName(section);
    if (name.empty()) {
      int controls = 0;
      CountControls(section, controls);
      ctx_.Note(section.kind + " of level " + std::to_string(ctx_.For(section).Number("BreakLevel")) +
           " has no group the converter maps: the section and its " + std::to_string(controls) +
           " controls are left out");
      return;
    }
    const PropertyResolver r = ctx_.For(section);
    const access::SectionFact* fact = access::FindSectionByExportKind(section.kind);
    LayoutBlock out;
    out.kind = syntax::kSectionBlock.Utf8();
    out.name = name;
    ImportContext::AddInteger(out, r, "Height");
    ImportContext::AddFlag(out, "Visible", r.Flag("Visible"));
    ctx_.AddColour(out, r, "BackColor");
    ImportContext::AddFlag(out, "KeepTogether", r.Flag("KeepTogether"));
    switch (r.Number("ForceNewPage")) {
      case 1: ctx_.AddText(out, "ForceNewPage", "Before"); break;
      case 2: ctx_.AddText(out, "ForceNewPage", "After"); break;
      case 3: ctx_.AddText(out, "ForceNewPage", "Both"); break;
      default: break;
    }
    ImportContext::AddFlag(out, "CanGrow", r.Flag("CanGrow"));
    ImportContext::AddFlag(out, "CanShrink", r.Flag("CanShrink"));
    // Banded rows, where the alternate colour differs from the section's own.
    // Exports before Access 2007 have no such property: no banding unless they say so.
    const bool banded = (fact->kind == access::SectionKind::Detail || fact->perGroup) &&
                        (ctx_.modern || r.Has("AlternateBackColor"));
    long long back = 0, alternate = 0, backRgb = 0, alternateRgb = 0;
    if (banded && ParseLong(r.Text("AlternateBackColor"), alternate) && ResolveColour(alternate, alternateRgb) &&
        !(ParseLong(r.Text("BackColor"), back) && ResolveColour(back, backRgb) && backRgb == alternateRgb)) {
      ImportContext::AddNumber(out, "AlternateBackColor", std::to_string(alternateRgb));
    }
    if (r.Flag("RepeatSection")) ImportContext::AddFlag(out, "RepeatSection", true);
    ++ctx_.out.summary.sections;
    WriteControls(section, out);
    ctx_.out.report.children.push_back(std::move(out));
  }

  // The report's headers and footers the export does not have print
  // nothing and take no room, as in Access: each is written hidden and 0
  // twips high (the converter's report has them all).
  void WriteAbsentSections() {
    using access::SectionKind;
    for (const SectionKind kind :
         {SectionKind::ReportHeader, SectionKind::PageHeader, SectionKind::PageFooter, SectionKind::ReportFooter}) {
      const access::SectionFact& fact = access::FactOf(kind);
      const bool present = std::any_of(sections_.begin(), sections_.end(), [&](const ExportBlock* s) {
        return access::FindSectionByExportKind(s->kind)->kind == kind;
      });
      if (present) continue;
      LayoutBlock out;
      out.kind = syntax::kSectionBlock.Utf8();
      out.name = access::LayoutSectionName(fact, 0);
      ImportContext::AddNumber(out, "Height", "0");
      ImportContext::AddFlag(out, "Visible", false);
      ctx_.out.report.children.push_back(std::move(out));
    }
  }

  static void CountControls(const ExportBlock& block, int& count) {
    for (const ExportBlock& child : block.children) {
      if (!child.kind.empty()) ++count;
      CountControls(child, count);
    }
  }

  // Controls in file order; a control's own list (its attached label, an
  // option group's buttons) follows it, flattened. optionGroup: the option
  // group whose list block is.
  void WriteControls(const ExportBlock& block, LayoutBlock& section, const ExportBlock* optionGroup = nullptr) {
    for (const ExportBlock& child : block.children) {
      if (child.kind.empty()) {
        WriteControls(child, section, optionGroup);
        continue;
      }
      section.children.push_back(ImportControl(ctx_, child, optionGroup));
      const access::ControlKindFact* fact = access::FindControlKind(child.kind);
      const bool group = fact != nullptr && fact->kind == access::ControlKind::OptionGroup;
      WriteControls(child, section, group ? &child : nullptr);
    }
  }


  const ExportFile& file_;
  const ImportOptions& options_;
  ImportContext ctx_;
  std::vector<const ExportBlock*> levels_;
  std::vector<const ExportBlock*> sections_;
  std::vector<Level> levelsRead_;
  std::vector<std::string> sortFields_;
};

}  // namespace

ImportedReport ImportReport(std::string_view bytes, const std::string& reportName, const ImportOptions& options) {
  const DecodedText text = DecodeExport(bytes, options.codePage);
  const ExportFile file = ParseExport(text.utf8);
  ImportedReport result;
  result.summary.encoding = text.encoding;
  Importer(file, reportName, options, result).Run();
  return result;
}

}  // namespace velmora::importer
