// Writes a gate tree as SQL text of a dialect: names quoted with the
// dialect's quote, strings with doubled quotes, every operation in
// parentheses, keywords in upper case. What the tree holds is all that is
// written, so the text reads back to the same tree.
#pragma once

#include "sqlgate/SqlDialect.h"
#include "sqlgate/SqlTree.h"

namespace velmora::sqlgate {

// Throws SqlGateError kNotWritable for a tree the dialect cannot spell
// (a name holding ']' in Access, an Access date in a server's SQL).
Text WriteSql(const SqlNode& tree, SqlDialect dialect);

// One name in the dialect's quoting: bare when written bare and safe so.
Text WriteSqlName(const SqlName& name, SqlDialect dialect);

}  // namespace velmora::sqlgate
