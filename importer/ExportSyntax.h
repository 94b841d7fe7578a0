// The syntax of Access's text export (SaveAsText): header lines, nested
// Begin/End blocks, property lines, quoted and split strings, structured
// values holding hex data or further blocks. Nothing here knows what a report
// is; ReportImport interprets the tree.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::importer {

struct ExportBlock;

struct ExportValue {
  enum class Kind {
    Plain,       // Name =123, Name =-2147483617, Name =75.0
    String,      // Name ="text" (escapes undone, split chunks joined)
    NotDefault,  // Name = NotDefault: the non-default value of a yes/no property
    Structure,   // Name = Begin ... End: hex bytes and/or nested properties and blocks
  };
  Kind kind = Kind::Plain;
  std::string text;                    // Plain and String
  std::string bytes;                   // Structure: the hex data, decoded
  std::shared_ptr<ExportBlock> nested; // Structure: properties and blocks inside it
};

struct ExportProperty {
  std::string name;
  ExportValue value;
  std::size_t line = 0;
};

struct ExportBlock {
  std::string kind;  // "Report", "Section", "Label"...; empty for a bare "Begin"
  std::size_t line = 0;
  std::vector<ExportProperty> properties;  // in file order
  std::vector<ExportBlock> children;       // in file order

  // The first property of that name, ignoring ASCII case; nullptr if none.
  const ExportProperty* Find(std::string_view name) const;
};

struct ExportFile {
  std::vector<std::pair<std::string, std::string>> header;  // Version, VersionRequired, ...
  ExportBlock report;                                       // the "Begin Report" block
  std::size_t lineCount = 0;
};

// Parses decoded text (CR LF or LF line ends). Stops at the end of the report
// block (the CodeBehindForm line and VBA code after it are not read). Throws
// ImportError with the line number: kNotAReport for an export of another kind
// (form, module, macro, query...) or for text that is no export at all,
// kBadSyntax for a truncated file, an unbalanced End, an unterminated string
// or bad hex data.
ExportFile ParseExport(std::string_view text);

bool EqualsAsciiIgnoreCase(std::string_view a, std::string_view b);

}  // namespace velmora::importer
