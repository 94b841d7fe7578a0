// Access SQL for a server: a saved query or a record source, read as Access
// SQL, turned into the same statement in the server's dialect, checked by
// the gate for that dialect and written back.
//
// What each construct becomes is in the table of docs/migrate.md; what has
// no faithful equivalent (form references, TOP ... PERCENT, First/Last,
// domain functions, most Format patterns) is refused with a message naming
// it, never translated into something that means less or more.
#pragma once

#include "sqlgate/SqlGate.h"

namespace velmora::sqlgate {

// accessSelect (one SELECT statement of Access SQL, a trailing ';' allowed)
// as a statement of target. Throws SqlGateError: kSyntax or kRefused as
// the gate does, kNotTranslatable for Access SQL with no equivalent.
GatedSql TranslateAccessSelect(TextView accessSelect, SqlDialect target);

// The same for one Access expression.
GatedSql TranslateAccessExpression(TextView accessExpression, SqlDialect target);

}  // namespace velmora::sqlgate
