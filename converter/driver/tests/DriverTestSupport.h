// Helpers of the driver tests: a handler table that records what reaches
// it, a designer report whose sections can be looked up, file helpers.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "converter/core/ConversionContext.h"
#include "converter/core/testing/RecordingPlatform.h"
#include "designer/ReportDesigner.h"

namespace velmora::testing {

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string utf8(const Text& text) { return toUtf8(text); }

// A section that only knows its name; adding objects is refused.
class NamedSection : public designer::DesignerSection {
 public:
  explicit NamedSection(Text name) : name_(std::move(name)) {}
  Text Name() const override { return name_; }
  void SetHeight(std::int32_t) override {}
  void SetBackColor(std::int32_t) override {}
  void SetSuppress(bool) override {}
  void SetNewPageBefore(bool) override {}
  void SetNewPageAfter(bool) override {}
  void SetKeepTogether(bool) override {}
  designer::FieldObject& AddFieldObject(designer::Field&, std::int32_t, std::int32_t) override { refuse(); }
  designer::TextObject& AddTextObject(const Text&, std::int32_t, std::int32_t) override { refuse(); }
  designer::SubreportObject& AddSubreportObject(const Text&, std::int32_t, std::int32_t) override { refuse(); }
  designer::LineObject& AddLineObject(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { refuse(); }
  designer::BoxObject& AddBoxObject(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { refuse(); }
  designer::PictureObject& AddPictureObject(const Text&, std::int32_t, std::int32_t) override { refuse(); }
  std::size_t ObjectCount() const override { return 0; }
  designer::ReportObject& ObjectAt(std::size_t) override { refuse(); }

 private:
  [[noreturn]] static void refuse() {
    throw designer::DesignerError(designer::designer_errnum::kInvalidArgument, u"not supported");
  }
  Text name_;
};

// Sections RH, PH, D, PF, RF. Item() counts its requests and throws for an
// unknown name; Find() counts its requests and returns nullptr.
class SectionsOnlyList : public designer::SectionList {
 public:
  SectionsOnlyList() {
    for (const char16_t* name : {u"RH", u"PH", u"D", u"PF", u"RF"}) sections_.emplace_back(name);
  }
  designer::DesignerSection& Item(const Text& shortName) override {
    itemRequests.push_back(shortName);
    if (auto* s = lookup(shortName)) return *s;
    throw designer::DesignerError(designer::designer_errnum::kSectionNotFound,
                                  u"Section not found: " + shortName);
  }
  designer::DesignerSection* Find(const Text& shortName) override {
    findRequests.push_back(shortName);
    return lookup(shortName);
  }
  std::size_t Count() const override { return sections_.size(); }
  designer::DesignerSection& At(std::size_t i) override { return sections_.at(i); }

  std::vector<Text> itemRequests;
  std::vector<Text> findRequests;

 private:
  NamedSection* lookup(const Text& name) {
    for (auto& s : sections_)
      if (equalsIgnoreCase(s.Name(), name)) return &s;
    return nullptr;
  }
  std::vector<NamedSection> sections_;
};

// A report with sections only; every other request is refused.
class SectionsOnlyReport : public designer::DesignerReport {
 public:
  void SetPaperOrientation(int) override {}
  void SetLeftMargin(std::int32_t) override {}
  void SetTopMargin(std::int32_t) override {}
  void SetRightMargin(std::int32_t) override {}
  void SetBottomMargin(std::int32_t) override {}
  void SetReportTitle(const Text&) override {}
  Text ReportTitle() const override { return Text(); }
  void SetFormulaSyntax(int) override {}
  void SetRecordSelectionFormula(const Text&) override {}
  designer::SectionList& Sections() override { return sections; }
  designer::DesignerDatabase& Database() override { refuse(); }
  designer::FormulaList& Formulas() override { refuse(); }
  designer::SqlExpressionList& SqlExpressions() override { refuse(); }
  designer::SortFieldList& SortFields() override { refuse(); }
  void AddGroup(int, designer::Field&, int, int) override { refuse(); }
  designer::DesignerReport& OpenSubreport(const Text&) override { refuse(); }
  void Save(const Text&, int) override { refuse(); }

  SectionsOnlyList sections;

 private:
  [[noreturn]] static void refuse() {
    throw designer::DesignerError(designer::designer_errnum::kInvalidArgument, u"not supported");
  }
};

class EmptyDesigner : public designer::DesignerApplication {
 public:
  designer::Generation DesignerGeneration() const override { return designer::Generation::V11; }
  std::unique_ptr<designer::DesignerReport> NewReport() override {
    return std::make_unique<SectionsOnlyReport>();
  }
  std::unique_ptr<designer::DesignerReport> OpenReport(const Text&) override {
    throw designer::DesignerError(designer::designer_errnum::kFileNotFound, u"no file");
  }
};

// A handler table whose handlers write what they receive into events:
//   "Report:<name>", "Section:<name>", "Group:<name>" with the properties
//   as " k=v" pairs; "<Kind>:<name>@<section of the creator>";
//   "SelectionAndSort", "Save".
// The report handler makes a SectionsOnlyReport current and sets the report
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
      ctx.currentReport = std::make_unique<SectionsOnlyReport>();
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
