/*
 * Lets openpyxl open a workbook in a Python process and turns the JSON it prints into plain
 * structs the tests can compare. SubtotalInputs then works on those structs: it takes the ranges
 * out of a formula and collects the numbers they cover, so that a test can check a total without a
 * spreadsheet program. This relies on the rows being complete, with sheet row r at index r - 1.
 */
#include "WorkbookReader.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/tests/EngineTestSupport.h"

namespace velmora::render::test {

namespace fs = std::filesystem;
using engine::test::CommandOutcome;
using engine::test::RunCommand;
using engine::test::ShellQuoted;

// The pointer reaches into cells, so it holds only while the row exists and its cells are not
// changed.
const ReadCell* ReadRow::At(const std::string& column) const {
  for (const ReadCell& c : cells)
    if (c.column == column) return &c;
  return nullptr;
}

bool HaveOpenpyxl() {
  // This asks the same interpreter ReadWorkbook starts; another python3 on the PATH might have
  // other modules.
  return RunCommand("/usr/bin/python3 -c 'import openpyxl'", fs::temp_directory_path()).status == 0;
}

std::vector<ReadSheet> ReadWorkbook(const fs::path& path) {
  // Rows run from 1 to max_row with empty ones kept, so that an index stands for a row number.
  // Booleans are tested before numbers because Python's bool is a kind of int, and values that are
  // not numbers get the number 0.
  const char* script =
      "import json, sys, datetime, openpyxl\n"
      "wb = openpyxl.load_workbook(sys.argv[1])\n"
      "out = []\n"
      "for ws in wb.worksheets:\n"
      "    rows = []\n"
      "    for r in range(1, ws.max_row + 1):\n"
      "        cells = []\n"
      "        for c in ws[r]:\n"
      "            v = c.value\n"
      "            if v is None: continue\n"
      "            if isinstance(v, (datetime.datetime, datetime.date, datetime.time)): text, num = v.isoformat(), 0\n"
      "            elif isinstance(v, bool): text, num = str(v), float(v)\n"
      "            elif isinstance(v, (int, float)): text, num = repr(v), float(v)\n"
      "            else: text, num = str(v), 0\n"
      "            cells.append({'column': c.column_letter, 'type': c.data_type, 'value': text, 'number': num,\n"
      "                          'format': c.number_format})\n"
      "        rows.append({'level': ws.row_dimensions[r].outline_level or 0, 'cells': cells})\n"
      "    out.append({'title': ws.title, 'frozen': ws.freeze_panes or '',\n"
      "                'below': bool(ws.sheet_properties.outlinePr.summaryBelow),\n"
      "                'orientation': ws.page_setup.orientation or '', 'titles': ws.print_title_rows or '',\n"
      "                'rows': rows})\n"
      "print(json.dumps(out))\n";
  const CommandOutcome o = RunCommand("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(path.string()),
                                      fs::temp_directory_path());
  EXPECT_EQ(o.status, 0) << "openpyxl refuses " << path << ": " << o.err;
  // A refused file has already failed the test; going on would make the JSON parser throw on
  // missing output.
  if (o.status != 0) return {};
  std::vector<ReadSheet> sheets;
  for (const auto& s : nlohmann::json::parse(o.out)) {
    ReadSheet sheet;
    sheet.title = s["title"];
    sheet.frozen = s["frozen"];
    sheet.summaryBelow = s["below"];
    sheet.orientation = s["orientation"];
    sheet.printTitleRows = s["titles"];
    for (const auto& r : s["rows"]) {
      ReadRow row;
      row.outlineLevel = r["level"];
      for (const auto& c : r["cells"])
        row.cells.push_back({c["column"], c["type"], c["value"], c["number"], c["format"]});
      sheet.rows.push_back(std::move(row));
    }
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

std::vector<double> SubtotalInputs(const std::string& formula, const std::vector<ReadSheet>& sheets,
                                   const std::string& ownSheet) {
  std::vector<double> values;
  // Matches ranges such as 'Many records'!B2:B10 or $B$2:$B$10. Only a title in single quotes is
  // read as a sheet name, and a reference to one cell without a colon does not match.
  static const std::regex range(R"((?:'((?:[^']|'')+)'!)?\$?([A-Z]+)\$?(\d+):\$?([A-Z]+)\$?(\d+))");
  for (std::sregex_iterator it(formula.begin(), formula.end(), range), end; it != end; ++it) {
    // A range without a title belongs to the sheet that holds the formula.
    std::string title = (*it)[1].matched ? (*it)[1].str() : ownSheet;
    // Inside quotes an apostrophe is written twice, so 'Bob''s' stands for the sheet Bob's.
    for (std::size_t q; (q = title.find("''")) != std::string::npos;) title.erase(q, 1);
    const ReadSheet* sheet = nullptr;
    for (const auto& s : sheets)
      if (s.title == title) sheet = &s;
    EXPECT_NE(sheet, nullptr) << "no sheet " << title << " for " << formula;
    if (!sheet) continue;
    EXPECT_EQ((*it)[2].str(), (*it)[4].str()) << "a range over one column: " << formula;
    const std::size_t first = std::stoul((*it)[3].str()), last = std::stoul((*it)[5].str());
    // The range is cut at the last row read, so one that reaches beyond the data does not index
    // past the end.
    for (std::size_t r = first; r <= last && r <= sheet->rows.size(); ++r) {
      const ReadCell* cell = sheet->rows[r - 1].At((*it)[2].str());
      // Formula cells have the type "f", so an inner subtotal is not added to the records it
      // already sums. Text, dates, booleans and empty cells drop out as well.
      if (cell && cell->type == "n") values.push_back(cell->number);
    }
  }
  return values;
}

}  // namespace velmora::render::test
