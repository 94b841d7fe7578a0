// Fixtures of the report-creation and lookup tests: a conversion context
// wired to the designer double, a recording platform and a log file in a
// temporary folder (ReportRun), and a context whose current report has
// tables attached (LookupContext).
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "converter/core/ConversionContext.h"
#include "testing/DesignerDouble.h"
#include "testing/RecordingPlatform.h"
#include "testing/TestDataSource.h"

namespace velmora::testing {

struct ReportRun {
  ReportRun() {
    AddSampleTables(world);
    ctx.platform = &platform;
    ctx.designerApplication = std::make_unique<FakeApplication>(world);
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

  FakeReport& Report() { return dynamic_cast<FakeReport&>(*ctx.currentReport); }

  TempDir dir;
  DesignerWorld world;
  RecordingPlatform platform;
  ConversionContext ctx;
};

// A context whose current report is a fresh double with the given tables
// attached (names as written, "Table AS Alias" for an alias).
struct LookupContext {
  explicit LookupContext(std::vector<Text> attached = {u"Customers", u"Orders"}) {
    AddSampleTables(world);
    ctx.currentReport = std::make_unique<FakeReport>(world);
    for (const Text& written : attached) {
      const std::size_t as = written.find(u" AS ");
      DatabaseTable& table =
          Report().Database().Tables().Add(written.substr(0, as), u"", u"", u"", u"");
      if (as != Text::npos) table.SetAlias(written.substr(as + 4));
    }
  }
  FakeReport& Report() { return dynamic_cast<FakeReport&>(*ctx.currentReport); }

  DesignerWorld world;
  ConversionContext ctx;
};

}  // namespace velmora::testing
