// A real Access export with check boxes (kc_contactlist: five Yes/No fields
// of a contact list), imported, converted and printed against SQLite data
// made here: each record's boxes show its own values, beside their labels,
// on the paper the export's printer settings ask for.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include <QImage>

#include "pages/tests/PagesTestSupport.h"

namespace velmora::pages::test {
namespace {

namespace fs = std::filesystem;

fs::path sharedExport(const std::string& name) {
  return fs::path(VELMORA_TEST_SOURCE_DIR) / ".." / "shared" / "saveastext" / name;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Runs command in folder; its standard output and error, joined.
int run(const std::string& command, const fs::path& folder, std::string& output) {
  const std::string line = "cd " + quoted(folder.string()) + " && " + command + " 2>&1";
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The flags of three contacts: IsCourier, IsClient, IsVendor, IsCompetitor, Verified.
struct Contact {
  const char* name;
  const char* flags[5];
};
constexpr Contact kContacts[] = {
    {"Acme", {"-1", "0", "-1", "0", "-1"}},
    {"Brill", {"0", "-1", "0", "-1", "0"}},
    {"Corvo", {"0", "0", "NULL", "-1", "-1"}},
};
// The check boxes in the order of the flags: their Left and their label's caption.
struct Box {
  int left;
  const char* label;
};
constexpr Box kBoxes[] = {{6540, "Courier"}, {3900, "Client"}, {4680, "Vendor"}, {5520, "Competitor"}, {9960, "Verified"}};

class SharedControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(sharedExport("kc_contactlist.bas")))
      GTEST_SKIP() << "the shared Access exports are not in " << sharedExport("").string();
  }
  velmora::testing::TempDir work;
};

// Imports export (an Access export file) into work/layouts, converts it and
// prints it to work/out.pdf and work/pages at 192 dpi (LC_ALL=de_DE.UTF-8);
// the report file's path, empty (and a failure) when a step fails.
fs::path printExport(const fs::path& work, const fs::path& exportFile, const std::string& dsn) {
  std::string out;
  if (run(quoted(VELMORA_IMPORT) + " --dsn " + dsn + " --out layouts " + quoted(exportFile.string()), work, out) != 0) {
    ADD_FAILURE() << out;
    return {};
  }
  const std::string name = exportFile.stem().string();
  fs::create_directories(work / "config");
  std::ofstream(work / "config" / "Calverin.ini") << "[Calverin]\nLeaveLyt=yes\n";
  std::ofstream(work / "reports.txt") << (work / "layouts" / (name + ".lyt")).string() << "\n";
  run("VELMORA_UI=console XDG_CONFIG_HOME=" + quoted((work / "config").string()) + " " + quoted(VELMORA_CONVERTER) +
          " reports.txt",
      work, out);
  const fs::path rpt = work / (name + ".rpt");
  if (!fs::exists(rpt)) {
    ADD_FAILURE() << "not converted: " << out;
    return {};
  }
  fs::create_directories(work / "pages");
  const std::string render = "LC_ALL=de_DE.UTF-8 " + quoted(VELMORA_RENDER);
  // Status 3: printed, with warnings (a VBA function of the report shows #Error).
  auto printed = [](int status) { return status == 0 || status == 3; };
  if (!printed(run(render + " -o out.pdf " + quoted(rpt.string()), work, out)) ||
      !printed(run(render + " --png pages --dpi 192 " + quoted(rpt.string()), work, out))) {
    ADD_FAILURE() << out;
    return {};
  }
  return rpt;
}

// Dark pixels of a 192 dpi page in a square of 90 twips around (x, y), twips from the sheet's corner.
int darkAround(const QImage& page, double x, double y) {
  constexpr double kPixelsPerTwip = 192.0 / 1440;
  int dark = 0;
  for (int py = int((y - 45) * kPixelsPerTwip); py < int((y + 45) * kPixelsPerTwip); ++py)
    for (int px = int((x - 45) * kPixelsPerTwip); px < int((x + 45) * kPixelsPerTwip); ++px)
      if (page.pixelColor(px, py).lightness() < 100) ++dark;
  return dark;
}

TEST_F(SharedControlsTest, ContactListPrintsEachRecordsCheckBoxes) {
  std::string sql =
      "CREATE TABLE qryContactGeneralListReport (ID INTEGER, CompName TEXT, IsCourier INTEGER, IsClient INTEGER,"
      " IsVendor INTEGER, IsCompetitor INTEGER, Verified INTEGER, SalesRepID INTEGER);\n";
  int id = 1;
  for (const Contact& c : kContacts) {
    sql += "INSERT INTO qryContactGeneralListReport VALUES (" + std::to_string(id++) + ", '" + c.name + "'";
    for (const char* flag : c.flags) sql += std::string(", ") + flag;
    sql += ", 1);\n";
  }
  velmora::testing::TempDir dataDir;
  velmora::testing::SqliteDataSource data(dataDir, "SharedControls", sql);

  ASSERT_FALSE(printExport(work.path(), sharedExport("kc_contactlist.bas"), "SharedControls").empty());
  // Printed in a German locale: the report's own Letter paper, not A4.
  std::string size;
  run("pdfinfo out.pdf | grep 'Page size'", work.path(), size);
  EXPECT_NE(size.find("612 x 792"), std::string::npos) << size;

  const PdfText text = ReadPdf((work.path() / "out.pdf").string());
  const QImage page(QString::fromStdString((work.path() / "pages" / "page-0001.png").string()));
  ASSERT_FALSE(page.isNull());
  constexpr double kTwipsPerPoint = 20, kLeftMargin = 720;
  for (std::size_t b = 0; b < std::size(kBoxes); ++b) {
    // One label per record, top to bottom in the order of the names.
    // By the first four letters: the PDF keeps ligatures ("Veri\uFB01ed").
    std::vector<Word> labels;
    for (const Word& w : text.words)
      if (w.text.rfind(std::string(kBoxes[b].label).substr(0, 4), 0) == 0) labels.push_back(w);
    ASSERT_EQ(labels.size(), std::size(kContacts)) << kBoxes[b].label << ": " << text.PageText(1);
    for (std::size_t r = 0; r < std::size(kContacts); ++r) {
      SCOPED_TRACE(std::string(kContacts[r].name) + " " + kBoxes[b].label);
      // The box (260 x 240 twips at Top 90) is centred 30 twips below its label (240 high at Top 60).
      const double centreY = (labels[r].yMin + labels[r].yMax) / 2 * kTwipsPerPoint + 30;
      const double centreX = kLeftMargin + kBoxes[b].left + 130;
      const bool on = std::string(kContacts[r].flags[b]) == "-1";
      if (on) {
        EXPECT_GT(darkAround(page, centreX, centreY), 12) << "a tick";
      } else {
        EXPECT_EQ(darkAround(page, centreX, centreY), 0) << "an empty box";
      }
    }
  }
}

// An export made here: an option group bound to ShipVia with three option
// buttons (values 1, 2, 3; the first without an OptionValue line, as Access
// writes it) and a caption naming each record.
constexpr const char* kOptionGroupExport =
    "Version =20\nVersionRequired =20\nBegin Report\n"
    "    RecordSource =\"Shipments\"\n"
    "    Begin\n"
    "        Begin Section\n            Height =600\n            Begin\n"
    "                Begin TextBox\n                    Name =\"txtName\"\n                    Left =0\n"
    "                    Width =1500\n                    Height =300\n"
    "                    ControlSource =\"Name\"\n                End\n"
    "                Begin OptionGroup\n                    Name =\"grpShipVia\"\n                    Left =2000\n"
    "                    Width =2400\n                    Height =500\n"
    "                    ControlSource =\"ShipVia\"\n                    Begin\n"
    "                        Begin OptionButton\n                            Name =\"optRoad\"\n"
    "                            Left =2100\n                            Top =100\n                        End\n"
    "                        Begin OptionButton\n                            Name =\"optRail\"\n"
    "                            Left =2900\n                            Top =100\n"
    "                            OptionValue =2\n                        End\n"
    "                        Begin OptionButton\n                            Name =\"optAir\"\n"
    "                            Left =3700\n                            Top =100\n"
    "                            OptionValue =3\n                        End\n"
    "                    End\n                End\n"
    "            End\n        End\n"
    "    End\nEnd\n";

// Each record's group shows its value: the button whose option value equals
// ShipVia holds a dot, the others are empty; Null selects none.
TEST_F(SharedControlsTest, OptionGroupShowsEachRecordsValue) {
  const fs::path exportFile = work.path() / "rptShipments.bas";
  std::ofstream(exportFile) << kOptionGroupExport;
  velmora::testing::TempDir dataDir;
  const std::vector<std::pair<std::string, const char*>> rows = {
      {"Anna", "2"}, {"Boris", "1"}, {"Clara", "3"}, {"Dora", "NULL"}};
  std::string sql = "CREATE TABLE Shipments (Name TEXT, ShipVia INTEGER);\n";
  for (const auto& [name, via] : rows) sql += "INSERT INTO Shipments VALUES ('" + name + "', " + via + ");\n";
  velmora::testing::SqliteDataSource data(dataDir, "OptionGroups", sql);
  const fs::path rpt = printExport(work.path(), exportFile, "OptionGroups");
  ASSERT_FALSE(rpt.empty());
  // The report's left margin, from its file.
  std::smatch margin;
  const std::string file = velmora::testing::readBytes(rpt);
  ASSERT_TRUE(std::regex_search(file, margin, std::regex(R"("margins": \{\s*"left": (\d+))"))) << file;
  const double leftMargin = std::stod(margin[1]);

  const PdfText text = ReadPdf((work.path() / "out.pdf").string());
  const QImage page(QString::fromStdString((work.path() / "pages" / "page-0001.png").string()));
  ASSERT_FALSE(page.isNull());
  // A report without paper of its own prints on A4 in a German locale.
  EXPECT_EQ(page.width(), 1587);  // 210 mm at 192 dpi
  const double buttons[] = {2100, 2900, 3700};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(rows[r].first);
    const std::vector<Word> name = text.Find(rows[r].first);
    ASSERT_EQ(name.size(), 1u) << text.PageText(1);
    // The record's section starts where its name's text box (Top 0) starts.
    const double sectionTop = name[0].yMin * 20 - 40;
    for (int b = 0; b < 3; ++b) {
      const bool selected = rows[r].second == std::to_string(b + 1);
      const int dark = darkAround(page, leftMargin + buttons[b] + 130, sectionTop + 100 + 120);
      if (selected) {
        EXPECT_GT(dark, 12) << "button " << b + 1 << " holds a dot";
      } else {
        EXPECT_EQ(dark, 0) << "button " << b + 1 << " is empty";
      }
    }
  }
}

}  // namespace
}  // namespace velmora::pages::test
