// The shared Access exports of label sheets, imported, converted and printed
// against SQLite data made for them here: their labels stand in columns as
// Access lays them out (read back with pdftotext -bbox). The exports are
// used where they lie (../shared/saveastext) and skipped when absent.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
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

// Imports export, converts it and prints it to a PDF (and PNG pages into
// png/ when asked); returns the PDF's path.
std::string printExport(const fs::path& exportFile, const std::string& report, const std::string& dsn,
                        const fs::path& folder, bool png = false) {
  fs::create_directories(folder / "config");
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
      "BoxQty NUMERIC, BoxNumber NUMERIC, TotalBoxQty NUMERIC, packagedate TEXT, BCData TEXT);\n";
  for (int k = 1; k <= 8; ++k)
    sql += "INSERT INTO tmp_ProjectComponentBinderyLabel VALUES ('Company" + std::to_string(k) +
           "', 'Cover', 'Annual report', 50, " + std::to_string(k) + ", 8, '2024-03-0" + std::to_string(k) +
           "', '*" + std::to_string(k) + "*');\n";
  velmora::testing::TempDir data;
  velmora::testing::SqliteDataSource source(data, "BoxLabels", sql);
  const PdfText pdf = ReadPdf(printExport(sharedExports() / "kc_boxlabel6up.bas", "kc_boxlabel6up", "BoxLabels",
                                         dir.path(), true));
  ASSERT_EQ(pdf.pages, 2);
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
