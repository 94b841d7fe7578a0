// --xlsx where a report does not fit Excel as it is: more records than a
// sheet has rows, names Excel refuses as sheet names, titles that look like
// formulas or hold control characters.
#include <gtest/gtest.h>

#include <sstream>

#include "RenderTestSupport.h"
#include "WorkbookReader.h"

namespace velmora::render::test {
namespace {

namespace fs = std::filesystem;
using engine::test::RunCommand;
using engine::test::SalesDatabase;
using engine::test::ShellQuoted;

// Excel's rows per sheet, the title row included.
constexpr long kSheetRows = 1048576;
// The first sheet holds 1,048,575 records below its title row, so 51,425 are left for the second.
constexpr long kRecords = 1100000;

TEST(XlsxLimits, RecordsBeyondASheetsRowsContinueOnTheNextSheetAndTheTotalSpansBoth) {
  const fs::path folder = SalesDatabase::Get().folder();
  // A view of 1,100,000 numbered records beside the sales.
  ASSERT_EQ(RunCommand("/usr/bin/python3 -c " +
                           ShellQuoted("import sqlite3, sys\n"
                                       "db = sqlite3.connect(sys.argv[1])\n"
                                       "db.execute('CREATE VIEW IF NOT EXISTS Many AS WITH RECURSIVE n(i) AS (SELECT 1 "
                                       "UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                       std::to_string(kRecords) +
                                       ") SELECT i AS id, i % 10 AS qty FROM n')\n"
                                       "db.commit()\n") +
                           " " + ShellQuoted(SalesDatabase::Get().path().string()),
                       folder)
                .status,
            0);
  // The report is built here and not by SavedReport, which attaches the Sales table, while this
  // one needs the Many view.
  ReportBuilder b;
  auto& many = b.Attach("Many");
  b.report->SetReportTitle(u"Many records");
  auto& id = b.ShowField("D", "id", b.FieldOf(many, "id"));
  id.SetWidth(1000);
  auto& qty = b.ShowField("D", "qty", b.FieldOf(many, "qty"));
  // The gap between the two fields keeps them in separate columns, id in A and qty in B.
  qty.SetLeft(1200);
  qty.SetWidth(1000);
  auto& total = b.ShowFormula("RF", "total", "Sum({Many.qty})");
  // The total starts at the same left edge as qty, which puts it below the numbers it sums.
  total.SetLeft(1200);
  const fs::path report = folder / "many.rpt";
  b.report->Save(fromUtf8(report.string()), designer::kSaveOptionCurrentFormat);

  const fs::path xlsx = FreshFolder("many") / "many.xlsx";
  const auto o = Render({"--xlsx", xlsx.string(), report.string()});
  // The file must exist before the script below can open it, so a failed run ends the test here.
  ASSERT_EQ(o.status, 0) << o.err;
  // The sheets' names and sizes, and the last rows of the second sheet,
  // straight from the file (openpyxl would take minutes over a million rows).
  const auto read = RunCommand(
      "/usr/bin/python3 -c " +
          ShellQuoted("import re, sys, zipfile\n"
                      "z = zipfile.ZipFile(sys.argv[1])\n"
                      "print(' | '.join(re.findall(r'<sheet name=\"([^\"]*)\"', z.read('xl/workbook.xml').decode())))\n"
                      "for n in ('xl/worksheets/sheet1.xml', 'xl/worksheets/sheet2.xml'):\n"
                      "    with z.open(n) as f: head = f.read(2000).decode(errors='replace')\n"
                      "    print(re.search(r'<dimension ref=\"([^\"]*)\"', head).group(1))\n"
                      "two = z.read('xl/worksheets/sheet2.xml').decode()\n"
                      "print(len(re.findall(r'<row ', two)))\n"
                      "print(re.findall(r'<f>([^<]*)</f>', two)[-1])\n"
                      "print('pane' in head and 'frozen' in head)\n") +
          " " + ShellQuoted(xlsx.string()),
      folder);
  ASSERT_EQ(read.status, 0) << read.err;
  // The script prints one line per answer: the sheet names, the two dimensions, the row count of
  // the second sheet, its last formula and whether its pane is frozen.
  std::istringstream lines(read.out);
  std::vector<std::string> answer;
  for (std::string line; std::getline(lines, line);) answer.push_back(line);
  // The lines are read by index below, so a wrong number of them has to stop the test.
  ASSERT_EQ(answer.size(), 6u) << read.out;
  EXPECT_EQ(answer[0], "Many records | Many records (2)");
  // The first sheet must be filled to the last row Excel allows before a second one begins.
  EXPECT_EQ(answer[1], "A1:B" + std::to_string(kSheetRows));
  // One row of the first sheet is the title row, hence the - 1. The second sheet then has 1 +
  // 51,425 + 1 = 51,427 rows.
  const long rest = kRecords - (kSheetRows - 1);
  // The title row again, the rest of the records, the report footer.
  EXPECT_EQ(answer[2], "A1:B" + std::to_string(rest + 2));
  // The dimension is only a claim in the sheet's head, so the row elements themselves are counted
  // too.
  EXPECT_EQ(answer[3], std::to_string(rest + 2));
  // Function 9 is the sum. The first range needs the sheet's name because the formula stands on
  // the second sheet. The second range ends at row 51,426, one above the footer in row 51,427, so
  // the total does not include its own cell.
  EXPECT_EQ(answer[4],
            "SUBTOTAL(9,'Many records'!B2:B" + std::to_string(kSheetRows) + ",B2:B" + std::to_string(rest + 1) + ")");
  // After the loop the script's head still holds the start of sheet2.xml, so this answer is about
  // the second sheet.
  EXPECT_EQ(answer[5], "True") << "the continued sheet's title row is frozen too";
}

TEST(XlsxLimits, NamesExcelRefusesAreMadeValidAndTitlesStayText) {
  if (!HaveOpenpyxl()) GTEST_SKIP() << "/usr/bin/python3 has no openpyxl (python3-openpyxl)";
  const fs::path report = SavedReport("names.rpt", [](ReportBuilder& b, designer::DatabaseTable& t) {
    // The title serves as the sheet name, and it holds characters Excel forbids there: the slash,
    // both brackets, the colon and the question mark.
    b.report->SetReportTitle(u"Sales/Returns [2024]: Q1?");
    auto& id = b.ShowField("D", "id", b.FieldOf(t, "id"));
    id.SetWidth(1000);
    auto& amount = b.ShowField("D", "amount", b.FieldOf(t, "amount"));
    amount.SetLeft(1200);
    amount.SetWidth(1400);
    auto& sections = b.report->Sections();
    // The two headings have the left edges and widths of the fields below, so each becomes the
    // title of its field's column. This one starts with an equals sign and would be calculated if
    // it were written as a formula.
    sections.Item(u"PH").AddTextObject(u"=SUM(A1)", 0, 0).SetWidth(1000);
    // XML 1.0 has no way to write U+0001 or U+001F, so a workbook that kept them could not be read
    // back.
    auto& odd = sections.Item(u"PH").AddTextObject(u"Amount\x01\x1F in \u20AC", 1200, 0);
    odd.SetWidth(1400);
  });
  const fs::path xlsx = FreshFolder("names") / "names.xlsx";
  const auto o = Render({"--xlsx", xlsx.string(), report.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  const auto sheets = ReadWorkbook(xlsx);
  ASSERT_EQ(sheets.size(), 1u);
  // Each forbidden character becomes one underscore, so "]:" turns into two.
  EXPECT_EQ(sheets[0].title, "Sales_Returns _2024__ Q1_");
  ASSERT_GE(sheets[0].rows.size(), 2u);
  const ReadRow& titles = sheets[0].rows[0];
  ASSERT_EQ(titles.cells.size(), 2u);
  // openpyxl reports "f" for a formula, so "s" proves that the heading was stored as text.
  EXPECT_EQ(titles.cells[0].type, "s");
  EXPECT_EQ(titles.cells[0].value, "=SUM(A1)");
  EXPECT_EQ(titles.cells[1].value, "Amount in \xE2\x82\xAC");
  // 48 sales; a NULL amount leaves its cell empty, not zero.
  EXPECT_EQ(sheets[0].rows.size(), 49u);
  // Index 0 is the title row, so index 7 is sale 7, in row 8 of the sheet.
  EXPECT_EQ(sheets[0].rows[7].At("B"), nullptr) << "sale 7 has no amount";
  // Sale 1 has an amount, which shows that column B is filled and that the empty cell above is not
  // just a missing column.
  ASSERT_NE(sheets[0].rows[1].At("B"), nullptr);
  EXPECT_EQ(sheets[0].rows[1].At("B")->type, "n");
}

}  // namespace
}  // namespace velmora::render::test
