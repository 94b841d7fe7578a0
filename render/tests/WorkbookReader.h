// An .xlsx file as openpyxl (Debian's python3-openpyxl, run by
// /usr/bin/python3) reads it: what a spreadsheet user gets back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::render::test {

struct ReadCell {
  std::string column;  // "A", "B", ...
  std::string type;    // openpyxl's data type: n number, s text, b boolean, d date, f formula
  std::string value;   // numbers as Python's repr, dates ISO, formulas with their "="
  double number = 0;   // numbers, booleans (1/0)
  std::string format;  // the number format ("General" when none)
};

struct ReadRow {
  int outlineLevel = 0;
  std::vector<ReadCell> cells;  // the non-empty ones, left to right
  // The cell of column, nullptr when empty.
  const ReadCell* At(const std::string& column) const;
};

struct ReadSheet {
  std::string title;
  std::string frozen;        // the top left cell of the scrolling pane ("A2"), "" when none
  bool summaryBelow = true;  // where the outline's buttons are
  std::string orientation, printTitleRows;
  std::vector<ReadRow> rows;  // from row 1, empty rows included
};

// Whether /usr/bin/python3 can import openpyxl.
bool HaveOpenpyxl();

// Every sheet of path; fails the test (and returns none) when openpyxl refuses the file.
std::vector<ReadSheet> ReadWorkbook(const std::filesystem::path& path);

// The values (numbers) of the cells a formula's SUBTOTAL ranges cover,
// leaving out formula cells, as Excel's SUBTOTAL does. Ranges name sheets
// of sheets by title when they reach into another sheet.
std::vector<double> SubtotalInputs(const std::string& formula, const std::vector<ReadSheet>& sheets,
                                   const std::string& ownSheet);

}  // namespace velmora::render::test
