// The shared Access exports of label sheets, imported, converted and printed
// against SQLite data made for them here: their labels stand in columns as
// Access lays them out (read back with pdftotext -bbox). The exports are
// used where they lie (../shared/saveastext) and skipped when absent.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pages/tests/PagesTestSupport.h"

namespace velmora::pages::test {
namespace {

namespace fs = std::filesystem;

fs::path sharedExports() { return fs::path(VELMORA_TEST_SOURCE_DIR) / ".." / "shared" / "saveastext"; }

std::string quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Outcome {
  int status;
  std::string output;
};

Outcome run(const std::string& command, const fs::path& folder) {
  const std::string line = "cd " + quoted(folder.string()) + " && QT_QPA_PLATFORM=offscreen VELMORA_UI=console " +
                           "XDG_CONFIG_HOME=" + quoted((folder / "config").string()) + " " + command + " 2>&1";
  FILE* pipe = popen(line.c_str(), "r");
  std::string output;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// With VELMORA_PAGE_IMAGES set to a folder, the first PNG page of the
// report printed in folder is copied there as <report>.png (how the pictures
// in docs/images are made).
void keepFirstPage(const fs::path& folder, const std::string& report) {
  const char* keep = std::getenv("VELMORA_PAGE_IMAGES");
  if (keep == nullptr) return;
  fs::copy_file(folder / "png" / "page-0001.png", fs::path(keep) / (report + ".png"),
                fs::copy_options::overwrite_existing);
}

// Imports export, converts it and prints it to a PDF (and PNG pages into
// png/ when asked); returns the PDF's path.
std::string printExport(const fs::path& exportFile, const std::string& report, const std::string& dsn,
                        const fs::path& folder, bool png = false) {
  fs::create_directories(folder / "config");
  fs::create_directories(folder / "png");
  const Outcome imported = run(quoted(VELMORA_IMPORT) + " --dsn " + dsn + " --out . " +
                                   quoted(exportFile.string()) + " --name " + report,
                               folder);
  EXPECT_EQ(imported.status, 0) << imported.output;
  const Outcome converted = run(quoted(VELMORA_CONVERTER) + " reports.txt", folder);
  EXPECT_TRUE(fs::exists(folder / (report + ".rpt")))
      << converted.output << readAll(folder / "ReportConversion.txt");
  std::string outputs = "-o " + report + ".pdf";
  if (png) outputs += " --png png";
  const Outcome printed = run(quoted(VELMORA_RENDER) + " " + outputs + " " + report + ".rpt", folder);
  EXPECT_EQ(printed.status, 0) << printed.output;
  if (png) keepFirstPage(folder, report);
  return (folder / (report + ".pdf")).string();
}

class SharedLabelSheetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(sharedExports())) GTEST_SKIP() << "the shared Access exports are not in " << sharedExports();
  }
  velmora::testing::TempDir dir;
};

TEST_F(SharedLabelSheetsTest, BoxLabelsPrintSixToASheetTwoAcrossDownFirst) {
  // The export's page setup: margins 480 / 720, two columns 5760 apart plus
  // 216, rows 4795 apart plus 216, filled down, then across.
  std::string sql =
      "CREATE TABLE tmp_ProjectComponentBinderyLabel (CompanyName TEXT, ComponentName TEXT, ProjectName TEXT, "
      "BoxQty NUMERIC, BoxNumber NUMERIC, TotalBoxQty NUMERIC, packagedate TEXT, BCData TEXT, id NUMERIC);\n";
  for (int k = 1; k <= 8; ++k)
    sql += "INSERT INTO tmp_ProjectComponentBinderyLabel VALUES ('Company" + std::to_string(k) +
           "', 'Cover', 'Annual report', 50, " + std::to_string(k) + ", 8, '2024-03-0" + std::to_string(k) +
           "', '*" + std::to_string(k) + "*', " + std::to_string(k) + ");\n";
  velmora::testing::TempDir data;
  velmora::testing::SqliteDataSource source(data, "BoxLabels", sql);
  const PdfText pdf = ReadPdf(printExport(sharedExports() / "kc_boxlabel6up.bas", "kc_boxlabel6up", "BoxLabels",
                                         dir.path(), true));
  std::string seen;
  for (const Word& w : pdf.words) seen += std::to_string(w.page) + ":" + w.text + "@" + std::to_string(int(w.yMin)) + " ";
  ASSERT_EQ(pdf.pages, 2) << seen;
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    const auto words = pdf.Find("Company" + std::to_string(k));
    ASSERT_EQ(words.size(), 1u);
    const int onPage = (k - 1) % 6;
    EXPECT_EQ(words[0].page, k <= 6 ? 1 : 2);
    // The company name's box: 120 twips into the label.
    EXPECT_NEAR(words[0].xMin, (480 + onPage / 3 * 5976 + 120) / 20.0, 4.0);
    EXPECT_NEAR(words[0].yMin, (720 + onPage % 3 * 5011 + 120) / 20.0, 4.0);
  }
}

TEST_F(SharedLabelSheetsTest, CustomerLabelsPrintThreeAcrossAndBlankLinesShrinkAway) {
  // The version-control add-in removed the export's page setup (PrtMip): the
  // test gives the one of a sheet of three labels across, each the size of
  // the details (Access's label wizard), as Access writes it.
  std::string exportText = readAll(sharedExports() / "nw_etiquettes.report");
  std::string mip;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) mip.push_back(char(v >> (8 * i)));
  };
  for (std::uint32_t v : {360u, 360u, 360u, 360u, 0u, 3715u, 1440u, 1u, 3u, 0u, 0u, 1953u, 1u, 0u}) u32(v);
  std::string hex;
  for (unsigned char c : mip) {
    static const char* digits = "0123456789abcdef";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  const std::string block = "    PrtMip = Begin\n        0x" + hex.substr(0, 64) + " ,\n        0x" + hex.substr(64) +
                            "\n    End\n";
  exportText.insert(exportText.find("    RecordSource ="), block);
  const fs::path edited = dir.path() / "nw_etiquettes.report";
  std::ofstream(edited, std::ios::binary) << exportText;

  std::string sql =
      "CREATE TABLE Clients (\"Société\" TEXT, \"Adresse\" TEXT, \"Ville\" TEXT, \"Région\" TEXT, "
      "\"Code postal\" TEXT, \"Pays\" TEXT);\n";
  for (int k = 1; k <= 7; ++k)
    sql += "INSERT INTO Clients VALUES ('Client" + std::to_string(k) + "', " +
           (k == 2 ? std::string("NULL") : "'Rue" + std::to_string(k) + "'") + ", 'Ville" + std::to_string(k) +
           "', NULL, '7500" + std::to_string(k) + "', 'France');\n";
  velmora::testing::TempDir data;
  velmora::testing::SqliteDataSource source(data, "Labels", sql);
  const PdfText pdf = ReadPdf(printExport(edited, "nw_etiquettes", "Labels", dir.path() / "out", true));
  ASSERT_EQ(pdf.pages, 1);
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    const auto name = pdf.Find("Client" + std::to_string(k));
    ASSERT_EQ(name.size(), 1u);
    const int column = (k - 1) % 3, row = (k - 1) / 3;
    EXPECT_NEAR(name[0].xMin, (360 + column * 3715 + 288) / 20.0, 4.0);
    EXPECT_NEAR(name[0].yMin, (360 + row * 1440 + 240) / 20.0, 4.0);
    // The town's line follows the street; without a street it moves up into its place.
    const auto town = pdf.Find("Ville" + std::to_string(k));
    ASSERT_EQ(town.size(), 1u);
    EXPECT_NEAR(town[0].yMin - name[0].yMin, (k == 2 ? 300 : 600) / 20.0, 2.0);
  }
}

}  // namespace
}  // namespace velmora::pages::test

namespace velmora::pages::test {
namespace {

TEST_F(SharedLabelSheetsTest, AnApplianceShowsAllItsPartsInASubreportWithNoCanGrowLine) {
  // The export's subreport control (1259 twips high, no CanGrow line) shows
  // rptApplParts, which the shared exports do not hold: a layout of one line
  // per part stands in for it.
  std::string sql =
      "CREATE TABLE tblAppliance (applID NUMERIC, applType TEXT, make TEXT, model TEXT, serial TEXT, color TEXT, "
      "maxWidth NUMERIC, maxHeight NUMERIC, maxDepth NUMERIC, otherInfo TEXT, billTo TEXT);\n"
      "INSERT INTO tblAppliance VALUES (1, 'Washer', 'Maker1', 'M1', 'S1', 'white', 1, 2, 3, '', 'Owner');\n"
      "INSERT INTO tblAppliance VALUES (2, 'Dryer', 'Maker2', 'M2', 'S2', 'grey', 1, 2, 3, '', 'Owner');\n"
      "CREATE TABLE tblParts (applID NUMERIC, part TEXT);\n";
  for (int k = 1; k <= 12; ++k) sql += "INSERT INTO tblParts VALUES (1, 'Part1-" + std::to_string(k) + "');\n";
  for (int k = 1; k <= 2; ++k) sql += "INSERT INTO tblParts VALUES (2, 'Part2-" + std::to_string(k) + "');\n";
  velmora::testing::TempDir data;
  velmora::testing::SqliteDataSource source(data, "Appliances", sql);
  const fs::path folder = dir.path();
  fs::create_directories(folder / "config");
  std::ofstream(folder / "rptApplParts.lyt", std::ios::binary)
      << "Version = 20\r\nBegin Report rptApplParts\r\n    RecordSource = \"tblParts\"\r\n    DataSource = \"ODBC:Appliances\"\r\n"
         "    Begin Section ReportDetail\r\n        Height = 300\r\n        Begin TextBox txtPart\r\n"
         "            Left = 0\r\n            Top = 0\r\n            Width = 3000\r\n            Height = 300\r\n"
         "            ControlSource = \"part\"\r\n        End\r\n    End\r\nEnd\r\n";
  const Outcome imported = run(quoted(VELMORA_IMPORT) + " --dsn Appliances --out . " +
                                   quoted((sharedExports() / "ar_appliances.bas").string()),
                               folder);
  ASSERT_EQ(imported.status, 0) << imported.output;
  std::ofstream(folder / "reports.txt") << "rptApplParts.lyt\r\nar_appliances.lyt\r\n";
  const Outcome converted = run(quoted(VELMORA_CONVERTER) + " reports.txt", folder);
  ASSERT_TRUE(fs::exists(folder / "ar_appliances.rpt")) << converted.output << readAll(folder / "ReportConversion.txt");
  fs::create_directories(folder / "png");
  const Outcome printed = run(quoted(VELMORA_RENDER) + " -o ar_appliances.pdf --png png ar_appliances.rpt", folder);
  ASSERT_EQ(printed.status, 0) << printed.output;
  keepFirstPage(folder, "ar_appliances");
  const PdfText pdf = ReadPdf((folder / "ar_appliances.pdf").string());
  // Every part prints, one below the other: the box grows to its contents.
  double previous = -1;
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    const auto part = pdf.Find("Part1-" + std::to_string(k));
    ASSERT_EQ(part.size(), 1u) << printed.output << readAll(folder / "ReportConversion.txt");
    EXPECT_EQ(part[0].page, 1);
    if (previous >= 0) {
      EXPECT_NEAR(part[0].yMin - previous, 15.0, 0.5);
    }
    previous = part[0].yMin;
  }
  // The next appliance's header starts below the grown subreport.
  const auto next = pdf.Find("Maker2");
  ASSERT_EQ(next.size(), 1u);
  EXPECT_TRUE(next[0].page > 1 || next[0].yMin > previous) << next[0].yMin << " " << previous;
}

}  // namespace
}  // namespace velmora::pages::test
