// The functions report SQL may call: one table for every dialect.
//
// A function is listed only when it reads nothing but its arguments: no
// files, no network, no other sessions, no server settings, no extensions,
// no sleeping and no writing. Everything not listed is refused.
#pragma once

#include <cstdint>

#include "sqlgate/SqlDialect.h"

namespace velmora::sqlgate {

struct SqlFunction {
  const char16_t* name;   // lower case
  std::uint8_t dialects;  // DialectBit of each dialect that has it
  std::int8_t minArgs;
  std::int8_t maxArgs;    // -1: any number
  bool aggregate;         // sums, counts and the like over the query's rows
};

// The entry for name (any case) in dialect taking argCount arguments, or
// nullptr when that dialect's allowlist has no such form.
const SqlFunction* FindSqlFunction(TextView name, SqlDialect dialect, std::size_t argCount);

// True when dialect's allowlist has name with any number of arguments.
bool HasSqlFunction(TextView name, SqlDialect dialect);

// True when some other dialect allows name: the refusal then says that
// this data source lacks it rather than that it is unsafe.
bool IsSqlFunctionElsewhere(TextView name);

}  // namespace velmora::sqlgate
