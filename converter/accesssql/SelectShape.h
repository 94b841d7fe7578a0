// Whether a SELECT record source keeps its meaning when the report attaches
// its tables, links its joins and maps its select list, or must be kept
// whole as the statement it is.
#pragma once

#include <vector>

#include "base/Text.h"

namespace velmora {

enum class SelectShape {
  Mapped,      // select list and FROM with joins: tables, links and select list say it all
  Filtered,    // the same with a WHERE, which joins the record selection
  KeptWhole,   // anything else: the statement is kept whole
  Unreadable,  // the statement could not be read (reason says why)
};

struct SelectReading {
  SelectShape shape = SelectShape::Mapped;
  Text where;   // Filtered: the condition as written
  // Filtered: the names the condition reads without a table (columns, or
  // parameters Access asks for), the tables the statement reads and the
  // names its select list gives, to tell the two apart.
  std::vector<Text> whereNames;
  std::vector<Text> tables;
  std::vector<Text> aliases;
  Text reason;  // KeptWhole: the first clause the mapping cannot represent; Unreadable: why
};

// Reads statement (Access SQL, possibly opened by a PARAMETERS declaration).
// A statement is kept whole for a PARAMETERS declaration, GROUP BY, HAVING,
// DISTINCT, DISTINCTROW over a join, TOP, UNION, a subquery, a derived
// table, a select item whose call holds commas (which the clause splitter
// would cut), or a WHERE other than comparisons of columns and literals or
// one that reads a form's or report's control (a parameter).
SelectReading ReadSelectShape(TextView statement);

}  // namespace velmora
