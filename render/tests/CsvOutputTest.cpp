// --csv as a user runs it: the file read back by Python's csv module, shown
// and raw values, the byte order mark and the separator.
#include <gtest/gtest.h>

#include <map>

#include "RenderTestSupport.h"

namespace velmora::render::test {
namespace {

namespace fs = std::filesystem;
using engine::test::QueryRows;
using engine::test::ReadWhole;
using engine::test::SalesDatabase;
using Rows = std::vector<std::vector<std::string>>;

// What the formula txt shows on every record: a quote, the separators, a
// line break and non-ASCII letters.
const std::string kAwkward = "say \"hi\", ;\tthen\nZo\xC3\xAB \xE2\x82\xAC";

// Five columns added right to left, a suppressed field, labels above two of
// them and a title across the page header.
fs::path salesReport() {
  return SavedReport("csv-sales.rpt", [](ReportBuilder& b, designer::DatabaseTable& t) {
    auto place = [](designer::ReportObject& o, int left, int width) {
      o.SetLeft(left);
      o.SetWidth(width);
    };
    // The expression has to yield exactly the bytes of kAwkward: Chr(9) is its tab and Chr(10) its
    // line break.
    place(b.ShowFormula("D", "txt", "'say \"hi\", ;' & Chr(9) & 'then' & Chr(10) & 'Zo\xC3\xAB \xE2\x82\xAC'"), 6000, 2500);
    place(b.ShowField("D", "sold", b.FieldOf(t, "sold")), 4500, 1400);
    place(b.ShowField("D", "amount", b.FieldOf(t, "amount")), 3000, 1400);
    place(b.ShowField("D", "region", b.FieldOf(t, "region")), 1200, 1600);
    place(b.ShowField("D", "id", b.FieldOf(t, "id")), 0, 1000);
    // Lies within the id column's span, 400 to 1000 inside 0 to 1000, and is suppressed, so it
    // must give the file no column.
    auto& hidden = b.ShowField("D", "hidden", b.FieldOf(t, "qty"));
    place(hidden, 400, 600);
    hidden.SetSuppress(true);
    auto& sections = b.report->Sections();
    // The title spans 0 to 9000 and so lies over each column, yet the expected header takes
    // nothing from it.
    place(sections.Item(u"PH").AddTextObject(u"Sales listing", 0, 0), 0, 9000);
    // Covers 1100 to 2900 around the region column's 1200 to 2800, so the match cannot rest on
    // equal left edges. The comma in the text makes the header field need quotes, and the object's
    // name must not show up in place of the text.
    auto& region = sections.Item(u"PH").AddTextObject(u"Region, name", 1100, 300);
    place(region, 1100, 1800);
    region.SetName(u"lblRegion");
    auto& amount = sections.Item(u"PH").AddTextObject(u"Amount", 3000, 300);
    place(amount, 3000, 1400);
  });
}

// The shown texts of the text listing: record number -> object name -> text.
std::map<int, std::map<std::string, std::string>> listedDetails(const std::string& listing) {
  // Goes line by line: a line starting with D # opens a record, another unindented line longer
  // than two characters closes it, and lines indented by exactly two spaces add a name and text to
  // the open record. Deeper indentation is skipped.
  std::map<int, std::map<std::string, std::string>> out;
  int record = 0;
  std::size_t start = 0;
  while (start < listing.size()) {
    std::size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(start, end - start);
    start = end + 1;
    if (line.rfind("D #", 0) == 0) {
      record = std::stoi(line.substr(3));
    } else if (line.size() > 2 && line[0] != ' ') {
      // 0 means no open record, which works because the records looked up count from 1. Without
      // the reset, objects listed under a following section would be filed under the last record.
      record = 0;
    } else if (record && line.rfind("  ", 0) == 0 && line[2] != ' ') {
      const auto eq = line.find(" = ");
      if (eq != std::string::npos) out[record][line.substr(2, eq - 2)] = line.substr(eq + 3);
    }
  }
  return out;
}

TEST(CsvOutput, WritesTheShownTextsOfEveryRecordUnderTheLabelsAbove) {
  const fs::path report = salesReport();
  const fs::path folder = FreshFolder("csv-shown");
  const fs::path csv = folder / "sales.csv";
  // Both outputs come from one run, so the file can be held against the listing; --now keeps the
  // clock fixed.
  const auto o = Render({"--csv", csv.string(), "--text", "--now", "2024-02-29", report.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  const Rows rows = ReadCsvWithPython(csv);
  ASSERT_EQ(rows.size(), 49u);
  // Columns stand by left position, not in the order they were added. Those without a label of
  // their own take the object's name: id, sold and txt.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"id", "Region, name", "Amount", "sold", "txt"}));

  // RFC 4180 line ends: CRLF after every row, the LF inside the quoted field alone.
  const std::string bytes = ReadWhole(csv);
  // The header and 48 records give 49. Had the line break inside txt been written as CRLF too, the
  // count would be 97.
  std::size_t crlf = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++crlf;
  EXPECT_EQ(crlf, rows.size());
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  // rfind from 0 can match only at the very start, so this fails if anything precedes the header.
  EXPECT_NE(bytes.rfind("id,", 0), std::string::npos) << "no byte order mark unless asked for";

  // Each row holds what the listing of the same run shows for its record.
  const auto listed = listedDetails(o.out);
  ASSERT_EQ(listed.size(), 48u);
  for (int record = 1; record <= 48; ++record) {
    const auto& row = rows[std::size_t(record)];
    ASSERT_EQ(row.size(), 5u) << record;
    const auto& shown = listed.at(record);
    EXPECT_EQ(row[0], shown.at("id")) << record;
    EXPECT_EQ(row[1], shown.at("region")) << record;
    EXPECT_EQ(row[2], shown.at("amount")) << record;
    EXPECT_EQ(row[3], shown.at("sold")) << record;
    EXPECT_EQ(row[4], kAwkward) << record;
  }
}

TEST(CsvOutput, RawValuesAreTheDatabaseValues) {
  const fs::path report = salesReport();
  const fs::path folder = FreshFolder("csv-raw");
  const fs::path csv = folder / "raw.csv";
  // A locale that groups digits and writes a decimal comma must not reach raw values.
  const auto o = Render({"--csv", csv.string(), "--csv-raw", report.string()}, "LC_ALL=de_DE.UTF-8");
  ASSERT_EQ(o.status, 0) << o.err;
  const Rows rows = ReadCsvWithPython(csv);
  const auto expected = QueryRows(SalesDatabase::Get().path(), "SELECT id, region, amount, sold FROM Sales ORDER BY id");
  ASSERT_EQ(rows.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& row = rows[i + 1];
    const auto& want = expected[i];
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[0], want[0]);
    EXPECT_EQ(row[1], want[1] == "<null>" ? "" : want[1]);
    // Amounts are compared as numbers because the two sides may spell the same value differently.
    // The null case is split off since stod throws on text that holds no number.
    if (want[2] == "<null>")
      EXPECT_EQ(row[2], "");
    else
      EXPECT_EQ(std::stod(row[2]), std::stod(want[2])) << row[2];
    // stod stops at a character it cannot read: 12,00 could give 12 and equal a stored 12, so the
    // comma is looked for separately.
    EXPECT_EQ(row[2].find(','), std::string::npos);
    EXPECT_EQ(row[3], want[3]);
    EXPECT_EQ(row[4], kAwkward);
  }
}

TEST(CsvOutput, SeparatorAndByteOrderMarkKeepTheSameRows) {
  const fs::path report = salesReport();
  const fs::path folder = FreshFolder("csv-variants");
  ASSERT_EQ(Render({"--csv", (folder / "plain.csv").string(), report.string()}).status, 0);
  const Rows plain = ReadCsvWithPython(folder / "plain.csv");
  ASSERT_EQ(plain.size(), 49u);
  // The semicolon and the tab also occur inside txt, so those cases need the field quoted to keep
  // the rows the same.
  struct Case {
    std::vector<std::string> options;
    char separator;
    bool bom;
  } cases[] = {
      {{"--csv-separator", ";"}, ';', false},
      {{"--csv-separator", "tab"}, '\t', false},
      {{"--csv-separator", "|", "--csv-bom"}, '|', true},
      {{"--csv-bom"}, ',', true},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path csv = folder / ("variant" + std::to_string(++n) + ".csv");
    std::vector<std::string> args = {"--csv", csv.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(report.string());
    const auto o = Render(args);
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string bytes = ReadWhole(csv);
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, c.bom) << csv;
    // utf-8-sig drops the mark; read as utf-8 it would stay at the front of the first title and
    // the rows would differ.
    EXPECT_EQ(ReadCsvWithPython(csv, c.separator, c.bom ? "utf-8-sig" : "utf-8"), plain) << csv;
  }
}

TEST(CsvOutput, RefusesASeparatorNoReaderCouldSplitOn) {
  const fs::path report = salesReport();
  const fs::path folder = FreshFolder("csv-bad-separator");
  // A quote, two characters, nothing, and one letter that takes two bytes in UTF-8.
  for (const char* separator : {"\"", "ab", "", "\xC3\xA9"}) {
    const auto o = Render({"--csv", (folder / "x.csv").string(), "--csv-separator", separator, report.string()});
    EXPECT_EQ(o.status, 1) << separator;
    EXPECT_NE(o.err.find("--csv-separator takes one ASCII character"), std::string::npos) << o.err;
    // The refusal must leave no file behind, not even an empty one.
    EXPECT_TRUE(fs::is_empty(folder)) << separator;
  }
}

TEST(CsvOutput, WritesOnlyTheHeaderWhenNoRecordIsSelected) {
  const fs::path report = SavedReport("csv-none.rpt", [](ReportBuilder& b, designer::DatabaseTable& t) {
    b.ShowField("D", "id", b.FieldOf(t, "id"));
    // Relies on the table holding no negative id, so that no record passes.
    b.report->SetRecordSelectionFormula(u"{Sales.id} < 0");
  });
  const fs::path folder = FreshFolder("csv-none");
  const auto o = Render({"--csv", (folder / "none.csv").string(), report.string()});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ReadWhole(folder / "none.csv"), "id\r\n");
}

}  // namespace
}  // namespace velmora::render::test
