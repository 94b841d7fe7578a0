// Helpers of the page layout's tests: reports built in memory, runs made up
// without a database, and a target that keeps every page's display list.
// No Qt: the layout's own tests run without it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "designer/inhouse/Report.h"
#include "engine/ReportRun.h"
#include "pages/DisplayList.h"
#include "pages/PageGeometry.h"
#include "pages/PageRun.h"
#include "pages/PageTarget.h"

namespace velmora::pages::test {

using designer::inhouse::InHouseReport;

// A made-up run: a list of section instances in print order.
struct FakeInstance {
  FakeInstance(Text sectionName, std::map<std::size_t, Text> shown = {})
      : section(std::move(sectionName)), texts(std::move(shown)) {}
  Text section;                              // short name: RH, PH, GH, D, ...
  std::map<std::size_t, Text> texts;         // field objects' shown text, by object index
  std::map<std::size_t, bool> numeric;       // field objects shown as numbers
  std::map<std::size_t, engine::Value> values;  // field objects' values, by object index
  std::map<std::size_t, std::vector<FakeInstance>> subreports;  // by object index
  // Field objects whose text is "Page n of m", by object index.
  std::vector<std::size_t> pageOfPages;
};

// Streams instances of report into sink as the engine would (text objects
// show their text).
void StreamFake(const rpt::Report& report, const std::vector<FakeInstance>& instances, engine::RunSink& sink,
                int depth = 0);
// A run of the report as it is now (as saving and loading it would give).
RunFunction FakeRun(const InHouseReport& report, std::vector<FakeInstance> instances);

// The layout of a report built in memory, as saving and loading it would give.
PageRunResult RenderPages(const InHouseReport& report, const PageGeometry& geometry, const RunFunction& run,
                          PageTarget& target);

// A new empty report with its sections' heights set (0 for those not named).
std::unique_ptr<InHouseReport> NewReport(std::map<std::string, int> heights, int margin = 1440);

// A text object in section with the test font (DejaVu Sans, size points).
designer::inhouse::InHouseTextObject& AddText(InHouseReport& report, const Text& section, const Text& text,
                                              int left, int top, int width = 2880, int height = 300,
                                              double size = 10);
// A field object showing a formula field (the fake run gives its text).
designer::inhouse::InHouseFieldObject& AddField(InHouseReport& report, const Text& section, int left, int top,
                                                int width = 2880, int height = 300);

// A page target that keeps every page's display list.
class RecordingTarget final : public PageTarget {
 public:
  void Page(int number, const DisplayPage& page) override {
    numbers.push_back(number);
    pages.push_back(page);
  }
  std::vector<int> numbers;
  std::vector<DisplayPage> pages;
};

}  // namespace velmora::pages::test
