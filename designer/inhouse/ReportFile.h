// The in-house designer's report file (.rpt): JSON, described in
// docs/rpt-format.md. One file holds a whole report, embedded subreports and
// pictures included.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "designer/ReportDesigner.h"
#include "rpt/ReportFileReader.h"

namespace velmora::designer::inhouse {

class InHouseReport;

using rpt::kFormatName;
using rpt::kFormatVersion;

// Appends the text of the whole file (format name, version and the report,
// as SaveReportFile writes it) to out. Written as the report is walked,
// without building a document first.
void AppendReportFileText(const InHouseReport& report, std::string& out);

// Writes the report to path, replacing an existing file atomically. Throws
// DesignerError kSaveFailed.
void SaveReportFile(const InHouseReport& report, const Text& path);

// Reads a report file. Throws DesignerError kFileNotFound, or kBadReportFile
// for anything that is not a complete, consistent report file.
std::unique_ptr<InHouseReport> LoadReportFile(const Text& path);

// A report file's report, built once per distinct file content and shared,
// never changed, by every subreport object that embeds it. makeCopy rebuilds
// a private copy (for the rare caller that changes an embedded report).
// Both may be used and released on any thread.
struct SharedReportFile {
  std::shared_ptr<const InHouseReport> report;
  std::function<std::unique_ptr<InHouseReport>()> makeCopy;
};

// Reads a report file as LoadReportFile does, or serves the report built
// before from the same file content. Throws as LoadReportFile.
SharedReportFile LoadSharedReportFile(const Text& path);

// The report a report file holds, as the read-only model the engine and the
// page layout read. The file is checked as LoadReportFile checks it (same
// errors), and read once while its content stays the same.
std::shared_ptr<const rpt::Report> LoadReportModel(const Text& path);

// The model of a report built in memory: what its file would hold, made
// without the file and without the loader's checks.
std::shared_ptr<const rpt::Report> ReportModelOf(const InHouseReport& report);

// Builds a report from the whole file's JSON. Throws kBadReportFile.
std::unique_ptr<InHouseReport> ReportFileFromJson(const nlohmann::ordered_json& file);

// The name of the report a file holds: its base name without ".rpt".
Text SubreportNameOf(const Text& path);

// "8.5", "9" or "11".
Text GenerationText(Generation generation);

}  // namespace velmora::designer::inhouse
