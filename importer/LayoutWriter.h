// Writing an imported report as a layout (.lyt) the converter reads.
#pragma once

#include <string>

#include "importer/ReportImport.h"

namespace velmora::importer {

// The layout text (access/LayoutSyntax.h): a header line, then "Begin
// Report <name>" with the report's properties, its Group blocks, and each
// Section block followed by its controls; every block's properties come
// before its nested blocks. Text values are quoted ("..."), numbers bare;
// UTF-8, CR LF line ends.
std::string WriteLayout(const ImportedReport& report);

}  // namespace velmora::importer
