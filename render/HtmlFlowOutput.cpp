// --html-flow OUT.html: the run as a flowing web page for reading on a
// small screen, instead of the printed pages (--html).
//
// Each group is a section headed by what its group header shows (h2 for
// the outermost group, h3 for the next, ...); the records of the innermost
// group are one table whose columns are the detail columns of the CSV and
// the workbook (DetailColumns.h), headed by their titles; what a group
// footer or the report footer shows follows its table as a line of its
// own. A subreport run follows the row of its record, as a table of its own
// inside a row spanning the table. Values are the texts the report shows;
// numbers are right aligned. No scripts, nothing fetched; the style sheet
// keeps wide tables scrollable on a narrow screen.
#include <algorithm>
#include <vector>

#include "render/DetailColumns.h"
#include "render/HtmlText.h"
#include "render/OutputFile.h"
#include "render/RenderOutput.h"

namespace velmora::render {

namespace {

using engine::SectionInstance;
using rpt::ObjectKind;
using rpt::SectionKind;

// What a section shows as one line: its fields' and labels' texts in reading order.
std::string lineOf(const SectionInstance& s) {
  std::vector<const engine::ShownObject*> shown;
  for (const auto& o : s.objects) {
    if (!o.definition || o.definition->common.suppress || o.text.empty()) continue;
    if (o.definition->kind == ObjectKind::Field || o.definition->kind == ObjectKind::Text) shown.push_back(&o);
  }
  std::stable_sort(shown.begin(), shown.end(), [](const engine::ShownObject* a, const engine::ShownObject* b) {
    const auto &x = a->definition->common, &y = b->definition->common;
    return x.top != y.top ? x.top < y.top : x.left < y.left;
  });
  std::string line;
  for (const auto* o : shown) line += (line.empty() ? "" : " ") + HtmlEscaped(o->text);
  return line;
}

// One report run being written (the main report, or a subreport inside it).
struct Frame {
  const rpt::Report* report = nullptr;
  std::vector<DetailColumn> columns;
  std::vector<std::string> row;  // the open record's cells
  bool rowOpen = false;
  std::uint64_t record = 0;
  bool tableOpen = false;
  int sectionsOpen = 0;
  std::string out;    // what the run has written
  std::string after;  // subreports of the open record, written after its row
};

class HtmlFlowFile final : public StreamedOutput, private engine::RunSink {
 public:
  HtmlFlowFile(const RenderJob& job, const std::string& path) : report_(*job.report), file_(path) {
    const Text title = report_.settings.title.empty() ? fromUtf8(job.reportPath) : report_.settings.title;
    file_.Write(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
        HtmlEscaped(title) +
        "</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 0 auto; padding: 0 12px; max-width: 60em; line-height: 1.4; }\n"
        ".scroll { overflow-x: auto; }\n"
        "table { border-collapse: collapse; margin: 0.5em 0; }\n"
        "th, td { text-align: left; vertical-align: top; padding: 0.2em 0.6em; border-bottom: 1px solid #ddd; }\n"
        "th { background: #f0f0f0; }\n"
        "td.n { text-align: right; font-variant-numeric: tabular-nums; }\n"
        "section { margin-left: 0.6em; }\n"
        ".footer { font-weight: bold; margin: 0.3em 0 1em; }\n"
        "</style>\n</head>\n<body>\n<h1>" +
        HtmlEscaped(title) + "</h1>\n");
  }
  engine::RunSink& Sink() override { return *this; }
  void Finish() override {
    file_.Write("</body>\n</html>\n");
    file_.Commit();
  }

 private:
  void BeginReport(const engine::ReportStart& s) override {
    Frame frame;
    frame.report = s.report;
    frame.columns = DetailColumnsOf(*s.report);
    frame.row.resize(frame.columns.size());
    if (s.depth > 0) frame.out = "<div class=\"sub\"><strong>" + HtmlEscaped(s.name) + "</strong>";
    frames_.push_back(std::move(frame));
  }
  void EndReport(const engine::ReportEnd&) override {
    if (frames_.empty()) return;
    Frame& f = frames_.back();
    closeRow(f);
    closeTable(f);
    while (f.sectionsOpen-- > 0) f.out += "</section>\n";
    std::string written = std::move(f.out);
    const bool sub = frames_.size() > 1;
    frames_.pop_back();
    if (sub) {
      frames_.back().after += written + "</div>\n";
    } else {
      file_.Write(written);
    }
  }
  void BeginSection(const SectionInstance& s) override {
    if (frames_.empty() || s.suppressed) return;
    section(frames_.back(), s);
    // The main report's page goes to the file as it is made, so memory stays flat.
    if (frames_.size() == 1 && !frames_[0].out.empty()) {
      file_.Write(frames_[0].out);
      frames_[0].out.clear();
    }
  }

  void section(Frame& f, const SectionInstance& s) {
    switch (s.kind) {
      case SectionKind::GroupHeader: {
        closeRow(f);
        closeTable(f);
        const int heading = std::min(s.groupLevel + 1, 6);
        f.out += "<section>\n<h" + std::to_string(heading) + ">" + lineOf(s) + "</h" + std::to_string(heading) + ">\n";
        ++f.sectionsOpen;
        return;
      }
      case SectionKind::Details: {
        if (f.columns.empty()) return;
        if (f.rowOpen && f.record != s.recordNumber) closeRow(f);
        if (!f.tableOpen) openTable(f);
        f.rowOpen = true;
        f.record = s.recordNumber;
        for (std::size_t i = 0; i < f.columns.size(); ++i) {
          const DetailColumn& c = f.columns[i];
          if (s.definition != &f.report->sections[c.section] || c.object >= s.objects.size()) continue;
          const engine::ShownObject& o = s.objects[c.object];
          f.row[i] = std::string(o.value.isNumeric() ? "<td class=\"n\">" : "<td>") + HtmlEscaped(o.text) + "</td>";
        }
        return;
      }
      case SectionKind::GroupFooter:
      case SectionKind::ReportFooter: {
        closeRow(f);
        closeTable(f);
        const std::string line = lineOf(s);
        if (!line.empty()) f.out += "<p class=\"footer\">" + line + "</p>\n";
        if (s.kind == SectionKind::GroupFooter && f.sectionsOpen > 0) {
          f.out += "</section>\n";
          --f.sectionsOpen;
        }
        return;
      }
      case SectionKind::ReportHeader: {
        const std::string line = lineOf(s);
        if (!line.empty() && frames_.size() == 1) f.out += "<p>" + line + "</p>\n";
        return;
      }
      default: return;  // page headers and footers belong to printed pages
    }
  }

  void openTable(Frame& f) {
    f.out += "<div class=\"scroll\"><table>\n<thead><tr>";
    for (const DetailColumn& c : f.columns)
      f.out += "<th>" + HtmlEscaped(ColumnTitleOf(*f.report, *c.definition)) + "</th>";
    f.out += "</tr></thead>\n<tbody>\n";
    f.tableOpen = true;
  }
  void closeTable(Frame& f) {
    if (!f.tableOpen) {
      f.out += f.after;  // subreports of a report without detail columns
      f.after.clear();
      return;
    }
    f.out += "</tbody>\n</table></div>\n";
    f.tableOpen = false;
  }
  void closeRow(Frame& f) {
    if (f.rowOpen) {
      f.out += "<tr>";
      for (std::string& cell : f.row) {
        f.out += cell.empty() ? "<td></td>" : cell;
        cell.clear();
      }
      f.out += "</tr>\n";
      f.rowOpen = false;
    }
    if (!f.after.empty() && f.tableOpen) {
      f.out += "<tr><td colspan=\"" + std::to_string(f.columns.size()) + "\">" + f.after + "</td></tr>\n";
      f.after.clear();
    } else if (!f.after.empty()) {
      f.out += f.after;
      f.after.clear();
    }
  }

  const rpt::Report& report_;
  OutputFile file_;
  std::vector<Frame> frames_;
};

}  // namespace

RenderOutput HtmlFlowOutput() {
  RenderOutput output{
      "--html-flow", "OUT.html", "write the run as a flowing web page of tables, for small screens", {}, {}, false};
  output.open = [](const RenderJob& job, const std::string& argument) -> std::unique_ptr<StreamedOutput> {
    return std::make_unique<HtmlFlowFile>(job, argument);
  };
  return output;
}

}  // namespace velmora::render
