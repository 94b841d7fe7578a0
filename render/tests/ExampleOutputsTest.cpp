// The example reports, converted from their layouts and run against the
// sample database, written as a workbook and as a web page and read back by
// the programs users open them with: openpyxl and xlsx2csv for the
// workbook, headless Chromium for the web page (its screenshots against the
// PNG pages, its text against pdftotext's of the PDF).
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "testing/qt/ImageDifference.h"
#include "WorkbookReader.h"
#include "engine/tests/EngineTestSupport.h"
#include "testing/TestDataSource.h"

namespace velmora::render::test {
namespace {

namespace fs = std::filesystem;
using engine::test::CommandOutcome;
using engine::test::ReadWhole;
using engine::test::RunCommand;
using engine::test::ShellQuoted;

// A screenshot pixel differs from the PNG page's when a channel is off by
// more than this (antialiasing of the same edge passes)...
constexpr int kChannelTolerance = 64;
// ...and a page in the browser matches its PNG when at most this share of
// its pixels differ: the two text rasterisers place glyph edges a pixel
// apart here and there, nothing more.
constexpr double kPixelShare = 0.01;

// Converts the example layouts once, then renders the resulting reports in each test and compares
// the files with independent readings of the same data. The suite shares one temporary folder,
// which holds the layouts, the database, the converted reports and the rendered output. Workbooks
// are read back cell by cell and their totals checked against SQL run directly on the database.
// Web pages are photographed in a browser and compared with the PNG pages, and their text with the
// PDF's. Suite setup has to succeed first, since the tests open reports that the conversion leaves
// in that folder.
class ExampleOutputs : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the database and the conversion are paid for
  // once. The tests then share the folder, and each writes its output there under names of its
  // own.
  static void SetUpTestSuite() {
    const char* sourceDir = std::getenv("VELMORA_SOURCE_DIR");
    // The environment variable wins over the path compiled in, so the test binary can run against
    // a source tree in another place.
    const fs::path source(sourceDir ? sourceDir : VELMORA_BUILT_FROM);
    dir_ = std::make_unique<velmora::testing::TempDir>();
    northwind_ = std::make_unique<velmora::testing::SqliteDataSource>(*dir_, "Northwind",
                                                                      ReadWhole(source / "examples" / "northwind.sql"));
    // Only the layouts, the logo and the list of reports are copied; the converter then works on
    // these copies and not in the source tree.
    for (const auto& entry : fs::directory_iterator(source / "examples"))
      if (entry.path().extension() == ".lyt" || entry.path().filename() == "logo.bmp" ||
          entry.path().filename() == "reports.txt")
        fs::copy_file(entry.path(), dir_->path() / entry.path().filename());
    // The cd lets reports.txt be given as a relative name. The variable assignments before the
    // program apply to that one command, and XDG_CONFIG_HOME keeps the user's own configuration
    // out of the run.
    const CommandOutcome o =
        RunCommand("cd " + ShellQuoted(dir_->path().string()) + " && VELMORA_UI=console XDG_CONFIG_HOME=" +
                       ShellQuoted(dir_->path().string()) + " " + ShellQuoted(VELMORA_CONVERTER) + " reports.txt",
                   dir_->path());
    // Only the outcome is kept here; SetUp turns a failure into a failed assertion in each test.
    converted_ = o.status == 0;
  }
  static void TearDownTestSuite() {
    // The data source was built inside the temporary folder, so it goes before the folder does.
    northwind_.reset();
    dir_.reset();
  }
  // A fatal failure in SetUp makes googletest skip the test body, so no test goes looking for
  // reports that were never written.
  void SetUp() override { ASSERT_TRUE(converted_) << "the example layouts did not convert"; }

  static fs::path folder() { return dir_->path(); }
  static fs::path report(const std::string& name) { return dir_->path() / (name + ".rpt"); }
  // Runs the renderer as a separate process without a display. The date passed with --now is
  // fixed, so output that shows the current date doesn't change from day to day. Arguments are
  // quoted one by one, so paths with spaces survive the shell; the locale is not quoted and must
  // be a plain name.
  static CommandOutcome render(const std::vector<std::string>& args, const std::string& locale = "en_US.UTF-8") {
    std::string command =
        "LC_ALL=" + locale + " QT_QPA_PLATFORM=offscreen " + ShellQuoted(VELMORA_RENDER_BINARY) + " --now 2024-01-15";
    for (const auto& a : args) command += " " + ShellQuoted(a);
    return RunCommand(command, dir_->path());
  }
  // One row per line of the query's answer, fields split at '|', from the sample database itself.
  static std::vector<std::vector<std::string>> sql(const std::string& query) {
    // Python's own sqlite3 module answers the query, so the expected figures don't pass through
    // the renderer's code. Values are joined by '|', so a query must not return text containing
    // that character or a line break; a NULL arrives as the word None.
    const CommandOutcome o =
        RunCommand("/usr/bin/python3 -c " +
                       ShellQuoted("import sqlite3, sys\n"
                                   "for r in sqlite3.connect(sys.argv[1]).execute(sys.argv[2]):\n"
                                   "    print('|'.join(str(v) for v in r))\n") +
                       " " + ShellQuoted(northwind_->databasePath().string()) + " " + ShellQuoted(query),
                   dir_->path());
    // EXPECT and not ASSERT, because ASSERT returns without a value and so can't be used in a
    // function that returns rows.
    EXPECT_EQ(o.status, 0) << o.err;
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(o.out);
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::size_t start = 0;
      // For "a|b" the bar is at 1: "a" is stored and start becomes 2. The next find fails and
      // leaves "b" for the push after the loop, which also keeps an empty last field.
      for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
        fields.push_back(line.substr(start, bar - start));
      fields.push_back(line.substr(start));
      rows.push_back(fields);
    }
    return rows;
  }

 private:
  static std::unique_ptr<velmora::testing::TempDir> dir_;
  static std::unique_ptr<velmora::testing::SqliteDataSource> northwind_;
  static bool converted_;
};

// Static members, because googletest makes a new fixture object for each test while these must
// outlast them.
std::unique_ptr<velmora::testing::TempDir> ExampleOutputs::dir_;
std::unique_ptr<velmora::testing::SqliteDataSource> ExampleOutputs::northwind_;
bool ExampleOutputs::converted_ = false;

// Must match the names the renderer gives its PNG files: page 7 is page-0007.png. The four digits
// are a minimum width, so page 12345 would simply get a longer name.
fs::path pagePng(const fs::path& folder, int page) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%04d.png", page);
  return folder / name;
}

double sum(const std::vector<double>& values) {
  double total = 0;
  for (double v : values) total += v;
  return total;
}

// Checks the layout of the first rows in detail, then walks the whole sheet to recompute the
// category totals from the cells their formulas refer to.
TEST_F(ExampleOutputs, TheSalesReportsWorkbookKeepsTypesGroupsAndTotalsAsFormulas) {
  if (!HaveOpenpyxl()) GTEST_SKIP() << "/usr/bin/python3 has no openpyxl (python3-openpyxl)";
  const fs::path xlsx = folder() / "sales.xlsx";
  const CommandOutcome o = render({"--xlsx", xlsx.string(), report("rptSalesByCategory").string()});
  ASSERT_EQ(o.status, 0) << o.err;
  const auto sheets = ReadWorkbook(xlsx);
  // Fatal checks on sizes and pointers come before the indexing and dereferencing that rely on
  // them; a mere EXPECT would let the test run on into an invalid access.
  ASSERT_EQ(sheets.size(), 1u);
  const ReadSheet& sheet = sheets[0];
  EXPECT_EQ(sheet.title, "rptSalesByCategory");
  EXPECT_EQ(sheet.frozen, "A2");
  EXPECT_EQ(sheet.printTitleRows, "$1:$1");
  EXPECT_EQ(sheet.orientation, "portrait");
  EXPECT_FALSE(sheet.summaryBelow) << "a group folds under its header row";
  ASSERT_GE(sheet.rows.size(), 8u);
  ASSERT_EQ(sheet.rows[0].cells.size(), 3u);
  EXPECT_EQ(sheet.rows[0].cells[2].value, "txtSales");

  // Category header, year header, records, category footer: outline levels
  // 0, 1, 2, 0; values typed.
  const ReadRow& category = sheet.rows[1];
  EXPECT_EQ(category.outlineLevel, 0);
  ASSERT_NE(category.At("A"), nullptr);
  EXPECT_EQ(category.At("A")->value, "Beverages");
  EXPECT_EQ(category.At("A")->type, "s");
  const ReadRow& year = sheet.rows[2];
  EXPECT_EQ(year.outlineLevel, 1);
  ASSERT_NE(year.At("A"), nullptr);
  EXPECT_EQ(year.At("A")->type, "n");
  EXPECT_EQ(year.At("A")->number, 1996);
  const ReadRow& record = sheet.rows[3];
  EXPECT_EQ(record.outlineLevel, 2);
  ASSERT_EQ(record.cells.size(), 3u);
  EXPECT_EQ(record.cells[0].type, "s");
  EXPECT_EQ(record.cells[1].type, "n");
  EXPECT_EQ(record.cells[1].format, "General");
  EXPECT_EQ(record.cells[2].type, "n");

  // Each category total is SUBTOTAL(9, ...) over its records' sales; the
  // values those cells hold add up to what SQL gives per category.
  std::map<std::string, double> expected;
  for (const auto& row : sql("SELECT c.CategoryName, SUM(od.Quantity * od.UnitPrice) FROM Categories c "
                             "JOIN Products p ON p.CategoryID = c.CategoryID "
                             "JOIN [Order Details] od ON od.ProductID = p.ProductID "
                             "JOIN Orders o ON o.OrderID = od.OrderID GROUP BY c.CategoryName"))
    expected[row[0]] = std::stod(row[1]);
  // Without this, an empty answer from SQL would agree with a sheet that has no totals, and the
  // test would pass having compared nothing.
  ASSERT_FALSE(expected.empty());
  std::map<std::string, double> totals;
  std::string current;
  for (const ReadRow& row : sheet.rows) {
    // The total row is labelled "Category total" and doesn't name its category, so the name is
    // remembered from the header above. A header is a level 0 row with a single text cell; the
    // title row has three cells and a total row at least two, so neither replaces it.
    if (row.outlineLevel == 0 && row.cells.size() == 1 && row.cells[0].type == "s") current = row.cells[0].value;
    const ReadCell* total = row.At("C");
    if (!total || total->type != "f") continue;
    EXPECT_EQ(row.outlineLevel, 0);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(total->value.rfind("=SUBTOTAL(9,", 0), 0u) << total->value;
    ASSERT_NE(row.At("A"), nullptr);
    EXPECT_EQ(row.At("A")->value, "Category total");
    // The total is worked out from the cells in the formula's range, so a range that is a row
    // short or reaches into the next category shows up as a wrong sum.
    totals[current] = sum(SubtotalInputs(total->value, sheets, sheet.title));
  }
  // With equal counts, a wrongly named category still fails below: totals[name] creates a zero for
  // the missing name, which is then compared with SQL's sum. The small tolerance allows for
  // additions made in a different order.
  ASSERT_EQ(totals.size(), expected.size());
  for (const auto& [name, value] : expected) EXPECT_NEAR(totals[name], value, 1e-6) << name;
}

// The main report and its line items land on separate sheets. The order number in the first column
// of the second sheet ties each line to its order, and the test groups by it.
TEST_F(ExampleOutputs, TheInvoicesWorkbookHasTheOrdersAndASheetOfTheirLines) {
  if (!HaveOpenpyxl()) GTEST_SKIP() << "/usr/bin/python3 has no openpyxl (python3-openpyxl)";
  const fs::path xlsx = folder() / "invoice.xlsx";
  const CommandOutcome o = render({"--xlsx", xlsx.string(), report("rptInvoice").string()});
  ASSERT_EQ(o.status, 0) << o.err;
  const auto sheets = ReadWorkbook(xlsx);
  ASSERT_EQ(sheets.size(), 2u);

  // The orders: a header row per order (number, date as a date in its
  // display format), its footer with the freight as a number.
  const ReadSheet& orders = sheets[0];
  EXPECT_EQ(orders.title, "rptInvoice");
  ASSERT_GE(orders.rows.size(), 2u);
  const ReadRow& header = orders.rows[0];
  ASSERT_GE(header.cells.size(), 4u);
  EXPECT_EQ(header.cells[0].value, "Order No.");
  EXPECT_EQ(header.cells[1].type, "n");
  EXPECT_EQ(header.cells[1].value, "10248");
  EXPECT_EQ(header.cells[3].type, "d");
  EXPECT_EQ(header.cells[3].value, "1996-07-04T00:00:00");
  // The order date's display format (dd\.mm\.yyyy in the export) as Excel writes it.
  EXPECT_EQ(header.cells[3].format, "dd\\.mm\\.yyyy");
  const ReadRow& footer = orders.rows[1];
  ASSERT_EQ(footer.cells.size(), 2u);
  EXPECT_EQ(footer.cells[0].value, "Freight");
  EXPECT_EQ(footer.cells[1].type, "n");
  EXPECT_DOUBLE_EQ(footer.cells[1].number, 32.38);

  // The lines: the order number leads each row; the line totals of each
  // order add up to SQL's.
  const ReadSheet& lines = sheets[1];
  EXPECT_EQ(lines.frozen, "A2");
  ASSERT_FALSE(lines.rows.empty());
  std::vector<std::string> titles;
  for (const ReadCell& c : lines.rows[0].cells) titles.push_back(c.value);
  EXPECT_EQ(titles, (std::vector<std::string>{"OrderID", "Product", "Qty", "Unit Price", "Line Total"}));
  std::map<std::string, double> perOrder;
  // Row 0 holds the titles checked above, so the records start at 1.
  for (std::size_t r = 1; r < lines.rows.size(); ++r) {
    const ReadRow& row = lines.rows[r];
    ASSERT_EQ(row.cells.size(), 5u) << r;
    EXPECT_EQ(row.cells[0].type, "n");
    EXPECT_EQ(row.cells[1].type, "s");
    EXPECT_EQ(row.cells[4].type, "n");
    // The key is the order number as text, such as 10248, which is also how the query prints it,
    // so the two sides can be matched without conversion.
    perOrder[row.cells[0].value] += row.cells[4].number;
  }
  // Discount is a fraction of the price, so the sum is taken after it. The subquery leaves out
  // lines whose order is not in Orders.
  const auto expected =
      sql("SELECT OrderID, SUM(Quantity * UnitPrice * (1 - Discount)) FROM [Order Details] "
          "WHERE OrderID IN (SELECT OrderID FROM Orders) GROUP BY OrderID");
  ASSERT_EQ(perOrder.size(), expected.size());
  for (const auto& row : expected) EXPECT_NEAR(perOrder[row[0]], std::stod(row[1]), 1e-6) << row[0];
}

// A second reader, independent of openpyxl, has to accept the workbooks as well.
TEST_F(ExampleOutputs, Xlsx2csvReadsEveryExampleWorkbookWithoutComplaint) {
  if (RunCommand("command -v xlsx2csv", folder()).status != 0) GTEST_SKIP() << "xlsx2csv is not installed";
  for (const char* name : {"rptSalesByCategory", "rptInvoice", "rptCustomerList", "rptProductCatalogue",
                           "rptGermanOrders", "rptOrderLines"}) {
    const fs::path xlsx = folder() / (std::string(name) + ".xlsx");
    const CommandOutcome o = render({"--xlsx", xlsx.string(), report(name).string()});
    ASSERT_EQ(o.status, 0) << name << ": " << o.err;
    // The -a option exports all sheets and puts a heading line with the sheet's name before each
    // one; the search for "- " and the report name below looks for that heading.
    const CommandOutcome read = RunCommand("xlsx2csv -a " + ShellQuoted(xlsx.string()), folder());
    EXPECT_EQ(read.status, 0) << name << ": " << read.err;
    // Warnings count as failures too, even when the exit status is 0.
    EXPECT_EQ(read.err, "") << name;
    EXPECT_NE(read.out.find(std::string("- ") + name), std::string::npos) << read.out;
  }
}

double difference(const QImage& a, const QImage& b) {
  return velmora::testing::DifferingPixelShare(a, b, kChannelTolerance);
}

// The text of each page block of an HTML file, in document order, words
// joined by single spaces (Python's html.parser).
std::vector<std::string> htmlPageTexts(const fs::path& html) {
  // s.text is above zero while the parser is inside a text block, and text outside such blocks is
  // ignored. Any closing div lowers it, so the script relies on text blocks holding no further
  // div. The space added at each block keeps neighbouring words apart. One line is printed per
  // page, so a page without text still counts as an empty line.
  const char* script =
      "import sys, html.parser\n"
      "class P(html.parser.HTMLParser):\n"
      "    def __init__(s):\n"
      "        super().__init__(); s.pages = []; s.text = 0\n"
      "    def handle_starttag(s, tag, attrs):\n"
      "        c = dict(attrs).get('class')\n"
      "        if tag == 'div' and c == 'page': s.pages.append('')\n"
      "        if tag == 'div' and c == 't': s.text += 1; s.pages[-1] += ' '\n"
      "    def handle_endtag(s, tag):\n"
      "        if tag == 'div' and s.text: s.text -= 1\n"
      "    def handle_data(s, d):\n"
      "        if s.text: s.pages[-1] += d\n"
      "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read())\n"
      "for page in p.pages: print(' '.join(page.split()))\n";
  const CommandOutcome o =
      RunCommand("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(html.string()), html.parent_path());
  EXPECT_EQ(o.status, 0) << o.err;
  std::vector<std::string> pages;
  std::istringstream lines(o.out);
  for (std::string line; std::getline(lines, line);) pages.push_back(line);
  return pages;
}

// Gives pdftotext's output the same form as the script's split and join: " a\n b " becomes "a b".
// The form feed that pdftotext puts at the end of a page counts as white space and disappears too.
std::string collapsed(const std::string& text) {
  std::istringstream words(text);
  std::string out;
  for (std::string w; words >> w;) out += (out.empty() ? "" : " ") + w;
  return out;
}

// For each report, the screenshot is cut into pages and every slice compared with its PNG, then
// the page's text with the PDF's.
TEST_F(ExampleOutputs, EveryExamplesWebPageLooksAndReadsLikeItsPages) {
  if (RunCommand("command -v chromium", folder()).status != 0) GTEST_SKIP() << "chromium is not installed";
  if (RunCommand("command -v pdftotext", folder()).status != 0) GTEST_SKIP() << "pdftotext is not installed";
  int pagesCompared = 0;
  for (const char* name : {"rptSalesByCategory", "rptInvoice", "rptCustomerList", "rptProductCatalogue",
                           "rptGermanOrders", "rptOrderLines"}) {
    SCOPED_TRACE(name);
    const fs::path html = folder() / (std::string(name) + ".html"), pdf = folder() / (std::string(name) + ".pdf");
    const fs::path png = folder() / (std::string(name) + "-png");
    fs::create_directories(png);
    // One run writes the three forms, so they come from the same data and the same date.
    const CommandOutcome o =
        render({"--html", html.string(), "-o", pdf.string(), "--png", png.string(), report(name).string()}, "C.UTF-8");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string page = ReadWhole(html);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("src=\"http"), std::string::npos) << "nothing is fetched";

    // The pages one under the other with nothing between, in a window as
    // wide as a page and as tall as all of them: one screenshot.
    const QImage first(pagePng(png, 1).string().c_str());
    ASSERT_FALSE(first.isNull());
    // Pages are numbered from 1 without gaps, so the first missing file ends the count.
    int pages = 0;
    while (fs::exists(pagePng(png, pages + 1))) ++pages;
    std::string shown = page;
    // The 8 is the length of "</style>", which the new text puts back at its end. Placed last and
    // marked important, the rules remove the margins and shadows that would shift each page down
    // from its expected offset.
    shown.replace(shown.find("</style>"), 8,
                  ".page { margin: 0 !important; box-shadow: none !important; } body { background: #fff; }</style>");
    const fs::path stacked = folder() / (std::string(name) + "-stacked.html");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the browser opens it.
    std::ofstream(stacked) << shown;
    const fs::path shot = folder() / (std::string(name) + "-shot.png");
    // A scale factor of 1 makes one CSS pixel one image pixel, and hidden scroll bars take no
    // width from the page. The timeout ends a browser that hangs, and its nonzero status then
    // fails the check below.
    const CommandOutcome browser = RunCommand(
        "timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 "
        "--window-size=" +
            std::to_string(first.width()) + "," + std::to_string(first.height() * pages) + " --screenshot=" +
            ShellQuoted(shot.string()) + " " + ShellQuoted("file://" + stacked.string()) + " 2>/dev/null",
        folder());
    ASSERT_EQ(browser.status, 0);
    const QImage screenshot(shot.string().c_str());
    // The slices below are cut at fixed offsets, so the height must be exact. With pages 1000
    // pixels high, page 3 would start at 2000.
    ASSERT_EQ(screenshot.height(), first.height() * pages);

    const std::vector<std::string> texts = htmlPageTexts(html);
    ASSERT_EQ(int(texts.size()), pages);
    for (int p = 1; p <= pages; ++p) {
      SCOPED_TRACE(p);
      const QImage drawn(pagePng(png, p).string().c_str());
      const double share =
          difference(screenshot.copy(0, first.height() * (p - 1), first.width(), first.height()), drawn);
      EXPECT_LE(share, kPixelShare);
      // The share is printed on success as well, which shows how close a page is to the limit.
      std::printf("%s page %d: %.4f of the pixels differ\n", name, p, share);
      // pdftotext -raw keeps the order in which the PDF draws its text, the order of the HTML.
      const CommandOutcome text = RunCommand("pdftotext -raw -f " + std::to_string(p) + " -l " + std::to_string(p) +
                                                 " " + ShellQuoted(pdf.string()) + " -",
                                             folder());
      EXPECT_EQ(texts[std::size_t(p - 1)], collapsed(text.out));
      ++pagesCompared;
    }
  }
  // Each of the six reports has at least one page, so a lower count means that the loop passed
  // over something.
  EXPECT_GE(pagesCompared, 6);
}

}  // namespace
}  // namespace velmora::render::test
