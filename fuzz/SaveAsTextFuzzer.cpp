// One SaveAsText export: decoding, the Begin/End syntax, the report's
// interpretation (sections, groups, controls, pictures, printer settings)
// and the layout written from it. Refusing the input with the importer's own
// error is the expected way out; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "importer/ImportError.h"
#include "importer/LayoutWriter.h"
#include "importer/ReportImport.h"

using namespace velmora::importer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ImportOptions options;
  options.dsn = "Northwind";
  try {
    const ImportedReport report = ImportReport(bytes, "rptFuzz", options);
    const std::string layout = WriteLayout(report);
    (void)layout;
  } catch (const ImportError&) {
  }
  return 0;
}
