#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "converter/driver/ConvertLytReports.h"
#include "converter/handlers/StandardHandlers.h"
#include "designer/ReportDesigner.h"
#include "designer/inhouse/Application.h"

namespace velmora::fuzz {

namespace {

namespace fs = std::filesystem;

struct SandboxFolder {
  fs::path path;
  SandboxFolder() {
    std::string pattern = (fs::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
    fs::create_directories(path / "config");
    WriteBytes(path / "odbc.ini", "");
    WriteBytes(path / "odbcinst.ini", "");
    WriteBytes(path / "config" / "Calverin.ini", "[Calverin]\nLeaveLyt=yes\n");
    setenv("ODBCINI", (path / "odbc.ini").c_str(), 1);
    setenv("ODBCSYSINI", path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
  }
  ~SandboxFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

}  // namespace

const fs::path& Sandbox() {
  static SandboxFolder folder;
  return folder.path;
}

fs::path FreshOutputFolder() {
  const fs::path out = Sandbox() / "out";
  std::error_code ignored;
  fs::remove_all(out, ignored);
  fs::create_directories(out);
  return out;
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Conversion::Conversion() {
  const fs::path out = FreshOutputFolder();
  ctx.platform = &platform;
  ctx.handlers = StandardHandlers();
  ctx.designerApplication = designer::CreateInHouseDesigner(u"CrystalRunTime.Application", ctx.generation);
  ctx.outputFolder = fromUtf8(out.string()) + u"/";
  LoadDefaultProperties(ctx);
  ctx.log.Open(ctx.outputFolder + u"ReportConversion.txt");
}

Conversion::~Conversion() { ctx.log.Close(); }

}  // namespace velmora::fuzz
