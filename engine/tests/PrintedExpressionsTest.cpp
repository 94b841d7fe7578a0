// Access exports using the expressions and settings real reports use to
// print computed values (running sums, hidden duplicates, a subreport's
// total in the main report, domain functions, the page header's and
// footer's record), imported, converted and run: what prints is what the
// test's own SQL finds. The pages are read back from the PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

#include "engine/ValueFormat.h"
#include "engine/tests/ConversionFixtures.h"

namespace velmora::engine::test {
namespace {

namespace fs = std::filesystem;

// An expression as the export quotes it: each " written \".
std::string Quoted(const std::string& expression) {
  std::string out;
  for (char c : expression) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out;
}

// The converted report rendered to a PDF (warnings, exit status 3, when
// warned is set), read back by pdftotext -layout (one page; 0: all).
std::string PrintedText(const Converted& c, const std::string& report, int page = 0, bool warned = false) {
  const fs::path pdf = c.folder / (report + ".pdf");
  if (!fs::exists(pdf)) {
    const CommandOutcome rendered = RunCommand(ShellQuoted(VELMORA_RENDER_BINARY) + " -o " + ShellQuoted(pdf.string()) +
                                                   " " + ShellQuoted((c.folder / (report + ".rpt")).string()),
                                               c.folder);
    EXPECT_EQ(rendered.status, warned ? 3 : 0) << rendered.out << rendered.err;
  }
  const std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  const CommandOutcome read =
      RunCommand("pdftotext -layout" + pages + " " + ShellQuoted(pdf.string()) + " -", c.folder);
  EXPECT_EQ(read.status, 0) << read.err;
  return read.out;
}

// The printed lines made of numbers alone, each cut into its numbers.
std::vector<std::vector<std::string>> NumberLines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> numbers;
    bool onlyNumbers = true;
    for (std::string word; words >> word;)
      onlyNumbers = onlyNumbers && std::all_of(word.begin(), word.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!onlyNumbers) continue;
    std::istringstream again(line);
    for (std::string word; again >> word;) numbers.push_back(word);
    if (!numbers.empty()) lines.push_back(numbers);
  }
  return lines;
}

// ---------------------------------------------------------------- running sums, hidden duplicates

// Order lines grouped by order: the order number with hidden duplicates, the
// quantity, its running sum over the group and over the report, a line
// number (=1 summed over the group); each group's footer numbers the group
// (=1 summed over the report) and totals it. SQL's window functions give
// the same figures.
TEST(PrintedExpressions, RunningSumsAndHiddenDuplicatesPrintWhatSqlCounts) {
  velmora::testing::TempDir dir;
  const std::string list =
      Level("OrderID", true) + Level("LineID", false) +
      Section("BreakHeader", "", 0) +
      Section("Section", TextBox("txtOrder", "OrderID", 0, "                    HideDuplicates = NotDefault\n") +
                             TextBox("txtQty", "Quantity", 1600) +
                             TextBox("txtGroupSum", "Quantity", 3200, "                    RunningSum =1\n") +
                             TextBox("txtAllSum", "Quantity", 4800, "                    RunningSum =2\n") +
                             TextBox("txtLineNo", "=1", 6400, "                    RunningSum =1\n")) +
      Section("BreakFooter",
              TextBox("txtGroupNo", "=1", 0, "                    RunningSum =2\n") +
                  TextBox("txtGroupTotal", "=Sum([Quantity])", 1600),
              0);
  const Converted c = ImportConvertAndRun(dir, {{"rptRunning", Export("OrderLines", list)}}, "rptRunning");
  EXPECT_EQ(c.status, 0) << c.log;

  const auto rows = QueryRows(PrintedData::Get().path(),
                              "SELECT OrderID, Quantity, SUM(Quantity) OVER byOrder, "
                              "SUM(Quantity) OVER (ORDER BY OrderID, LineID ROWS UNBOUNDED PRECEDING), "
                              "ROW_NUMBER() OVER byOrder FROM OrderLines "
                              "WINDOW byOrder AS (PARTITION BY OrderID ORDER BY LineID ROWS UNBOUNDED PRECEDING) "
                              "ORDER BY OrderID, LineID");
  const auto groups = QueryRows(PrintedData::Get().path(),
                                "SELECT ROW_NUMBER() OVER (ORDER BY OrderID), SUM(Quantity) FROM OrderLines "
                                "GROUP BY OrderID ORDER BY OrderID");
  std::vector<std::vector<std::string>> expected;
  std::size_t group = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const bool first = i == 0 || rows[i][0] != rows[i - 1][0];
    std::vector<std::string> line = rows[i];
    if (!first) line.erase(line.begin());  // the same order number is hidden
    expected.push_back(line);
    if (i + 1 == rows.size() || rows[i + 1][0] != rows[i][0]) expected.push_back(groups[group++]);
  }
  ASSERT_EQ(group, groups.size());
  EXPECT_EQ(NumberLines(PrintedText(c, "rptRunning")), expected);

  // The listing shows a hidden duplicate as nothing too, and keeps its value.
  std::size_t hidden = 0;
  for (const SeenSection* d : c.run.named("D")) {
    if (d->texts.at("txtOrder").empty()) {
      ++hidden;
      EXPECT_GT(Number(d->values.at("txtOrder")), 0);
    }
  }
  EXPECT_EQ(hidden, rows.size() - groups.size());
}

// ---------------------------------------------------------------- a subreport's total

// Each order shows its lines in a subreport whose report footer sums them;
// the main report reads that sum in each way Access writes it. An order
// without lines has no subreport records: Access gives #Error for the
// control, and HasData guards it.
TEST(PrintedExpressions, AMainReportShowsItsSubreportsTotalPerMasterRecord) {
  velmora::testing::TempDir dir;
  const std::string sub = Level("LineID", false) + Section("Section", TextBox("txtQty", "Quantity")) +
                          Section("FormFooter", TextBox("txtSum", "=Sum([Quantity])"));
  const std::string main =
      Level("OrderID", false) +
      Section("Section",
              TextBox("txtOrderID", "OrderID", 4200) + Subform("subLines", "rptLinesOfOrder", "OrderID", "OrderID") +
                  TextBox("txtTotal", "=IIf([subLines].[Report].[HasData],[subLines].[Report]![txtSum],0)", 5800) +
                  TextBox("txtBang", "=[subLines]![txtSum]", 7400),
              -1, 700) +
      Section("FormFooter", TextBox("txtLast", "=[subLines].[Report].[txtSum]", 5800));
  const Converted c = ImportConvertAndRun(
      dir, {{"rptLinesOfOrder", Export("OrderLines", sub)}, {"rptOrdersWithTotals", Export("Orders", main)}},
      "rptOrdersWithTotals");
  EXPECT_EQ(c.status, 0) << c.log;

  const auto expected = QueryRows(PrintedData::Get().path(),
                                  "SELECT o.OrderID, (SELECT SUM(Quantity) FROM OrderLines l WHERE l.OrderID = o.OrderID) "
                                  "FROM Orders o ORDER BY o.OrderID");
  const auto details = c.run.named("D");
  ASSERT_EQ(details.size(), expected.size());
  for (std::size_t i = 0; i < details.size(); ++i) {
    SCOPED_TRACE(expected[i][0]);
    EXPECT_EQ(details[i]->texts.at("txtOrderID"), expected[i][0]);
    if (expected[i][1] == "<null>") {
      EXPECT_EQ(details[i]->texts.at("txtTotal"), "0");
      EXPECT_EQ(details[i]->texts.at("txtBang"), "#Error");
    } else {
      EXPECT_EQ(details[i]->texts.at("txtTotal"), expected[i][1]);
      EXPECT_EQ(details[i]->texts.at("txtBang"), expected[i][1]);
    }
  }
  // The report footer reads the subreport for the last record (no lines: #Error).
  const auto footer = c.run.named("RF");
  ASSERT_EQ(footer.size(), 1u);
  EXPECT_EQ(footer[0]->texts.at("txtLast"), "#Error");
  // The sums are on the pages beside their order numbers.
  const std::string printed = PrintedText(c, "rptOrdersWithTotals", 0, true);
  for (const auto& row : expected) {
    if (row[1] == "<null>") continue;
    EXPECT_TRUE(std::regex_search(printed, std::regex(row[0] + " +" + row[1] + " +" + row[1] + "\n")))
        << row[0] << "\n" << printed;
  }
}

// ---------------------------------------------------------------- domain functions

// DCount, DMax, DSum and DLookup per order, their criteria made of the
// record's values: the numbers SQL finds. A criteria that is more than a
// condition is refused by the gate and shows #Error; a VBA function the
// database had is #Error with one warning naming it.
TEST(PrintedExpressions, DomainFunctionsGiveWhatSqlFindsAndVbaFunctionsWarnOnce) {
  velmora::testing::TempDir dir;
  const std::string main =
      Level("OrderID", false) +
      Section("Section",
              TextBox("txtOrderID", "OrderID") +
                  TextBox("txtCount", Quoted(R"(=DCount("*","OrderLines","OrderID=" & [OrderID]))"), 1000) +
                  TextBox("txtMax", Quoted(R"(=DMax("[Quantity]","[OrderLines]","[OrderID]=" & [OrderID]))"), 2000) +
                  TextBox("txtSum", Quoted(R"(=Nz(DSum("Quantity","OrderLines","OrderID=" & [OrderID]),0))"), 3000) +
                  TextBox("txtName", Quoted(R"(=DLookUp("NAMES","People","ID=" & ([OrderID]-9)))"), 4000) +
                  TextBox("txtCustomer", Quoted(R"(=DLookup("Customer","Orders","Customer='" & [Customer] & "'"))"), 5000) +
                  TextBox("txtHostile", Quoted(R"(=DLookUp("NAMES","People","ID=1; DROP TABLE People"))"), 6000) +
                  TextBox("txtVba", "=MyVbaTotal([OrderID])", 7000) +
                  TextBox("txtVbaAgain", "=MyVbaTotal([OrderID])+1", 8000));
  const Converted c = ImportConvertAndRun(dir, {{"rptDomains", Export("Orders", main)}}, "rptDomains");

  const auto expected = QueryRows(PrintedData::Get().path(),
                                  "SELECT o.OrderID, (SELECT COUNT(*) FROM OrderLines l WHERE l.OrderID = o.OrderID), "
                                  "(SELECT MAX(Quantity) FROM OrderLines l WHERE l.OrderID = o.OrderID), "
                                  "COALESCE((SELECT SUM(Quantity) FROM OrderLines l WHERE l.OrderID = o.OrderID), 0), "
                                  "(SELECT NAMES FROM People p WHERE p.ID = o.OrderID - 9), o.Customer "
                                  "FROM Orders o ORDER BY o.OrderID");
  const auto details = c.run.named("D");
  ASSERT_EQ(details.size(), expected.size());
  auto shown = [](const std::string& sql) { return sql == "<null>" ? std::string() : sql; };
  for (std::size_t i = 0; i < details.size(); ++i) {
    SCOPED_TRACE(expected[i][0]);
    EXPECT_EQ(details[i]->texts.at("txtCount"), expected[i][1]);
    EXPECT_EQ(details[i]->texts.at("txtMax"), shown(expected[i][2]));
    EXPECT_EQ(details[i]->texts.at("txtSum"), expected[i][3]);
    EXPECT_EQ(details[i]->texts.at("txtName"), shown(expected[i][4]));
    EXPECT_EQ(details[i]->texts.at("txtCustomer"), expected[i][5]);
    EXPECT_EQ(details[i]->texts.at("txtHostile"), "#Error");
    EXPECT_EQ(details[i]->texts.at("txtVba"), "#Error");
    EXPECT_EQ(details[i]->texts.at("txtVbaAgain"), "#Error");
  }
  EXPECT_EQ(QueryColumn(PrintedData::Get().path(), "SELECT COUNT(*) FROM People"), std::vector<std::string>{"7"});
  std::size_t vbaWarnings = 0;
  for (const std::string& w : c.run.warnings) {
    if (w.find("MyVbaTotal") != std::string::npos) {
      ++vbaWarnings;
      EXPECT_EQ(w.rfind("function MyVbaTotal: ", 0), 0u) << w;
    }
  }
  EXPECT_EQ(vbaWarnings, 1u);
}

// ---------------------------------------------------------------- the page header's and footer's record

// Three tall details fit a page: each page header shows the page's first
// record and each page footer its last, as a formula and as a bound field.
TEST(PrintedExpressions, PageHeaderAndFooterShowTheRecordsOfTheirPage) {
  velmora::testing::TempDir dir;
  const std::string list = Level("LineID", false) +
                           Section("PageHeader", TextBox("txtFirst", Quoted(R"(="First " & [LineID])"))) +
                           Section("Section", TextBox("txtLine", Quoted(R"(="Line " & [LineID])")), -1, 4000) +
                           Section("PageFooter", TextBox("txtLast", Quoted(R"(="Last " & [LineID])")) +
                                                     TextBox("txtLastID", "LineID", 3200));
  const Converted c = ImportConvertAndRun(dir, {{"rptPaged", Export("OrderLines", list)}}, "rptPaged");
  EXPECT_EQ(c.status, 0) << c.log;
  const auto ids = QueryColumn(PrintedData::Get().path(), "SELECT LineID FROM OrderLines ORDER BY LineID");
  PrintedText(c, "rptPaged");
  const CommandOutcome info = RunCommand("pdfinfo " + ShellQuoted((c.folder / "rptPaged.pdf").string()), c.folder);
  std::smatch count;
  ASSERT_TRUE(std::regex_search(info.out, count, std::regex("Pages: +(\\d+)"))) << info.out << info.err;
  const int pages = std::stoi(count[1]);
  std::vector<std::string> seen;
  for (int page = 1; page <= pages; ++page) {
    const std::string text = PrintedText(c, "rptPaged", page);
    std::smatch m;
    std::vector<std::string> lines;
    const std::regex line("Line (\\d+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
      lines.push_back((*it)[1]);
    SCOPED_TRACE("page " + std::to_string(page) + "\n" + text);
    ASSERT_FALSE(lines.empty());
    ASSERT_TRUE(std::regex_search(text, m, std::regex("First (\\d+)")));
    EXPECT_EQ(m[1], lines.front());
    ASSERT_TRUE(std::regex_search(text, m, std::regex("Last (\\d+) +(\\d+)")));
    EXPECT_EQ(m[1], lines.back());
    EXPECT_EQ(m[2], lines.back());
    seen.insert(seen.end(), lines.begin(), lines.end());
  }
  EXPECT_GE(pages, 2);
  EXPECT_EQ(seen, ids);
}

}  // namespace
}  // namespace velmora::engine::test
