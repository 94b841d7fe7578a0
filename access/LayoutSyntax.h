// The syntax of a report layout (.lyt), the text the importer writes and the
// converter reads:
//
//   Version = 20                      a header line, never read
//   Begin Report rptInvoice           "Begin <kind> [<name>]" starts a block
//       RecordSource = "Orders"       "<name> = <value>": text quoted,
//       LeftMargin = 1440             numbers bare
//       Begin Section ReportDetail
//           Height = 300
//       End
//   End                               "End" ends a block
//
// A line ends at CR, CR LF or LF (the writer ends lines with CR LF); blanks
// around a line are not part of it and blank lines are passed over. The
// reader does not track nesting: every "Begin" line starts a block of its
// own, and a property line after a nested block's "End" belongs to no block,
// so a writer puts every block's properties before its nested blocks.
// "Begin" and "End" are words in any letter case; a line whose first word
// is one of them is a block boundary whatever follows. A value runs to the
// end of its line; its enclosing double quotes are dropped, the quotes it
// holds are kept. A line ending in " _" continues on the next line (the
// underscore goes, the blank before it stays); a writer never ends a line so.
#pragma once

#include <cstddef>

#include "access/Literal.h"

namespace velmora::access::layout_syntax {

inline constexpr Literal kHeader = "Version = 20";
inline constexpr Literal kBegin = "Begin";
inline constexpr Literal kEnd = "End";
inline constexpr Literal kSeparator = " = ";      // between a property's name and its value
inline constexpr Literal kContinuation = " _";    // at the end of a line continued on the next
inline constexpr Literal kLineEnd = "\r\n";
inline constexpr std::size_t kIndent = 4;         // blanks per nesting level (the reader ignores them)
inline constexpr Literal kQuote = "\"";           // around a text value

// The kinds of block a layout holds besides its controls (access/ControlKinds.h).
inline constexpr Literal kReportBlock = "Report";    // the report's own properties
inline constexpr Literal kGroupBlock = "Group";      // a grouping level: Field, Order
// A sort-only level that stands before grouping levels: Field, Order and
// BeforeGroup, the number (from 1) of the first group it sorts ahead of.
// Written after the Group blocks. Sort-only levels after every group are the
// report's RecordSortFields.
inline constexpr Literal kSortBlock = "Sort";
inline constexpr Literal kSectionBlock = "Section";  // named by access/Sections.h

}  // namespace velmora::access::layout_syntax
