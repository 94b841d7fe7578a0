#include "sqlgate/SqlFunctions.h"

namespace velmora::sqlgate {

namespace {

constexpr std::uint8_t A = DialectBit(SqlDialect::Access);
constexpr std::uint8_t S = DialectBit(SqlDialect::Sqlite);
constexpr std::uint8_t P = DialectBit(SqlDialect::Postgres);
constexpr std::uint8_t M = DialectBit(SqlDialect::MariaDb);
constexpr std::uint8_t G = DialectBit(SqlDialect::Generic);
constexpr std::uint8_t kServers = S | P | M | G;
constexpr std::uint8_t kAll = A | kServers;

// Sorted by nothing in particular; looked up by a scan (a few hundred names,
// once per expression).
constexpr SqlFunction kFunctions[] = {
    // Aggregates.
    {u"sum", kAll, 1, 1, true},
    {u"count", kAll, 0, 1, true},
    {u"avg", kAll, 1, 1, true},
    {u"min", kAll, 1, 1, true},
    {u"max", kAll, 1, 1, true},
    {u"min", S, 2, -1, false},
    {u"max", S, 2, -1, false},
    {u"total", S, 1, 1, true},
    {u"group_concat", S | M, 1, 2, true},
    {u"string_agg", P, 2, 2, true},
    {u"bool_and", P, 1, 1, true},
    {u"bool_or", P, 1, 1, true},
    {u"every", P, 1, 1, true},
    {u"stddev", P | M, 1, 1, true},
    {u"stddev_pop", P | M, 1, 1, true},
    {u"stddev_samp", P | M, 1, 1, true},
    {u"variance", P | M, 1, 1, true},
    {u"var_pop", P | M, 1, 1, true},
    {u"var_samp", P | M, 1, 1, true},
    {u"first", A, 1, 1, true},
    {u"last", A, 1, 1, true},
    {u"stdev", A, 1, 1, true},
    {u"stdevp", A, 1, 1, true},
    {u"var", A, 1, 1, true},
    {u"varp", A, 1, 1, true},

    // Null handling and choices.
    {u"coalesce", kServers, 1, -1, false},
    {u"nullif", kServers, 2, 2, false},
    {u"ifnull", S | M, 2, 2, false},
    // Access gives Null for the missing part of a two-argument IIf.
    {u"iif", A, 2, 3, false},
    {u"iif", S, 3, 3, false},
    {u"if", M, 3, 3, false},
    {u"greatest", P | M, 1, -1, false},
    {u"least", P | M, 1, -1, false},
    {u"nz", A, 1, 2, false},
    {u"switch", A, 2, -1, false},
    {u"choose", A, 2, -1, false},
    {u"isnull", A, 1, 1, false},
    {u"isnumeric", A, 1, 1, false},
    {u"isdate", A, 1, 1, false},

    // Access's domain functions read a table of the same database, like a
    // scalar subquery.
    {u"dlookup", A, 2, 3, false},
    {u"dcount", A, 2, 3, false},
    {u"dsum", A, 2, 3, false},
    {u"davg", A, 2, 3, false},
    {u"dmin", A, 2, 3, false},
    {u"dmax", A, 2, 3, false},
    {u"dfirst", A, 2, 3, false},
    {u"dlast", A, 2, 3, false},

    // Numbers. min and max with two or more arguments are SQLite's and
    // MariaDB's scalar forms (checked against the aggregate row above by
    // argument count).
    {u"abs", kAll, 1, 1, false},
    {u"round", kAll, 1, 2, false},
    {u"sign", S | P | M, 1, 1, false},
    {u"sgn", A, 1, 1, false},
    {u"int", A, 1, 1, false},
    {u"fix", A, 1, 1, false},
    {u"sqr", A, 1, 1, false},
    {u"sqrt", S | P | M, 1, 1, false},
    {u"ceil", S | P | M, 1, 1, false},
    {u"ceiling", S | P | M, 1, 1, false},
    {u"floor", S | P | M, 1, 1, false},
    {u"trunc", S | P, 1, 2, false},
    {u"truncate", M, 2, 2, false},
    {u"mod", S | P | M, 2, 2, false},
    {u"div", P, 2, 2, false},
    {u"power", S | P | M, 2, 2, false},
    {u"pow", S | M, 2, 2, false},
    {u"exp", A | S | P | M, 1, 1, false},
    {u"ln", S | P | M, 1, 1, false},
    {u"log", A | S | P | M, 1, 2, false},
    {u"log10", S | P | M, 1, 1, false},
    {u"pi", S | P | M, 0, 0, false},

    // Text.
    {u"lower", kServers, 1, 1, false},
    {u"upper", kServers, 1, 1, false},
    {u"lcase", A | M, 1, 1, false},
    {u"ucase", A | M, 1, 1, false},
    {u"length", S | P | M, 1, 1, false},
    {u"char_length", P | M, 1, 1, false},
    {u"character_length", P | M, 1, 1, false},
    {u"len", A, 1, 1, false},
    {u"substr", S | P | M, 2, 3, false},
    {u"substring", kServers, 2, 3, false},
    {u"mid", A | M, 2, 3, false},
    {u"left", A | P | M, 2, 2, false},
    {u"right", A | P | M, 2, 2, false},
    {u"trim", kAll, 1, 2, false},
    {u"ltrim", A | S | P | M, 1, 2, false},
    {u"rtrim", A | S | P | M, 1, 2, false},
    {u"btrim", P, 1, 2, false},
    {u"lpad", P | M, 2, 3, false},
    {u"rpad", P | M, 2, 3, false},
    {u"replace", A | S | P | M, 3, 3, false},
    {u"instr", A | S | M, 2, 4, false},
    {u"instrrev", A, 2, 4, false},
    {u"strpos", P, 2, 2, false},
    {u"locate", M, 2, 3, false},
    {u"concat", P | M, 1, -1, false},
    {u"concat_ws", P | M, 2, -1, false},
    {u"split_part", P, 3, 3, false},
    {u"reverse", P | M, 1, 1, false},
    {u"initcap", P, 1, 1, false},
    {u"strconv", A, 2, 2, false},
    {u"space", A | M, 1, 1, false},
    {u"char", S | M, 1, -1, false},
    {u"chr", A | P, 1, 1, false},
    {u"asc", A, 1, 1, false},
    {u"ascii", P | M, 1, 1, false},
    {u"unicode", S, 1, 1, false},
    {u"hex", S | M, 1, 1, false},
    {u"quote", S, 1, 1, false},
    {u"printf", S, 1, -1, false},
    {u"format", A | S | P | M, 1, -1, false},
    {u"typeof", S, 1, 1, false},

    // Conversions.
    {u"val", A, 1, 1, false},
    {u"str", A, 1, 1, false},
    {u"cstr", A, 1, 1, false},
    {u"cint", A, 1, 1, false},
    {u"clng", A, 1, 1, false},
    {u"csng", A, 1, 1, false},
    {u"cdbl", A, 1, 1, false},
    {u"ccur", A, 1, 1, false},
    {u"cdate", A, 1, 1, false},
    {u"cbool", A, 1, 1, false},
    {u"cvar", A, 1, 1, false},
    {u"to_char", P, 1, 2, false},
    {u"to_date", P, 2, 2, false},
    {u"to_number", P, 2, 2, false},
    {u"to_timestamp", P, 1, 2, false},

    // Dates and times.
    {u"date", A | S | M, 0, -1, false},
    {u"time", A | S | M, 0, -1, false},
    {u"datetime", S, 1, -1, false},
    {u"julianday", S, 1, -1, false},
    {u"strftime", S, 2, -1, false},
    {u"unixepoch", S, 1, -1, false},
    {u"now", A | P | M, 0, 0, false},
    {u"year", A | M, 1, 1, false},
    {u"month", A | M, 1, 1, false},
    {u"day", A | M, 1, 1, false},
    {u"dayofmonth", M, 1, 1, false},
    {u"dayofweek", M, 1, 1, false},
    {u"dayname", M, 1, 1, false},
    {u"monthname", A | M, 1, 2, false},
    {u"weekdayname", A, 1, 3, false},
    {u"weekday", A | M, 1, 2, false},
    {u"hour", A | M, 1, 1, false},
    {u"minute", A | M, 1, 1, false},
    {u"second", A | M, 1, 1, false},
    {u"quarter", M, 1, 1, false},
    {u"datepart", A, 2, 4, false},
    {u"dateadd", A, 3, 3, false},
    {u"datediff", A | M, 2, 5, false},
    {u"dateserial", A, 3, 3, false},
    {u"datevalue", A, 1, 1, false},
    {u"timeserial", A, 3, 3, false},
    {u"timevalue", A, 1, 1, false},
    {u"date_format", M, 2, 2, false},
    {u"str_to_date", M, 2, 2, false},
    {u"curdate", M, 0, 0, false},
    {u"date_part", P, 2, 2, false},
    {u"date_trunc", P, 2, 2, false},
    {u"make_date", P, 3, 3, false},
    {u"age", P, 1, 2, false},
};

bool sameName(const char16_t* listed, TextView name) {
  std::size_t i = 0;
  for (; listed[i] != 0; ++i)
    if (i >= name.size() || foldCase(name[i]) != listed[i]) return false;
  return i == name.size();
}

// Access's string functions also come with a '$' (Left$, Mid$, Trim$).
TextView withoutDollar(TextView name, SqlDialect dialect) {
  if (dialect == SqlDialect::Access && name.size() > 1 && name.back() == u'$') name.remove_suffix(1);
  return name;
}

}  // namespace

const SqlFunction* FindSqlFunction(TextView name, SqlDialect dialect, std::size_t argCount) {
  name = withoutDollar(name, dialect);
  const std::uint8_t bit = DialectBit(dialect);
  for (const SqlFunction& f : kFunctions) {
    if (!(f.dialects & bit) || !sameName(f.name, name)) continue;
    if (argCount < static_cast<std::size_t>(f.minArgs)) continue;
    if (f.maxArgs >= 0 && argCount > static_cast<std::size_t>(f.maxArgs)) continue;
    return &f;
  }
  return nullptr;
}

bool HasSqlFunction(TextView name, SqlDialect dialect) {
  name = withoutDollar(name, dialect);
  const std::uint8_t bit = DialectBit(dialect);
  for (const SqlFunction& f : kFunctions)
    if ((f.dialects & bit) && sameName(f.name, name)) return true;
  return false;
}

bool IsSqlFunctionElsewhere(TextView name) {
  for (const SqlFunction& f : kFunctions)
    if (sameName(f.name, name)) return true;
  return false;
}

}  // namespace velmora::sqlgate
