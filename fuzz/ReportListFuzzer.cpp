// A report list through a whole run: settings, log, every listed file,
// completion. The run happens in the sandbox, which holds a few layouts
// (a.lyt, b.lyt, sub.lyt) the list may name; LeaveLyt=yes, so nothing is
// deleted. "/" and "\" in the list become "_" so that every path stays in
// the sandbox: the target is the list, not the files of this machine.
#include <unistd.h>

#include <algorithm>
#include <string>

#include "converter/driver/ConvertLytReports.h"
#include "converter/handlers/StandardHandlers.h"
#include "designer/inhouse/Application.h"
#include "fuzz/FuzzSupport.h"

using namespace velmora;

namespace {

std::string layout(const char* name) {
  return std::string("Version = 20\r\nBegin Report ") + name +
         "\r\n    RecordSource = \"SELECT * FROM Orders\"\r\n    DataSource = \"Northwind\"\r\n"
         "    Begin Section ReportDetail\r\n        Begin Label lblTitle\r\n            Caption = \"Orders\"\r\n"
         "        End\r\n    End\r\nEnd\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const auto& box = fuzz::Sandbox();
  fuzz::WriteBytes(box / "a.lyt", layout("rptA"));
  fuzz::WriteBytes(box / "b.lyt", layout("rptB"));
  fuzz::WriteBytes(box / "sub.lyt", "Begin Report rptSub\r\nEnd\r\n");
  if (chdir(box.c_str()) != 0) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string list(fuzz::AsBytes(data, size));
  std::replace(list.begin(), list.end(), '/', '_');
  std::replace(list.begin(), list.end(), '\\', '_');
  const auto out = fuzz::FreshOutputFolder();
  fuzz::WriteBytes(out / "reports.txt", list);
  testing::RecordingPlatform platform;
  ConversionContext ctx;
  ctx.platform = &platform;
  ctx.handlers = StandardHandlers();
  ctx.designerApplication = designer::CreateInHouseDesigner(u"CrystalRunTime.Application", ctx.generation);
  ConvertLytReportList(ctx, fromUtf8((out / "reports.txt").string()));
  return 0;
}
