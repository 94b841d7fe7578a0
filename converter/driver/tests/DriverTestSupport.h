// Helpers of the driver tests: a handler table that records what reaches
// it, a context set up for dispatch, file helpers.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "converter/core/ConversionContext.h"
#include "testing/DesignerDouble.h"
#include "testing/RecordingPlatform.h"
#include "testing/TestDataSource.h"

namespace velmora::testing {

inline std::string utf8(const Text& text) { return toUtf8(text); }

// A handler table whose handlers write what they receive into events:
//   "Report:<name>", "Section:<name>", "Group:<name>" with the properties
//   as " k=v" pairs; "<Kind>:<name>@<section of the creator>";
//   "SelectionAndSort", "Save".
// The report handler makes a FakeReport current and sets the report
// name; the section handler sets CurrentSection to the mapped block name.
struct RecordingHandlers {
  std::vector<std::string> events;

  static std::string describe(const PropertySet& properties) {
    std::string text;
    for (const auto& entry : properties) text += " " + toUtf8(entry.key) + "=" + toUtf8(entry.value);
    return text;
  }

  HandlerTable Table() {
    HandlerTable table;
    table.blockHandlers.add(u"Report", [this](ConversionContext& ctx, const Text& name, PropertySet& p) {
      events.push_back("Report:" + toUtf8(name) + describe(p));
      ctx.currentReport = std::make_unique<FakeReport>();
      ctx.reportName = name;
      ctx.controlQueue.clear();
    });
    table.blockHandlers.add(u"Section", [this](ConversionContext& ctx, const Text& name, PropertySet& p) {
      events.push_back("Section:" + toUtf8(name) + describe(p));
      ctx.currentSection = ctx.handlers.mapSectionName(name);
    });
    table.blockHandlers.add(u"Group", [this](ConversionContext&, const Text& name, PropertySet& p) {
      events.push_back("Group:" + toUtf8(name) + describe(p));
    });
    for (const char16_t* kind : {u"TextBox", u"Label", u"Line"}) {
      table.controlCreators.add(kind, [this, kind](ConversionContext&, const PropertySet& p,
                                                   designer::DesignerReport*, designer::DesignerSection* s) {
        events.push_back(toUtf8(kind) + ":" + toUtf8(p.at(u"Name")) + "@" +
                         (s != nullptr ? toUtf8(s->Name()) : std::string("none")));
      });
    }
    table.applySelectionAndSort = [this](ConversionContext&) { events.push_back("SelectionAndSort"); };
    table.saveReport = [this](ConversionContext&) { events.push_back("Save"); };
    table.mapSectionName = [](const Text& name) -> Text {
      if (name == u"ReportDetail") return u"D";
      if (name == u"PageHeader") return u"PH";
      if (name == u"PageFooter") return u"PF";
      return name;
    };
    return table;
  }
};

// A context with a recording platform and the log open in folder.
struct DriverFixture {
  RecordingPlatform platform;
  RecordingHandlers recorded;
  ConversionContext ctx;

  explicit DriverFixture(const std::filesystem::path& folder) {
    ctx.platform = &platform;
    ctx.handlers = recorded.Table();
    ctx.log.Open(fromUtf8((folder / "ReportConversion.txt").string()));
  }
  std::string LogBytes() {
    return readBytes(toUtf8(ctx.log.Path()));
  }
};

}  // namespace velmora::testing
