// Word-based cutting of Access SQL statements into clauses.
//
// A clause is the run of words (split at single spaces) behind a wanted
// keyword up to the next keyword of the same keyword table. Two-word
// keywords are first rewritten to one underscore-joined word.
#pragma once

#include <cstdint>

#include "base/KeyedList.h"
#include "base/Text.h"

namespace velmora {

// Longest text ExtractClause accepts: every position it returns, up to two
// characters behind the end of the text, must fit a 16-bit signed position.
constexpr std::size_t kMaxClauseTextLength = 32765;

// Keyword word -> keyword it stands for: select, from, where, group_by,
// having, order_by. Created and filled on first use; never changed after.
const KeyedList<Text>& ClauseKeywords();

// inner_join, right_join, left_join, join -> "join"; on -> "on".
const KeyedList<Text>& JoinKeywords();

// Clause of statement behind keyword ("select", "from", "where", "group_by",
// "having", "order_by"). On return keyword holds the keyword as written in
// the statement with "_" turned into spaces ("" when not found). With
// withKeyword the result is that keyword, a space and the clause.
Text GetSqlClause(Text& keyword, TextView statement, bool withKeyword);

// Text behind the next join keyword (keyword "join") or the next "on"
// (keyword "on") of a FROM clause, from position; position is updated to
// where the next cut may start (0 when nothing was found).
Text GetJoinPart(Text& keyword, TextView fromClause, bool withKeyword, std::int16_t& position);

// The cutter both of the above use.
Text ExtractClause(Text& keyword, TextView text, const KeyedList<Text>& keywords, bool withKeyword,
                   std::int16_t& position);

}  // namespace velmora
