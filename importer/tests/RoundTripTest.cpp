// The Access-style exports in examples/access-export, imported and converted,
// give the same reports as the hand-written layouts of the same reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "importer/ImportCommand.h"
#include "importer/tests/ImportTestSupport.h"
#include "testing/TestDataSource.h"

namespace velmora::importer {
namespace {

namespace fs = std::filesystem;
using velmora::testing::SqliteDataSource;
using velmora::testing::TempDir;
using testing::ReadBytes;
using testing::SourceDir;

// Objects in a section in name order, everywhere (an attached label follows
// its control in an export, precedes it in the hand-written layout).
void SortObjects(nlohmann::json& node) {
  if (node.is_object()) {
    for (auto& [key, value] : node.items()) {
      if (key == "objects" && value.is_array()) {
        std::sort(value.begin(), value.end(),
                  [](const nlohmann::json& a, const nlohmann::json& b) { return a.value("name", "") < b.value("name", ""); });
      }
      SortObjects(value);
    }
  } else if (node.is_array()) {
    for (auto& item : node) SortObjects(item);
  }
}

nlohmann::json Report(const fs::path& file) {
  nlohmann::json doc = nlohmann::json::parse(ReadBytes(file));
  SortObjects(doc);
  return doc;
}

// What the export says beyond the hand-written layout, taken out of the
// imported report (embedded ones too): the report's headers and footers it
// lacks print nothing (hidden, 0 twips high, where the hand-written layout
// leaves the converter's blank 240 twips), and its details and group
// sections band in Access 2007's light grey.
void AsHandWritten(nlohmann::json& imported, const nlohmann::json& hand) {
  for (std::size_t i = 0; i < imported["sections"].size() && i < hand.at("sections").size(); ++i) {
    nlohmann::json& section = imported["sections"][i];
    const nlohmann::json& handSection = hand.at("sections")[i];
    section.erase("alternateBackColor");
    if (section["suppress"] == true && section["height"] == 0 && handSection["suppress"] == false) {
      EXPECT_TRUE(section["objects"].empty() && handSection["objects"].empty()) << handSection["name"];
      section = handSection;
    }
    for (std::size_t k = 0; k < section["objects"].size() && k < handSection["objects"].size(); ++k)
      if (section["objects"][k].contains("report") && handSection["objects"][k].contains("report"))
        AsHandWritten(section["objects"][k]["report"], handSection["objects"][k]["report"]);
  }
}

// The report's paper and every embedded report's, removed.
void StripPaper(nlohmann::json& value) {
  if (value.is_object()) {
    value.erase("paper");
    for (auto& [key, member] : value.items()) StripPaper(member);
  } else if (value.is_array()) {
    for (auto& element : value) StripPaper(element);
  }
}

TEST(RoundTrip, ImportedExportsConvertLikeTheHandWrittenLayouts) {
  TempDir dir;
  SqliteDataSource northwind(dir, "Northwind", ReadBytes(SourceDir() / "examples" / "northwind.sql"));
  const fs::path imported = dir.path() / "imported", hand = dir.path() / "hand";
  fs::create_directories(hand);

  std::ostringstream out, err;
  ASSERT_EQ(RunImportCommand({"--dsn", "Northwind", "--out", imported.string(),
                              (SourceDir() / "examples" / "access-export").string()},
                             out, err),
            kExitOk)
      << err.str();
  // The subreport comes first although its file sorts after the invoice's.
  EXPECT_EQ(ReadBytes(imported / "reports.txt"), "rptOrderLines.lyt\r\nrptInvoice.lyt\r\n");

  const fs::path examples = SourceDir() / "examples";
  std::ofstream(hand / "reports.txt", std::ios::binary)
      << (examples / "rptOrderLines.lyt").string() << "\r\n" << (examples / "rptInvoice.lyt").string() << "\r\n";

  const auto environment = testing::ConverterEnvironment(dir.path() / "config");
  for (const fs::path& folder : {imported, hand}) {
    const testing::ProgramRun run =
        testing::RunProgram(VELMORA11_PROGRAM, {(folder / "reports.txt").string()}, folder, dir.path(), environment);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = ReadBytes(folder / "ReportConversion.txt");
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
  }

  for (const char* name : {"rptOrderLines.rpt", "rptInvoice.rpt"}) {
    SCOPED_TRACE(name);
    nlohmann::json a = Report(imported / name);
    const nlohmann::json b = Report(hand / name);
    // The exports ask for A4 in their printer settings; the hand-written
    // layouts name no paper. Apart from that the files are the same.
    EXPECT_EQ(a.at("report").at("paper"), nlohmann::json({{"width", 11906}, {"height", 16838}}));
    StripPaper(a);
    AsHandWritten(a["report"], b["report"]);
    const nlohmann::json& ra = a.at("report");
    const nlohmann::json& rb = b.at("report");
    EXPECT_EQ(ra.at("database").at("tables"), rb.at("database").at("tables"));
    EXPECT_EQ(ra.at("database").at("links"), rb.at("database").at("links"));
    EXPECT_EQ(ra.at("groups"), rb.at("groups"));
    EXPECT_EQ(ra.at("sortFields"), rb.at("sortFields"));
    EXPECT_EQ(ra.at("formulas"), rb.at("formulas"));
    EXPECT_EQ(ra.at("margins"), rb.at("margins"));
    EXPECT_EQ(ra.at("paperOrientation"), rb.at("paperOrientation"));
    ASSERT_EQ(ra.at("sections").size(), rb.at("sections").size());
    for (std::size_t i = 0; i < ra.at("sections").size(); ++i) {
      EXPECT_EQ(ra.at("sections")[i], rb.at("sections")[i]) << "section " << rb.at("sections")[i].at("name");
    }
    // And nothing else differs either.
    EXPECT_EQ(a, b);
  }
}

}  // namespace
}  // namespace velmora::importer
