// Access SQL for a server: a saved query or a record source, read as Access
// SQL, turned into the same statement in the server's dialect, checked by
// the gate for that dialect and written back.
//
// What each construct becomes is in the table of docs/migrate.md; what has
// no faithful equivalent (form references, TOP ... PERCENT, First/Last,
// domain functions, most Format patterns) is refused with a message naming
// it, never translated into something that means less or more.
#pragma once

#include <functional>
#include <vector>

#include "sqlgate/SqlGate.h"

namespace velmora::sqlgate {

// accessSelect (one SELECT statement of Access SQL, a trailing ';' allowed)
// as a statement of target. Throws SqlGateError: kSyntax or kRefused as
// the gate does, kNotTranslatable for Access SQL with no equivalent.
GatedSql TranslateAccessSelect(TextView accessSelect, SqlDialect target);

// Decides whether a column reference of Access SQL, given its parts as
// written ([Forms]![frmX]![txtID] is three parts joined by '!'), is a
// parameter: a value Access asks the user for when the statement runs.
using IsAccessParameter = std::function<bool(const std::vector<SqlName>& reference)>;

// The name Access asks for a parameter by: the reference's parts as written,
// joined by '!' or '.', without brackets ("Enter start date",
// "Forms!frmX!txtID").
Text AccessParameterName(const std::vector<SqlName>& reference);

// As above, for a statement with parameters: every reference isParameter
// accepts becomes a "?" mark of the result (to be bound, never spliced in),
// and names receives the parameter name of each mark in order. target is a
// server's dialect. Throws SqlGateError as above.
GatedSql TranslateAccessSelect(TextView accessSelect, SqlDialect target, const IsAccessParameter& isParameter,
                               std::vector<Text>& names);

// The same for one Access expression.
GatedSql TranslateAccessExpression(TextView accessExpression, SqlDialect target);

}  // namespace velmora::sqlgate
