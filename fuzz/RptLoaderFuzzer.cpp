// The .rpt loader. A file that loads must save as text that loads again and
// saves as the same bytes: anything else is a finding.
#include <cstdlib>
#include <exception>
#include <string>

#include "designer/DesignerError.h"
#include "designer/inhouse/Report.h"
#include "designer/inhouse/ReportFile.h"
#include "fuzz/FuzzSupport.h"

using namespace velmora;
using namespace velmora::designer::inhouse;

namespace {

std::unique_ptr<InHouseReport> load(const std::string& bytes) {
  nlohmann::ordered_json file;
  try {
    file = nlohmann::ordered_json::parse(bytes);
  } catch (const nlohmann::json::exception&) {
    return nullptr;
  }
  try {
    return ReportFileFromJson(file);
  } catch (const designer::DesignerError&) {
    return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<InHouseReport> report = load(std::string(fuzz::AsBytes(data, size)));
  if (!report) return 0;
  std::string saved;
  AppendReportFileText(*report, saved);
  std::unique_ptr<InHouseReport> again = load(saved);
  if (!again) {
    fprintf(stderr, "a loaded report saved as a file that does not load:\n%s\n", saved.c_str());
    std::abort();
  }
  std::string savedAgain;
  AppendReportFileText(*again, savedAgain);
  if (savedAgain != saved) {
    fprintf(stderr, "a loaded report does not save the same twice:\n%s\n---\n%s\n", saved.c_str(),
            savedAgain.c_str());
    std::abort();
  }
  return 0;
}
