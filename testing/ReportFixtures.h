// A conversion context wired to the designer double, a recording platform
// and a log file in a temporary folder.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "converter/core/ConversionContext.h"
#include "converter/core/testing/RecordingPlatform.h"
#include "converter/report/tests/ReportDesignerDouble.h"
#include "designer/testing/TestDataSource.h"

namespace velmora::reportdouble {

struct ReportRun {
  ReportRun() {
    AddSampleTables(world);
    ctx.platform = &platform;
    ctx.designerApplication = std::make_unique<DoubleApplication>(world);
    ctx.outputFolder = fromUtf8(dir.path().string() + "/");
    ctx.log.Open(fromUtf8(LogPath()));
  }

  std::string LogPath() const { return (dir.path() / "ReportConversion.txt").string(); }

  // The whole log as written (UTF-8, CR LF line ends).
  std::string LogText() const {
    std::ifstream in(LogPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The log cut at every CR LF.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string text = LogText();
    std::size_t start = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", start)) {
      lines.push_back(text.substr(start, at - start));
      start = at + 2;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
  }

  DoubleReport& Report() { return dynamic_cast<DoubleReport&>(*ctx.currentReport); }

  velmora::testing::TempDir dir;
  DesignerWorld world;
  velmora::testing::RecordingPlatform platform;
  ConversionContext ctx;
};

// A context whose current report is a fresh double with the given tables
// attached (names as written, "Table AS Alias" for an alias).
struct LookupContext {
  explicit LookupContext(std::vector<Text> attached = {u"Customers", u"Orders"}) {
    AddSampleTables(world);
    ctx.currentReport = std::make_unique<DoubleReport>(world);
    for (const Text& written : attached) {
      const std::size_t as = written.find(u" AS ");
      DatabaseTable& table =
          Report().Database().Tables().Add(written.substr(0, as), u"", u"", u"", u"");
      if (as != Text::npos) table.SetAlias(written.substr(as + 4));
    }
  }
  DoubleReport& Report() { return dynamic_cast<DoubleReport&>(*ctx.currentReport); }

  DesignerWorld world;
  ConversionContext ctx;
};

}  // namespace velmora::reportdouble
