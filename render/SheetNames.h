// Names Excel accepts for worksheets, and titles it accepts for cells, made
// from whatever a report calls its reports and objects.
#pragma once

#include <set>
#include <string>

#include "base/Text.h"

namespace velmora::render {

// Gives each sheet of a workbook a valid name, unique without regard to case.
class SheetNames {
 public:
  // wanted made valid: at most 31 characters, none of []:*?/\ (each becomes
  // '_'), no control characters, not starting or ending with an apostrophe,
  // not empty ("Sheet") nor Excel's reserved "History"; a name already
  // given gets " (2)", " (3)" ... (the stem shortened to keep 31 characters).
  std::string Unique(const Text& wanted);

 private:
  std::set<Text> taken_;  // folded
};

// text as a cell's text: control characters other than tab and line feed
// (which XML cannot carry) dropped, cut to Excel's 32,767 characters.
std::string CellText(const Text& text);

}  // namespace velmora::render
