#include "importer/ReportImport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "importer/AccessDefaults.h"
#include "importer/ExportSyntax.h"
#include "importer/GroupExpressions.h"
#include "importer/ImportError.h"
#include "importer/Pictures.h"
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

using Kind = ExportValue::Kind;

bool IsSectionKind(std::string_view kind) {
  for (std::string_view k : {"FormHeader", "PageHeader", "BreakHeader", "Section", "BreakFooter", "PageFooter",
                             "FormFooter"}) {
    if (EqualsAsciiIgnoreCase(kind, k)) return true;
  }
  return false;
}

bool IsCreatedKind(std::string_view kind) {
  for (std::string_view k : {"TextBox", "Label", "Image", "Line", "Rectangle", "SubReport", "PageBreak"}) {
    if (EqualsAsciiIgnoreCase(kind, k)) return true;
  }
  return false;
}

bool ParseLong(std::string_view text, long long& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const std::size_t dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  if (whole.empty()) return false;
  if (whole.front() == '+') whole.remove_prefix(1);
  const auto [end, ec] = std::from_chars(whole.data(), whole.data() + whole.size(), value);
  return ec == std::errc() && end == whole.data() + whole.size();
}

// Blanks (spaces, tabs) would cut a name on a "Begin" line into tokens, and
// a double quote would join the tokens after it.
std::string NameWithoutBlanks(std::string name) {
  for (char& c : name) {
    if (static_cast<unsigned char>(c) <= 32 || c == '"') c = '_';
  }
  return name;
}

std::string FileSafe(const std::string& name) {
  std::string safe;
  for (unsigned char c : name) safe.push_back(std::isalnum(c) || c == '-' || c == '_' || c >= 0x80 ? char(c) : '_');
  return safe.empty() ? "picture" : safe;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A property of one control or section: its own line, else the report's
// default block of its kind, else Access's built-in default.
class Resolver {
 public:
  Resolver(const ExportBlock& own, const ExportBlock* defaults, std::string kind, bool modern)
      : own_(own), defaults_(defaults), kind_(std::move(kind)), modern_(modern) {}

  const ExportValue* Value(std::string_view name) const {
    if (const ExportProperty* p = own_.Find(name)) return &p->value;
    if (defaults_ != nullptr) {
      if (const ExportProperty* p = defaults_->Find(name)) return &p->value;
    }
    return nullptr;
  }
  bool Has(std::string_view name) const { return Value(name) != nullptr; }
  bool HasOwn(std::string_view name) const { return own_.Find(name) != nullptr; }

  std::string Text(std::string_view name) const {
    const ExportValue* v = Value(name);
    if (v == nullptr) return BuiltInDefault(kind_, name, modern_);
    if (v->kind == Kind::NotDefault) return BuiltInFlag(name) ? "0" : "-1";
    return v->text;
  }
  long long Number(std::string_view name) const {
    long long n = 0;
    if (!ParseLong(Text(name), n)) ParseLong(BuiltInDefault(kind_, name, modern_), n);
    return n;
  }
  bool Flag(std::string_view name) const {
    const ExportValue* v = Value(name);
    if (v == nullptr) return BuiltInFlag(name);
    if (v->kind == Kind::NotDefault) return !BuiltInFlag(name);
    if (EqualsAsciiIgnoreCase(v->text, "True") || EqualsAsciiIgnoreCase(v->text, "Yes")) return true;
    long long n = 0;
    return ParseLong(v->text, n) && n != 0;
  }
  const std::string& kind() const { return kind_; }

 private:
  const ExportBlock& own_;
  const ExportBlock* defaults_;
  std::string kind_;
  bool modern_;
};

class Importer {
 public:
  Importer(const ExportFile& file, std::string reportName, const ImportOptions& options, ImportedReport& out)
      : file_(file), options_(options), out_(out) {
    out_.name = NameWithoutBlanks(reportName);
    if (out_.name != reportName) Changed("report name \"" + reportName + "\": blanks became \"_\"");
    for (const auto& [name, value] : file.header) {
      long long version = 0;
      if (EqualsAsciiIgnoreCase(name, "Version") && ParseLong(value, version)) modern_ = version >= 20;
    }
  }

  void Run() {
    const ExportBlock& report = file_.report;
    CollectListEntries(report);
    ReadLevels();
    out_.report.kind = "Report";
    out_.report.name = out_.name;
    WriteReportProperties(report);
    WriteGroups();
    for (const ExportBlock* section : sections_) WriteSection(*section);
  }

 private:
  // The report's untyped list: default blocks, grouping levels, sections.
  void CollectListEntries(const ExportBlock& block) {
    for (const ExportBlock& child : block.children) {
      if (child.kind.empty()) {
        CollectListEntries(child);
      } else if (EqualsAsciiIgnoreCase(child.kind, "BreakLevel")) {
        levels_.push_back(&child);
      } else if (IsSectionKind(child.kind)) {
        sections_.push_back(&child);
      } else if (defaults_.find(Lower(child.kind)) == defaults_.end()) {
        defaults_[Lower(child.kind)] = &child;
      }
    }
  }

  const ExportBlock* DefaultsOf(const std::string& kind) const {
    const auto it = defaults_.find(Lower(kind));
    return it == defaults_.end() ? nullptr : it->second;
  }

  Resolver For(const ExportBlock& block) const { return Resolver(block, DefaultsOf(block.kind), block.kind, modern_); }

  void Changed(std::string what) { out_.summary.changed.push_back(std::move(what)); }
  void Note(std::string what) { out_.summary.notes.push_back(std::move(what)); }

  // A text value for the layout: quoted; a line break, which a layout line
  // cannot hold, becomes a blank (CR LF counts as one break).
  void AddText(LayoutBlock& block, const std::string& property, const std::string& value) {
    std::string text;
    text.reserve(value.size());
    int breaks = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const char c = value[i];
      if (c == '\r' || c == '\n') {
        ++breaks;
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
        text.push_back(' ');
      } else {
        text.push_back(c);
      }
    }
    if (breaks > 0) {
      Changed(block.name + "." + property + ": " + std::to_string(breaks) + " line break" + (breaks > 1 ? "s" : "") +
              " became blank" + (breaks > 1 ? "s" : ""));
    }
    block.properties.push_back({property, text, true});
  }
  static void AddNumber(LayoutBlock& block, const std::string& property, const std::string& value) {
    block.properties.push_back({property, value, false});
  }
  static void AddFlag(LayoutBlock& block, const std::string& property, bool value) {
    AddNumber(block, property, value ? "-1" : "0");
  }
  void AddColour(LayoutBlock& block, const Resolver& r, const std::string& property) {
    long long value = 0, rgb = 0;
    if (!ParseLong(r.Text(property), value)) value = 0;
    if (!ResolveColour(value, rgb)) {
      ParseLong(BuiltInDefault(r.kind(), property, modern_), rgb);
      Changed(block.name + "." + property + ": colour " + std::to_string(value) + " (no fixed RGB value) became " +
              std::to_string(rgb));
    } else if (value < 0) {
      Changed(block.name + "." + property + ": system colour " + std::to_string(value) + " became " +
              std::to_string(rgb));
    }
    AddNumber(block, property, std::to_string(rgb));
  }
  void AddInteger(LayoutBlock& block, const Resolver& r, const std::string& property) {
    AddNumber(block, property, std::to_string(r.Number(property)));
  }

  // ---- report ---------------------------------------------------------------

  const std::string* Blob(const ExportBlock& block, std::string_view name) const {
    const ExportProperty* p = block.Find(name);
    return p != nullptr && p->value.kind == Kind::Structure ? &p->value.bytes : nullptr;
  }

  void WriteReportProperties(const ExportBlock& report) {
    LayoutBlock& out = out_.report;
    const Resolver r(report, nullptr, "Report", modern_);
    if (const ExportValue* source = r.Value("RecordSource"); source != nullptr && !source->text.empty()) {
      AddText(out, "RecordSource", source->text);
    } else {
      Note("no RecordSource: an unbound report, no table is attached");
    }
    if (!options_.dsn.empty()) {
      AddText(out, "DataSource", "ODBC:" + options_.dsn);
    } else {
      Note("no data source given (--dsn): DataSource left out");
    }

    int orientation = 0;
    if (const std::string* wide = Blob(report, "PrtDevModeW")) orientation = OrientationFromDevMode(*wide, true);
    if (orientation == 0) {
      if (const std::string* narrow = Blob(report, "PrtDevMode")) orientation = OrientationFromDevMode(*narrow, false);
    }
    if (orientation != 0) AddText(out, "PaperOrientation", orientation == 2 ? "Landscape" : "Portrait");

    Margins margins;
    if (const std::string* mip = Blob(report, "PrtMip"); mip != nullptr && MarginsFromPrtMip(*mip, margins)) {
      AddNumber(out, "LeftMargin", std::to_string(margins.left));
      AddNumber(out, "TopMargin", std::to_string(margins.top));
      AddNumber(out, "RightMargin", std::to_string(margins.right));
      AddNumber(out, "BottomMargin", std::to_string(margins.bottom));
      if (const int columns = ColumnsFromPrtMip(*mip); columns > 1) {
        Note("the report prints " + std::to_string(columns) +
             " columns across (labels, PrtMip): the converter lays the detail out in one column");
      }
    }

    if (r.Flag("FilterOn")) {
      const std::string filter = r.Text("Filter");
      if (!filter.empty()) AddText(out, "RecordFilter", filter);
    } else if (!r.Text("Filter").empty()) {
      Note("Filter without FilterOn: not applied, as in Access");
    }

    std::vector<std::string> sorts = sortFields_;
    if (r.Flag("OrderByOn") && !r.Text("OrderBy").empty()) {
      for (std::string item : SplitOrderBy(r.Text("OrderBy"))) sorts.push_back(std::move(item));
    }
    if (!sorts.empty()) {
      std::string joined;
      for (const std::string& s : sorts) joined += (joined.empty() ? "" : ",") + s;
      AddText(out, "RecordSortFields", joined);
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
      Note("sort field \"" + field + "\" holds a blank: the converter reads a sort field only up to its first blank");
    }
  }

  // ---- grouping levels -------------------------------------------------------

  struct Level {
    std::string source;
    bool header = false, footer = false, descending = false;
    long long groupOn = 0, interval = 1;
    int group = 0;  // 1-based group number, 0 for a sort-only level
  };

  void ReadLevels() {
    int groups = 0;
    bool sortOnlySeen = false;
    for (const ExportBlock* block : levels_) {
      const Resolver r = For(*block);
      Level level;
      level.source = r.Text("ControlSource");
      level.header = r.Flag("GroupHeader");
      level.footer = r.Flag("GroupFooter");
      level.descending = r.Flag("SortOrder");
      level.groupOn = r.Number("GroupOn");
      level.interval = r.Number("GroupInterval");
      if (level.header || level.footer) {
        if (groups == kMaxGroupLevels) {
          Note("grouping level on \"" + level.source + "\": more than " + std::to_string(kMaxGroupLevels) +
               " groups, which the converter does not map; it only sorts, and its sections are left out");
        } else {
          level.group = ++groups;
          if (sortOnlySeen) {
            Note("the group on \"" + level.source + "\" follows a sort-only level: the converter sorts by the groups first");
          }
        }
      }
      if (level.group == 0) {
        sortOnlySeen = true;
        ++out_.summary.sortOnlyLevels;
        if (level.source.empty() || level.source.front() == '=') {
          Note("sort on the expression \"" + level.source + "\" left out: the converter sorts on fields only");
        } else {
          std::string item = level.source;
          item.erase(std::remove(item.begin(), item.end(), '['), item.end());
          item.erase(std::remove(item.begin(), item.end(), ']'), item.end());
          if (level.descending) item += " DESC";
          CheckSortItem(item);
          sortFields_.push_back(item);
        }
      }
      levelsRead_.push_back(level);
    }
  }

  void WriteGroups() {
    for (const Level& level : levelsRead_) {
      if (level.group == 0) continue;
      LayoutBlock group;
      group.kind = "Group";
      group.name = "GroupLevel" + std::to_string(level.group);
      std::string field;
      if (!GroupField(level.source, static_cast<int>(level.groupOn), static_cast<int>(level.interval), field)) {
        Note(group.name + ": GroupOn " + std::to_string(level.groupOn) + " unknown, grouped on each value");
      }
      AddText(group, "Field", field);
      AddText(group, "Order", level.descending ? "Descending" : "Ascending");
      out_.report.children.push_back(std::move(group));
      ++out_.summary.groups;
    }
  }

  // ---- sections --------------------------------------------------------------

  std::string SectionName(const ExportBlock& section) {
    const std::string& kind = section.kind;
    if (EqualsAsciiIgnoreCase(kind, "FormHeader")) return "ReportHeader";
    if (EqualsAsciiIgnoreCase(kind, "PageHeader")) return "PageHeader";
    if (EqualsAsciiIgnoreCase(kind, "Section")) return "ReportDetail";
    if (EqualsAsciiIgnoreCase(kind, "PageFooter")) return "PageFooter";
    if (EqualsAsciiIgnoreCase(kind, "FormFooter")) return "ReportFooter";
    const bool header = EqualsAsciiIgnoreCase(kind, "BreakHeader");
    const long long index = For(section).Number("BreakLevel");
    int group = 0;
    if (index >= 0 && static_cast<std::size_t>(index) < levelsRead_.size()) {
      group = levelsRead_[static_cast<std::size_t>(index)].group;
    }
    if (group == 0) return "";
    return std::string(header ? "GroupLevelHeader" : "GroupLevelFooter") + std::to_string(group);
  }

  void WriteSection(const ExportBlock& section) {
    const std::string name = SectionName(section);
    if (name.empty()) {
      int controls = 0;
      CountControls(section, controls);
      Note(section.kind + " of level " + std::to_string(For(section).Number("BreakLevel")) +
           " has no group the converter maps: the section and its " + std::to_string(controls) +
           " controls are left out");
      return;
    }
    const Resolver r = For(section);
    LayoutBlock out;
    out.kind = "Section";
    out.name = name;
    AddInteger(out, r, "Height");
    AddFlag(out, "Visible", r.Flag("Visible"));
    AddColour(out, r, "BackColor");
    AddFlag(out, "KeepTogether", r.Flag("KeepTogether"));
    switch (r.Number("ForceNewPage")) {
      case 1: AddText(out, "ForceNewPage", "Before"); break;
      case 2: AddText(out, "ForceNewPage", "After"); break;
      case 3: AddText(out, "ForceNewPage", "Both"); break;
      default: break;
    }
    AddFlag(out, "CanGrow", r.Flag("CanGrow"));
    AddFlag(out, "CanShrink", r.Flag("CanShrink"));
    ++out_.summary.sections;
    WriteControls(section, out);
    out_.report.children.push_back(std::move(out));
  }

  static void CountControls(const ExportBlock& block, int& count) {
    for (const ExportBlock& child : block.children) {
      if (!child.kind.empty()) ++count;
      CountControls(child, count);
    }
  }

  // Controls in file order; a control's own list (its attached label, an
  // option group's buttons) follows it, flattened.
  void WriteControls(const ExportBlock& block, LayoutBlock& section) {
    for (const ExportBlock& child : block.children) {
      if (child.kind.empty()) {
        WriteControls(child, section);
        continue;
      }
      section.children.push_back(Control(child));
      WriteControls(child, section);
    }
  }

  std::string UniqueName(const ExportBlock& control) {
    const ExportProperty* p = control.Find("Name");
    std::string original = p != nullptr ? p->value.text : "";
    std::string name = NameWithoutBlanks(original);
    if (name.empty()) name = control.kind;
    std::string unique = name;
    for (int n = 2; usedNames_.count(Lower(unique)) != 0; ++n) unique = name + "_" + std::to_string(n);
    usedNames_.insert(Lower(unique));
    if (original.empty()) {
      Changed(control.kind + " at line " + std::to_string(control.line) + " has no name: named " + unique);
    } else if (unique != original) {
      Changed("control \"" + original + "\" named " + unique + (name != original ? " (a name holds no blanks)" : " (the name was taken)"));
    }
    return unique;
  }

  void AddPlacement(LayoutBlock& out, const Resolver& r) {
    AddInteger(out, r, "Left");
    AddInteger(out, r, "Top");
    AddInteger(out, r, "Width");
    AddInteger(out, r, "Height");
    AddFlag(out, "Visible", r.Flag("Visible"));
  }
  void AddFont(LayoutBlock& out, const Resolver& r) {
    AddText(out, "FontName", r.Text("FontName"));
    AddNumber(out, "FontSize", r.Text("FontSize"));
    const long long weight = r.Number("FontWeight");
    AddFlag(out, "FontBold", weight >= 600);
    AddNumber(out, "FontWeight", std::to_string(weight));
    AddFlag(out, "FontItalic", r.Flag("FontItalic"));
    AddFlag(out, "FontUnderline", r.Flag("FontUnderline"));
    AddInteger(out, r, "TextFontCharSet");
  }
  void AddBack(LayoutBlock& out, const Resolver& r) {
    AddInteger(out, r, "BackStyle");
    AddColour(out, r, "BackColor");
  }
  // OldBorderStyle 0 is "transparent"; otherwise BorderLineStyle (0 solid, 1
  // dashes ... 7 double solid) is the line style, one below the converter's
  // BorderStyle codes. Exports without BorderLineStyle carry the line style in
  // OldBorderStyle itself.
  void AddBorder(LayoutBlock& out, const Resolver& r, bool width) {
    long long style = 0;
    if (r.Has("BorderStyle")) {
      style = r.Number("BorderStyle");
    } else if (r.Number("OldBorderStyle") != 0) {
      style = r.Has("BorderLineStyle") ? r.Number("BorderLineStyle") + 1 : r.Number("OldBorderStyle");
    }
    AddNumber(out, "BorderStyle", std::to_string(style));
    AddColour(out, r, "BorderColor");
    if (width) AddInteger(out, r, "BorderWidth");
  }

  LayoutBlock Control(const ExportBlock& control) {
    const Resolver r = For(control);
    LayoutBlock out;
    out.kind = control.kind;
    out.name = UniqueName(control);
    const std::string& kind = control.kind;

    if (EqualsAsciiIgnoreCase(kind, "Subform")) {
      const std::string source = r.Text("SourceObject");
      const std::size_t dot = source.find('.');
      if (dot != std::string::npos && dot > 0 && EqualsAsciiIgnoreCase(source.substr(0, dot), "Report")) {
        out.kind = "SubReport";
        out_.subreports.push_back(source.substr(dot + 1));
      } else {
        Note("subform " + out.name + " shows \"" + source + "\", not a report: passed over");
      }
    }

    if (EqualsAsciiIgnoreCase(out.kind, "PageBreak")) {
      AddInteger(out, r, "Left");
      AddInteger(out, r, "Top");
    } else if (EqualsAsciiIgnoreCase(out.kind, "Label") || EqualsAsciiIgnoreCase(out.kind, "TextBox")) {
      AddPlacement(out, r);
      if (EqualsAsciiIgnoreCase(out.kind, "Label")) {
        AddText(out, "Caption", r.Text("Caption"));
      } else {
        const std::string source = r.Text("ControlSource");
        if (source.empty()) Note("text box " + out.name + " is unbound: the converter creates nothing for it");
        AddText(out, "ControlSource", source);
      }
      AddFont(out, r);
      AddColour(out, r, "ForeColor");
      AddBack(out, r);
      AddBorder(out, r, true);
      AddInteger(out, r, "SpecialEffect");
      AddInteger(out, r, "TextAlign");
      if (EqualsAsciiIgnoreCase(out.kind, "TextBox")) {
        AddFlag(out, "CanGrow", r.Flag("CanGrow"));
        AddFlag(out, "CanShrink", r.Flag("CanShrink"));
      }
    } else if (EqualsAsciiIgnoreCase(out.kind, "Line")) {
      AddPlacement(out, r);
      AddBorder(out, r, true);
      if (r.Flag("LineSlant")) {
        AddFlag(out, "LineSlant", true);
        if (r.Number("Width") != 0 && r.Number("Height") != 0) {
          Note("line " + out.name + " slants from bottom left to top right: the converter draws the other diagonal");
        }
      }
    } else if (EqualsAsciiIgnoreCase(out.kind, "Rectangle")) {
      AddPlacement(out, r);
      AddBack(out, r);
      AddBorder(out, r, true);
      AddInteger(out, r, "SpecialEffect");
    } else if (EqualsAsciiIgnoreCase(out.kind, "Image")) {
      AddPlacement(out, r);
      AddPicture(out, control, r);
      AddInteger(out, r, "SizeMode");
      AddInteger(out, r, "PictureAlignment");
      AddBack(out, r);
      AddBorder(out, r, true);
      AddInteger(out, r, "SpecialEffect");
    } else if (EqualsAsciiIgnoreCase(out.kind, "SubReport")) {
      AddPlacement(out, r);
      AddText(out, "SourceObject", r.Text("SourceObject"));
      AddLinkFields(out, r, "LinkMasterFields");
      AddLinkFields(out, r, "LinkChildFields");
      AddFlag(out, "CanGrow", r.Flag("CanGrow"));
      AddBorder(out, r, true);
      AddInteger(out, r, "SpecialEffect");
    } else {
      AddPlacement(out, r);
      if (r.HasOwn("ControlSource")) AddText(out, "ControlSource", r.Text("ControlSource"));
      if (r.HasOwn("Caption")) AddText(out, "Caption", r.Text("Caption"));
      if (r.HasOwn("SourceObject")) AddText(out, "SourceObject", r.Text("SourceObject"));
    }

    ++out_.summary.controlsByKind[out.kind];
    if (!IsCreatedKind(out.kind)) ++out_.summary.passedOverKinds[out.kind];
    return out;
  }

  // "[Code catégorie]" -> "Code catégorie": the converter looks fields up
  // without brackets.
  void AddLinkFields(LayoutBlock& out, const Resolver& r, const std::string& property) {
    std::string value = r.Text(property);
    if (value.size() >= 2 && value.front() == '[' && value.back() == ']' && value.find(';') == std::string::npos) {
      value = value.substr(1, value.size() - 2);
    }
    if (value.find(';') != std::string::npos) {
      Note("subreport " + out.name + " links on several fields (" + value + "): the converter makes no link");
    }
    AddText(out, property, value);
  }

  void AddPicture(LayoutBlock& out, const ExportBlock& control, const Resolver& r) {
    PictureFile picture;
    bool embedded = false;
    if (const std::string* image = Blob(control, "ImageData"); image != nullptr && !image->empty()) {
      picture = PictureFromImageData(*image);
      embedded = true;
    } else if (const std::string* dib = Blob(control, "PictureData"); dib != nullptr && !dib->empty()) {
      picture = PictureFromPictureData(*dib);
      embedded = true;
    }
    if (!embedded) {
      const std::string linked = r.Text("Picture");
      if (linked.empty() || EqualsAsciiIgnoreCase(linked, "(none)")) {
        Note("image " + out.name + " holds no picture");
      } else {
        AddText(out, "Picture", linked);
        Note("image " + out.name + " shows \"" + linked + "\", which the export does not hold: put that file where the converter runs");
      }
      return;
    }
    std::string fileName = FileSafe(out_.name + "_" + out.name) + "." + (picture.extension.empty() ? "bin" : picture.extension);
    for (int n = 2; pictureNames_.count(Lower(fileName)) != 0; ++n) {
      fileName = FileSafe(out_.name + "_" + out.name) + "_" + std::to_string(n) + "." +
                 (picture.extension.empty() ? "bin" : picture.extension);
    }
    pictureNames_.insert(Lower(fileName));
    out_.pictures.push_back({fileName, std::move(picture.bytes)});
    AddText(out, "Picture", fileName);
    if (picture.widthTwips > 0) AddNumber(out, "ImageWidth", std::to_string(picture.widthTwips));
    if (picture.heightTwips > 0) AddNumber(out, "ImageHeight", std::to_string(picture.heightTwips));
    if (!picture.problem.empty()) Note("image " + out.name + " (" + fileName + "): " + picture.problem);
  }

  const ExportFile& file_;
  const ImportOptions& options_;
  ImportedReport& out_;
  bool modern_ = false;
  std::map<std::string, const ExportBlock*> defaults_;
  std::vector<const ExportBlock*> levels_;
  std::vector<const ExportBlock*> sections_;
  std::vector<Level> levelsRead_;
  std::vector<std::string> sortFields_;
  std::set<std::string> usedNames_;
  std::set<std::string> pictureNames_;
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
