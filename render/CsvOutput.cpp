// --csv OUT.csv: the main report's detail records as CSV (RFC 4180), one
// row per record, one column per field object of the details sections.
//
// Columns: the main report's detail columns, the header row their titles
// (DetailColumns.h).
//
// Rows: one per record of the main report, also when the details section is
// suppressed (the records are the data, whatever prints). Subreports are
// not written: their rows have other columns and belong to no single
// column of the main record.
#include <algorithm>

#include "render/CsvText.h"
#include "render/DetailColumns.h"
#include "render/OutputFile.h"
#include "render/RenderError.h"
#include "render/RenderOutput.h"

namespace velmora::render {

namespace {

using rpt::SectionKind;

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
        columns_(DetailColumnsOf(report_)),
        file_(path),
        row_(columns_.size()) {
    if (job.settings.count("--csv-bom")) file_.Write("\xEF\xBB\xBF");
    std::vector<std::string> header;
    for (const DetailColumn& c : columns_) header.push_back(toUtf8(ColumnTitleOf(report_, *c.definition)));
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
      const DetailColumn& c = columns_[i];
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
  const std::vector<DetailColumn> columns_;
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
