// --csv OUT.csv: the main report's detail records as CSV (RFC 4180), one
// row per record, one column per field object of the details sections.
//
// Columns: the field objects of the main report's details sections that are
// not suppressed, left to right (by left edge, then top). The header row
// names each column by the label above it: a text object of the page header,
// else of a group header (innermost first), whose width lies mostly over the
// field (at least half of the label's width and half of the field's); the
// object's name when no label stands above it.
//
// Rows: one per record of the main report, also when the details section is
// suppressed (the records are the data, whatever prints). Subreports are
// not written: their rows have other columns and belong to no single
// column of the main record.
#include <algorithm>
#include <optional>

#include "render/CsvText.h"
#include "render/OutputFile.h"
#include "render/RenderError.h"
#include "render/RenderOutput.h"

namespace velmora::render {

namespace {

using rpt::Object;
using rpt::ObjectKind;
using rpt::Section;
using rpt::SectionKind;

struct Column {
  std::size_t section = 0;  // index in the report's sections
  std::size_t object = 0;   // index in the section's objects
  const Object* definition = nullptr;
};

std::vector<Column> columnsOf(const rpt::Report& report) {
  std::vector<Column> columns;
  for (std::size_t s = 0; s < report.sections.size(); ++s) {
    const Section& section = report.sections[s];
    if (section.kind != SectionKind::Details) continue;
    for (std::size_t o = 0; o < section.objects.size(); ++o) {
      const Object& object = section.objects[o];
      if (object.kind == ObjectKind::Field && !object.common.suppress) columns.push_back({s, o, &object});
    }
  }
  std::stable_sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) {
    if (a.definition->common.left != b.definition->common.left)
      return a.definition->common.left < b.definition->common.left;
    return a.definition->common.top < b.definition->common.top;
  });
  return columns;
}

// The text of the label standing above field in section, if any.
std::optional<Text> labelIn(const Section& section, const Object& field) {
  const auto& f = field.common;
  const Object* best = nullptr;
  std::int64_t bestOverlap = 0;
  for (const Object& label : section.objects) {
    const auto& l = label.common;
    if (label.kind != ObjectKind::Text || l.suppress || label.text.empty() || l.width <= 0) continue;
    const std::int64_t overlap = std::int64_t(std::min(l.left + l.width, f.left + f.width)) - std::max(l.left, f.left);
    if (overlap * 2 < l.width || overlap * 2 < f.width) continue;
    // The widest overlap; of equals the lowest label, nearest the details.
    if (!best || overlap > bestOverlap || (overlap == bestOverlap && l.top > best->common.top)) {
      best = &label;
      bestOverlap = overlap;
    }
  }
  if (!best) return std::nullopt;
  return best->text;
}

Text headerOf(const rpt::Report& report, const Object& field) {
  std::vector<const Section*> headers;
  for (const Section& s : report.sections)
    if (s.kind == SectionKind::PageHeader) headers.push_back(&s);
  std::vector<const Section*> groups;
  for (const Section& s : report.sections)
    if (s.kind == SectionKind::GroupHeader) groups.push_back(&s);
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Section* a, const Section* b) { return a->groupLevel > b->groupLevel; });
  headers.insert(headers.end(), groups.begin(), groups.end());
  for (const Section* s : headers)
    if (auto label = labelIn(*s, field)) return *label;
  return field.common.name;
}

char separatorOf(const RenderJob& job) {
  auto it = job.settings.find("--csv-separator");
  if (it == job.settings.end()) return ',';
  const std::string& given = it->second;
  if (given == "tab" || given == "\\t" || given == "\t") return '\t';
  if (given.size() != 1 || given[0] == '"' || given[0] == '\r' || given[0] == '\n' ||
      static_cast<unsigned char>(given[0]) >= 0x80)
    throw RenderError(render_errnum::kBadSetting,
                      u"--csv-separator takes one ASCII character other than a quote or a line end (or \"tab\"), not \"" +
                          fromUtf8(given) + u"\"");
  return given[0];
}

class CsvFile final : public StreamedOutput, private engine::RunSink {
 public:
  CsvFile(const RenderJob& job, const std::string& path)
      : report_(*job.report),
        separator_(separatorOf(job)),
        raw_(job.settings.count("--csv-raw") > 0),
        columns_(columnsOf(report_)),
        file_(path),
        row_(columns_.size()) {
    if (job.settings.count("--csv-bom")) file_.Write("\xEF\xBB\xBF");
    std::vector<std::string> header;
    for (const Column& c : columns_) header.push_back(toUtf8(headerOf(report_, *c.definition)));
    writeRow(header);
  }
  engine::RunSink& Sink() override { return *this; }
  void Finish() override {
    flushRow();
    file_.Commit();
  }

 private:
  void BeginSection(const engine::SectionInstance& s) override {
    if (s.depth != 0) return;
    if (s.kind != SectionKind::Details) {
      flushRow();
      return;
    }
    if (pending_ && s.recordNumber != record_) flushRow();
    pending_ = true;
    record_ = s.recordNumber;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const Column& c = columns_[i];
      if (s.definition != &report_.sections[c.section] || c.object >= s.objects.size()) continue;
      const engine::ShownObject& shown = s.objects[c.object];
      row_[i] = raw_ ? RawValueText(shown.value) : toUtf8(shown.text);
    }
  }
  void EndReport(const engine::ReportEnd& e) override {
    if (e.depth == 0) flushRow();
  }

  void flushRow() {
    if (!pending_) return;
    writeRow(row_);
    std::fill(row_.begin(), row_.end(), std::string());
    pending_ = false;
  }
  void writeRow(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i) line += separator_;
      line += CsvField(fields[i], separator_);
    }
    line += "\r\n";
    file_.Write(line);
  }

  const rpt::Report& report_;
  const char separator_;
  const bool raw_;
  const std::vector<Column> columns_;
  OutputFile file_;
  std::vector<std::string> row_;
  bool pending_ = false;
  std::uint64_t record_ = 0;
};

}  // namespace

std::vector<RenderSetting> CsvSettings() {
  return {
      {"--csv-raw", "", "--csv writes raw values (ISO dates, '.' decimals) instead of the shown texts"},
      {"--csv-bom", "", "--csv starts with a UTF-8 byte order mark (for spreadsheets)"},
      {"--csv-separator", "C", "the field separator of --csv (default ','; \"tab\" for a tab)"},
  };
}

RenderOutput CsvOutput() {
  RenderOutput output{"--csv", "OUT.csv", "write the detail records to a CSV file", {}, {}, false};
  output.open = [](const RenderJob& job, const std::string& argument) -> std::unique_ptr<StreamedOutput> {
    return std::make_unique<CsvFile>(job, argument);
  };
  return output;
}

}  // namespace velmora::render
