// Shared set-up of the builder tests: a conversion context with the run's
// default properties, a log file in a temporary folder, and a recording
// designer report as the current report.
#pragma once

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "converter/core/ConversionContext.h"
#include "testing/DesignerDouble.h"
#include "testing/TestDataSource.h"

namespace velmora::testing {

// The defaults a run falls back to for properties a block lacks.
inline void LoadBuilderDefaults(PropertySet& defaults) {
  static const std::pair<const char*, const char*> kDefaults[] = {
      {"Visible", "True"},       {"FontName", "Arial"},       {"FontSize", "8"},
      {"FontWeight", "400"},     {"FontBold", "0"},           {"FontItalic", "0"},
      {"FontUnderline", "0"},    {"BackStyle", "0"},          {"BackColor", "16777215"},
      {"ForeColor", "0"},        {"SpecialEffect", "0"},      {"BorderStyle", "0"},
      {"BorderColor", "0"},      {"BorderWidth", "0"},        {"BorderLineStyle", "0"},
      {"TextFontCharSet", "0"},  {"TextAlign", "0"},          {"LeftMargin", "0"},
      {"TopMargin", "0"},        {"RightMargin", "0"},        {"BottomMargin", "0"},
      {"LineSpacing", "0"},
  };
  defaults.clear();
  for (const auto& [name, value] : kDefaults) defaults.add(T(name), T(value));
}

// A property set from name/value pairs.
inline PropertySet Props(std::initializer_list<std::pair<const char*, const char*>> entries) {
  PropertySet set;
  for (const auto& [name, value] : entries) set.add(T(name), T(value));
  return set;
}
inline PropertySet Props(const std::vector<std::pair<const char*, const char*>>& entries) {
  PropertySet set;
  for (const auto& [name, value] : entries) set.add(T(name), T(value));
  return set;
}

class BuilderFixture {
 public:
  BuilderFixture() {
    LoadBuilderDefaults(ctx.defaultProperties);
    ctx.reportName = u"rptOrders";
    ctx.outputFolder = fromUtf8(dir.path().string()) + u"/";
    ctx.log.Open(fromUtf8((dir.path() / "ReportConversion.txt").string()));
    auto fake = std::make_unique<FakeReport>();
    report = fake.get();
    ctx.currentReport = std::move(fake);
    report->database.AddTable("Orders")
        .Field("OrderID", value_type::kInt32s)
        .Field("CustomerID", value_type::kString)
        .Field("OrderDate", value_type::kDate)
        .Field("ShipDate", value_type::kDateTime)
        .Field("Freight", value_type::kCurrency);
  }

  // The log written so far, as UTF-8 with its CR LF line ends.
  std::string Log() const {
    std::ifstream in(dir.path() / "ReportConversion.txt", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  TempDir dir;
  ConversionContext ctx;
  FakeReport* report = nullptr;
};

}  // namespace velmora::testing
