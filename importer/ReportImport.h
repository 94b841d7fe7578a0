// Turning one parsed Access report export into the layout the converter reads.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::importer {

struct LayoutProperty {
  std::string name;
  std::string value;
  bool quoted = false;  // text values are written in quotes, numbers bare
};

struct LayoutBlock {
  std::string kind;  // Report, Group, Section, Label, TextBox, ...
  std::string name;
  std::vector<LayoutProperty> properties;
  std::vector<LayoutBlock> children;  // sections of the report, controls of a section

  const LayoutProperty* Find(std::string_view property) const;
};

struct PictureOutput {
  std::string fileName;  // next to the layout
  std::string bytes;
};

struct ImportSummary {
  std::string encoding;
  int sections = 0;
  int groups = 0;
  int sortOnlyLevels = 0;
  std::map<std::string, int> controlsByKind;  // as written to the layout
  std::map<std::string, int> passedOverKinds; // written, but the converter creates nothing for them
  std::vector<std::string> changed;           // values the layout could not hold as they were
  std::vector<std::string> notes;             // what the converter will do differently from Access
};

struct ImportedReport {
  std::string name;       // the report's name in the layout
  LayoutBlock report;     // kind "Report": its groups, then its sections with their controls
  std::vector<PictureOutput> pictures;
  std::vector<std::string> subreports;  // names of the reports it embeds, as SourceObject gives them
  ImportSummary summary;
};

struct ImportOptions {
  std::string dsn;                  // written as DataSource "ODBC:<dsn>"; none when empty
  std::string codePage = "1252";    // for exports with neither byte-order mark nor valid UTF-8
};

// Reads one export's bytes as the report reportName. Throws ImportError
// (see ExportSyntax.h and TextDecoding.h) when the bytes are no report export.
ImportedReport ImportReport(std::string_view bytes, const std::string& reportName, const ImportOptions& options);

}  // namespace velmora::importer
