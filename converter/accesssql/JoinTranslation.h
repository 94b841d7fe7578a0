// Translation of Access joins in a FROM clause into a table list and a list
// of link conditions in "(+)" outer-join notation.
#pragma once

#include <functional>

#include "base/KeyedList.h"
#include "base/Text.h"

namespace velmora {

// Receives one ConversionLog message (the driver provides LogStatus).
using LogSink = std::function<void(const Text& message)>;

// Appends the tables and link conditions of statement's FROM clause to
// tables and links. Any failure is caught: it logs "  Error: " + description
// and "  Couldn't convert SQL: " + statement through log, and what was added
// before it stays.
void TranslateJoins(TextView statement, KeyedList<Text>& tables, KeyedList<Text>& links,
                    const LogSink& log);

// Removes "(" and ")", trims, drops enclosing brackets and adds the result
// keyed by itself. Throws TextError(457) for a reference already listed.
void AddTableName(KeyedList<Text>& tables, TextView text);

// Trims, drops one trailing ")" when ")" outnumber "(", and appends the
// result without a key (even when empty).
void AddLinkCondition(KeyedList<Text>& links, TextView text);

}  // namespace velmora
